/*
 * Tests exporting the invoice line grid to an xlsx line template and reading such templates back
 * into grid rows. Saved files are checked with the fixture's readTemplate, which gives the sheet
 * names, the cell values keyed by A1 references and the title row's font and alignment. Import
 * runs either from a file made by writeTemplate through importLineTemplate, or from an in-memory
 * SheetView of text rows and error cells through readLineTemplate. Most import tests then pass the
 * rows they read to yekunal, so the totals must agree with the amounts the import computed.
 */
#include "invoice/line_template.h"

#include "fixtures/template_fixture.h"
#include "invoice/totals.h"
#include "platform/workbook.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace kuvela;
using namespace kuvela::invoice;
using kuvela::test::readTemplate;
using kuvela::test::writeTemplate;

namespace {

// Every literal with Turkish letters goes through S, which builds the QString from its UTF-8
// bytes.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// typePosition is the kind's position as invoiceKindAt takes it. Each tax item is a rate title
// with its trailing percent sign, as forItem takes it.
LineGrid gridFor(int typePosition, const QStringList& taxItems = {})
{
    LineGrid g;
    g.layoutForType(invoiceKindAt(typePosition));
    for (const QString& item : taxItems)
        g.addTaxPair(TaxColumnPair::forItem(item));
    return g;
}

// Builds the JSON title row that writeTemplate expects. The offset null cells come before the
// titles.
QJsonArray titleRow(const LineGrid& g, int offset = 0)
{
    QJsonArray row;
    for (int i = 0; i < offset; ++i)
        row.append(QJsonValue());
    for (const GridColumn& c : g.columns)
        row.append(c.title);
    return row;
}

// The first row is the title row and the rest are data rows. No cell is marked as an error.
SheetView viewOf(std::vector<QStringList> rows) { return SheetView{std::move(rows), {}}; }

QStringList titlesOf(const LineGrid& g)
{
    QStringList t;
    for (const GridColumn& c : g.columns)
        t << c.title;
    return t;
}

// In readTemplate's output, each A1 reference maps to an array whose first element is the cell's
// value. A reference that is not there gives an undefined value.
QJsonValue cellValue(const QJsonObject& read, const QString& ref)
{
    return read.value("cells").toObject().value(ref).toArray().at(0);
}

} // namespace

TEST(LineTemplateExport, SingleFormReadsBackInOpenpyxlWithTitlesValuesAndLook)
{
    QTemporaryDir dir;
    LineGrid g = gridFor(3, {S("V0021-BSMV%")});  // İSTİSNA: GTİP, then one tax pair
    // With GTİP, the İSTİSNA grid has 11 base columns, and the BSMV pair brings it to 13, filling
    // A to M. Amounts use a point for thousands and a comma for decimals.
    g.appendRow({"1", S("Çay, 1 kg"), "2", "Adet", "1.234,50", "0", "0,00", "2.469,00", "0", "0,00", "010121000000",
                 "5", "123,45"});
    const TemplateExportRequest request{S("Çağdaş Gıda"), S("İSTİSNA"), "05/03/2024", "IRS7", false};
    const TemplateExportResult r = exportLineTemplate(request, g, toPath(dir.path()));
    ASSERT_TRUE(r.saved) << r.statusText.toStdString();
    EXPECT_TRUE(r.statusText.isEmpty());
    EXPECT_EQ(r.folder, toPath(dir.path() + S("/Firmalarım/Çağdaş Gıda/Proforma/İSTİSNA")));
    // The name joins the company, the date with dashes in place of slashes, the reference and the
    // type. Then comes each tax rate title's five-character code followed by a dash.
    EXPECT_EQ(fromPath(r.file.filename()), S("Çağdaş Gıda 05-03-2024 IRS7 İSTİSNA V0021-.xlsx"));

    const QJsonObject read = readTemplate(r.file);
    EXPECT_EQ(read.value("sheets").toArray(), QJsonArray{"Sayfa1"});
    const QStringList titles = titlesOf(g);
    for (int c = 0; c < titles.size(); ++c) {
        const QString ref = QChar('A' + c) + QStringLiteral("1");
        EXPECT_EQ(cellValue(read, ref).toString(), titles[c]) << ref.toStdString();
        const QJsonObject look = read.value("titleRow").toObject().value(ref).toObject();
        EXPECT_TRUE(look.value("bold").toBool()) << ref.toStdString();
        // Every title cell of the single form is bold, blue in ARGB and centred both ways.
        EXPECT_EQ(look.value("colour").toString(), "FF0000FF") << ref.toStdString();
        EXPECT_EQ(look.value("horizontal").toString(), "center");
        EXPECT_EQ(look.value("vertical").toString(), "center");
    }
    // The line number is not written; numbers stay numbers, a GTİP keeps its zero.
    EXPECT_FALSE(read.value("cells").toObject().contains("A2"));
    EXPECT_EQ(cellValue(read, "B2").toString(), S("Çay, 1 kg"));
    EXPECT_EQ(cellValue(read, "C2").toDouble(), 2);
    // The grid texts "1.234,50" and "2.469,00" are stored as the numbers 1234.5 and 2469.
    EXPECT_EQ(cellValue(read, "E2").toDouble(), 1234.5);
    EXPECT_EQ(cellValue(read, "H2").toDouble(), 2469);
    EXPECT_EQ(cellValue(read, "K2").toString(), "010121000000");
    EXPECT_EQ(cellValue(read, "M2").toDouble(), 123.45);
}

TEST(LineTemplateExport, BulkFormPutsBuyerTitlesInFrontAndSavesIntoMulti)
{
    QTemporaryDir dir;
    LineGrid g = gridFor(0);
    g.appendRow({"1", "Kalem", "1", "Adet", "10,00", "0", "0,00", "10,00", "18", "1,80"});
    // A true bulk flag sends the file to a Multi subfolder under a name starting with "(m) ". An
    // empty reference leaves two spaces between the date and the type.
    const TemplateExportRequest request{"ABC Ltd", S("SATIŞ"), "05/03/2024", "", true};
    const TemplateExportResult r = exportLineTemplate(request, g, toPath(dir.path()));
    ASSERT_TRUE(r.saved) << r.statusText.toStdString();
    EXPECT_EQ(fromPath(r.file), dir.path() + S("/Firmalarım/ABC Ltd/Proforma/SATIŞ/Multi/(m) ABC Ltd 05-03-2024  SATIŞ .xlsx"));

    const QJsonObject read = readTemplate(r.file);
    const QStringList buyer = bulkBuyerTitles();
    // Six buyer titles fill A to F, so the grid's own columns start at G with the line number's
    // title and end at P with the tenth column, KDV Tutarı.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(cellValue(read, QChar('A' + c) + QStringLiteral("1")).toString(), buyer[c]);
    EXPECT_EQ(cellValue(read, "G1").toString(), "s");
    EXPECT_EQ(cellValue(read, "H1").toString(), S("Mal Hizmet Türü"));
    EXPECT_EQ(cellValue(read, "P1").toString(), S("KDV Tutarı"));
    // No buyer data and no line number are written, so the first value in row 2 is the item name
    // in H.
    for (const char* empty : {"A2", "B2", "C2", "D2", "E2", "F2", "G2"})
        EXPECT_FALSE(read.value("cells").toObject().contains(empty)) << empty;
    EXPECT_EQ(cellValue(read, "H2").toString(), "Kalem");
    // The buyer titles are red, unlike the blue titles of the single form.
    EXPECT_EQ(read.value("titleRow").toObject().value("A1").toObject().value("colour").toString(), "FFFF0000");
}

TEST(LineTemplateExport, FileNames)
{
    const LineGrid plain = gridFor(0);
    const LineGrid twoTaxes = gridFor(0, {S("V4071-ÖTV%"), S("V0021-BSMV%")});
    // An amount column whose title begins with "V" gives its five characters too.
    const LineGrid vAmount = gridFor(0, {S("V0021-Vergi%")});
    struct Case {
        TemplateExportRequest request;
        const LineGrid* grid;
        QString name;
    } cases[] = {
        {{"ABC Ltd", S("SATIŞ"), "05/03/2024", "", false}, &plain, S("ABC Ltd 05-03-2024  SATIŞ .xlsx")},
        {{"ABC Ltd", S("SATIŞ"), "05/03/2024", "IRS7", true}, &plain, S("(m) ABC Ltd 05-03-2024 IRS7 SATIŞ .xlsx")},
        // What a file name cannot hold is "_", as in the filed invoices' names.
        {{"ABC Ltd", S("SATIŞ"), "05/03/2024", "IRS/7:a*b", false}, &plain, S("ABC Ltd 05-03-2024 IRS_7_a_b SATIŞ .xlsx")},
        {{"ABC Ltd", S("SATIŞ"), "05/03/2024", "", false}, &twoTaxes, S("ABC Ltd 05-03-2024  SATIŞ V4071-V0021-.xlsx")},
        {{"ABC Ltd", S("SATIŞ"), "05/03/2024", "", false}, &vAmount, S("ABC Ltd 05-03-2024  SATIŞ V0021-Vergi-.xlsx")},
    };
    // With two pairs, each rate title gives its first five characters and a dash: "V4071-V0021-".
    // In vAmount, the amount title "Vergi Tutarı" also starts with V, which gives "V0021-Vergi-".
    for (const Case& c : cases)
        EXPECT_EQ(templateFileName(c.request, *c.grid), c.name);
}

TEST(LineTemplateExport, RefusalsAndFailedSavesAreNeverReportedAsSuccess)
{
    const LineGrid g = gridFor(0);
    {
        QTemporaryDir dir;
        // A company named like the root folder is refused with noCompanyStatus before anything is
        // created under the base folder.
        const auto r = exportLineTemplate({S("Firmalarım"), S("SATIŞ"), "05/03/2024", "", false}, g, toPath(dir.path()));
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.statusText, noCompanyStatus());
        EXPECT_TRUE(std::filesystem::is_empty(toPath(dir.path())));
        // No folder named after the type combo's prompt.
        const auto noType = exportLineTemplate({"ABC", promptText(), "05/03/2024", "", false}, g, toPath(dir.path()));
        EXPECT_FALSE(noType.saved);
        EXPECT_FALSE(noType.statusText.isEmpty());
        EXPECT_TRUE(std::filesystem::is_empty(toPath(dir.path())));
    }
    {
        QTemporaryDir dir;  // a file stands where the company folder should be
        // A plain file at the root folder's path makes creating the company folders fail. The
        // failure must come back unsaved, with no file path and a status starting with the
        // save-failure text.
        std::ofstream(toPath(dir.path() + S("/Firmalarım"))) << "x";
        const auto r = exportLineTemplate({"ABC", S("SATIŞ"), "05/03/2024", "", false}, g, toPath(dir.path()));
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.file.empty());
        EXPECT_TRUE(r.statusText.startsWith(S("Şablon kaydedilemedi: "))) << r.statusText.toStdString();
    }
    {
        QTemporaryDir dir;  // the same template is open in a spreadsheet program
        const TemplateExportRequest request{"ABC", S("SATIŞ"), "05/03/2024", "", false};
        const auto folder = templateFolder(toPath(dir.path()), "ABC", S("SATIŞ"), false);
        std::filesystem::create_directories(folder);
        // A "~$" file beside the target name marks the workbook as open. The export must refuse
        // and must not create the template itself.
        std::ofstream(folder / toPath("~$" + templateFileName(request, g))) << "lock";
        const auto r = exportLineTemplate(request, g, toPath(dir.path()));
        EXPECT_FALSE(r.saved);
        EXPECT_TRUE(r.statusText.startsWith(S("Şablon kaydedilemedi: "))) << r.statusText.toStdString();
        EXPECT_FALSE(std::filesystem::exists(folder / toPath(templateFileName(request, g))));
    }
}

TEST(LineTemplateImport, OpenpyxlTemplateLoadsWithAmountsRecomputed)
{
    QTemporaryDir dir;
    const LineGrid g = gridFor(0, {S("V0021-BSMV%")});
    const auto file = toPath(dir.path() + S("/şablon.XLSX"));  // any letter case
    // The columns run s, name, quantity, unit, price, discount rate, discount, amount, VAT rate,
    // VAT, BSMV rate and BSMV amount. The 999 cells sit in computed columns, which the import
    // recomputes.
    writeTemplate(file, {titleRow(g),
                         QJsonArray{QJsonValue(), "Kalem", 2, "Adet", 100, 10, 999, 999, 18, 999, 5, 999},
                         QJsonArray{QJsonValue(), "-5 mm vida", -0.5, "Adet", QJsonValue(), -0.5, 0, 0, 18, 0, 0, 0},
                         QJsonArray{QJsonValue(), QJsonValue(), 1, "Adet", 1, 0, 0, 0, 18, 0, 0, 0}});
    const LineImportResult r = importLineTemplate(fromPath(file), g, S("SATIŞ"), 2, false);
    ASSERT_EQ(r.outcome, LineImportResult::Outcome::Loaded) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 2u);  // the empty name of row 4 ends the lines
    // Row 1: 2 × 100 = 200. A 10 % discount of 20,00 leaves 180,00, VAT at 18 % is 32,40 and BSMV
    // at 5 % of 180,00 is 9,00. Line numbers are given from 1.
    EXPECT_EQ(r.rows[0], (QStringList{"1", "Kalem", "2", "Adet", "100,00", "10", "20,00", "180,00", "18", "32,40", "5",
                                      "9,00"}));
    // Negative or empty cells become "0", text columns included, and -0,5 as well as -5.
    EXPECT_EQ(r.rows[1], (QStringList{"2", "0", "0", "Adet", "0,00", "0", "0,00", "0,00", "18", "0,00", "0", "0,00"}));

    LineGrid loaded = g;
    loaded.rows = r.rows;
    TotalsSettings settings;
    settings.kind = InvoiceKind::Satis;
    // The check total adds 180,00, 32,40 and 9,00 to make 221,40, written without the trailing
    // zero. The zeroed second row adds nothing.
    EXPECT_EQ(yekunal(loaded, settings).checkTotal, "221,4");
}

TEST(LineTemplateImport, RefusalsLeaveTheGridAlone)
{
    const LineGrid g = gridFor(0);
    QStringList titles = titlesOf(g);
    QStringList wrong = titles;
    // Titles are compared exactly, so a plain u in place of ü is enough to refuse the template.
    wrong[1] = "Mal Hizmet Turu";
    // The price cell "abc" sits in sheet row 2, column 5. Both count from 1, with the title row as
    // row 1.
    const QStringList line = {"", "Kalem", "2", "Adet", "abc", "0", "", "", "18", ""};
    struct Case {
        const char* what;
        std::vector<QStringList> rows;
        LineImportResult::Outcome outcome;
        QString message;
    } cases[] = {
        {"wrong title", {wrong, line}, LineImportResult::Outcome::Refused,
         S("Mal Hizmet Turu  bu Excel Sütun Adı hatalı ! Lütfen orjinal bir Şablon kullanınız.")},
        {"one column too many", {titles + QStringList{"Fazla"}, line}, LineImportResult::Outcome::Refused,
         tooManyColumnsMessage()},
        {"price no number", {titles, line}, LineImportResult::Outcome::Failed,
         badDataMessage(2, 5, notANumberDescription("abc"))},
    };
    for (const Case& c : cases) {
        const LineImportResult r = readLineTemplate(viewOf(c.rows), g, S("SATIŞ"), 2, false);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        // Title and column-count problems come back Refused and a bad data cell comes back Failed,
        // but every one of them returns no rows.
        EXPECT_TRUE(r.rows.empty()) << c.what;
    }
    SheetView withError = viewOf({titles, {"", "Kalem", "#N/A", "Adet", "1", "0", "", "", "18", ""}});
    // errors holds the (row, column) pairs of cells the sheet marks as errors. The quantity cell
    // here is one of them, and the message names its position.
    withError.errors.insert({2, 3});
    const LineImportResult r = readLineTemplate(withError, g, S("SATIŞ"), 2, false);
    EXPECT_EQ(r.outcome, LineImportResult::Outcome::Failed);
    EXPECT_TRUE(r.message.startsWith(S("Hatalı veri: Excel Satır 2 Sütun 3 "))) << r.message.toStdString();

    // A rate read by its leading number alone, and a number cell no Decimal holds (shown
    // as the spreadsheet shows it), are no numbers either.
    const LineGrid paired = gridFor(0, {S("V0021-BSMV%")});
    // Twenty-seven digits in column 11, the BSMV rate, must be refused as no number.
    const QString huge = S("999999999999999999999999999");
    EXPECT_EQ(readLineTemplate(viewOf({titlesOf(paired), {"", "Kalem", "2", "Adet", "1", "0", "", "", "18", "", huge, ""}}),
                               paired, S("SATIŞ"), 2, false).message,
              badDataMessage(2, 11, notANumberDescription(huge)));
    Workbook book = Workbook::create();
    for (int c = 1; c <= titles.size(); ++c)
        book.sheet(1).setString(1, c, titles[c - 1]);
    for (int c = 2; c <= line.size(); ++c)
        book.sheet(1).setText(2, c, c == 5 ? S("1") : line[c - 1]);
    // Column 3 gets a real number cell rather than text, so readSheetView supplies the text that
    // the message quotes.
    book.sheet(1).setNumber(2, 3, -1e30);
    EXPECT_EQ(readLineTemplate(readSheetView(book.sheet(1), 2), g, S("SATIŞ"), 2, false).message,
              badDataMessage(2, 3, notANumberDescription("-1E+30")));
    // The path does not exist, so the .xls extension alone decides the status.
    EXPECT_EQ(importLineTemplate("/tmp/x.xls", g, S("SATIŞ"), 2, false).statusText, notExcelStatus());
}

TEST(LineTemplateImport, TypeRulesAndTheirWarnings)
{
    // For TEVKİFAT, a rate taken from the code list, or written in the code cell as "604 % 50",
    // overrides the rate cell. A warning appears when the written rate differs from it or is 0,
    // but an empty cell takes it without a warning.
    struct Case {
        int type;
        QString typeText;
        QStringList extra;  // cells after "KDV Tutarı"
        QStringList expectTail;
        QStringList warnings;
        QStringList taxes = {};
        QStringList codes = {};  // the code list's withholding items
        QString payable = {};    // "Ödenecek Tutar :" of GENEL TOPLAM 212,40
    } cases[] = {
        {2, S("TEVKİFAT"), {"601", "0", "5"}, {"601", "0", "0,00"}, {S("Satır 1 tevkifat oranı 0'dan büyük olmalıdır !")}},
        {2, S("TEVKİFAT"), {"601", "90", ""}, {"601", "90", "29,16"}, {}},
        {2, S("TEVKİFAT"), {"601", "0,5", ""}, {"601", "0,5", "0,16"}, {}},  // a code the list does not know
        // A rate outside 0-100 is told and never computed into the payable.
        {2, S("TEVKİFAT"), {"601", "150", ""}, {"601", "0", "0,00"},
         {S("Satır 1 tevkifat oranı \"150\" geçersiz! Tevkifat oranı 0 ile 100 arasında olmalıdır; tevkifat hesaplanmadı.")},
         {}, {}, "212,40"},
        {2, S("TEVKİFAT"), {"601", "-5", ""}, {"601", "0", "0,00"},
         {S("Satır 1 tevkifat oranı \"-5\" geçersiz! Tevkifat oranı 0 ile 100 arasında olmalıdır; tevkifat hesaplanmadı.")}},
        // The portal withholds the rate of the code, whatever the rate cell says: 50 % of 32,40.
        {2, S("TEVKİFAT"), {"604 % 50", "0,5", ""}, {"604 % 50", "50", "16,20"},
         {S("Satır 1 tevkifat oranı \"0,5\" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı.")}, {}, {}, "196,20"},
        {2, S("TEVKİFAT"), {"604", "20", ""}, {"604", "50", "16,20"},
         {S("Satır 1 tevkifat oranı \"20\" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı.")}, {}, {"604 % 50"}},
        {2, S("TEVKİFAT"), {"604", "4/10", ""}, {"604", "50", "16,20"},
         {S("Satır 1 tevkifat oranı \"4/10\" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı.")}, {}, {"604 % 50"}},
        {2, S("TEVKİFAT"), {"601", "4/10", ""}, {"601", "40", "12,96"}, {}, {}, {"601 % 40", "604 % 50"}, "199,44"},
        {2, S("TEVKİFAT"), {"606", "9/10", ""}, {"606", "90", "29,16"}, {}, {}, {"606 % 90"}, "183,24"},
        {2, S("TEVKİFAT"), {"602", "%90", ""}, {"602", "90", "29,16"}, {}, {}, {"602 % 90"}, "183,24"},
        {2, S("TEVKİFAT"), {"604", "50,00", ""}, {"604", "50", "16,20"}, {}, {}, {"604 % 50"}},
        {2, S("TEVKİFAT"), {"604", "5/10", ""}, {"604", "50", "16,20"}, {}, {}, {"604 % 50"}},
        {2, S("TEVKİFAT"), {"604", "", ""}, {"604", "50", "16,20"}, {}, {}, {"604 % 50"}},  // no rate named
        {2, S("TEVKİFAT"), {"604", "0", ""}, {"604", "50", "16,20"},
         {S("Satır 1 tevkifat oranı \"0\" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı.")}, {}, {"604 % 50"}},
        // ÖTV 10 % of 180,00 enters the VAT base: 18 % of 198,00 is 35,64, 90 % of it withheld.
        {2, S("TEVKİFAT"), {"601", "90", "", "10", ""}, {"601", "90", "32,08", "10", "18,00"}, {}, {S("V0071-ÖTV 1.LİSTE%")}},
        {4, S("ÖZEL MATRAH"), {"801", "500"}, {"801", "500,00"}, {}},
        {4, S("ÖZEL MATRAH"), {"801", "0,50"}, {"801", "0,50"}, {}},  // below one, still above 0
        {4, S("ÖZEL MATRAH"), {"801", ""}, {"801", "0,00"}, {S("Satır 1 Özel Matrah Tutarı 0'dan büyük olmalıdır !")}},
        {3, S("İSTİSNA"), {"0101"}, {"0101"}, {}},
    };
    for (const Case& c : cases) {
        const LineGrid g = gridFor(c.type, c.taxes);
        // Every case reads the same base line: 2 × 100 less 10 % is 180,00, VAT at 18 % gives
        // 32,40 and the GENEL TOPLAM is 212,40. The case's extra cells follow it.
        const LineImportResult r = readLineTemplate(
            viewOf({titlesOf(g), QStringList{"", "Kalem", "2", "Adet", "100", "10", "", "", "18", ""} + c.extra}), g,
            c.typeText, 2, false, c.codes);
        ASSERT_EQ(r.outcome, LineImportResult::Outcome::Loaded) << r.message.toStdString();
        // mid(10) keeps the cells after the ten base columns. For TEVKİFAT these are the code,
        // rate and withheld amount; for ÖZEL MATRAH the code and special amount; for İSTİSNA the
        // GTİP. Any tax pair comes after them.
        EXPECT_EQ(r.rows[0].mid(10), c.expectTail) << c.typeText.toStdString() << " " << c.extra.join('|').toStdString();
        // 90 % of 32,40 is 29,16, 0,5 % is 0,16, 40 % is 12,96 and 50 % is 16,20. The payable is
        // 212,40 less the withheld amount, so 212,40 − 12,96 = 199,44.
        EXPECT_EQ(r.warnings, c.warnings) << c.typeText.toStdString();
        LineGrid loaded = g;  // the totals take the line's cells as the import read them
        loaded.rows = r.rows;
        // TotalsSettings starts from the same kind, and withholdingCodes carries the code list
        // that the import was given.
        TotalsSettings settings{invoiceKindAt(c.type)};
        settings.withholdingCodes = c.codes;
        const TotalsResult totals = yekunal(loaded, settings);
        EXPECT_EQ(totals.lines[0].mid(10), c.expectTail) << c.extra.join('|').toStdString();
        if (!c.payable.isEmpty())
            EXPECT_EQ(totals.rows.back(), (InvoiceTotalsRow{6, S("Ödenecek Tutar :"), c.payable}));
        // The totals read a grid the reading never saw (one filled by an earlier version) the same way.
        if (c.type == 2)
            loaded.rows[0][11] = c.extra[1];
        EXPECT_EQ(yekunal(loaded, settings).lines[0].mid(10), totals.lines[0].mid(10)) << c.extra.join('|').toStdString();
        if (c.type == 4 && c.extra[1] == "500")
            EXPECT_EQ(r.rows[0][9], "90,00");
        if (c.type == 3)
            EXPECT_EQ(r.rows[0].mid(8, 2), (QStringList{"0", "0"}));
    }
}

TEST(LineTemplateImport, BulkFormReadsFromColumnGAndIgnoresTheBuyer)
{
    const LineGrid g = gridFor(0);
    const QStringList titles = bulkBuyerTitles() + titlesOf(g);
    // Seven cells come before the name: six buyer cells and the line-number cell in G, which the
    // running number replaces. The negative buyer cells raise nothing because the buyer is not
    // read.
    const QStringList row = QStringList{"-1", "x", "y", "z", "-2", "w", "05.03.2024"} +
                            QStringList{"Kalem", "1", "Adet", "10", "0", "", "", "18", ""};
    const LineImportResult r = readLineTemplate(viewOf({titles, row}), g, S("SATIŞ"), 2, true);
    ASSERT_EQ(r.outcome, LineImportResult::Outcome::Loaded) << r.message.toStdString();
    // 10 less 0 % is 10,00, and VAT at 18 % is 1,80.
    EXPECT_EQ(r.rows[0], (QStringList{"1", "Kalem", "1", "Adet", "10,00", "0", "0,00", "10,00", "18", "1,80"}));
}

TEST(LineTemplateRoundTrip, ExportThenImportGivesTheSameLines)
{
    QTemporaryDir dir;
    LineGrid g = gridFor(2, {S("V0021-BSMV%")});  // TEVKİFAT with one tax
    // The first read puts the rows in the import's own form, so exporting them and importing the
    // file again must return them unchanged.
    const LineImportResult first = readLineTemplate(
        viewOf({titlesOf(g), {"", S("Danışmanlık"), "3", "Saat", "1.250,5", "5", "", "", "18", "", "602", "90", "", "5", ""},
                {"", S("Yol gideri"), "1", "Adet", "40", "0", "", "", "8", "", "602", "50", "", "0", ""}}),
        g, S("TEVKİFAT"), 2, false);
    ASSERT_EQ(first.outcome, LineImportResult::Outcome::Loaded) << first.message.toStdString();
    g.rows = first.rows;

    const auto r = exportLineTemplate({"ABC", S("TEVKİFAT"), "05/03/2024", "", false}, g, toPath(dir.path()));
    ASSERT_TRUE(r.saved) << r.statusText.toStdString();
    const LineImportResult again = importLineTemplate(fromPath(r.file), g, S("TEVKİFAT"), 2, false);
    ASSERT_EQ(again.outcome, LineImportResult::Outcome::Loaded) << again.message.toStdString();
    EXPECT_EQ(again.rows, g.rows);
}
