// The issued-documents page as both download roads read it: a result row's cells, the
// cancelled status, the objection cell and the paging text.
#include "archive/issued_page_map.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using namespace kuvela;

namespace {

// Builds one result row of eight cells. Cell 1 holds the number and cells 2 to 5 the fields read
// after it. Cell 6 has no text and carries the status only as an icon class. Cell 7 holds the
// objection text, and cell 0 stays blank.
std::vector<RowCell> cells(const QString& status, const QString& objection)
{
    return {{QString(), std::nullopt},  {QStringLiteral("GIB2024000000007"), std::nullopt},
            {QStringLiteral("1234567890"), std::nullopt}, {QStringLiteral("ABC LTD"), std::nullopt},
            {QStringLiteral("05-02-2024"), std::nullopt}, {QStringLiteral("SATIŞ"), std::nullopt},
            {QString(), status},        {objection, std::nullopt}};
}

} // namespace

TEST(IssuedPageMap, ARowReadsByItsCellsWithItsStatusAndObjection)
{
    // Each case gives a status class and an objection text and says what the row must become.
    // Cancellation follows the class's tail: "fa fa-remove" and "x-emove" count as cancelled,
    // "emoved" does not. Only the ten-dash objection leaves the type bare. Nine dashes or an empty
    // text are appended after a dash, as in "SATIŞ" + "-" + "---------".
    struct Case {
        const char* name;
        QString status;
        QString objection;
        bool cancelled;
        QString type;  // after the objection went after it
    };
    const std::vector<Case> cases = {
        {"issued", QStringLiteral("fa fa-check"), QStringLiteral("----------"), false, QStringLiteral("SATIŞ")},
        {"cancelled", QStringLiteral("fa fa-remove"), QStringLiteral("----------"), true, QStringLiteral("SATIŞ")},
        {"objected", QStringLiteral("fa fa-check"), QStringLiteral("İTİRAZ"), false, QStringLiteral("SATIŞ-İTİRAZ")},
        {"nine dashes are a text", QStringLiteral("x-emove"), QStringLiteral("---------"), true,
         QStringLiteral("SATIŞ----------")},
        {"removed is not the tail", QStringLiteral("emoved"), QStringLiteral(""), false, QStringLiteral("SATIŞ-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortalInvoiceRow row = rowFromCells(cells(c.status, c.objection));
        EXPECT_EQ(row.gibFatNo, QStringLiteral("GIB2024000000007"));
        EXPECT_EQ(row.gibFatVN, QStringLiteral("1234567890"));
        EXPECT_EQ(row.gibFatUn, QStringLiteral("ABC LTD"));
        EXPECT_EQ(row.gibFatTar, QStringLiteral("05-02-2024"));
        EXPECT_EQ(row.gibFatDur, c.status);
        EXPECT_EQ(row.gibFatIpt, c.objection);
        EXPECT_EQ(isCancelled(row), c.cancelled);
        addObjectionToType(row);
        EXPECT_EQ(row.gibBelTur, c.type);
        // hasObjection must agree with whether the type changed, so even the empty objection
        // counts as one.
        EXPECT_EQ(hasObjection(c.objection), c.type != QStringLiteral("SATIŞ"));
    }
    // The number comes from the second cell. A row of a single cell gives an empty number rather
    // than a read past its end.
    EXPECT_EQ(numberCellOf(cells({}, {})), QStringLiteral("GIB2024000000007"));
    EXPECT_EQ(numberCellOf({RowCell{QStringLiteral("x"), std::nullopt}}), QString());
}

TEST(IssuedPageMap, ThePageCountComesAfterSayfaOne)
{
    // Only "Sayfa 1 /" followed by ASCII digits gives a count, with or without a space after the
    // slash and with any text around it. A first page other than 1, an empty text or an
    // Arabic-Indic digit gives 0.
    for (auto [text, pages] : {std::pair{"Sayfa 1 / 3", 3}, std::pair{"Sayfa 1 /12 (118 kayıt)", 12},
                               std::pair{"Toplam: Sayfa 1 / 1", 1}, std::pair{"Sayfa 2 / 3", 0}, std::pair{"", 0},
                               std::pair{"Sayfa 1 / ٣", 0}})
        EXPECT_EQ(pageCountFromPagingText(QString::fromUtf8(text)), pages) << text;
}
