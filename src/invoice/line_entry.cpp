/*
 * Checks the line dialog's boxes in a fixed order, builds the grid row of a line that passes with
 * its computed amounts, and appends it with its extra-tax column pairs. faturayaEkle runs
 * checkLineEntry, then checkWithholding, then on a TEVKİFAT invoice takeCodeWithholdingRate, and
 * only then buildLine and appendLine. Every refusal returns before the append, so the grid changes
 * only for a line that passed. The checks may rewrite the boxes in `fields`, and buildLine reads
 * them as rewritten. The unit and VAT-rate helpers filter the two combos' text as it is typed.
 */
#include "invoice/line_entry.h"

#include "common/regional.h"
#include "invoice/line_figures.h"

namespace kuvela::invoice {

namespace {

// Two decimals for every computed amount and tax rate; only the unit price cell uses the caller's
// `dc`.
QString F(const Decimal& x) { return formatAmount(x, 2); }

// The number formed by the leading digits; none gives 0.
Decimal leadingDigits(const QString& text)
{
    // Only ASCII digits count and the first other character ends the scan: "20" gives 20, "8%"
    // gives 8, "1,5" gives 1, "%8" and "" give 0.
    std::string digits;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        digits += char(c.unicode());
    }
    // A digit run that Decimal::parse rejects also gives 0 rather than failing.
    return digits.empty() ? Decimal() : Decimal::parse(digits).value_or(Decimal());
}

bool aboveZero(const QString& text)
{
    // A text that does not convert counts as not above zero, so checks 15 and 16 refuse a
    // non-numeric rate as well as 0.
    const auto v = regionalConvert(text);
    return v && *v > Decimal();
}

// An empty or unreadable special amount counts as 0, so check 1 fires only on a readable positive
// amount.
Decimal specialAmountOf(const LineEntryFields& f) { return regionalConvert(f.specialAmount).value_or(Decimal()); }

// The portal offers only the list's codes, and a rate outside 0-100 is no share of the VAT.
std::optional<LineEntryRefusal> checkWithholding(LineEntryFields& f, const QString& type, const WithholdingCodes& codes)
{
    // Other kinds skip these checks; check 2 has already refused a positive withholding rate on
    // them.
    if (invoiceKindByText(type) != InvoiceKind::Tevkifat)
        return std::nullopt;
    // A blank item skips the list test; a non-blank one must be a listed code (check 17).
    if (!f.withholdingItem.trimmed().isEmpty() && !listedWithholdingCode(f.withholdingItem, codes))
        return LineEntryRefusal{17, unlistedWithholdingCodeText(f.withholdingItem)};
    // Only a rate that namedWithholdingRate yields is range-tested; out of range, the box is
    // emptied before the refusal (check 18).
    if (const auto rate = namedWithholdingRate(f.withholdingRate); rate && !withholdingRateInRange(*rate)) {
        f.withholdingRate.clear();
        return LineEntryRefusal{18, withholdingRateRangeText()};
    }
    return std::nullopt;
}
} // namespace

std::optional<LineEntryRefusal> checkLineEntry(LineEntryFields& f, const QString& type)
{
    // The empty extra-tax rates become "0" before any check, so even a refused line comes back
    // with "0" in those boxes.
    const InvoiceKind kind = invoiceKindByText(type);
    if (f.extraTax1Rate.isEmpty())
        f.extraTax1Rate = QStringLiteral("0");
    if (f.extraTax2Rate.isEmpty())
        f.extraTax2Rate = QStringLiteral("0");

    using P = MessagePlace;
    // Checks 1 to 11 go to the status panel by default; checks 12 to 16 ask for a message box.
    auto refuse = [](int n, const char16_t* text, P place = P::StatusPanel) {
        return LineEntryRefusal{n, QString::fromUtf16(text), place};
    };
    if (specialAmountOf(f) > Decimal() && kind != InvoiceKind::OzelMatrah)
        return refuse(1, u"Özel Matraha tabi ürünler bu faturaya eklenemez !");
    // The rate box's leading digits decide: "50" on a non-TEVKİFAT invoice is refused, while "0"
    // or "abc" passes.
    if (leadingDigits(f.withholdingRate) > Decimal() && kind != InvoiceKind::Tevkifat)
        return refuse(2, u"Tevkifata tabi ürünler bu faturaya eklenemez !");
    if (f.name.isEmpty())
        return refuse(3, u"Ürün/Hizmet Adı boş olamaz ... !");
    const auto qty = regionalConvert(f.quantity);
    // Both failures empty the quantity box; "x" gives check 4 and "-3" or "0" gives check 5.
    if (!qty || *qty <= Decimal()) {
        f.quantity.clear();
        return qty ? refuse(5, u"Miktar pozitif olmalıdır ...!") : refuse(4, u"Miktar sayısal olmalıdır ...!");
    }
    if (f.unit.isEmpty())
        return refuse(6, u"Birim seçilmelidir... !");
    const auto price = regionalConvert(f.unitPrice);
    // Same split for the price: an unreadable price is check 7 and a non-positive one is check 8,
    // both emptying the box.
    if (!price || *price <= Decimal()) {
        f.unitPrice.clear();
        return price ? refuse(8, u"Birim fiyat pozitif olmalıdır ...!") : refuse(7, u"Birim fiyat girilmelidir...!");
    }
    const auto discount = regionalConvert(f.discountRate);
    // A discount of 0 passes. A refused discount is put back to "0" rather than emptied:
    // unreadable is check 9, negative is check 10.
    if (!discount || *discount < Decimal()) {
        f.discountRate = QStringLiteral("0");
        return discount ? refuse(10, u"İskonto oranı >0 veya = 0 olmalıdır ...!")
                        : refuse(9, u"İskonto oranı sayısal olmalıdır ...!");
    }
    // A rate typed only part of the way ("2") is no rate: never turned into another.
    if (!AllowedVatRates().contains(f.vatRate, Qt::CaseSensitive))
        return refuse(11, u"KDV oranı seçilmelidir... !");
    if (kind == InvoiceKind::OzelMatrah && f.specialReason.isEmpty())
        return refuse(12, u"Özel Matrah Nedeni seçilmelidir...!", P::MessageBox);
    // An empty special amount and one that reads as 0 or less are both check 13.
    if (kind == InvoiceKind::OzelMatrah && (f.specialAmount.isEmpty() || specialAmountOf(f) <= Decimal()))
        return refuse(13, u"Özel Matrah tutarı girilmelidir...!", P::MessageBox);
    // Two empty tax boxes pass; only a filled first box equal to the second is refused.
    if (!f.extraTax1.isEmpty() && f.extraTax1 == f.extraTax2)
        return refuse(14, u"Ek Vergi 1 ve 2 aynı vergi olamaz...", P::MessageBox);
    // Because an empty rate was made "0" above, a chosen tax with no rate fails here.
    if (!f.extraTax1.isEmpty() && !aboveZero(f.extraTax1Rate))
        return refuse(15, u"Ek Vergi-1 oranı 0 dan büyük olmalıdır...", P::MessageBox);
    if (!f.extraTax2.isEmpty() && !aboveZero(f.extraTax2Rate))
        return refuse(16, u"Ek Vergi-2 oranı 0 dan büyük olmalıdır...", P::MessageBox);
    return std::nullopt;
}

// Builds the row of a line that checkLineEntry passed. The cells up to the type's first tax column
// go into `cells`, and each chosen extra tax goes into `taxes` for appendLine to place.
BuiltLine buildLine(const LineEntryFields& f, const QString& type, int dc, int rowsBefore)
{
    const InvoiceKind kind = invoiceKindByText(type);
    const LineColumns& col = lineColumnsOf(kind);
    // Every amount is read back from the cell text just written, as the grid holds it.
    auto value = [](const QString& cell) { return regionalConvert(cell).value_or(Decimal()); };

    // The line's cells up to its type's columns; the extra taxes go under their own pairs.
    QStringList c;
    c.resize(cellIndex(col.firstTax));
    auto cell = [&](int column) -> QString& { return c[cellIndex(column)]; };
    // The line number is one past the rows already in the grid: with 3 rows before, the cell reads
    // "4".
    cell(col.number) = QString::number(rowsBefore + 1);
    cell(col.name) = f.name;
    // The quantity cell keeps the typed text, while the unit price is reformatted to `dc`
    // decimals.
    cell(col.quantity) = f.quantity;
    cell(col.unit) = f.unit;
    cell(col.unitPrice) = formatAmount(value(f.unitPrice), dc);
    LineInput in;
    in.quantity = value(f.quantity);
    // The computation uses the price as the cell shows it after formatting, not the typed text.
    in.unitPrice = value(cell(col.unitPrice));
    in.discountRate = value(f.discountRate);
    // The checks have already limited the rate to the allowed list, so its leading digits are the
    // whole rate, e.g. "18" gives 18.
    in.vatRate = leadingDigits(f.vatRate);
    in.exempt = kind == InvoiceKind::Istisna;

    BuiltLine line;
    // An empty item adds nothing. Each added tax appends to line.taxes and in.taxes together, so
    // index i names the same tax in both and in figures.taxes at the loop below. The rate is
    // formatted to two places and read back from that text.
    auto addTax = [&](const QString& item, const QString& rateText) {
        if (item.isEmpty())
            return;
        line.taxes.push_back({item, F(value(rateText)), {}});
        in.taxes.push_back({value(line.taxes.back().rate), isVatBaseTaxCode(item)});
    };
    addTax(f.extraTax1, f.extraTax1Rate);
    addTax(f.extraTax2, f.extraTax2Rate);
    QString withholdingRate = f.withholdingRate;
    if (kind == InvoiceKind::Tevkifat) {
        // This is called with an empty code list. The code's own rate wins over the typed one, and
        // with neither the cell becomes "0" and the rate 0.
        const LineWithholding w = lineWithholding(f.withholdingItem, withholdingRate, {});
        const auto W = w.codeRate ? w.codeRate : regionalConvert(withholdingRate);
        withholdingRate = W ? withholdingRateCell(w, withholdingRate) : QStringLiteral("0");
        in.withholdingRate = W.value_or(Decimal());
    }
    // Formatted for every kind but used only on ÖZEL MATRAH, where the base is read back from this
    // two-decimal text.
    const QString special = F(specialAmountOf(f));
    if (kind == InvoiceKind::OzelMatrah)
        in.specialBase = value(special);

    const LineFigures figures = computeLineFigures(in);
    for (size_t i = 0; i < line.taxes.size(); ++i)
        line.taxes[i].amount = F(figures.taxes[i]);
    cell(col.discountRate) = f.discountRate;
    cell(col.discount) = F(figures.discount);
    cell(col.net) = F(figures.net);
    // The cell shows the rate as the number read from the box, not the box text.
    cell(col.vatRate) = QString::fromStdString(in.vatRate.toPlainString());
    cell(col.vat) = F(figures.vat);
    // On an exempt line the rate and VAT cells are overwritten with "0" after the figures are
    // computed.
    if (kind == InvoiceKind::Istisna) {
        cell(col.vatRate) = QStringLiteral("0");
        cell(col.vat) = QStringLiteral("0");
        cell(col.gtip) = f.gtip;
    } else if (kind == InvoiceKind::Tevkifat) {
        cell(col.withholdingCode) = f.withholdingItem;
        cell(col.withholdingRate) = withholdingRate;
        cell(col.withheld) = F(figures.withheld);
    } else if (kind == InvoiceKind::OzelMatrah) {
        cell(col.specialReason) = f.specialReason;
        cell(col.specialAmount) = special;
    }
    line.cells = c;
    return line;
}

// Row cells past the stored length are added by setCell as it writes, so a short built row still
// gets its tax cells.
int appendLine(LineGrid& grid, const BuiltLine& line)
{
    grid.appendRow(line.cells);
    const int row = grid.rowCount() - 1;
    for (const ExtraTaxCells& tax : line.taxes) {
        // When no column matches, the pair is appended at the right end and its new rate column is
        // the only target.
        std::vector<int> rateColumns = grid.taxRateColumnsFor(tax.item);
        if (rateColumns.empty()) {
            grid.addTaxPair(TaxColumnPair::forItem(tax.item));
            rateColumns = {grid.findColumn(tax.item)};
        }
        for (const int col : rateColumns) {
            grid.setCell(row, col, tax.rate);
            // A rate column in the last position gets its rate but no amount cell.
            if (col < grid.columnCount())
                grid.setCell(row, col + 1, tax.amount);
        }
    }
    return row;
}

// checkLineEntry runs first, so checks 1 to 16 come before 17 and 18, and the withholding checks
// see the boxes as the first checks left them.
std::optional<LineEntryRefusal> faturayaEkle(LineEntryFields& fields, const QString& type, int dc, LineGrid& grid,
                                             const WithholdingCodes& codes, std::optional<QString>* rateWarning)
{
    if (auto refusal = checkLineEntry(fields, type))
        return refusal;
    if (auto refusal = checkWithholding(fields, type, codes))
        return refusal;
    if (invoiceKindByText(type) == InvoiceKind::Tevkifat) {
        // rowCount() + 1 is the number buildLine will give this line, so the warning names the
        // right line.
        const std::optional<QString> warning = takeCodeWithholdingRate(fields, codes, grid.rowCount() + 1);
        // `rateWarning` is written only on a TEVKİFAT invoice and only when a pointer is given;
        // otherwise it keeps its value.
        if (rateWarning)
            *rateWarning = warning;
    }
    appendLine(grid, buildLine(fields, type, dc, grid.rowCount()));
    return std::nullopt;
}

QString tooLargeToComputeText()
{
    return QStringLiteral("Girilen miktar veya tutar hesaplanamayacak kadar büyük. Lütfen değerleri kontrol ediniz.");
}

const QStringList& UnitNames()
{
    // The static list is split once from a single '|'-separated text on first use.
    static const QStringList names = QString::fromUtf8(
        "Gün|Ay|Yıl|Saat|Dakika|Saniye|Adet|Paket|Kutu|mg|g|kg|lt|ton|Net Ton|Gross ton|mm|cm|m|km|ml|mm3|cm2|cm3|"
        "m2|m3|kJ|cl|KARAT|KWH|MWH|Ton baş.taşıma kap.|Brüt kalori|1000 lt|Saf alkol lt|kg.m2|Hücre adet|Çift|"
        "1000 m3|Set|1000 adet|SCM|NCM|mmBTU|CM³|Düzine|dm2|dm|ha").split(u'|');
    return names;
}

const QStringList& AllowedVatRates()
{
    // 8 and 18 stay for returns and corrections of sales made before the 2023 rates.
    static const QStringList rates = {QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("8"),
                                      QStringLiteral("10"), QStringLiteral("18"), QStringLiteral("20")};
    // The six texts are matched exactly; a rate that differs only in spacing or decimals is not in
    // the list.
    return rates;
}

QString keepUnitText(const QString& text)
{
    // The match is case-sensitive; any other text gives an empty string.
    return UnitNames().contains(text, Qt::CaseSensitive) ? text : QString();
}

QString keepVatRateText(const QString& text)
{
    // A rate is typed a digit at a time: "2" stays on the way to "20".
    for (const QString& rate : AllowedVatRates())
        if (rate.startsWith(text, Qt::CaseSensitive))
            return text;
    return QString();
}

QString withholdingItem(const QString& code, const QString& rate)
{
    // For example, code "ABC" with rate "50" gives "ABC % 50".
    return code + QStringLiteral(" % ") + rate;
}

std::optional<QString> takeCodeWithholdingRate(LineEntryFields& fields, const WithholdingCodes& codes, int lineNumber)
{
    const LineWithholding w = lineWithholding(fields.withholdingItem, fields.withholdingRate, codes);
    // The typed text is kept before the box is emptied, because the warning quotes it.
    if (w.outOfRange) {
        const QString written = fields.withholdingRate;
        fields.withholdingRate.clear();
        return withholdingRateRangeWarning(lineNumber, written);
    }
    // With no rate for the code the box stays as it was and there is no warning.
    if (!w.codeRate)
        return std::nullopt;
    std::optional<QString> warning;
    // The warning is built before the box is overwritten, so it can still quote the rate the card
    // named.
    if (w.cellDisagrees)
        warning = withholdingCodeRateWarning(lineNumber, *w.codeRate, fields.withholdingRate);
    fields.withholdingRate = withholdingRateCell(w, fields.withholdingRate);
    return warning;
}


} // namespace kuvela::invoice
