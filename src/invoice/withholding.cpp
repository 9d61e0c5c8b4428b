/*
 * Reads and checks the withholding rate of a TEVKİFAT line and builds the texts that tell the user
 * about it. lineWithholding is the centre: it asks codeWithholdingRate for the code's rate, falls
 * back to the rate cell's number only when no code rate is found, and withholdingRateCell turns
 * that result back into the cell's text. Codes are compared by their first three characters after
 * trimming, and every rate taken from a code passes codeRateOf.
 */
#include "invoice/withholding.h"

#include "common/regional.h"

#include <QRegularExpression>

namespace kuvela::invoice {

namespace {

// A code's rate: above 0 and at most 100.
std::optional<Decimal> codeRateOf(const std::optional<Decimal>& v)
{
    // Both the whole-item match and the list lookup pass through here, so a code rate of 0 counts
    // as no rate and the line falls back to its cell.
    return v && *v > Decimal() && withholdingRateInRange(*v) ? v : std::nullopt;
}

// An item shorter than three characters gives a shorter code, which the callers below treat as no
// code.
QString codeOf(const QString& item) { return item.trimmed().left(3); }

} // namespace

bool withholdingRateInRange(const Decimal& rate)
{
    return rate >= Decimal() && rate <= Decimal(100);
}

bool listedWithholdingCode(const QString& item, const WithholdingCodes& codes)
{
    const QString code = codeOf(item);
    // A code of fewer than three characters matches nothing, not even an equally short listed
    // item.
    if (code.size() < 3)
        return false;
    for (const QString& listed : codes)
        if (codeOf(listed) == code)
            return true;
    return false;
}

QString listedWithholdingRateText(const QString& item, const WithholdingCodes& codes)
{
    if (!listedWithholdingCode(item, codes))
        return QString();
    // codeOf(item) hands over a bare three-character code, which the whole-item pattern cannot
    // match, so the rate always comes from the list.
    const auto rate = codeWithholdingRate(codeOf(item), codes);
    return rate ? formatPlain(*rate) : QString();
}

std::optional<Decimal> codeWithholdingRate(const QString& codeCell, const WithholdingCodes& codes)
{
    // An item may carry the code's name between the code and its rate: "624 Yük Taşımacılığı % 90".
    static const QRegularExpression wholeItem(QStringLiteral("^\\s*\\S{3}.*%\\s*(\\d+(?:[.,]\\d+)?)\\s*$"));
    // "624 Yük Taşımacılığı % 90" captures "90"; a captured rate of 0 or above 100 is dropped and
    // the code's listed rate is tried instead.
    if (const QRegularExpressionMatch m = wholeItem.match(codeCell); m.hasMatch())
        if (const auto rate = codeRateOf(cellNumber(m.captured(1))))
            return rate;
    const QString code = codeOf(codeCell);
    if (code.size() < 3)
        return std::nullopt;
    for (const QString& item : codes) {
        if (codeOf(item) != code)
            continue;
        // Only the first listed item with this code counts: its rate follows its last "%", and if
        // it has no "%" there is no rate, even when a later item has one.
        const qsizetype percent = item.lastIndexOf(u'%');
        return percent < 0 ? std::nullopt : codeRateOf(cellNumber(item.mid(percent + 1).trimmed()));
    }
    return std::nullopt;
}

std::optional<Decimal> namedWithholdingRate(const QString& rateCell)
{
    QString t = rateCell.trimmed();
    // Only one "%" is dropped, a leading one first: "%50%" keeps its trailing "%" and is read by
    // regionalConvert as it stands.
    if (t.startsWith(u'%'))
        t = t.mid(1).trimmed();
    else if (t.endsWith(u'%'))
        t.chop(1), t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A fraction needs text before the slash: "5/10" gives 5 * 100 / 10 = 50, while an unreadable
    // part or whole, or a whole of zero, gives nullopt.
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
        // An unreadable cell gives 0, which is in range; a value outside 0-100 is replaced by 0
        // and flagged, so the caller can warn.
        w.rate = cellNumber(rateCell).value_or(Decimal());
        w.outOfRange = !withholdingRateInRange(w.rate);
        if (w.outOfRange)
            w.rate = Decimal();
        return w;
    }
    w.rate = *w.codeRate;
    // An empty cell names no rate; anything else that is not the code's rate is told.
    w.cellDisagrees = !rateCell.trimmed().isEmpty() && namedWithholdingRate(rateCell) != w.codeRate;
    return w;
}

QString withholdingRateCell(const LineWithholding& w, const QString& rateCell)
{
    // Written back as "0" so the cell matches the 0 the line computes with.
    if (w.outOfRange)
        return QStringLiteral("0");
    return w.codeRate ? formatPlain(*w.codeRate) : rateCell;
}

namespace {
QString labelled(QString line, int sheetRow)
{
    // A sheetRow of 0 or less adds nothing, so lines typed in the window carry only their number.
    if (sheetRow > 0)
        line += QStringLiteral(" (Excel Satır %1)").arg(sheetRow);
    return line;
}
} // namespace

QString lineLabel(int lineNumber, int sheetRow) { return labelled(QString::number(lineNumber), sheetRow); }

QString withholdingCodeRateWarning(int lineNumber, const Decimal& codeRate, const QString& rateCell, int sheetRow)
{
    return QStringLiteral("Satır %1 tevkifat oranı \"%2\" yazılmış, tevkifat kodunun oranı %%3 ile hesaplandı.")
        .arg(lineLabel(lineNumber, sheetRow), rateCell.trimmed(), formatPlain(codeRate));
}

QString withholdingRateRangeWarning(int lineNumber, const QString& rateCell, int sheetRow)
{
    return QStringLiteral("Satır %1 tevkifat oranı \"%2\" geçersiz! Tevkifat oranı 0 ile 100 arasında olmalıdır; "
                          "tevkifat hesaplanmadı.")
        .arg(lineLabel(lineNumber, sheetRow), rateCell.trimmed());
}

QString unlistedWithholdingCodeText(const QString& item)
{
    return QStringLiteral("\"%1\" tevkifat kodu listede yok! Portal yalnız kendi listesindeki kodları kabul eder. "
                          "Listede olmayan bir kod, DATA.xlsx dosyasının kodDATA sayfasına (B: kod, C: oran) eklenebilir.")
        .arg(item.trimmed());
}

QString withholdingRateRangeText()
{
    return QStringLiteral("KDV Tevkifat oranı 0 ile 100 arasında olmalıdır ...!");
}

bool withholdingCodeMissing(const QString& codeCell)
{
    const QString code = codeCell.trimmed();
    // A code that regionalConvert cannot read gives nullopt, which never equals Decimal(), so a
    // text code counts as present.
    return code.isEmpty() || regionalConvert(code) == Decimal();
}

std::optional<QString> missingWithholdingCodeRefusal(const LineGrid& grid, InvoiceKind kind, int firstSheetRow)
{
    if (kind != InvoiceKind::Tevkifat)
        return std::nullopt;
    const LineColumns& col = lineColumnsOf(kind);
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!withholdingCodeMissing(grid.cell(row, col.withholdingCode)))
            continue;
        const QString shown = grid.cell(row, col.number);
        // The number cell names the line, or its 1-based grid position when that cell is empty;
        // with firstSheetRow 5, grid row 2 is sheet row 7.
        lines << labelled(shown.isEmpty() ? QString::number(row + 1) : shown, firstSheetRow > 0 ? firstSheetRow + row : 0);
    }
    if (lines.isEmpty())
        return std::nullopt;
    // Every offending line goes into one refusal, joined by commas.
    return QStringLiteral("Satır %1 tevkifat kodu boş! TEVKİFAT faturasında her satırın tevkifat kodu seçilmelidir.")
        .arg(lines.join(QStringLiteral(", ")));
}

} // namespace kuvela::invoice
