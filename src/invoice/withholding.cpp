#include "invoice/withholding.h"

#include "common/regional.h"

#include <QRegularExpression>

namespace kuvela::invoice {

namespace {

std::optional<Decimal> positive(const std::optional<Decimal>& v)
{
    return v && *v > Decimal() ? v : std::nullopt;
}

} // namespace

std::optional<Decimal> codeWithholdingRate(const QString& codeCell, const WithholdingCodes& codes)
{
    // An item may carry the code's name between the code and its rate: "624 Yük Taşımacılığı % 90".
    static const QRegularExpression wholeItem(QStringLiteral("^\\s*\\S{3}.*%\\s*(\\d+(?:[.,]\\d+)?)\\s*$"));
    if (const QRegularExpressionMatch m = wholeItem.match(codeCell); m.hasMatch())
        if (const auto rate = positive(cellNumber(m.captured(1))))
            return rate;
    const QString code = codeCell.trimmed().left(3);
    if (code.size() < 3)
        return std::nullopt;
    for (const QString& item : codes) {
        if (item.trimmed().left(3) != code)
            continue;
        const qsizetype percent = item.lastIndexOf(u'%');
        return percent < 0 ? std::nullopt : positive(cellNumber(item.mid(percent + 1).trimmed()));
    }
    return std::nullopt;
}

std::optional<Decimal> namedWithholdingRate(const QString& rateCell)
{
    QString t = rateCell.trimmed();
    if (t.startsWith(u'%'))
        t = t.mid(1).trimmed();
    else if (t.endsWith(u'%'))
        t.chop(1), t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const qsizetype slash = t.indexOf(u'/'); slash > 0) {
        const auto part = regionalConvert(t.left(slash).trimmed());
        const auto whole = regionalConvert(t.mid(slash + 1).trimmed());
        if (!part || !whole || *whole == Decimal())
            return std::nullopt;
        return *part * Decimal(100) / *whole;
    }
    return regionalConvert(t);
}

LineWithholding lineWithholding(const QString& codeCell, const QString& rateCell, const WithholdingCodes& codes)
{
    LineWithholding w;
    w.codeRate = codeWithholdingRate(codeCell, codes);
    if (!w.codeRate) {
        w.rate = cellNumber(rateCell).value_or(Decimal());
        return w;
    }
    w.rate = *w.codeRate;
    // An empty cell names no rate; anything else that is not the code's rate is told.
    w.cellDisagrees = !rateCell.trimmed().isEmpty() && namedWithholdingRate(rateCell) != w.codeRate;
    return w;
}

QString withholdingRateCell(const LineWithholding& w, const QString& rateCell)
{
    return w.codeRate ? formatPlain(*w.codeRate) : rateCell;
}

QString withholdingCodeRateWarning(int lineNumber, const Decimal& codeRate, const QString& rateCell)
{
    return QStringLiteral("Satır %1 tevkifat oranı \"%2\" yazılmış, tevkifat kodunun oranı %%3 ile hesaplandı.")
        .arg(lineNumber)
        .arg(rateCell.trimmed(), formatPlain(codeRate));
}

std::optional<QString> missingWithholdingCodeRefusal(const LineGrid& grid, InvoiceKind kind, int firstSheetRow)
{
    if (kind != InvoiceKind::Tevkifat)
        return std::nullopt;
    const LineColumns& col = lineColumnsOf(kind);
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString code = grid.cell(row, col.withholdingCode).trimmed();
        if (!code.isEmpty() && regionalConvert(code) != Decimal())
            continue;
        const QString shown = grid.cell(row, col.number);
        QString line = shown.isEmpty() ? QString::number(row + 1) : shown;
        if (firstSheetRow > 0)
            line += QStringLiteral(" (Excel Satır %1)").arg(firstSheetRow + row);
        lines << line;
    }
    if (lines.isEmpty())
        return std::nullopt;
    return QStringLiteral("Satır %1 tevkifat kodu boş! TEVKİFAT faturasında her satırın tevkifat kodu seçilmelidir.")
        .arg(lines.join(QStringLiteral(", ")));
}

} // namespace kuvela::invoice
