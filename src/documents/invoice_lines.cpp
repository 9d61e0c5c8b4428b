/*
 * Turns the rows of the invoice page's line table into the editor's grid rows, picks each
 * withholding line's reason code, and compares the page's totals and type with the editor after
 * the import. importLines walks the table once. It checks the first row as the header and passes
 * each later row to gridRowOf. gridRowOf cleans the page cells, asks reasonOfLine for the code,
 * and lets invoice::computeLineFigures work out the discount, net and withheld amounts.
 * importDifferences reads the totals rows through the voucher code's totalsRows and
 * pageAmountValue. copiedLineRows keeps the raw texts for the workbook export.
 */
#include "documents/invoice_lines.h"

#include "common/regional.h"
#include "documents/voucher.h"
#include "invoice/invoice_type.h"
#include "invoice/line_figures.h"

#include <algorithm>
#include <map>

namespace kuvela::documents {

namespace {

using invoice::cellIndex;

// True when any cell from the name through the VAT holds text. The line number is left out, since
// every row gets one.
bool holdsValues(const QStringList& gridRow)
{
    // The reason stands in every withholding row; only the line's own cells count.
    const invoice::LineColumns base;
    return std::any_of(gridRow.begin() + cellIndex(base.name), gridRow.begin() + cellIndex(base.vat) + 1,
                       [](const QString& s) { return !s.isEmpty(); });
}

// "602", "602 ve 606", "602, 606 ve 624".
QString codeList(const QStringList& codes)
{
    // Fewer than two codes are joined as they stand, and no codes give an empty text. Otherwise
    // all but the last are joined by ", " and the last follows " ve ": {"602","606","624"} gives
    // "602, 606 ve 624".
    return codes.size() < 2 ? codes.join(QString())
                            : codes.mid(0, codes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ve ") +
                                  codes.last();
}

QString codeOf(const QString& reason)
{
    // The code is the first three characters once blanks are trimmed: " 602 - ..." gives "602".
    // reasonOfLine lists and compares these.
    return reason.trimmed().left(3);
}

// A page's unit price keeps the decimals it has, the editor's at the least.
int decimalsOf(const Decimal& value)
{
    // Counts the digits after the "." of the plain text: "1234.5678" gives 4, and a whole number
    // gives 0.
    const std::string plain = value.toPlainString();
    const size_t point = plain.find('.');
    return point == std::string::npos ? 0 : int(plain.size() - point - 1);
}

// One grid row, with the message reasonOfLine gave for it, which is empty when the code was found.
struct GridRow {
    QStringList cells;
    QString codeMessage;
};

// Page cells are 1-based: 2 name, 3 quantity and unit, 4 unit price, 5 discount rate, 6 discount,
// 8 VAT rate, 9 VAT, 10 withholding rate. A cell the row lacks leaves its grid cell empty and its
// figure zero. The row is sized to end at the VAT cell, or at the withheld amount for a
// withholding invoice.
GridRow gridRowOf(const QStringList& cells, int lineNumber, invoice::InvoiceKind kind, const QStringList& reasons,
                  const invoice::WithholdingCodes& codes, int dc)
{
    const bool withholding = kind == invoice::InvoiceKind::Tevkifat;
    const invoice::LineColumns& col = invoice::lineColumnsOf(kind);
    // The page gives the base cells, and a withholding line's own cells.
    GridRow out;
    QStringList& g = out.cells;
    g.resize(withholding ? col.withheld : col.vat);
    auto grid = [&](int column) -> QString& { return g[cellIndex(column)]; };
    grid(col.number) = QString::number(lineNumber);
    // has(n) holds when the row reaches page cell n, and at(n) reads it. Every read below is
    // guarded this way, so short rows are not indexed past their end.
    auto has = [&](int cell) { return cells.size() >= cell; };
    auto at = [&](int cell) { return cells[cell - 1]; };
    Decimal quantity, price, discount;
    if (has(2))
        grid(col.name) = at(2);
    if (has(3)) {
        const QuantityCell q = cleanQuantity(at(3));
        quantity = q.quantity;
        grid(col.quantity) = gridNumber(quantity);
        grid(col.unit) = q.unit;
    }
    if (has(4)) {
        price = cleanAmount(at(4));
        // With dc 2, a page price of 1.2345 keeps 4 decimals and a price of 5 gets 2.
        grid(col.unitPrice) = formatAmount(price, std::max(dc, decimalsOf(price)));
    }
    if (has(5))
        grid(col.discountRate) = gridNumber(cleanRate(at(5)));
    if (has(6))
        discount = cleanDiscountAmount(at(6));
    // The page's VAT is taken as it stands (an exempt invoice holds none); the discount, the net and
    // the withholding as the editor computes them.
    invoice::LineInput line;
    line.quantity = quantity, line.unitPrice = price, line.discount = discount;
    // An exempt invoice shows "0" for the VAT rate and the VAT whatever the page says, and its
    // line carries a zero VAT.
    line.exempt = kind == invoice::InvoiceKind::Istisna;
    if (has(8))
        grid(col.vatRate) = line.exempt ? QStringLiteral("0") : gridNumber(cleanRate(at(8)));
    if (has(9)) {
        line.vat = line.exempt ? Decimal() : cleanAmount(at(9));
        grid(col.vat) = line.exempt ? QStringLiteral("0") : formatAmount(*line.vat);
    }
    QString reason;
    if (withholding) {
        // Without a rate cell the rate is zero. A lone reason is still taken then, since
        // reasonOfLine ignores the rate when there is one reason or none.
        const Decimal pageRate = has(10) ? cleanWithholdingRate(at(10)) : Decimal();
        const LineReason chosen = reasonOfLine(lineNumber, pageRate, reasons, codes);
        reason = chosen.reason;
        out.codeMessage = chosen.message;
        // invoice::lineWithholding looks up the withheld rate from the chosen reason and the page
        // rate as grid text, so the rate follows the company's codes where they know the reason.
        if (has(10))
            line.withholdingRate = invoice::lineWithholding(reason, gridNumber(pageRate), codes).rate;
    }
    // Computed only after the VAT and withholding rate are set, since the withheld amount depends
    // on them. The net is written only when the page gave the discount rate cell, and the discount
    // only when it gave the discount cell.
    const invoice::LineFigures figures = invoice::computeLineFigures(line);
    if (has(6))
        grid(col.discount) = formatAmount(figures.discount);
    if (has(5))
        grid(col.net) = formatAmount(figures.net);
    if (withholding) {
        grid(col.withholdingCode) = reason;
        if (has(10)) {
            grid(col.withholdingRate) = gridTwoDecimals(line.withholdingRate);
            grid(col.withheld) = formatAmount(figures.withheld);
        }
    }
    return out;
}

} // namespace

// With one reason it is taken whatever the rate; with none, the reason and message are both empty.
// Of several, a reason fits when its code's rate in `codes` equals the line rate. Example: 602 at
// 90 and 606 at 50. A 90 line takes 602, and a 70 line gets a message saying "602 ve 606" fit
// none. With both at 90, the message names both as fitting.
LineReason reasonOfLine(int lineNumber, const Decimal& lineRate, const QStringList& reasons,
                        const invoice::WithholdingCodes& codes)
{
    if (reasons.size() < 2)
        return {reasons.value(0), {}};
    QStringList fitting, all;
    QString reason;
    for (const QString& r : reasons) {
        all << codeOf(r);
        if (invoice::codeWithholdingRate(r, codes) == lineRate)
            fitting << codeOf(r), reason = r;
    }
    if (fitting.size() == 1)
        return {reason, {}};
    // %% gives a literal percent sign before the rate, so a rate of 90 reads "%90".
    const QString head = QStringLiteral("Satır %1 tevkifat kodu boş bırakıldı: %%2 tevkifat oranı faturadaki ")
                             .arg(lineNumber)
                             .arg(formatPlain(lineRate));
    if (fitting.isEmpty())
        return {{}, head + codeList(all) + QStringLiteral(" kodlarının hiçbirine uymuyor.")};
    return {{}, head + codeList(fitting) + QStringLiteral(" kodlarının her birine uyuyor, hangisi olduğu ayırt edilemedi.")};
}

LineImport importLines(const HtmlTable& lineTable, invoice::InvoiceKind kind, const QStringList& reasons,
                       const invoice::WithholdingCodes& codes, int dc)
{
    LineImport out;
    std::vector<QString> codeMessages;
    for (size_t r = 0; r < lineTable.size(); ++r) {
        const QStringList& cells = lineTable[r];
        // Row 0 is the header, so the row index r is the line number and the first line is 1.
        if (r == 0) {
            out.headerMessages = headerMismatches(cells);
            continue;
        }
        // Nothing after the closing row is read; without one, the table's end stops the loop.
        if (isClosingRow(cells))
            break;
        GridRow row = gridRowOf(cells, int(r), kind, reasons, codes, dc);
        out.rows.push_back(std::move(row.cells));
        codeMessages.push_back(row.codeMessage);
    }
    // Only trailing rows without values are dropped, and an empty row between lines stays.
    // codeMessages stays indexed like the rows, so the loop below keeps only the messages of the
    // rows left.
    while (!out.rows.empty() && !holdsValues(out.rows.back()))
        out.rows.pop_back();
    // A dropped line has no code to tell.
    for (size_t i = 0; i < out.rows.size(); ++i)
        if (!codeMessages[i].isEmpty())
            out.codeMessages << codeMessages[i];
    // The mending advice follows once, after all line messages.
    if (!out.codeMessages.isEmpty())
        out.codeMessages << QStringLiteral("Tevkifat kodu boş kalan her satırı silip koduyla yeniden ekleyiniz.");
    return out;
}

QStringList importDifferences(const EditorTotals& editor, const QString& documentType,
                              const std::vector<HtmlTable>& totalsTables, bool gib)
{
    std::map<QString, Decimal> page;  // by key; a later row of the same key wins
    for (const auto& [label, text] : totalsRows(totalsTables, gib))
        if (const std::optional<Decimal> value = pageAmountValue(text))
            page[totalsKey(label)] = *value;
    // Yields no value for a key the page lacks, so two absent amounts compare equal.
    const auto pageAmount = [&](const QString& key) {
        const auto found = page.find(key);
        return found == page.end() ? std::optional<Decimal>() : found->second;
    };
    const QString total = QStringLiteral("GENEL TOPLAM"), vdtt = QStringLiteral("vdtt"), ot = QStringLiteral("ot");
    struct Pair { QString editor, shown, key, pageLabel; };
    std::vector<Pair> pairs = {{editor.grandTotal, total, vdtt, QStringLiteral("Vergiler Dahil Toplam Tutar")}};
    // Where nothing is withheld on either side, the payables are the totals again.
    const bool withholds = !editor.payable.isEmpty();
    // Example: with no payable in the editor and the page's vdtt and ot both 1180, only the grand
    // total is compared. If the page's ot is 1062, the editor's grand total is also set against
    // "Ödenecek Tutar".
    if (withholds || pageAmount(vdtt) != pageAmount(ot))
        pairs.push_back({withholds ? editor.payable : editor.grandTotal,
                         withholds ? QStringLiteral("Ödenecek Tutar") : total, ot, QStringLiteral("Ödenecek Tutar")});
    QStringList out;
    for (const Pair& p : pairs) {
        // A pair is told only when both sides read as numbers and differ. An unreadable editor
        // text or a missing page amount is passed over.
        const std::optional<Decimal> figure = regionalConvert(p.editor);
        const std::optional<Decimal> onPage = pageAmount(p.key);
        if (figure && onPage && *figure != *onPage)
            out << QStringLiteral("Faturadan alınan satırlarla %1 %2, faturadaki %3 ise %4.")
                       .arg(p.shown, formatAmount(*figure), p.pageLabel, formatAmount(*onPage));
    }
    // The lines were read as the editor's type, so only that type's figures and cells came over.
    const invoice::InvoiceType* onPage = invoice::invoiceTypeOf(invoice::invoiceKindByName(documentType));
    const invoice::InvoiceType* chosen = invoice::invoiceTypeOf(editor.kind);
    // Types are compared by their InvoiceType entries. A kind that either side does not map to an
    // entry yields null and is not compared.
    if (onPage && chosen && onPage != chosen)
        out << QStringLiteral("Faturanın tipi %1, seçili fatura türü ise %2. Fatura türünü %1 seçip faturayı yeniden alınız.")
                   .arg(onPage->displayText, chosen->displayText);
    return out;
}

// The header row is copied too. With no closing row, every row is copied whole.
HtmlTable copiedLineRows(const HtmlTable& lineTable)
{
    HtmlTable out;
    for (const QStringList& row : lineTable) {
        if (isClosingRow(row)) {
            out.push_back({row.first()});
            break;
        }
        out.push_back(row);
    }
    return out;
}

} // namespace kuvela::documents
