/*
 * Reads and writes DATA.xlsx for the product cards: code lists from kodDATA, company names from
 * prgDATA, and one card per sDATA row of sixteen columns. Lists run from row 2 down to the first
 * empty key cell. ProductCard::columns and fromColumns convert between a card and its row's texts
 * in column order, and saveNewProductCard writes that order into the first free row and saves.
 * Each workbook operation opens the file itself.
 */
#include "masterdata/product_cards.h"

#include "shell/startup.h"

namespace kuvela::masterdata {

namespace {
// Sixteen columns: code, company and the fourteen fields, matching the order of columns().
constexpr int kCardColumns = 16;
constexpr int kCodeColumn = 1, kCompanyColumn = 2, kNameColumn = 3;

// Reads `sheet` from row 2 while `keyColumn` is filled.
void forEachListRow(const Sheet& sheet, int keyColumn, const std::function<void(int row)>& take)
{
    // A row with an empty key cell ends the list even when rows below it are filled.
    for (int row = 2; !sheet.text(row, keyColumn).isEmpty(); ++row)
        take(row);
}

QStringList listColumn(const Sheet& sheet, int column)
{
    QStringList out;
    forEachListRow(sheet, column, [&](int row) { out << sheet.text(row, column); });
    return out;
}

// Columns whose text must come back exactly as written (codes with leading zeros,
// names, list items); the others are numbers as typed.
bool isTextColumn(int column)
{
    // The text columns are code, company, name, unit, withholding item, both extra taxes, GTIP and
    // special reason; prices, rates and the special amount (columns 5, 6, 7, 9, 11, 13 and 16) go
    // through setText.
    switch (column) {
    case 1: case 2: case 3: case 4: case 8: case 10: case 12: case 14: case 15: return true;
    default: return false;
    }
}
} // namespace

QString allCompaniesText() { return QStringLiteral("Firmalarım"); }

QStringList ProductCard::columns() const
{
    const ProductCardFields& f = fields;
    return {code, company, f.name, f.unit, f.unitPrice, f.discountRate, f.vatRate, f.withholdingItem,
            f.withholdingRate, f.extraTax1, f.extraTax1Rate, f.extraTax2, f.extraTax2Rate, f.gtip, f.specialReason,
            f.specialAmount};
}

ProductCard ProductCard::fromColumns(const QStringList& c)
{
    // Missing columns read as empty, so a short list still gives a full card; field i takes list
    // index i + 2, which is sheet column i + 3.
    auto at = [&](int i) { return i < c.size() ? c[i] : QString(); };
    ProductCard card{at(0), at(1), {}};
    ProductCardFields& f = card.fields;
    QString* targets[] = {&f.name, &f.unit, &f.unitPrice, &f.discountRate, &f.vatRate, &f.withholdingItem,
                          &f.withholdingRate, &f.extraTax1, &f.extraTax1Rate, &f.extraTax2, &f.extraTax2Rate,
                          &f.gtip, &f.specialReason, &f.specialAmount};
    for (int i = 0; i < 14; ++i)
        *targets[i] = at(i + 2);
    return card;
}

QString extraTaxItem(const QString& code, const QString& name)
{
    return code + u'-' + name + u'%';
}

ProductCodeLists readProductCodeLists(const Sheet& kod)
{
    ProductCodeLists lists;
    lists.withholding = withholdingItems(kod);
    // Keyed on the name in column 6, with the code taken from column 5 of the same row.
    forEachListRow(kod, 6, [&](int r) { lists.extraTaxes << extraTaxItem(kod.text(r, 5), kod.text(r, 6)); });
    lists.units = listColumn(kod, 15);
    lists.vatRates = listColumn(kod, 17);
    lists.specialReasons = listColumn(kod, 13);
    return lists;
}

QStringList readCompanyNames(const Sheet& prg, bool singleCompany)
{
    QStringList names;
    for (int col = 2; !prg.text(2, col).isEmpty(); ++col) {
        names << prg.text(2, col);
        // Single-company mode stops after column B.
        if (singleCompany)
            break;
    }
    return names;
}

ProductCardLists readProductCardLists(const Sheet& s, const QString& filter)
{
    ProductCardLists lists;
    forEachListRow(s, kNameColumn, [&](int r) {
        const QString company = s.text(r, kCompanyColumn);
        // Codes and names are appended together, so index i of both lists is the same row even
        // when a code cell is empty.
        if (filter.isEmpty() || company == filter || company == allCompaniesText()) {
            lists.codes << s.text(r, kCodeColumn);
            lists.names << s.text(r, kNameColumn);
        }
    });
    return lists;
}

ProductCatalogue loadProductCatalogue(const std::filesystem::path& dataFile, const QString& filter,
                                      bool singleCompany)
{
    Workbook book = Workbook::open(dataFile);
    ProductCatalogue cat;
    cat.codeLists = readProductCodeLists(book.sheet(QStringLiteral("kodDATA")));
    if (filter.isEmpty())
        cat.companies = readCompanyNames(book.sheet(QStringLiteral("prgDATA")), singleCompany);
    cat.cards = readProductCardLists(book.sheet(QStringLiteral("sDATA")), filter);
    return cat;
}

std::optional<ProductCard> pickProductCard(const Sheet& s, const QString& nameKey, const QString& codeKey)
{
    // The code is the key only when no name is given; when both are empty, the key is the empty
    // name.
    const bool byCode = nameKey.isEmpty() && !codeKey.isEmpty();
    const int keyColumn = byCode ? kCodeColumn : kNameColumn;
    const QString key = byCode ? codeKey : nameKey;
    std::optional<int> match;
    // The row advances before the compare, so rows 2 down to the first empty key row are compared.
    // With rows 2–3 filled, rows 2, 3 and 4 are compared, and an empty key matches row 4. If row
    // 1's key cell is empty, no row is compared.
    for (int row = 1; !s.text(row, keyColumn).isEmpty();) {
        ++row;
        if (s.text(row, keyColumn) == key)
            match = row;
    }
    if (!match)
        return std::nullopt;
    QStringList cols;
    for (int c = 1; c <= kCardColumns; ++c)
        cols << s.text(*match, c);
    return ProductCard::fromColumns(cols);
}

std::optional<ProductCard> pickProductCard(const std::filesystem::path& dataFile, const QString& nameKey,
                                           const QString& codeKey)
{
    Workbook book = Workbook::open(dataFile);
    return pickProductCard(book.sheet(QStringLiteral("sDATA")), nameKey, codeKey);
}

int firstFreeCardRow(const Sheet& s)
{
    return firstBlankRow(s, 2, kCardColumns);
}

int saveNewProductCard(const std::filesystem::path& dataFile, const ProductCard& card)
{
    Workbook book = Workbook::open(dataFile);
    Sheet& s = book.sheet(QStringLiteral("sDATA"));
    const int row = firstFreeCardRow(s);
    const QStringList cols = card.columns();
    for (int c = 1; c <= kCardColumns; ++c) {
        // An empty text clears the cell instead of writing an empty string.
        if (cols[c - 1].isEmpty())
            s.clear(row, c);
        else if (isTextColumn(c))
            s.setString(row, c, cols[c - 1]);
        else
            s.setText(row, c, cols[c - 1]);
    }
    book.save();
    return row;
}

} // namespace kuvela::masterdata
