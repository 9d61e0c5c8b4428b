/*
 * Reads pieces of an invoice HTML page. A number starting with "GIB" selects the other layout's
 * XPaths and totals cell columns. The line table's header row is checked against the twelve
 * expected titles. Each clean* function drops or swaps characters of its own and hands the rest to
 * leadingValue, which reads the leading number and throws only when it is too far from zero to
 * hold. Withholding reasons and header values are looked up in tables already read.
 */
#include "documents/invoice_html.h"

#include "common/regional.h"

#include <QUrl>
#include <stdexcept>

namespace kuvela::documents {

namespace {

const QString kReasonLabel = QStringLiteral("Tevkifat Sebebi:");
const QString kReasonEnd = QStringLiteral(")]");

// Digits with "," as the decimal sign; every "." and every other character dropped.
QString digitsWithComma(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u',')
            out += c;
    return out.replace(u',', u'.');
}

QString commaText(std::string plain)
{
    return QString::fromStdString(plain).replace(u'.', u',');
}

} // namespace

QString localFileAddress(const QString& path)
{
    // FullyEncoded percent-encodes the blanks and non-ASCII characters of the path in the file
    // URL.
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

bool isHtmlFileName(const QString& name)
{
    return name.endsWith(u".html", Qt::CaseInsensitive) || name.endsWith(u".htm", Qt::CaseInsensitive);
}

QString passedOverNote(int skippedFiles, int unreadableFiles)
{
    QString note;
    // Each part begins with a blank, so the note can follow a status text directly; with no
    // skipped or unreadable file the note is empty.
    if (skippedFiles > 0)
        note += QStringLiteral(" (%1 HTML olmayan dosya atlandı)").arg(skippedFiles);
    if (unreadableFiles > 0)
        note += QStringLiteral(" (%1 dosya okunamadı)").arg(unreadableFiles);
    return note;
}

bool isGibNumber(const QString& number)
{
    return number.startsWith(u"GIB", Qt::CaseSensitive);
}

QString sellerTableXPath(bool gib)
{
    return gib ? QStringLiteral("//*[@id='mainbody']/table[1]/tbody/tr[1]/td[1]/table")
               : QStringLiteral("/html/body/table[1]/tbody/tr[1]/td[1]/table");
}

QString totalsTableXPath(bool gib)
{
    return gib ? QStringLiteral("//*[@id='budgetContainerTable']/tbody/tr/td/table")
               : QStringLiteral("/html/body/table[4]/tbody/tr/td[2]/table");
}

// In the GIB layout the label and the amount sit one cell further right.
int totalsLabelCell(bool gib) { return gib ? 1 : 0; }
int totalsAmountCell(bool gib) { return gib ? 2 : 1; }

const QStringList& lineTableHeaders()
{
    static const QStringList headers = {
        QStringLiteral("Sıra No"),     QStringLiteral("Mal Hizmet"),
        QStringLiteral("Miktar"),      QStringLiteral("Birim Fiyat"),
        QStringLiteral("İskonto/ Arttırım Oranı"), QStringLiteral("İskonto/ Arttırım Tutarı"),
        QStringLiteral("İskonto/ Arttırım Nedeni"), QStringLiteral("KDV Oranı"),
        QStringLiteral("KDV Tutarı"),  QStringLiteral("Diğer Vergiler"),
        QStringLiteral("Mal Hizmet Tutarı"), QStringLiteral("GTİP")};
    return headers;
}

QStringList headerMismatches(const QStringList& headerRow)
{
    QStringList messages;
    const QStringList& wanted = lineTableHeaders();
    // Titles are compared by position. Every column past the twelfth is reported, while a shorter
    // header row reports nothing for the columns it lacks.
    for (int i = 0; i < headerRow.size(); ++i)
        if (i >= wanted.size() || headerRow[i] != wanted[i])
            messages << QStringLiteral("Sütun %1 başlık(header)uyuşmazlığı tespit edildi!").arg(i + 1);
    return messages;
}

bool isClosingRow(const QStringList& row)
{
    // The portal's "&nbsp;" reads as a blank, a plain blank is trimmed away by the read.
    return !row.isEmpty() && row.first().trimmed().isEmpty();
}

Decimal leadingValue(const QString& text)
{
    // Sign, digits with one point, then an exponent when digits follow its "e".
    std::string plain;
    int exponentAt = -1;
    bool point = false, digit = false;
    for (const QChar c : text) {
        // Blanks are skipped anywhere, even between digits, so "1 234" reads 1234; a sign counts
        // only as the first kept character.
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        const char16_t u = c.unicode();
        const bool isDigit = u >= u'0' && u <= u'9';
        if (plain.empty() && (u == u'-' || u == u'+'))
            plain += char(u);
        else if (isDigit)
            plain += char(u), digit = digit || exponentAt < 0;
        else if (u == u'.' && !point && exponentAt < 0)
            plain += '.', point = true;
        else if ((u == u'e' || u == u'E') && digit && exponentAt < 0)
            exponentAt = int(plain.size()), plain += 'e';
        else if ((u == u'-' || u == u'+') && exponentAt >= 0 && int(plain.size()) == exponentAt + 1)
            plain += char(u);
        else
            break;
    }
    if (!digit)
        return {};
    if (exponentAt >= 0 && (plain.back() < '0' || plain.back() > '9'))
        plain.resize(size_t(exponentAt));  // an "e" without digits is no exponent
    const std::optional<Decimal> value = Decimal::parse(plain);
    if (value)
        return *value;
    // Only a number too far from zero is refused: tiny ones read 0, big ones cannot be held.
    if (exponentAt >= 0 && plain[size_t(exponentAt) + 1] == '-')
        return {};
    throw std::overflow_error("document cell number out of range");
}

QuantityCell cleanQuantity(const QString& cell)
{
    // The quantity stands before the first blank, its grouping points dropped.
    const qsizetype blank = cell.indexOf(u' ');
    QuantityCell out;
    QString number = blank < 0 ? cell : cell.left(blank);
    // For example, in "1.234,5 Adet" the number part "1.234,5" becomes "1234.5" and the unit is
    // "Adet".
    out.quantity = leadingValue(number.remove(u'.').replace(u',', u'.'));
    if (blank >= 0)
        out.unit = cell.mid(blank + 1).trimmed();
    return out;
}

Decimal cleanDiscountAmount(const QString& cell)
{
    // The amount is read like a quantity, so a word after the first blank, such as a currency, is
    // ignored.
    return cleanQuantity(cell).quantity;
}

Decimal cleanAmount(const QString& cell)
{
    return leadingValue(digitsWithComma(cell));
}

Decimal cleanRate(const QString& cell)
{
    // For example, "%18" reads 18 and "%0,5" reads 0.5.
    return leadingValue(QString(cell).remove(u'%').replace(u',', u'.'));
}

Decimal cleanWithholdingRate(const QString& cell)
{
    const qsizetype percent = cell.indexOf(u'%');
    // Only five characters are read: those after the first '%', or the first five when there is no
    // '%'. "%90 (9/10)" gives "90 (9", whose blank is skipped and whose '(' ends the number, so
    // the rate is 90.
    const QString five = percent < 0 ? cell.left(5) : cell.mid(percent + 1, 5);
    return leadingValue(QString(five).replace(u',', u'.'));
}

QString gridNumber(const Decimal& value)
{
    return commaText(value.toPlainString());
}

QString gridTwoDecimals(const Decimal& value)
{
    return commaText(value.toFixedString(2));
}

QString withholdingReasonIn(const QString& cell)
{
    const qsizetype label = cell.indexOf(kReasonLabel);
    if (label < 0)
        return {};
    // The extra character skipped is the one after the label's colon. The reason runs up to and
    // including ")]", or else to the end of the cell, trimmed.
    const QString rest = cell.mid(label + kReasonLabel.size() + 1);
    const qsizetype end = rest.indexOf(kReasonEnd);
    return end < 0 ? rest.trimmed() : rest.left(end + kReasonEnd.size());
}

QStringList withholdingReasons(const std::vector<HtmlTable>& notesTables)
{
    QStringList reasons, codes;
    for (const HtmlTable& table : notesTables)
        for (const QStringList& row : table)
            for (const QString& cell : row)
                for (qsizetype at = cell.indexOf(kReasonLabel); at >= 0;) {
                    const qsizetype next = cell.indexOf(kReasonLabel, at + kReasonLabel.size());
                    // A cell holding several labels is cut at each one, so every reason is read
                    // from its own slice; a reason is kept only when its first three characters
                    // have not been seen yet.
                    const QString reason = withholdingReasonIn(cell.mid(at, next < 0 ? -1 : next - at));
                    const QString code = reason.trimmed().left(3);
                    if (!reason.isEmpty() && !codes.contains(code))
                        reasons << reason, codes << code;
                    at = next;
                }
    return reasons;
}

QString headerValue(const std::vector<HtmlTable>& headerTables, const QString& label)
{
    QString value;
    for (const HtmlTable& table : headerTables)
        for (const QStringList& row : table)
            if (row.size() >= 2 && row[0] == label)
                value = row[1];
    return value;
}

bool holdsTaxNumber(const std::vector<HtmlTable>& tables, const QString& taxNumber)
{
    if (taxNumber.isEmpty())
        return false;
    for (const HtmlTable& table : tables)
        for (const QStringList& row : table)
            for (const QString& cell : row)
                if (cell.indexOf(taxNumber, 1) >= 1)
                    return true;
    return false;
}

QString lastCellOfRow(const std::vector<HtmlTable>& tables, int row)
{
    QString text;
    for (const HtmlTable& table : tables)
        if (int(table.size()) >= row && !table[size_t(row - 1)].isEmpty())
            text = table[size_t(row - 1)].last();
    return text;
}

} // namespace kuvela::documents
