/*
 * Moves invoice lines between the grid and .xlsx templates. Import copies a sheet into text with
 * readSheetView, marking error cells and numbers Decimal cannot hold. checkTemplateTitles then
 * compares the title row with the grid's headers, and each row from 2 on goes through
 * readTemplateLine, which recomputes the amounts with computeLine; the first bad cell fails the
 * whole import. Export picks a folder and file name, writes the headers and cells with
 * buildLineTemplate, and saves after asking before replacing. In the bulk form the line columns
 * sit kBulkOffset columns to the right, behind the buyer columns.
 */
#include "invoice/line_template.h"

#include "common/file_names.h"
#include "common/regional.h"
#include "invoice/invoice_type.h"
#include "invoice/line_figures.h"
#include "invoice/withholding.h"
#include "platform/paths.h"
#include "platform/workbook.h"

#include <QDate>
#include <system_error>

namespace kuvela::invoice {

QString templateSheetName() { return QStringLiteral("Sayfa1"); }

const QStringList& bulkBuyerTitles()
{
    static const QStringList titles = {QStringLiteral("VKN/TCKN"), QStringLiteral("Vergi Dairesi"),
                                       QStringLiteral("Ad-Soyad/Ünvan"), QStringLiteral("Adres"),
                                       QStringLiteral("Ülke"), QStringLiteral("E-Mail")};
    return titles;
}

QString SheetView::text(int row, int column) const
{
    // Rows and columns count from 1; any position outside the copied area reads "".
    if (row < 1 || row > rowCount() || column < 1)
        return {};
    const QStringList& r = rows[size_t(row - 1)];
    return column <= r.size() ? r[column - 1] : QString();
}

SheetView readSheetView(const Sheet& sheet, int titleScanFrom)
{
    // The width is the last titled column in an unbroken run from `titleScanFrom`, and never less
    // than titleScanFrom - 1. With titleScanFrom 2 and titles in 1 to 12, the loop stops at 13 and
    // 12 columns are read. Columns before `titleScanFrom` are read whether titled or not.
    int width = titleScanFrom;
    while (!sheet.value(1, width).isEmpty())
        ++width;
    width = std::max(width - 1, titleScanFrom - 1);

    SheetView view;
    const int last = sheet.lastRow();
    view.rows.reserve(size_t(last));
    // Every row up to the sheet's last row is copied, including empty ones.
    for (int r = 1; r <= last; ++r) {
        QStringList cells;
        cells.reserve(width);
        for (int c = 1; c <= width; ++c) {
            const CellValue v = sheet.value(r, c);
            // The cell's text is kept either way. Error cells and numbers or dates Decimal cannot
            // take are recorded by (row, column) so readTemplateLine refuses them later.
            if (v.kind == CellValue::Kind::Error)
                view.errors.insert({r, c});
            else if ((v.kind == CellValue::Kind::Number || v.kind == CellValue::Kind::Date) &&
                     !Decimal::tryFromDouble(v.number))
                view.pastRange.insert({r, c});
            cells.append(v.toText());
        }
        view.rows.push_back(std::move(cells));
    }
    return view;
}

bool isXlsxPath(const QString& path)
{
    // The suffix test ignores case: ".XLSX" passes, ".xls" does not.
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

QString tooManyColumnsMessage()
{
    return QStringLiteral("Yüklemeye çalıştığınız Excel'in sütun sayısı daha fazla ! Lütfen kontrol ediniz...");
}

QString wrongTitleMessage(const QString& cellTitle)
{
    return cellTitle + QStringLiteral("  ") +
           QStringLiteral("bu Excel Sütun Adı hatalı ! Lütfen orjinal bir Şablon kullanınız.");
}

QString withholdingRateWarning(int lineNumber, int sheetRow)
{
    return QStringLiteral("Satır %1 tevkifat oranı 0'dan büyük olmalıdır !").arg(lineLabel(lineNumber, sheetRow));
}

QString specialAmountWarning(int lineNumber, int sheetRow)
{
    return QStringLiteral("Satır %1 Özel Matrah Tutarı 0'dan büyük olmalıdır !").arg(lineLabel(lineNumber, sheetRow));
}

QString badDataMessage(int row, int column, const QString& description)
{
    return QStringLiteral("Hatalı veri: Excel Satır %1 Sütun %2 %3").arg(row).arg(column).arg(description);
}

QString notANumberDescription(const QString& text)
{
    return QStringLiteral("Tür uyuşmazlığı: \"%1\" sayı olarak okunamadı.").arg(text);
}

QString errorValueDescription(const QString& text)
{
    return QStringLiteral("Tür uyuşmazlığı: hücrede hata değeri var (%1).").arg(text);
}

// Compares the sheet's i-th title from `firstColumn` with the grid's i-th header. The empty-title
// test comes before the count test, so a sheet with exactly as many titles as the grid, followed
// by an empty cell, passes. An empty title at or after `stopScanFrom` ends the check with no
// refusal, even at the first column. A title beyond the grid's last header refuses with the
// too-many-columns text.
std::optional<QString> checkTemplateTitles(const SheetView& sheet, const LineGrid& grid, int firstColumn,
                                           int stopScanFrom)
{
    for (int i = 1;; ++i) {
        const int col = firstColumn + i - 1;
        const QString title = sheet.text(1, col);
        if (col >= stopScanFrom && title.isEmpty())
            return std::nullopt;
        if (i > grid.columnCount())
            return tooManyColumnsMessage();
        if (title != grid.title(i))
            return wrongTitleMessage(title);
    }
}

// Counts the unbroken titled columns from `firstColumn` on, e.g. titles in relative columns 1 to
// 12 with 13 empty give 12. The first column's own title is not tested, so the result is at least
// 1.
int titledLineColumns(const SheetView& sheet, int firstColumn)
{
    int k = 2;
    while (!sheet.text(1, firstColumn + k - 1).isEmpty())
        ++k;
    return k - 1;
}

namespace {

// Thrown by LineCells::num and caught in readTemplateLine, which turns the grid column into a
// sheet column.
struct BadNumber {
    int column;
    QString text;
};

class LineCells {
public:
    // Positions count from 1. Reading past the end gives "" and writing past it is ignored, so a
    // sheet narrower or wider than the grid cannot overrun the row.
    explicit LineCells(int columns) { cells_.resize(columns); }
    QString get(int k) const { return k <= cells_.size() ? cells_[k - 1] : QString(); }
    void set(int k, const QString& t)
    {
        if (k <= cells_.size())
            cells_[k - 1] = t;
    }
    // An empty cell (a column the template did not title) counts as 0.
    Decimal num(int k) const
    {
        // Empty or blank text reads as 0; any other text that does not convert stops the line's
        // computation by throwing.
        const QString t = get(k);
        if (t.trimmed().isEmpty())
            return {};
        if (const auto v = regionalConvert(t))
            return *v;
        throw BadNumber{k, t};
    }
    int size() const { return int(cells_.size()); }
    QStringList& cells() { return cells_; }

private:
    QStringList cells_;
};

QString F(const Decimal& x) { return formatAmount(x, 2); }

// The extra-tax rates from grid column `from` on, two columns a tax; an empty rate becomes
// "0" first when asked.
std::vector<LineTaxRate> taxRates(LineCells& c, int from, bool emptyRateIsZero, const QStringList& titles)
{
    std::vector<LineTaxRate> rates;
    for (int k = from; k + 1 <= c.size(); k += 2) {
        if (emptyRateIsZero && c.get(k).isEmpty())
            c.set(k, QStringLiteral("0"));
        rates.push_back({c.num(k), k <= titles.size() && isVatBaseTaxCode(titles[k - 1])});
    }
    return rates;
}

void writeTaxAmounts(LineCells& c, int from, const LineFigures& figures)
{
    // The i-th amount goes one column right of the i-th rate taxRates read: with from 11, columns
    // 12 and 14.
    for (size_t i = 0; i < figures.taxes.size(); ++i)
        c.set(from + 2 * int(i) + 1, F(figures.taxes[i]));
}

// `rawRate` is the withholding rate cell as the sheet gave it, before an empty cell became "0".
// The bulk reading's warnings name the sheet row as its refusals do.
void computeLine(LineCells& c, int sheetRow, const QString& type, int dc, const LineRules rules,
                 const QStringList& titles, const QString& rawRate, const WithholdingCodes& codes,
                 QStringList& warnings)
{
    const int lineNumber = sheetRow - 1;
    const int namedRow = rules == LineRules::Bulk ? sheetRow : 0;
    const InvoiceKind kind = invoiceKindByText(type);
    const LineColumns& col = lineColumnsOf(kind);
    // The unit price is reformatted before it is read, so the figures use the shown price: `dc`
    // places on import, two otherwise.
    c.set(col.unitPrice, formatAmount(c.num(col.unitPrice), rules == LineRules::Import ? dc : 2));
    LineInput in;
    in.quantity = c.num(col.quantity);
    in.unitPrice = c.num(col.unitPrice);
    in.discountRate = c.num(col.discountRate);
    in.vatRate = c.num(col.vatRate);
    in.exempt = kind == InvoiceKind::Istisna;
    // The first tax column of the type, when the type computes its taxes.
    int taxesFrom = 0;
    // Kinds that computedAsSale accepts take their taxes from the first tax column with no other
    // handling.
    if (computedAsSale(kind)) {
        taxesFrom = col.firstTax;
    } else if (kind == InvoiceKind::Tevkifat) {
        const LineWithholding w = lineWithholding(c.get(col.withholdingCode), rawRate, codes);
        // A rate is bad only when the code gives none and the typed one is 0 or less.
        const bool badRate = !w.codeRate && w.rate <= Decimal();
        // The bulk reading refuses a line without its code in its own words; its rate is not told too.
        const bool toldByRefusal = rules == LineRules::Bulk && withholdingCodeMissing(c.get(col.withholdingCode));
        if (w.cellDisagrees)
            warnings << withholdingCodeRateWarning(lineNumber, *w.codeRate, rawRate, namedRow);
        if (badRate && !toldByRefusal)
            warnings << (w.outOfRange ? withholdingRateRangeWarning(lineNumber, rawRate, namedRow)
                                      : withholdingRateWarning(lineNumber, namedRow));
        // A bad rate leaves the withholding rate unset. The cell is rewritten only when the code
        // supplied the rate or the typed one was out of range.
        if (!badRate)
            in.withholdingRate = w.codeRate ? w.rate : c.num(col.withholdingRate);
        if (w.codeRate || w.outOfRange)
            c.set(col.withholdingRate, withholdingRateCell(w, rawRate));
        // On import a bad rate also skips the extra taxes, so their amount cells keep the sheet's
        // text; the bulk reading computes them anyway.
        if (!badRate || rules == LineRules::Bulk)
            taxesFrom = col.firstTax;
    } else if (kind == InvoiceKind::OzelMatrah) {
        // An empty special amount becomes "0", is then reformatted to two places, and that shown
        // value becomes the base.
        if (c.get(col.specialAmount).isEmpty())
            c.set(col.specialAmount, QStringLiteral("0"));
        c.set(col.specialAmount, F(c.num(col.specialAmount)));
        in.specialBase = c.num(col.specialAmount);
        taxesFrom = col.firstTax;
    }
    // Only ÖZEL MATRAH writes "0" into empty rate cells. Elsewhere an empty rate still counts as 0
    // through num, but its cell stays empty.
    const bool emptyRateIsZero = kind == InvoiceKind::OzelMatrah;
    if (taxesFrom)
        in.taxes = taxRates(c, taxesFrom, emptyRateIsZero, titles);
    const LineFigures figures = computeLineFigures(in);
    c.set(col.discount, F(figures.discount));
    c.set(col.net, F(figures.net));
    c.set(col.vat, F(figures.vat));
    if (taxesFrom)
        writeTaxAmounts(c, taxesFrom, figures);

    if (kind == InvoiceKind::Istisna) {
        c.set(col.vatRate, QStringLiteral("0"));
        c.set(col.vat, QStringLiteral("0"));
    } else if (kind == InvoiceKind::Tevkifat) {
        // The bulk reading writes the withheld amount through formatPlain; the import writes it
        // with two decimals.
        const bool plain = rules == LineRules::Bulk;
        c.set(col.withheld, plain ? formatPlain(figures.withheld) : F(figures.withheld));
    } else if (kind == InvoiceKind::OzelMatrah) {
        // The amount as shown is tested by its value: "0,50" is above 0.
        if (*in.specialBase <= Decimal())
            warnings << specialAmountWarning(lineNumber, namedRow);
    }
}

} // namespace

TemplateLine readTemplateLine(const SheetView& sheet, int row, int firstColumn, int titledColumns, int gridColumns,
                              const QString& typeText, int dc, LineRules rules, const WithholdingCodes& codes)
{
    TemplateLine out;
    // Sized to cover both every grid column and every titled one, so untitled grid columns exist
    // and read as 0.
    LineCells c(std::max(gridColumns, titledColumns));
    // Column 1 is not read from the sheet: the line number is sheet row minus 1.
    c.set(1, QString::number(row - 1));
    for (int k = 2; k <= titledColumns; ++k) {
        const int col = firstColumn + k - 1;
        const QString t = sheet.text(row, col);
        // The first error cell or unreadable number ends the line with a failure naming the sheet
        // column.
        if (sheet.isError(row, col)) {
            out.failure = CellFailure{col, errorValueDescription(t)};
            return out;
        }
        // A number past the range is no number, whether a number cell or digits in a text.
        const std::optional<Decimal> value = cellNumber(t);
        if (!value || sheet.isPastRange(row, col)) {
            out.failure = CellFailure{col, notANumberDescription(t)};
            return out;
        }
        // An empty cell or a negative value is stored as "0", e.g. "-5" becomes "0"; any other
        // text is stored as the sheet gives it.
        c.set(k, t.isEmpty() || *value < Decimal() ? QStringLiteral("0") : t);
    }
    QStringList titles;
    for (int k = 1; k <= titledColumns; ++k)
        titles << sheet.text(1, firstColumn + k - 1);
    try {
        // The raw rate comes from the sheet, not from `c`, because `c` already holds "0" for an
        // empty cell. It is read only when the type has a rate column among the titled ones.
        const int rateColumn = lineColumnsOf(invoiceKindByText(typeText)).withholdingRate;
        const QString rawRate = rateColumn > 0 && rateColumn <= titledColumns ? sheet.text(row, firstColumn + rateColumn - 1) : QString();
        computeLine(c, row, typeText, dc, rules, titles, rawRate, codes, out.warnings);
    } catch (const BadNumber& bad) {
        // Grid column k maps back to sheet column firstColumn + k - 1, so with firstColumn 1 the
        // sheet column is k itself.
        out.failure = CellFailure{firstColumn + bad.column - 1, notANumberDescription(bad.text)};
    }
    // The cells are returned even after a failure; the caller checks `failure` first.
    out.cells = std::move(c.cells());
    return out;
}

QString notExcelStatus() { return QStringLiteral("Veri almak için bir Excel dosyası seçiniz...!"); }
QString importReadingStatus() { return QStringLiteral("Excel'den veriler okunuyor..."); }

LineImportResult readLineTemplate(const SheetView& sheet, const LineGrid& grid, const QString& typeText, int dc,
                                  bool bulkForm, const WithholdingCodes& codes)
{
    using O = LineImportResult::Outcome;
    LineImportResult out;
    // Titles are checked from the line-number column with `stopScanFrom` equal to it, so a sheet
    // whose first title is empty passes the check.
    const int first = bulkForm ? kBulkOffset + 1 : 1;
    if (const auto refusal = checkTemplateTitles(sheet, grid, first, first)) {
        out.message = *refusal;
        return out;
    }
    const int titled = titledLineColumns(sheet, first);
    // Lines run from sheet row 2 until the name column, one right of the line-number column, is
    // empty.
    for (int row = 2; !sheet.text(row, first + 1).isEmpty(); ++row) {
        TemplateLine line =
            readTemplateLine(sheet, row, first, titled, grid.columnCount(), typeText, dc, LineRules::Import, codes);
        if (line.failure) {
            // The first failing row replaces the whole result, dropping the rows and warnings
            // already read.
            out = LineImportResult{O::Failed, {}, badDataMessage(row, line.failure->sheetColumn, line.failure->description),
                                   {}, {}};
            return out;
        }
        out.rows.push_back(std::move(line.cells));
        out.warnings << line.warnings;
    }
    out.outcome = O::Loaded;
    return out;
}

LineImportResult importLineTemplate(const QString& pickedPath, const LineGrid& grid, const QString& typeText, int dc,
                                    bool bulkForm, const WithholdingCodes& codes)
{
    // Only the name is tested here; a non-.xlsx pick returns NotExcel with its status text and the
    // file is never opened.
    if (!isXlsxPath(pickedPath))
        return {LineImportResult::Outcome::NotExcel, notExcelStatus(), {}, {}, {}};
    try {
        Workbook book = Workbook::open(toPath(pickedPath));
        const int first = bulkForm ? kBulkOffset + 1 : 1;
        // The title scan starts at the name column, so the line-number column is read whatever its
        // title.
        const SheetView view = readSheetView(book.sheet(templateSheetName()), first + 1);
        return readLineTemplate(view, grid, typeText, dc, bulkForm, codes);
    } catch (const WorkbookError& e) {
        return {LineImportResult::Outcome::Failed, {}, e.message(), {}, {}};
    }
}

// ---- Export ----

QString noCompanyStatus() { return QStringLiteral("Şablon kaydetmeden önce Firma seçimi yapılmalıdır .... !"); }

QString keptStatus() { return QStringLiteral("Şablon kaydedilmedi."); }

QString replaceQuestion(const QString& fileName)
{
    return fileName + QStringLiteral(" zaten var. Üzerine yazılsın mı?");
}

namespace {

QString noTypeStatus() { return QStringLiteral("Şablon kaydetmeden önce Fatura Türü seçimi yapılmalıdır .... !"); }

// Text8 holds dd/mm/yyyy; a text that is no date goes into the name as it stands.
QString nameDate(const QString& text8)
{
    // Day and month may have one or two digits, with slashes or dots; a match comes out with
    // dashes so the file name holds no slash.
    for (const char* format : {"dd/MM/yyyy", "dd.MM.yyyy", "d/M/yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(text8.trimmed(), QString::fromLatin1(format));
        if (d.isValid())
            return d.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return text8;
}

// A number is stored as a number so the template stays a spreadsheet, unless that
// would change its digits: a leading zero (a GTİP "0101...") or more digits than a
// stored number keeps.
void writeTemplateCell(Sheet& sheet, int row, int col, const QString& text)
{
    // An empty text writes nothing, leaving the cell blank.
    if (text.isEmpty())
        return;
    const auto value = regionalConvert(text);
    // The sign is set aside only to find a leading zero: "0101" and "-012" stay text, while "0,5"
    // has a comma second and is stored as a number.
    const QString unsigned_ = text.trimmed().startsWith(u'-') || text.trimmed().startsWith(u'+')
                                  ? text.trimmed().mid(1)
                                  : text.trimmed();
    const bool leadingZero = unsigned_.size() > 1 && unsigned_[0] == u'0' && unsigned_[1].isDigit();
    // The value must survive the trip to double and back unchanged; otherwise the text is written
    // as it stands.
    if (value && !leadingZero && Decimal::tryFromDouble(value->toDouble()) == value)
        sheet.setNumber(row, col, value->toDouble());
    else
        sheet.setString(row, col, text);
}

} // namespace

std::filesystem::path templateFolder(const std::filesystem::path& programFolder, const QString& company,
                                     const QString& typeText, bool bulkForm)
{
    // The template lands in programFolder/Firmalarım/<company>/Proforma/<type>, with a further
    // Multi folder for the bulk form.
    std::filesystem::path p = programFolder / toPath(QStringLiteral("Firmalarım")) / toPath(company) /
                              toPath(QStringLiteral("Proforma")) / toPath(typeText);
    if (bulkForm)
        p /= "Multi";
    return p;
}

QString templateFileName(const TemplateExportRequest& request, const LineGrid& grid)
{
    QString codes;
    // Each column title starting with 'V' adds its first five characters and a dash: "V0021-BSMV%"
    // adds "V0021-". None of the base titles starts with 'V'.
    for (const GridColumn& column : grid.columns)
        if (column.title.startsWith(u'V'))
            codes += column.title.left(5) + u'-';
    // A despatch number such as "IRS/7" must not become a folder.
    return (request.bulkForm ? QStringLiteral("(m) ") : QString()) + request.company + u' ' +
           nameDate(request.invoiceDate) + u' ' + fileSafeText(request.despatchNumber) + u' ' + request.typeText + u' ' +
           codes + QStringLiteral(".xlsx");
}

Workbook buildLineTemplate(const LineGrid& grid, bool bulkForm)
{
    Workbook book = Workbook::create();
    Sheet& sheet = book.sheet(templateSheetName());
    int offset = 0;
    long titleColour = kColourBlue;
    // The bulk form puts the buyer titles in the first columns, shifts the line columns by
    // kBulkOffset and colours the titles red instead of blue.
    if (bulkForm) {
        offset = kBulkOffset;
        titleColour = kColourRed;
        for (int i = 0; i < bulkBuyerTitles().size(); ++i)
            sheet.setString(1, i + 1, bulkBuyerTitles()[i]);
        // Fixed letters, whatever the invoice type.
        const std::pair<const char*, int> aligns[] = {
            {"E:J", xlRight},          {"H2:H1000", xlLeft},  {"I2:J1000", xlCenter},
            {"K2:N1000", xlRight},     {"O2:O1000", xlCenter}, {"P2:P1000", xlRight},
            {"Q2:Q1000", xlLeft},      {"R2:R1000", xlCenter}, {"S2:S1000", xlRight},
        };
        for (const auto& [range, align] : aligns)
            sheet.setHAlign(QString::fromLatin1(range), align);
    }
    for (int i = 1; i <= grid.columnCount(); ++i)
        sheet.setString(1, i + offset, grid.title(i));
    // Data starts on sheet row 2, and the line-number column is not written; readTemplateLine
    // rebuilds it from the row.
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 2; c <= grid.columnCount(); ++c)
            writeTemplateCell(sheet, r + 2, c + offset, grid.cell(r, c));
    // The title styling and auto-fit cover the fixed range A to Z, whatever the column count.
    const QString titleRow = QStringLiteral("A1:Z1");
    sheet.setBold(titleRow);
    sheet.setHAlign(titleRow, xlCenter);
    sheet.setVAlign(titleRow, xlCenter);
    sheet.setFontColor(titleRow, titleColour);
    sheet.autoFit(QStringLiteral("A:Z"));
    return book;
}

TemplateExportResult exportLineTemplate(const TemplateExportRequest& request, const LineGrid& grid,
                                        const std::filesystem::path& programFolder,
                                        const std::function<bool(const QString&)>& mayReplace)
{
    TemplateExportResult out;
    // An empty company and the folder name itself both count as no company chosen.
    if (request.company.isEmpty() || request.company == QStringLiteral("Firmalarım")) {
        out.statusText = noCompanyStatus();
        return out;
    }
    // Without a type the folder would be named after the combo's prompt.
    if (request.typeText.isEmpty() || request.typeText == promptText()) {
        out.statusText = noTypeStatus();
        return out;
    }
    out.folder = templateFolder(programFolder, request.company, request.typeText, request.bulkForm);
    const std::filesystem::path file = out.folder / toPath(templateFileName(request, grid));
    const QString failed = QStringLiteral("Şablon kaydedilemedi: ");
    std::error_code ec;
    // The folders are created before the existence test; a failure reports the folder and the
    // system's message.
    std::filesystem::create_directories(out.folder, ec);
    if (ec) {
        out.statusText = failed + QStringLiteral("%1 klasörü oluşturulamadı (%2).")
                                      .arg(fromPath(out.folder), QString::fromLocal8Bit(ec.message()));
        return out;
    }
    // The name holds no buyer: the same invoice type, date, despatch number and taxes
    // name another invoice's template the same.
    if (mayReplace && std::filesystem::is_regular_file(file, ec) && !mayReplace(fromPath(file.filename()))) {
        out.folder.clear();
        out.statusText = keptStatus();
        return out;
    }
    // Build and save failures become a status text; `saved` then stays false and `file` stays
    // empty.
    try {
        Workbook book = buildLineTemplate(grid, request.bulkForm);
        book.saveAs(file);
    } catch (const WorkbookError& e) {
        out.statusText = failed + e.message();
        return out;
    } catch (const std::exception& e) {
        out.statusText = failed + QString::fromLocal8Bit(e.what());
        return out;
    }
    out.saved = true;
    out.file = file;
    return out;
}

} // namespace kuvela::invoice
