#pragma once
// The withholding rate of a TEVKİFAT line. The portal withholds the rate that belongs to
// the line's code and never reads the line's own rate cell, so every road computes with
// the code's rate and writes it into the cell.
#include "common/decimal.h"
#include "invoice/line_grid.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kuvela::invoice {

// The code list's withholding items, "code % rate" as the line dialog lists them.
using WithholdingCodes = QStringList;

// A withholding rate is a share of the VAT: from 0 to 100.
bool withholdingRateInRange(const Decimal& rate);

// The rate of the line's code: the rate digits when the code cell holds a whole item
// ("604 % 50"), else the rate the code list gives the first three characters; nullopt
// for a code the list does not know or a rate outside 0-100.
std::optional<Decimal> codeWithholdingRate(const QString& codeCell, const WithholdingCodes& codes);

// The rate a cell names, written any of the usual ways: "50", "50,00", "%50", "50 %", "5/10".
std::optional<Decimal> namedWithholdingRate(const QString& rateCell);

// Is the item's code (its first three characters) one of the list's? The portal offers
// only the list's codes.
bool listedWithholdingCode(const QString& item, const WithholdingCodes& codes);
// The rate box beside a picked item: the rate the list gives its code, empty for an
// item the list does not know (never the item's own digits).
QString listedWithholdingRateText(const QString& item, const WithholdingCodes& codes);

struct LineWithholding {
    Decimal rate;                // percent of the VAT the line withholds
    std::optional<Decimal> codeRate;
    bool cellDisagrees = false;  // the cell named a rate other than the code's
    bool outOfRange = false;     // no code rate, and the cell's rate is outside 0-100
};

// A line's withholding: the code's rate when the list knows the code, else the cell's value
// (0 when it holds none or a rate outside 0-100, which is never computed).
LineWithholding lineWithholding(const QString& codeCell, const QString& rateCell, const WithholdingCodes& codes);

// What the rate cell holds once read: the code's rate when the code is known, "0" for a rate
// outside 0-100, else the cell.
QString withholdingRateCell(const LineWithholding& w, const QString& rateCell);

// "n", or "n (Excel Satır m)" for a line read from sheet row m (sheetRow > 0).
QString lineLabel(int lineNumber, int sheetRow = 0);

// "Satır n tevkifat oranı "0,5" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı."
QString withholdingCodeRateWarning(int lineNumber, const Decimal& codeRate, const QString& rateCell, int sheetRow = 0);
// "Satır n tevkifat oranı "150" geçersiz! ..." for a rate outside 0-100.
QString withholdingRateRangeWarning(int lineNumber, const QString& rateCell, int sheetRow = 0);
// The line dialog's refusals: a code not in the list, a rate outside 0-100.
QString unlistedWithholdingCodeText(const QString& item);
QString withholdingRateRangeText();

// A code cell that names no code: empty, or the "0" an empty template cell becomes.
bool withholdingCodeMissing(const QString& codeCell);

// The uploads' refusal of a TEVKİFAT invoice with lines whose code cell names no code (empty,
// or the "0" an empty template cell becomes), which the portal refuses. The lines are named by
// their numbers in the grid; a bulk invoice read from sheet row `firstSheetRow` on names their
// rows too. nullopt when the invoice may go up.
std::optional<QString> missingWithholdingCodeRefusal(const LineGrid& grid, InvoiceKind kind, int firstSheetRow = 0);

} // namespace kuvela::invoice
