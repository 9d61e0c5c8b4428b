/*
 * Tests LineGrid, the invoice line table, through its public fields and calls. layoutForType sets
 * each kind's base columns, text colour and first tax column. temelfatura goes back to the ten
 * base columns but keeps the rows. Tax column pairs can be added, looked up and removed, and
 * deleteRow renumbers the rows left. The two helpers tag every cell with its column's title and
 * then check that each cell still sits under a column of that title, so cells that fail to shift
 * when a pair is removed show up as a mismatch.
 */
#include "invoice/line_grid.h"

#include <gtest/gtest.h>

using namespace kuvela::invoice;

namespace {
// Each cell names its column, so a cell that slid under another header shows.
void fillRow(LineGrid& g, int row)
{
    // cell, setCell and title count columns from 1, while rows start at 0. Only empty cells get a
    // tag, so a row filled earlier keeps its old tags.
    for (int c = 1; c <= g.columnCount(); ++c)
        if (g.cell(row, c).isEmpty())
            g.setCell(row, c, g.title(c) + "#" + QString::number(row));
}

void expectCellsUnderTheirHeaders(const LineGrid& g)
{
    for (int r = 0; r < g.rowCount(); ++r) {
        // A row longer than the column count would hold cells with no header above them.
        EXPECT_LE(g.rows[size_t(r)].size(), g.columnCount()) << "row " << r;
        for (int c = 1; c <= g.columnCount(); ++c) {
            const QString cell = g.cell(r, c);
            // An empty cell is allowed because a row filled before later pairs were added has no
            // cells under those pairs.
            EXPECT_TRUE(cell.isEmpty() || cell.startsWith(g.title(c) + "#"))
                << "row " << r << " column " << c << ": " << cell.toStdString();
        }
    }
}
} // namespace

TEST(LineGrid, TemelfaturaLeavesTheTenBaseColumns)
{
    LineGrid g;
    g.layoutForType(InvoiceKind::Tevkifat);
    g.addTaxPair(TaxColumnPair::forEntry("V0021-BSMV"));
    g.appendRow({"1", "x"});
    // A second call on the grid that is already reset must give the same ten columns, and the row
    // appended earlier survives both calls.
    g.temelfatura();
    g.temelfatura();
    ASSERT_EQ(g.columnCount(), 10);
    EXPECT_EQ(g.columns[0], (GridColumn{"s", ColumnAlign::Left, 300}));
    EXPECT_EQ(g.columns[3], (GridColumn{"Birim", ColumnAlign::Centre, 900}));
    EXPECT_EQ(g.columns[9], (GridColumn{"KDV Tutarı", ColumnAlign::Right, 1100}));
    EXPECT_EQ(g.textColour, kColourBlack);
    EXPECT_EQ(g.rowCount(), 1);
}

TEST(LineGrid, LayoutPerType)
{
    const struct { int position; int columns; const char* last; long colour; const char* portal; } cases[] = {
        {0, 10, "KDV Tutarı", kColourBlack, "SATIS"},          {1, 10, "KDV Tutarı", kColourRed, "IADE"},
        {2, 13, "Tevkifat Tutarı", kColourBlue, "TEVKIFAT"},   {3, 11, "GTİP", kColourBlack, "ISTISNA"},
        {4, 12, "Özel Matrah Tutarı", kColourBlack, "OZELMATRAH"}, {5, 10, "KDV Tutarı", kColourBlack, "IHRACKAYITLI"},
    };
    for (const auto& c : cases) {
        LineGrid g;
        g.layoutForType(invoiceKindAt(c.position));
        EXPECT_EQ(g.columnCount(), c.columns);
        EXPECT_EQ(g.title(g.columnCount()), QString(c.last));
        EXPECT_EQ(g.textColour, c.colour);
        const InvoiceType* type = invoiceTypeOf(invoiceKindAt(c.position));
        // The first tax pair goes right after the last base column. TEVKİFAT has 13 columns, so
        // its pairs start at column 14.
        EXPECT_EQ(type->columns.firstTax, c.columns + 1);
        EXPECT_EQ(portalValueOf(invoiceKindByText(type->displayText)), QString(c.portal));
    }
    // The prompt and later list entries leave the columns as they were.
    LineGrid g;
    g.layoutForType(InvoiceKind::Tevkifat);
    g.layoutForType(invoiceKindAt(-1));
    g.layoutForType(invoiceKindAt(6));
    EXPECT_EQ(g.columnCount(), 13);
    EXPECT_TRUE(portalValueOf(invoiceKindByText("KONAKLAMA VERGİSİ")).isEmpty());
}

TEST(LineGrid, VatBaseCodesAreExact)
{
    // An upper-case V and a listed four-digit code before the dash are accepted whatever text
    // follows. A lower-case v, a short code or a code outside the fourteen all fail.
    EXPECT_TRUE(isVatBaseTaxCode("V0071-ÖTV 1.LİSTE%"));
    EXPECT_TRUE(isVatBaseTaxCode("V9944-X%"));
    EXPECT_FALSE(isVatBaseTaxCode("v0071-x%"));
    EXPECT_FALSE(isVatBaseTaxCode("V007%"));
    EXPECT_FALSE(isVatBaseTaxCode("V0021-BSMV%"));
    EXPECT_EQ(vatBaseTaxCodes().size(), 14);
}

TEST(LineGrid, TaxPairTitles)
{
    const TaxColumnPair p = TaxColumnPair::forItem("V0021-BSMV%");
    EXPECT_EQ(p.rate, (GridColumn{"V0021-BSMV%", ColumnAlign::Centre, 1300}));
    EXPECT_EQ(p.amount, (GridColumn{"BSMV Tutarı", ColumnAlign::Right, 900}));
    // The amount title is the text after the dash plus " Tutarı". forEntry takes the code without
    // the percent sign, yet the removal test finds the rate column's title with it.
    EXPECT_EQ(TaxColumnPair::forEntry("V0071-ÖTV 1.LİSTE").amount.title, "ÖTV 1.LİSTE Tutarı");
}

TEST(LineGrid, RemovingAPairKeepsEveryCellUnderItsHeader)
{
    LineGrid g;
    g.layoutForType(InvoiceKind::Tevkifat);  // pairs from column 14
    g.addTaxPair(TaxColumnPair::forEntry("V0021-BSMV"));
    g.appendRow({});
    fillRow(g, 0);
    g.addTaxPair(TaxColumnPair::forEntry("V0071-ÖTV 1.LİSTE"));  // added meanwhile, e.g. by the line dialog
    g.appendRow({});
    fillRow(g, 1);
    g.addTaxPair(TaxColumnPair::forEntry("V4071-EHTV"));
    g.appendRow({});
    fillRow(g, 2);
    expectCellsUnderTheirHeaders(g);
    EXPECT_TRUE(g.hasTaxPair("V0071-ÖTV 1.LİSTE%"));

    ASSERT_TRUE(g.removeTaxPair("V0021-BSMV%"));
    expectCellsUnderTheirHeaders(g);
    // Tevkifat's 13 columns plus three pairs made 19 columns. Dropping BSMV's pair leaves 17: ÖTV
    // moves to 14-15 and EHTV to 16-17, so row 2's EHTV amount tag is now read at column 17.
    ASSERT_EQ(g.columnCount(), 17);
    EXPECT_EQ(g.title(14), "V0071-ÖTV 1.LİSTE%");
    EXPECT_EQ(g.cell(2, 17), "EHTV Tutarı#2");
    // The rebuilt header row gives each column the width and alignment of its position.
    EXPECT_EQ(g.columns[0].widthTwips, 290);
    EXPECT_EQ(g.columns[10], (GridColumn{"Tevkifat Kodu", ColumnAlign::Right, 1300}));
    EXPECT_EQ(g.columns[12].widthTwips, 1400);
    EXPECT_EQ(g.columns[13], (GridColumn{"V0071-ÖTV 1.LİSTE%", ColumnAlign::Right, 1300}));

    // With EHTV gone, only ÖTV's pair follows the 13 base columns. A second removal of the same
    // title finds nothing and returns false.
    ASSERT_TRUE(g.removeTaxPair("V4071-EHTV%"));
    expectCellsUnderTheirHeaders(g);
    EXPECT_EQ(g.columnCount(), 15);
    EXPECT_FALSE(g.removeTaxPair("V4071-EHTV%"));
    EXPECT_FALSE(g.hasTaxPair("V4071-EHTV%"));
}

TEST(LineGrid, DeleteRowRenumbers)
{
    LineGrid g;
    g.layoutForType(InvoiceKind::Satis);
    for (int i = 0; i < 3; ++i)
        g.appendRow({QString::number(i + 1), QString("L%1").arg(i + 1)});
    g.deleteRow(1);
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.rows[1], QStringList({"2", "L3"}));
    // deleteRow(1) drops the row numbered 2. The last row's number becomes 2 while its name stays,
    // and a column past a row's stored cells reads as an empty string.
    EXPECT_EQ(g.cell(1, 7), "");
}
