// Reading invoice HTML texts back into numbers, grid rows, voucher text and export
// rows, without a browser.
#include "common/regional.h"
#include "documents/invoice_html.h"
#include "documents/invoice_lines.h"
#include "documents/line_export.h"
#include "documents/mail_compose.h"
#include "documents/pdf_print.h"
#include "documents/voucher.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace kuvela::documents {
namespace {

QString num(const Decimal& d) { return gridNumber(d); }

// Each cell kind has its own cleaner. A quantity cell is split at its first blank into a number
// and a unit, and a number part that does not read gives 0 rather than an error.
TEST(InvoiceHtmlCleaning, CellsBecomeTheGridsNumbers)
{
    // A raw quantity cell, with the quantity it should give in num's form and the unit it should
    // give.
    struct Quantity { const char* cell; const char* quantity; const char* unit; };
    // Worked readings. "1.000 Adet" gives 1000 because the dot is a thousands mark. "1/2 Adet"
    // gives 1 because reading stops at "/". "4e Adet" gives 4 because an exponent without digits
    // is dropped. "Adet 5" gives 0 with unit "5" because the first part is not a number.
    for (const Quantity& q : {Quantity{"10 Adet", "10", "Adet"}, Quantity{"2,5 Net Ton", "2,5", "Net Ton"},
                              Quantity{"1.000 Adet", "1000", "Adet"}, Quantity{"5", "5", ""},
                              Quantity{"-3 Adet", "-3", "Adet"}, Quantity{"1/2 Adet", "1", "Adet"},
                              Quantity{"1e3 Adet", "1000", "Adet"}, Quantity{"2,5E-1 kg", "0,25", "kg"},
                              Quantity{"4e Adet", "4", "Adet"}, Quantity{"Adet 5", "0", "5"}}) {
        // cleanQuantity hands back the quantity and the unit together in one QuantityCell.
        const QuantityCell c = cleanQuantity(QString::fromUtf8(q.cell));
        EXPECT_EQ(num(c.quantity), QString::fromUtf8(q.quantity)) << q.cell;
        EXPECT_EQ(c.unit, QString::fromUtf8(q.unit)) << q.cell;
    }
    struct Cell { const char* text; const char* value; };
    // An amount cell drops its thousands dots and its " TL" tail, so "1.234,56 TL" becomes 1234,56
    // and "0,00 TL" becomes 0.
    for (const Cell& c : {Cell{"1.234,56 TL", "1234,56"}, Cell{"12,50 TL", "12,5"}, Cell{"0,00 TL", "0"}})
        EXPECT_EQ(num(cleanAmount(QString::fromUtf8(c.text))), QString::fromUtf8(c.value)) << c.text;
    // The discount amount by the quantity's rule, a cell without a blank read whole.
    for (const Cell& c : {Cell{"1.234,56 TL", "1234,56"}, Cell{"-5,00 TL", "-5"}, Cell{"12,50", "12,5"},
                          Cell{"1e3", "1000"}, Cell{"TL 5", "0"}})
        EXPECT_EQ(num(cleanDiscountAmount(QString::fromUtf8(c.text))), QString::fromUtf8(c.value)) << c.text;
    // A number no Decimal holds is refused, never read as another; a tiny one is 0.
    for (const char* huge : {"1e30 Adet", "123456789012345678901234567890 Adet", "0,000000000001e40 Adet"})
        EXPECT_THROW(cleanQuantity(QString::fromUtf8(huge)), std::overflow_error) << huge;
    // An underflowing exponent gives 0 instead of throwing; only the overflowing cases above are
    // refused.
    EXPECT_EQ(num(cleanQuantity(QStringLiteral("1e-40 Adet")).quantity), QStringLiteral("0"));
    // A rate cell drops its leading "%" and any zero decimals, so "%18,00" gives 18, the same as
    // "%18".
    for (const Cell& c : {Cell{"%18", "18"}, Cell{"%0", "0"}, Cell{"%10", "10"}, Cell{"%18,00", "18"},
                          Cell{"%10,00", "10"}, Cell{"%8", "8"}})
        EXPECT_EQ(num(cleanRate(QString::fromUtf8(c.text))), QString::fromUtf8(c.value)) << c.text;
    // The withholding rate is the percentage inside the cell's parentheses. gridTwoDecimals prints
    // it with two decimals, so 90 becomes "90,00".
    EXPECT_EQ(gridTwoDecimals(cleanWithholdingRate(QStringLiteral("KDV TEVKİFAT (%90)"))), QStringLiteral("90,00"));
    EXPECT_EQ(gridTwoDecimals(cleanWithholdingRate(QStringLiteral("KDV TEVKİFAT (%100)"))), QStringLiteral("100,00"));
    // leadingValue skips blanks inside the leading number and reads "." as the decimal point,
    // stopping at the first other character: " 1 2.5x" gives 12.5.
    EXPECT_EQ(num(leadingValue(QStringLiteral(" 1 2.5x"))), QStringLiteral("12,5"));
    // Text with no leading digit gives 0 rather than failing.
    EXPECT_EQ(num(leadingValue(QStringLiteral("abc"))), QStringLiteral("0"));
    // The "%" in front stops leadingValue at once and gives 0. cleanRate on the next line strips
    // the "%" first, so it goes on to read the exponent: 1e1 gives 10.
    EXPECT_EQ(num(leadingValue(QStringLiteral("%1e1"))), QStringLiteral("0"));
    EXPECT_EQ(num(cleanRate(QStringLiteral("%1e1"))), QStringLiteral("10"));
    // A sign and an explicit "+" in the exponent are both read: -1e+2 gives -100, and the trailing
    // "x" is ignored.
    EXPECT_EQ(num(leadingValue(QStringLiteral("-1e+2x"))), QStringLiteral("-100"));
    // Unlike leadingValue, leadingNumber ends before an exponent.
    EXPECT_EQ(num(leadingNumber(QStringLiteral("1e3"))), QStringLiteral("1"));  // the totals' reading takes none
}

// A file path becomes a file URL whose name loads exactly, whatever characters it holds.
TEST(InvoiceHtmlCleaning, AddressesLoadAnyFileName)
{
    EXPECT_EQ(localFileAddress(QStringLiteral("/tmp/A B/Ç#1 %41 'x'?.html")),
              QStringLiteral("file:///tmp/A%20B/%C3%87%231%20%2541%20'x'%3F.html"));
    // The number check is case-sensitive, so the lowercase prefix on the next line fails.
    EXPECT_TRUE(isGibNumber(QStringLiteral("GIB2023000000001")));
    EXPECT_FALSE(isGibNumber(QStringLiteral("gib2023000000001")));
    // Only checks that the two seller-table XPaths differ, not what either one selects.
    EXPECT_NE(sellerTableXPath(true), sellerTableXPath(false));
}

// A line table whose third header is misspelled and which carries an extra thirteenth header. Row
// 1 has a 100 % withholding cell, row 2 has none, and row 3 holds only a line number with no
// closing row after it.
HtmlTable faultyLineTable()
{
    // The expected header row is copied, then spoiled in two places.
    QStringList header = lineTableHeaders();
    header[2] = QStringLiteral("Miktari");
    header << QStringLiteral("Fazla");
    return {header,
            {"1", "Çelik", "2,5 Net Ton", "1.234,56 TL", "%10,00", "1.234,56 TL", " ", "%10", "185,18 TL",
             "KDV TEVKİFAT (%100)", "1.851,84 TL", " "},
            {"2", "Vida", "1.000 Adet", "1,00 TL", "%0", "0,00 TL", " ", "%18,00", "180,00 TL", " ", "1.000,00 TL", " "},
            {"3"}};  // a row without values and no closing row
}

TEST(InvoiceLines, FaultyCellsGiveSoundLinesAndOneMessagePerBadHeader)
{
    // One Tevkifat import with a single withholding reason; that one reason is given to every
    // line.
    const LineImport lines = importLines(faultyLineTable(), invoice::InvoiceKind::Tevkifat, {QStringLiteral("650 - Diğer")});
    // Columns are told counting from 1, so index 2 shows as "Sütun 3" and the appended header as
    // "Sütun 13". Each column is told only once, though every data row has cells under it.
    EXPECT_EQ(lines.headerMessages, (QStringList{QStringLiteral("Sütun 3 başlık(header)uyuşmazlığı tespit edildi!"),
                                                 QStringLiteral("Sütun 13 başlık(header)uyuşmazlığı tespit edildi!")}));
    ASSERT_EQ(lines.rows.size(), 2u);  // the empty last row is gone without a closing row
    // A Tevkifat row has 13 columns: ten line columns, then reason, withholding rate and withheld
    // VAT. The net is quantity times price less the discount amount: 2,5 × 1.234,56 = 3.086,40,
    // less 1.234,56, gives 1.851,84. The withheld VAT is 185,18 × 100 % = 185,18.
    EXPECT_EQ(lines.rows[0], (QStringList{"1", "Çelik", "2,5", "Net Ton", "1.234,56", "10", "1.234,56", "1.851,84", "10",
                                          "185,18", "650 - Diğer", "100,00", "185,18"}));
    // "1.000 Adet" gives quantity 1000, so the net is 1000 × 1,00 = 1.000,00.
    EXPECT_EQ(lines.rows[1].mid(0, 10),
              (QStringList{"2", "Vida", "1000", "Adet", "1,00", "0", "0,00", "1.000,00", "18", "180,00"}));
    EXPECT_TRUE(lines.codeMessages.isEmpty());  // one reason is every line's

    const LineImport sale = importLines(faultyLineTable(), invoice::InvoiceKind::Satis, {});
    // A SATIŞ line keeps only the ten base columns and has no withholding columns.
    EXPECT_EQ(sale.rows[0].size(), 10);
    // A net on a tie and a discount round half away to kuruş; an exempt invoice's line holds no VAT.
    const struct { const char* type; QStringList page, line; } pages[] = {
        {"SATIŞ", {"1", "Vida", "5 Adet", "0,073 TL", "%0", "0,00 TL", " ", "%18", "0,07 TL", " ", "0,37 TL", "&nbsp;"},
         {"1", "Vida", "5", "Adet", "0,073", "0", "0,00", "0,37", "18", "0,07"}},
        {"SATIŞ", {"1", "Kalem", "1 Adet", "10,00 TL", "%0,05", "0,005 TL", " ", "%18", "1,80 TL"},
         {"1", "Kalem", "1", "Adet", "10,00", "0,05", "0,01", "9,99", "18", "1,80"}},
        {"İSTİSNA", {"1", "Hizmet", "1 Adet", "100,00 TL", "%0", "0,00 TL", " ", "%20", "20,00 TL"},
         {"1", "Hizmet", "1", "Adet", "100,00", "0", "0,00", "100,00", "0", "0"}}};
    // Traced: 5 × 0,073 = 0,365 rounds to 0,37. A 0,05 % discount on 10,00 is 0,005, which rounds
    // to 0,01 and leaves a net of 9,99. The İSTİSNA line shows a VAT rate and VAT of 0 though its
    // page says %20 and 20,00. invoiceKindByText maps each page's type text to its kind.
    for (const auto& p : pages)
        EXPECT_EQ(importLines({lineTableHeaders(), p.page}, invoice::invoiceKindByText(QString::fromUtf8(p.type)), {}).rows.at(0), p.line) << p.type;
    // A row of blank cells is kept as a single blank cell, and the "x" row after it is dropped.
    EXPECT_EQ(copiedLineRows({lineTableHeaders(), {" ", " ", " "}, {"x"}}),
              (HtmlTable{lineTableHeaders(), {" "}}));
}

TEST(InvoiceLines, WithholdingReasonEndsAtItsBracketOrTakesTheCell)
{
    // The reason ends at its own closing bracket, even though brackets are nested inside it.
    const QString yapim = QStringLiteral("601 - [YAPIM İŞLERİ (GT 117-Bölüm (3.2.1))]");
    // Text after the reason's bracket, here " Not: x", is not taken into the reason.
    EXPECT_EQ(withholdingReasons({{{QStringLiteral("Not"), QStringLiteral("Tevkifat Sebebi: ") + yapim + " Not: x"}}}),
              QStringList{yapim});
    // With no bracket the rest of the cell is taken, with its trailing blanks trimmed.
    EXPECT_EQ(withholdingReasonIn(QStringLiteral("Tevkifat Sebebi: 650 - Diğer hizmetler  ")),
              QStringLiteral("650 - Diğer hizmetler"));
    // A cell with no "Tevkifat Sebebi:" label gives no reasons at all.
    EXPECT_EQ(withholdingReasons({{{QStringLiteral("Not: yok")}}}), QStringList());
    // Every reason of a cell and of the cells after it, a code named again once; one without
    // its bracket ends at the next label.
    const QString reasonOf602 = QStringLiteral("602 - [KDV TEVKİFATI (KDVGUT-(I/C-2.1.3))]");
    // Reasons are taken in order of first appearance; 602's second mention adds nothing. "650 -
    // Diğer" has no bracket, so it ends where the next label starts.
    EXPECT_EQ(withholdingReasons({{{QStringLiteral("Tevkifat Sebebi: ") + reasonOf602 + " Tevkifat Sebebi: 650 - Diğer " +
                                    "Tevkifat Sebebi: " + reasonOf602},
                                   {QStringLiteral("Tevkifat Sebebi: ") + yapim}}}),
              (QStringList{reasonOf602, QStringLiteral("650 - Diğer"), yapim}));

    // A line of an invoice with several reasons takes the one whose code has its rate; none
    // or two of them (602 and 606 are both 90) leave it empty and say why.
    const invoice::WithholdingCodes codes = {"601 % 40", "602 % 90", "606 % 90", "624 % 20"};
    // Two reasons whose codes carry different rates, 602 at 90 and 624 at 20, so either rate picks
    // exactly one code.
    const QStringList two = {reasonOf602, QStringLiteral("624 - [YÜK TAŞIMACILIĞI]")};
    // 602 and 606 share the rate 90, so a 90 % line cannot be told apart between them.
    const QStringList same = {reasonOf602, QStringLiteral("606 - [TEMİZLİK]"), QStringLiteral("624 - [YÜK]")};
    const struct { int line; const char* rate; QStringList reasons; QString reason, message; } rows[] = {
        {1, "90", two, reasonOf602, {}},
        {2, "20", two, two[1], {}},
        {1, "40", {yapim}, yapim, {}},  // one reason, whatever the rate
        {3, "50", two, {}, "Satır 3 tevkifat kodu boş bırakıldı: %50 tevkifat oranı faturadaki 602 ve 624 kodlarının hiçbirine uymuyor."},
        {1, "90", same, {}, "Satır 1 tevkifat kodu boş bırakıldı: %90 tevkifat oranı faturadaki 602 ve 606 kodlarının her birine "
                            "uyuyor, hangisi olduğu ayırt edilemedi."},
        {2, "20", same, same[2], {}},
    };
    for (const auto& r : rows) {
        // Each rate text here parses, so the parsed value can be dereferenced. The message names
        // the line, the rate and the codes concerned.
        const LineReason got = reasonOfLine(r.line, *Decimal::parse(r.rate), r.reasons, codes);
        EXPECT_EQ(got.reason, r.reason) << r.line << ' ' << r.rate;
        EXPECT_EQ(got.message, r.message) << r.line << ' ' << r.rate;
    }
    // The import leaves the undecided code empty and the page's rate on the line.
    const HtmlTable page = {lineTableHeaders(),
                            {"1", "Etüt", "1 Adet", "1.000,00 TL", "%0", "0,00 TL", " ", "%20", "200,00 TL", "KDV TEVKİFAT (%90)"},
                            {"2", "Nakliye", "1 Adet", "500,00 TL", "%0", "0,00 TL", " ", "%20", "100,00 TL", "KDV TEVKİFAT (%20)"}};
    const LineImport taken = importLines(page, invoice::InvoiceKind::Tevkifat, same, codes);
    EXPECT_EQ(taken.rows.at(0).mid(10), (QStringList{QString(), "90,00", "180,00"}));
    EXPECT_EQ(taken.rows.at(1).mid(10), (QStringList{same[2], "20,00", "20,00"}));
    EXPECT_EQ(taken.codeMessages.mid(1),
              QStringList{"Tevkifat kodu boş kalan her satırı silip koduyla yeniden ekleyiniz."});

    // Figures both give, told with both (a payable is GENEL TOPLAM where nothing is withheld); another type too.
    using K = invoice::InvoiceKind;
    // Builds the message for a figure that differs: our figure and its label, then the page's
    // label and its figure.
    const auto told = [](const char* ours, const char* label, const char* theirs) {
        return QStringLiteral("Faturadan alınan satırlarla %1, faturadaki %2 ise %3.").arg(ours, label, theirs);
    };
    // Builds the message for a type that differs; the page's type is named twice, once as the type
    // to choose.
    const auto type = [](const char* page, const char* chosen) {
        return QStringLiteral("Faturanın tipi %1, seçili fatura türü ise %2. Fatura türünü %1 seçip faturayı yeniden alınız.").arg(page, chosen);
    };
    // payable compares our GENEL TOPLAM 1.800,00 with the page's 1.600,00 payable. withheld
    // compares our withholding payable 1.530,00 with the same 1.600,00.
    const QString payable = told("GENEL TOPLAM 1.800,00", "Ödenecek Tutar", "1.600,00"), withheld = told("Ödenecek Tutar 1.530,00", "Ödenecek Tutar", "1.600,00");
    // Type texts written without Turkish letters, such as "TEVKIFAT", "SATIS" and "ISTISNA", still
    // match their kinds and are told in their dotted form. The second case expects only the
    // total's difference, though the payable differs too. An empty type or an editor kind of None
    // gives no type message.
    const struct { K kind; const char *payable, *type, *vdtt; QStringList told; } editors[] = {
        {K::Satis, "", "TEVKIFAT", "1.800,00", {payable, type("TEVKİFAT", "SATIŞ")}},
        {K::Satis, "", "SATIŞ", "1.600,00", {told("GENEL TOPLAM 1.800,00", "Vergiler Dahil Toplam Tutar", "1.600,00")}},
        {K::Tevkifat, "1.530,00", "TEVKİFAT", "1.800,00", {withheld}}, {K::Tevkifat, "1.530,00", "SATIS", "1.800,00", {withheld, type("SATIŞ", "TEVKİFAT")}},
        {K::Iade, "", "TEVKIFAT", "1.800,00", {payable, type("TEVKİFAT", "İADE")}}, {K::Istisna, "", "ISTISNA", "1.800,00", {payable}},
        {K::OzelMatrah, "", "", "1.800,00", {payable}}, {K::None, "", "TEVKIFAT", "1.800,00", {payable}},  // no type read, none chosen
    };
    for (const auto& e : editors)
        EXPECT_EQ(importDifferences({e.kind, "1.800,00", e.payable}, e.type,
                                    {{{" ", "Vergiler Dahil Toplam Tutar", QString(e.vdtt) + " TL"}, {" ", "Ödenecek Tutar", "1.600,00 TL"}}}, true), e.told)
            << int(e.kind) << e.type;
    // With false as the last argument nothing is returned, though 1.530,00 and 1.600,00 differ.
    EXPECT_EQ(importDifferences({K::Tevkifat, "1.700,00", "1.530,00"}, "TEVKİFAT", {{{" ", "Ödenecek Tutar", "1.600,00 TL"}}}, false),
              QStringList());  // not read
}

TEST(Voucher, EmptyTaxNumberMatchesNothingAndTheStartOfACellDoesNotCount)
{
    // One party table of two rows, each with a single cell.
    const std::vector<HtmlTable> party{{{QStringLiteral("9876543210")}, {QStringLiteral("VKN: 1234567890")}}};
    // The test expects no match where the number is the whole cell, and a match where it follows
    // "VKN: ".
    EXPECT_FALSE(holdsTaxNumber(party, QStringLiteral("9876543210")));
    EXPECT_TRUE(holdsTaxNumber(party, QStringLiteral("1234567890")));
    // An empty tax number is refused outright instead of matching every cell.
    EXPECT_FALSE(holdsTaxNumber(party, QString()));
    // The arguments are the count of skipped non-HTML files, the count of unread files, then the
    // non-sales invoices and the unbalanced ones, each list joined with ", ".
    EXPECT_EQ(voucherRunNote(2, 1, {QStringLiteral("A1"), QStringLiteral("B2")}, {QStringLiteral("C3")}),
              QStringLiteral(" (2 HTML olmayan dosya atlandı) (1 dosya okunamadı) Satış olmayan faturalar: A1, B2"
                             " Borç ve alacağı tutmayan faturalar: C3"));
}

TEST(Voucher, APageBooksWhatItGivesAndIsMarkedWhereItCannotBalance)
{
    // The totals rows "label=amount|..." (none: no totals table); the block after its ruler, blanks folded.
    struct Page { const char* totals; const char* block; };
    // Further traces. Page 3: VAT totals 67,50, and the 50,00 withheld takes all 40,00 of %20,
    // then 10,00 of %18, leaving 8,00. Credits are 300 + 17,50 + 12 = 329,50, equal to debits of
    // 319,50 + 10. Page 4 gives 101 + 20 − 120 = 1,00. The "KDV (%20)" label has a blank, so no
    // account is found and 20,00 stays unbooked. USD with TL gives no difference figure at all.
    for (const Page& p : {
             // Page 1 balances: 1.425,00 + 24,00 + 202,50 = 1.651,50. The %0 row of 0,00 is not
             // booked. On page 2 the booked VAT is 34,83 − 31,35 = 3,48, and 200 + 3,48 + 13,50 =
             // 196,98 + 20,00.
             Page{"Mal Hizmet Toplam Tutarı=1.425,00 TL|Hesaplanan KDV(%0)=0,00 TL|Hesaplanan KDV(%8)=24,00 TL|"
                  "Hesaplanan KDV(%18)=202,50 TL|Vergiler Dahil Toplam Tutar=1.651,50 TL|Ödenecek Tutar=1.651,50 TL",
                  "120.00 1.651,50 TL 600.00 1.425,00 TL 391.08 24,00 TL 391.18 202,50 TL nolu faturası"},
             Page{"Mal Hizmet Toplam Tutarı=200,00 TL|Toplam İskonto=20,00 TL|Hesaplanan KDV(%18)=34,83 TL|"
                  "Hesaplanan KDV Tevkifat(%90)=31,35 TL|Diğer Vergiler=13,50 TL|Vergiler Dahil Toplam Tutar=228,33 TL|"
                  "Ödenecek Tutar=196,98 TL",
                  "120.00 196,98 TL 611.00 20,00 TL 600.00 200,00 TL 391.18 3,48 TL 360.00 13,50 TL nolu faturası"},
             // Rates in their order; the withheld 50,00 (not the 20 % VAT) comes off the highest rates.
             Page{"Hesaplanan KDV(%20)=40,00 TL|Hesaplanan KDV(%18)=18,00 TL|Hesaplanan KDV(%1)=0,50 TL|"
                  "Hesaplanan KDV Tevkifat(%20)=50,00 TL|Hesaplanan KDV(%8)=4,00 TL|Mal Hizmet Toplam Tutarı=300,00 TL|"
                  "Diğer Vergiler=12,00 TL|Toplam İskonto=10,00 TL|Hesaplanan KDV(%10)=5,00 TL|"
                  "Vergiler Dahil Toplam Tutar=369,50 TL|Ödenecek Tutar=319,50 TL",
                  "120.00 319,50 TL 611.00 10,00 TL 600.00 300,00 TL 391.01 0,50 TL 391.08 4,00 TL 391.10 5,00 TL "
                  "391.18 8,00 TL 391.20 0,00 TL 360.00 12,00 TL nolu faturası"},
             Page{"Mal Hizmet Toplam Tutarı=101,00 TL|Hesaplanan KDV(%20)=20,00 TL|Vergiler Dahil Toplam Tutar=120,00 TL|"
                  "Ödenecek Tutar=120,00 TL",
                  "120.00 120,00 TL 600.00 101,00 TL 391.20 20,00 TL nolu faturası Borç ve alacak tutmuyor, fark: 1,00 TL"},
             // Net of a discount the page does not show.
             Page{"Mal Hizmet Toplam Tutarı=100,00 TL|Hesaplanan KDV(%20)=18,00 TL|Vergiler Dahil Toplam Tutar=108,00 TL|"
                  "Ödenecek Tutar=108,00 TL",
                  "120.00 108,00 TL 600.00 100,00 TL 391.20 18,00 TL nolu faturası Borç ve alacak tutmuyor, fark: 10,00 TL"},
             Page{"Mal Hizmet Toplam Tutarı=100,00 TL|Hesaplanan KDV (%20)=20,00 TL|Vergiler Dahil Toplam Tutar=120,00 TL|"
                  "Ödenecek Tutar=120,00 TL",
                  "120.00 120,00 TL 600.00 100,00 TL nolu faturası Borç ve alacak tutmuyor: Hesaplanan KDV (%20) satırı "
                  "hesaba bağlanamadı. Borç ve alacak tutmuyor, fark: 20,00 TL"},
             Page{"Mal Hizmet Toplam Tutarı=100,00 USD|Hesaplanan KDV(%20)=20,00 TL|Vergiler Dahil Toplam Tutar=120,00 TL|"
                  "Ödenecek Tutar=120,00 TL",
                  "120.00 120,00 TL 600.00 100,00 USD 391.20 20,00 TL nolu faturası Borç ve alacak tutmuyor: tutarlar "
                  "birden çok para biriminde."},
             Page{"", "120.00 nolu faturası Borç ve alacak tutmuyor: toplamlar tablosu okunamadı."},
             Page{"Mal Hizmet Toplam Tutarı=yok|Vergiler Dahil Toplam Tutar=120,00 TL",
                  "120.00 600.00 yok nolu faturası Borç ve alacak tutmuyor: Ödenecek Tutar okunamadı. Borç ve alacak "
                  "tutmuyor: Mal Hizmet Toplam Tutarı okunamadı."}}) {
        // Each "label=amount" pair becomes a three-cell totals row that starts with a blank cell.
        HtmlTable totals;
        for (const QString& row : QString::fromUtf8(p.totals).split(u'|', Qt::SkipEmptyParts))
            totals.push_back({" ", row.section(u'=', 0, 0), row.section(u'=', 1)});
        // No totals text gives no totals table at all; otherwise it gives exactly one.
        const QString block = voucherBlock(voucherInvoice({}, std::vector<HtmlTable>(totals.empty() ? 0 : 1, totals), true));
        // simplified folds the CRLFs and runs of blanks; section 1 onward drops the leading ruler.
        // The empty invoice leaves its number and type blank before "nolu faturası".
        EXPECT_EQ(block.simplified().section(u' ', 1).toStdString(), p.block);
    }
}

TEST(LineExport, ACancelledInvoiceTakesOneRowBetweenTheOthers)
{
    // Two lines then a closing row of blanks, against three lines with no closing row.
    const HtmlTable two{lineTableHeaders(), {"1", "a"}, {"2", "b"}, {" ", " "}};
    const HtmlTable three{lineTableHeaders(), {"1", "c"}, {"2", "d"}, {"3", "e"}};  // no closing row
    LineExport e;
    e.add({"SATIŞ", "19-04-2023", "N1", "B2", "B8", two, false});
    // The cancelled invoice gives one row, its number plus "-İPTAL", between the rows of its
    // neighbours.
    e.add({"SATIŞ", "20-04-2023", "N2", "", "", two, true});
    e.add({"SATIŞ", "21-04-2023", "N3", "C2", "C8", three, false});
    // The closing row as the read gives it: a trimmed blank, a no-break space kept.
    e.add({"SATIŞ", "23-04-2023", "N5", "", "", {lineTableHeaders(), {"1", "f"}, {""}}, false});
    // A closing row of no-break spaces, which the expected rows below show it still ends the
    // table.
    e.add({"SATIŞ", "24-04-2023", "N6", "", "", {lineTableHeaders(), {"1", "g"}, {"\u00a0", "\u00a0"}}, false});
    e.add({"SATIŞ", "22-04-2023", "N4", "", "", {}, false});  // a page without tables
    // The closing note with the given version goes on the row after the last line: rows 2–9 hold
    // lines and the cancelled row, so the note lands on row 10.
    e.finish(146);
    std::map<int, QString> columnA;
    // Only column 1's cells are collected, keyed by row, to check the row each invoice lands on.
    for (const auto& [cell, text] : e.cells())
        if (cell.second == 1)
            columnA[cell.first] = text;
    EXPECT_EQ(columnA, (std::map<int, QString>{{2, "1"}, {3, "2"}, {4, "N2-İPTAL"}, {5, "1"}, {6, "2"}, {7, "3"},
                                               {8, "1"}, {9, "1"},
                                               {10, "Excel'e çıkarma işlemi tamamlandı - Kuvela v146"}}));
    EXPECT_EQ(e.cells().at({2, 3}), QStringLiteral("SATIŞ"));
    EXPECT_EQ(e.cells().at({7, 7}), QStringLiteral("C8"));
    // "İptal" at the very start of a name does not mark the file cancelled; after a number and a
    // hyphen it does.
    EXPECT_FALSE(cancelledFileName(QStringLiteral("İptal-x.html")));
    EXPECT_TRUE(cancelledFileName(QStringLiteral("GIB1-İptal-x.html")));
}

TEST(MailCompose, TextsForEveryView)
{
    ComposeInput in;
    in.mailTitle = QStringLiteral("ACME");
    in.companyName = QStringLiteral("Çağdaş Gıda");
    in.buyerName = QStringLiteral("ÖRNEK İNŞAAT");
    in.buyerMail = QStringLiteral("alici@example.com");
    in.pickedName = QStringLiteral("GIB2023000000001 19-04-2023  1234567890 X-SATIŞ-Y.html");
    struct Case { PaneView view; const char* subject; const char* third; };
    // The subject and the third message line depend on the view. The purchase and report views get
    // only the title and a blank, and an empty third line.
    for (const Case& c : {Case{PaneView::Proforma, "ACME Proforma faturası", "Proforma faturamız ek 'te gönderilmiştir."},
                          Case{PaneView::SalesInvoices, "ACME GIB2023000000001 e-Arşiv fatura",
                               "e-Arşiv faturamız ek 'te gönderilmiştir."},
                          Case{PaneView::SalesPdf, "ACME GIB2023000000001 e-Arşiv fatura",
                               "e-Arşiv faturamız ek 'te gönderilmiştir."},
                          Case{PaneView::PurchaseInvoices, "ACME ", ""}, Case{PaneView::Reports, "ACME ", ""}}) {
        in.view = c.view;
        const ComposedMail m = composeMail(in);
        EXPECT_EQ(m.subject, QString::fromUtf8(c.subject));
        // Greeting, buyer, view line and closing are joined by CRLF, and the message is signed
        // with the mail title.
        EXPECT_EQ(m.message, QStringLiteral("Sayın;\r\nÖRNEK İNŞAAT\r\n") + QString::fromUtf8(c.third) +
                                 QStringLiteral("\r\nİyi çalışmalar dileriz\r\nACME"));
        EXPECT_EQ(m.attachments, in.pickedName);
        EXPECT_EQ(m.to, in.buyerMail);
    }
    // With no mail title, the company name takes its place in the subject.
    in.mailTitle.clear();
    in.view = PaneView::SalesInvoices;
    // On this road the attachment names stand in the subject in place of the invoice number, and a
    // count of 3 gives the plural "faturalarımız".
    in.whoTriggered = kArchiveRoad;
    in.attachmentNames = QStringLiteral("a;b;c;");
    in.attachmentCount = 3;
    ComposedMail m = composeMail(in);
    EXPECT_EQ(m.subject, QStringLiteral("Çağdaş Gıda a;b;c; e-Arşiv fatura"));
    EXPECT_TRUE(m.message.contains(QStringLiteral("e-Arşiv faturalarımız ek 'te")));
    EXPECT_EQ(m.attachments, QStringLiteral("a;b;c;"));
    in.attachmentCount = 1;
    // A count of 1 gives the singular wording.
    EXPECT_TRUE(composeMail(in).message.contains(QStringLiteral("e-Arşiv faturamız ek 'te")));

    // Addresses split on ";", "," and newlines, with blanks trimmed and empty parts dropped.
    EXPECT_EQ(splitAddresses(QStringLiteral(" a@x.com; b@y.com,,\nc@z.com ")),
              (QStringList{"a@x.com", "b@y.com", "c@z.com"}));
    // The CRLF becomes a blank, so a header value cannot start a header line of its own.
    EXPECT_EQ(headerField(QStringLiteral("Konu\r\nBcc: x@y")), QStringLiteral("Konu Bcc: x@y"));
}

TEST(PdfTitle, FiledNamesLoseTheirTailShortNamesTheirExtension)
{
    // A filed name loses its "-SATIŞ-…" tail together with its extension.
    EXPECT_EQ(pdfTitle(QStringLiteral("GIB2023000000001 19-04-2023  1234567890 ÖRNEK İNŞAAT LTD ŞTİ-SATIŞ-ABCDEFGHIJKLMN.html")),
              QStringLiteral("GIB2023000000001 19-04-2023  1234567890 ÖRNEK İNŞAAT LTD ŞTİ"));
    // A name without such a tail loses only its extension; "-İPTAL" stays.
    EXPECT_EQ(pdfTitle(QStringLiteral("GIB2023000000003-İPTAL.txt")), QStringLiteral("GIB2023000000003-İPTAL"));
}

} // namespace
} // namespace kuvela::documents
