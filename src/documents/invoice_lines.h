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
    QStringList codeMessages;    // one per withholding line whose code was left empty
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

// What the picked invoice's totals table says against the editor's figures after the
// import: one sentence per figure that differs, naming both ("GENEL TOPLAM" against
// "Vergiler Dahil Toplam Tutar", the payables of a withholding invoice). A figure either
// side does not give (no payable on an invoice that withholds nothing) is not compared.
QStringList totalsDifferences(const QString& editorTotal, const QString& editorPayable,
                              const std::vector<HtmlTable>& totalsTables, bool gib);

// The rows written into the workbook: every row up to the closing row, of which only
// its first cell (a single blank) is kept.
HtmlTable copiedLineRows(const HtmlTable& lineTable);

} // namespace kuvela::documents
