/*
 * Holds the invoice type table and the lookups over it: by list position, by display text, by page
 * name, and from a kind to its portal value and grid columns. KonaklamaVergisi is in the table,
 * but invoiceTypeOf refuses it. Every lookup that goes through invoiceTypeOf therefore treats it
 * as no type, while invoiceKindByText and invoiceKindByName still return it. A separate fixed list
 * gives the tax codes whose amounts join the VAT base.
 */
#include "invoice/invoice_type.h"

#include "shell/file_pane_logic.h"

namespace kuvela::invoice {

QString promptText() { return QString::fromUtf16(kNoInvoiceType); }

const std::vector<InvoiceType>& invoiceTypes()
{
    using A = ColumnAlign;
    using K = InvoiceKind;
    // A function-local static, built once on first use, so the pointers invoiceTypeOf returns stay
    // valid. The type columns push the first extra tax pair right: TEVKİFAT's three columns take
    // 11–13, so the pair starts at 14. İSTİSNA's one column moves it to 12 and ÖZEL MATRAH's two
    // move it to 13. Types without columns keep the default 11.
    static const std::vector<InvoiceType> types = {
        {K::Satis, QStringLiteral("SATIŞ"), QStringLiteral("SATIS"), {}, {}, kColourBlack},
        {K::Iade, QStringLiteral("İADE"), QStringLiteral("IADE"), {}, {}, kColourRed},
        {K::Tevkifat, QStringLiteral("TEVKİFAT"), QStringLiteral("TEVKIFAT"),
         {{QStringLiteral("Tevkifat Kodu"), A::Left, 1300},
          {QStringLiteral("Tevkifat Oranı"), A::Centre, 1350},
          {QStringLiteral("Tevkifat Tutarı"), A::Right, 1400}},
         {.withholdingCode = 11, .withholdingRate = 12, .withheld = 13, .firstTax = 14}, kColourBlue},
        {K::Istisna, QStringLiteral("İSTİSNA"), QStringLiteral("ISTISNA"), {{QStringLiteral("GTİP"), A::Right, 1000}},
         {.gtip = 11, .firstTax = 12}, kColourBlack},
        {K::OzelMatrah, QStringLiteral("ÖZEL MATRAH"), QStringLiteral("OZELMATRAH"),
         {{QStringLiteral("Özel Matrah Nedeni"), A::Right, 1000}, {QStringLiteral("Özel Matrah Tutarı"), A::Right, 1000}},
         {.specialReason = 11, .specialAmount = 12, .firstTax = 13}, kColourBlack},
        {K::IhracKayitli, QStringLiteral("İHRAÇ KAYITLI"), QStringLiteral("IHRACKAYITLI"), {}, {}, kColourBlack},
        {K::KonaklamaVergisi, QStringLiteral("KONAKLAMA VERGİSİ"), {}, {}, {}, kColourBlack},
    };
    return types;
}

InvoiceKind invoiceKindAt(int position)
{
    const auto& types = invoiceTypes();
    // Position 6, KonaklamaVergisi, is in range but gives None because invoiceTypeOf refuses it. A
    // negative position or one past the table also gives None; position 2 gives Tevkifat.
    if (position < 0 || position >= int(types.size()) || !invoiceTypeOf(types[size_t(position)].kind))
        return InvoiceKind::None;
    return types[size_t(position)].kind;
}

InvoiceKind invoiceKindByText(const QString& displayText)
{
    for (const auto& t : invoiceTypes())
        if (t.displayText == displayText)
            return t.kind;
    return InvoiceKind::None;
}

InvoiceKind invoiceKindByName(const QString& name)
{
    // Trimmed first, so " TEVKİFAT " still matches. An empty or all-space name matches nothing,
    // even though KonaklamaVergisi's portal value is empty too.
    const QString wanted = name.trimmed();
    for (const auto& t : invoiceTypes())
        if (!wanted.isEmpty() && (t.displayText == wanted || t.portalValue == wanted))
            return t.kind;
    return InvoiceKind::None;
}

const InvoiceType* invoiceTypeOf(InvoiceKind kind)
{
    // Refused before the scan, so this kind gets no portal value and only the base columns. None
    // matches no entry and also returns nullptr.
    if (kind == InvoiceKind::KonaklamaVergisi)
        return nullptr;
    for (const auto& t : invoiceTypes())
        if (t.kind == kind)
            return &t;
    return nullptr;
}

QString portalValueOf(InvoiceKind kind)
{
    const InvoiceType* t = invoiceTypeOf(kind);
    return t ? t->portalValue : QString();
}

const LineColumns& lineColumnsOf(InvoiceKind kind)
{
    // The default LineColumns: the ten base columns with the first tax pair at 11, returned by
    // reference for any kind that is no type.
    static const LineColumns base;
    const InvoiceType* t = invoiceTypeOf(kind);
    return t ? t->columns : base;
}

bool computedAsSale(InvoiceKind kind)
{
    return kind == InvoiceKind::Satis || kind == InvoiceKind::Iade || kind == InvoiceKind::IhracKayitli;
}

const QStringList& vatBaseTaxCodes()
{
    static const QStringList codes = {
        QStringLiteral("V0061"), QStringLiteral("V0071"), QStringLiteral("V9077"), QStringLiteral("V0073"),
        QStringLiteral("V0074"), QStringLiteral("V0075"), QStringLiteral("V0076"), QStringLiteral("V0077"),
        QStringLiteral("V8002"), QStringLiteral("V4071"), QStringLiteral("V8004"), QStringLiteral("V8005"),
        QStringLiteral("V4171"), QStringLiteral("V9944"),
    };
    return codes;
}

bool isVatBaseTaxCode(const QString& rateTitle)
{
    // Only the first five characters are compared. "V0061 ..." therefore matches, while "v0061" or
    // a title shorter than five characters does not.
    return vatBaseTaxCodes().contains(rateTitle.left(5), Qt::CaseSensitive);
}

} // namespace kuvela::invoice
