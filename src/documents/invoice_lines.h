#pragma once
// The lines of an invoice HTML's line table as the editor's grid rows ("Faturadan Al")
// and as the texts of a new workbook ("Excel'e Aktar").
#include "documents/invoice_html.h"
#include "invoice/invoice_type.h"
#include "invoice/withholding.h"

namespace kuvela::documents {

struct LineImport {
    // Grid rows: the line number, then "Mal Hizmet Türü" to "KDV Tutarı", and for a
    // withholding invoice "Tevkifat Kodu", "Tevkifat Oranı", "Tevkifat Tutarı".
    std::vector<QStringList> rows;
    QStringList headerMessages;  // one per header cell that differs
    // One per withholding line whose code was left empty, then how to mend them.
    QStringList codeMessages;
};

// The reason a withholding line takes: an invoice's only reason; of several, the one whose
// code has the line's own rate in the company's list. Where none or more than one fits,
// the reason stays empty and the message names the line, the rate and the codes.
struct LineReason {
    QString reason;
    QString message;
};
LineReason reasonOfLine(int lineNumber, const Decimal& lineRate, const QStringList& reasons,
                        const invoice::WithholdingCodes& codes);

// Reads the lines up to the closing row (or the table's end); a line left without
// any value at the end is dropped. The discount and the net are the line's figures;
// the amounts are written as the line dialog writes them, the unit price with at least
// `dc` decimals. `kind` is the editor's invoice type: a withholding invoice's lines get
// the withholding cells, an exempt invoice's lines no VAT. A withholding line withholds
// the rate of its reason's code where `codes` know it.
LineImport importLines(const HtmlTable& lineTable, invoice::InvoiceKind kind, const QStringList& reasons,
                       const invoice::WithholdingCodes& codes = {}, int dc = 2);

// The editor after the import: its type and its totals' "GENEL TOPLAM :" and
// "Ödenecek Tutar :" (empty when nothing is withheld).
struct EditorTotals {
    invoice::InvoiceKind kind = invoice::InvoiceKind::None;
    QString grandTotal, payable;
};

// What the picked invoice says against the editor after the import, one sentence each:
// "GENEL TOPLAM" against "Vergiler Dahil Toplam Tutar"; the editor's payable (its
// "GENEL TOPLAM" when nothing is withheld) against "Ödenecek Tutar", unless that is the
// same comparison again; and the page's "Fatura Tipi" where it names another type than
// the editor's. A figure the page does not give, or a type either side does not name, is not compared.
QStringList importDifferences(const EditorTotals& editor, const QString& documentType,
                              const std::vector<HtmlTable>& totalsTables, bool gib);

// The rows written into the workbook: every row up to the closing row, of which only
// its first cell (a single blank) is kept.
HtmlTable copiedLineRows(const HtmlTable& lineTable);

} // namespace kuvela::documents
