// The workbook's small pieces: addresses, date formats and serials, VB texts, string
// escapes, the XML scanner, derived formats and lock files.
#include "platform/workbook.h"
#include "platform/workbook_scan.h"
#include "platform/workbook_styles.h"
#include "platform/workbook_xml.h"
#include "workbook_test_support.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace kuvela;
using namespace kuvela::detail;
using Kind = CellValue::Kind;

TEST(WorkbookUnit, RangeAddresses)
{
    struct Case {
        const char* address;
        std::optional<CellRange> range;
    };
    // Reversed corners are put in order: J5:E2 gives rows 2 to 5 and columns 5 (E) to 10 (J).
    // Column-only forms span rows 1 to kMaxRows and set wholeColumns. Lowercase letters and $
    // signs are accepted.
    const Case cases[] = {
        {"A1", CellRange{1, 1, 1, 1, false}},
        {"A1:Z1", CellRange{1, 1, 1, 26, false}},
        {"H2:H1000", CellRange{2, 8, 1000, 8, false}},
        {"$h$2:$H1000", CellRange{2, 8, 1000, 8, false}},
        {"J5:E2", CellRange{2, 5, 5, 10, false}},
        {"E:J", CellRange{1, 5, kMaxRows, 10, true}},
        {"A:K", CellRange{1, 1, kMaxRows, 11, true}},
        {"D", CellRange{1, 4, kMaxRows, 4, true}},
        {"XFD1048576", CellRange{kMaxRows, kMaxCols, kMaxRows, kMaxCols, false}},
        {"", std::nullopt},
        {"A0", std::nullopt},
        {"1A", std::nullopt},
        {"A1:", std::nullopt},
        {"A1:B", std::nullopt},
        {"XFE1", std::nullopt},
        {"A1048577", std::nullopt},
        {"A1-B2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto r = parseRange(QString::fromLatin1(c.address));
        // ASSERT stops the case before a missing range could be dereferenced below.
        ASSERT_EQ(r.has_value(), c.range.has_value());
        if (!r)
            continue;
        EXPECT_EQ(r->row1, c.range->row1);
        EXPECT_EQ(r->col1, c.range->col1);
        EXPECT_EQ(r->row2, c.range->row2);
        EXPECT_EQ(r->col2, c.range->col2);
        EXPECT_EQ(r->wholeColumns, c.range->wholeColumns);
    }
    // Column names count in base 26 with no zero digit: 27 is AA, 702 (26·26+26) is ZZ, 703 is
    // AAA, and 16384 is XFD. Each column also goes through cellRef and back through parseCellRef.
    for (const auto& [col, name] : {std::pair{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}}) {
        EXPECT_EQ(columnName(col), name);
        int r = 0, c = 0;
        EXPECT_TRUE(parseCellRef(cellRef(7, col), r, c));
        EXPECT_EQ(c, col);
        EXPECT_EQ(r, 7);
    }
}

TEST(WorkbookUnit, DateFormats)
{
    // A locale prefix in brackets, a time-only code and quoted literal text still count as date
    // formats.
    for (const char* date : {"dd.mm.yyyy", "d/m/yy", "[$-41F]d mmmm yyyy;@", "mmm-yy", "h:mm", "[h]:mm:ss",
                             "dd.mm.yyyy hh:mm", "yyyy\"yılı\""})
        EXPECT_TRUE(isDateFormatCode(date)) << date;
    // "[Red]" contains a d and "0\" gün\"" has quoted letters, yet neither is a date. Letters in
    // brackets or quotes must not be read as date parts.
    for (const char* plain : {"General", "0", "#,##0.00", "0.00%", "0.00E+00", "#,##0.00 \"TL\"", "[Red]#,##0",
                              "0\" gün\"", "@", "_-* #,##0.00_-"})
        EXPECT_FALSE(isDateFormatCode(plain)) << plain;
}

TEST(WorkbookUnit, SerialDays)
{
    // In the 1900 system serial 1 is 1900-01-01. Serial 60 stands for a 29 February 1900 that
    // never existed and comes back as the 28th, so serial 61 is 1 March.
    EXPECT_EQ(serialToDate(1, false), QDate(1900, 1, 1));
    EXPECT_EQ(serialToDate(59, false), QDate(1900, 2, 28));
    EXPECT_EQ(serialToDate(60, false), QDate(1900, 2, 28)); // the day that never was
    EXPECT_EQ(serialToDate(61, false), QDate(1900, 3, 1));
    // The fraction of a day is dropped: 45322.99 is still 31 January 2024.
    EXPECT_EQ(serialToDate(45322.99, false), QDate(2024, 1, 31));
    EXPECT_EQ(serialToDate(0, true), QDate(1904, 1, 1));
    EXPECT_FALSE(serialToDate(-1, false).isValid());
    // Serial 60 is left out because it reads back as 59. For 45322.25 the text 2024-01-31T06:00:00
    // must give 45322.25 again.
    for (const double serial : {1.0, 59.0, 61.0, 45322.0, 45322.25})
        EXPECT_DOUBLE_EQ(*isoToSerial(qPrintable(QDateTime(serialToDate(serial, false), QTime(0, 0))
                                                     .addMSecs(qint64((serial - int(serial)) * 86400000))
                                                     .toString(Qt::ISODate)),
                                      false),
                         serial);
    // Text that is not in ISO form gives no serial.
    EXPECT_FALSE(isoToSerial("31.01.2024", false));
}

TEST(WorkbookUnit, TextAsVbShowsIt)
{
    struct Case {
        CellValue value;
        const char* text;
    };
    auto number = [](double d) { return CellValue{Kind::Number, d, {}, false}; };
    auto date = [](double d) { return CellValue{Kind::Date, d, {}, false}; };
    // Numbers print with a decimal comma and no trailing zeros. 0.1+0.2 must print as 0,3, not
    // with float noise. A date prints its time only when it has a fraction, with 0.75 of a day
    // giving 18:00:00, and a date below 1 prints only the time.
    const Case cases[] = {
        {CellValue{}, ""},
        {number(1234567890), "1234567890"},
        {number(12.5), "12,5"},
        {number(-0.425), "-0,425"},
        {number(0.1 + 0.2), "0,3"},
        {number(18), "18"},
        {CellValue{Kind::Bool, 1, {}, true}, "True"},
        {CellValue{Kind::Bool, 0, {}, false}, "False"},
        {date(45322), "31.01.2024"},
        {date(45322.75), "31.01.2024 18:00:00"},
        {date(0.5), "12:00:00"},
        {CellValue{Kind::Text, 0, QStringLiteral("İHRAÇ KAYITLI"), false}, "İHRAÇ KAYITLI"},
        {CellValue{Kind::Error, 0, QStringLiteral("#N/A"), false}, "#N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text));
}

TEST(WorkbookUnit, StringEscapesRoundTrip)
{
    // The inputs include text that already looks like an _xHHHH_ escape. Such text must be escaped
    // itself, or decoding would turn it into a different character.
    for (const QString& s : {QStringLiteral("düz"), QStringLiteral("a\rb\nc\td"), QStringLiteral("_x000D_ ve _x005F_"),
                             QStringLiteral("<&>\"'"), QString(QChar(1)) + QStringLiteral("kontrol"), QString()}) {
        std::string xml;
        appendText(xml, s);
        // After escaping, no raw markup character, carriage return or control character may be
        // left in the XML.
        EXPECT_EQ(xml.find_first_of("<>\r\x01"), std::string::npos) << xml;
        std::string scratch;
        const std::string doc = "<t>" + xml + "</t>";
        XmlCursor cur(doc.data(), doc.data() + doc.size(), "t");
        Tag t;
        ASSERT_TRUE(cur.next(t));
        // decodeXString undoes the _xHHHH_ escapes that the cursor's text still carries.
        EXPECT_EQ(decodeXString(cur.text(t, scratch)), s) << xml;
    }
}

TEST(WorkbookUnit, ScannerChecksWhatItReads)
{
    struct Case {
        const char* xml;
        const char* text; // nullptr: refused
    };
    // Accepted: decimal and hex references, CDATA kept as written, comments dropped, and CR or
    // CRLF turned into LF. Refused: an unknown entity, a mismatched close tag, an element inside
    // the text, a missing close tag and an unclosed attribute quote.
    const Case cases[] = {
        {"<v>12</v>", "12"},
        {"<x:t xml:space=\"preserve\"> &amp;&#305;&#x130;&lt; </x:t>", " &ıİ< "},
        {"<t>a<![CDATA[<b>]]>c<!-- not -->d</t>", "a<b>cd"},
        {"<t>a\r\nb\rc</t >", "a\nb\nc"},
        {"<t/>", ""},
        {"<t>&nbsp;</t>", nullptr},
        {"<t>a</x>", nullptr},
        {"<t>a<b/></t>", nullptr},
        {"<t>abc", nullptr},
        {"<t a=\"1>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const std::string doc = c.xml;
        XmlCursor cur(doc.data(), doc.data() + doc.size(), "p");
        std::string scratch;
        // A refusal may come as an XmlFailure thrown from next() or from text(). Either way the
        // case must be one marked nullptr.
        try {
            Tag t;
            ASSERT_TRUE(cur.next(t));
            const std::string got(cur.text(t, scratch));
            ASSERT_NE(c.text, nullptr) << "read " << got;
            EXPECT_EQ(got, c.text);
        } catch (const XmlFailure& e) {
            EXPECT_EQ(c.text, nullptr) << e.what();
        }
    }
    std::vector<QString> strings;
    // An empty si gives an empty string, rich-text runs are joined ("b" and "c" give "bc"), and
    // the rPh text "x" is left out.
    scanSharedStrings("<?xml version=\"1.0\"?><sst><si><t>a</t></si><si/><si><r><t>b</t></r><rPh><t>x</t></rPh>"
                      "<r><rPr><b/></rPr><t>c</t></r></si><si><t>d&amp;</t></si></sst>",
                      "sst", strings);
    EXPECT_EQ(strings, (std::vector<QString>{"a", "", "bc", "d&"}));
    // An si left open before </sst> is an error, not a shortened table.
    EXPECT_THROW(scanSharedStrings("<sst><si><t>a</t></sst>", "sst", strings), XmlFailure);
}

TEST(WorkbookUnit, DerivedFormatsAppendOnly)
{
    StyleBook styles;
    // derive returns a format index. The first new format goes right after the default, at 1.
    const int bold = styles.derive(0, {StyleChange::Kind::Bold, 1});
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(styles.derive(0, {StyleChange::Kind::Bold, 1}), bold) << "one format per change";
    EXPECT_EQ(styles.derive(bold, {StyleChange::Kind::Bold, 1}), bold) << "already bold";
    EXPECT_TRUE(styles.isBold(bold));
    EXPECT_FALSE(styles.isBold(0));
    const int quoted = styles.derive(bold, {StyleChange::Kind::QuotePrefix, 1});
    EXPECT_TRUE(styles.isBold(quoted));
    // Taking the quote prefix off the bold-and-quoted format gives back the existing bold format
    // instead of appending a copy.
    EXPECT_EQ(styles.derive(quoted, {StyleChange::Kind::QuotePrefix, 0}), bold) << "an equal format is reused";
    EXPECT_EQ(styles.derive(0, {StyleChange::Kind::QuotePrefix, 0}), 0);
    const std::string xml = styles.print();
    // The original first format is untouched; nothing is there twice.
    EXPECT_NE(xml.find("<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"),
              std::string::npos) << xml;
    EXPECT_NE(xml.find("<fonts count=\"2\">"), std::string::npos) << xml;

    // A later session asking for the same formats finds them.
    StyleBook later;
    // A book loaded from printed XML finds equal formats already there, so derive adds nothing and
    // changed() stays false until a font color forces a new format at 3.
    later.load(xml, "xl/styles.xml");
    EXPECT_EQ(later.derive(0, {StyleChange::Kind::Bold, 1}), bold);
    EXPECT_EQ(later.derive(bold, {StyleChange::Kind::QuotePrefix, 1}), quoted);
    EXPECT_FALSE(later.changed());
    EXPECT_EQ(later.derive(quoted, {StyleChange::Kind::FontColor, 255}), 3);
    EXPECT_TRUE(later.changed());
}

TEST(WorkbookUnit, LockFilesBesideTheWorkbook)
{
    QTemporaryDir dir;
    const auto folder = toPath(dir.path());
    struct Case {
        const char* workbook;
        const char* lock;
        bool open;
    };
    // The lock names are the full name after ~$, or the name between .~lock. and #. For the longer
    // name, ~$ in place of its first two letters counts as open, but ~$TA.xlsx does not count for
    // DATA.xlsx.
    const Case cases[] = {
        {"DATA.xlsx", "~$DATA.xlsx", true},
        {"DATA.xlsx", ".~lock.DATA.xlsx#", true},
        {"DATA.xlsx", "~$TA.xlsx", false},
        {"Çağ Gıda Şablonu.xlsx", "~$ğ Gıda Şablonu.xlsx", true},
        {"Çağ Gıda Şablonu.xlsx", ".~lock.Çağ Gıda Şablonu.xlsx#", true},
        {"DATA.xlsx", "DATA.xlsx#", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        const auto workbook = folder / toPath(QString::fromUtf8(c.workbook));
        // No lock file exists yet, so the workbook must not read as open.
        EXPECT_FALSE(isOpenInSpreadsheet(workbook));
        const auto lock = folder / toPath(QString::fromUtf8(c.lock));
        kuvela::testing::writeBytes(lock, "x");
        EXPECT_EQ(isOpenInSpreadsheet(workbook), c.open);
        // The lock is removed so the next case starts with an empty folder.
        std::filesystem::remove(lock);
    }
}

TEST(WorkbookUnit, OwnRoundTripWithoutOpenpyxl)
{
    QTemporaryDir dir;
    const auto file = toPath(dir.filePath(QStringLiteral("tur.xlsx")));
    Workbook wb = Workbook::create();
    Sheet& s = wb.sheet(1);
    // A leading apostrophe keeps the digits as text and is not part of the value read back.
    s.setText(1, 1, QStringLiteral("'0123456789"));
    s.setText(1, 2, QStringLiteral("1.234,50"));
    s.setNumber(2, 3, 45.5);
    // setString stores "12,5" as text, whereas setText turns "1.234,50" into the number 1234.5.
    s.setString(3, 30, QStringLiteral("12,5"));
    s.setText(4, 1, QStringLiteral("silinecek"));
    s.clear(4, 1);
    s.setText(5, 2, QStringLiteral("x"));
    s.setText(5, 2, QString()); // as typing nothing: the cell is emptied
    // Infinity cannot be stored as a number and reads back as the #NUM! error.
    s.setNumber(6, 1, std::numeric_limits<double>::infinity());
    wb.saveAs(file);

    Workbook again = Workbook::open(file);
    Sheet& r = again.sheet(QStringLiteral("Sayfa1"));
    EXPECT_EQ(r.value(1, 1).kind, Kind::Text);
    EXPECT_EQ(r.text(1, 1), QStringLiteral("0123456789"));
    EXPECT_EQ(r.value(1, 2).number, 1234.5);
    EXPECT_EQ(r.text(2, 3), QStringLiteral("45,5"));
    EXPECT_EQ(r.value(3, 30).kind, Kind::Text);
    EXPECT_TRUE(r.value(4, 1).isEmpty());
    EXPECT_TRUE(r.value(5, 2).isEmpty());
    EXPECT_EQ(r.text(6, 1), QStringLiteral("#NUM!"));
    // Row 6 holds #NUM!, so it is the last row. Column 30 comes from row 3, and the cleared and
    // emptied cells add nothing.
    EXPECT_EQ(r.lastRow(), 6);
    EXPECT_EQ(r.lastColumn(), 30);
    EXPECT_EQ(again.path(), file);
}
