/*
 * Turns dates into the invoice header's texts: the despatch-date list, a slash-separated
 * day/month/year text from a list item, and the issue time.
 */
#include "masterdata/header_dates.h"

#include "common/regional.h"

namespace kuvela {

QStringList despatchDateList(const QDate& today, int chosenIndex, int invoiceListCount)
{
    QStringList list;
    // Counts back from today: with chosenIndex -1 and a count of 3 the list is tomorrow, today and
    // yesterday; any index below -1 also starts at -1.
    for (int i = qMax(chosenIndex, -1); i < invoiceListCount; ++i)
        list << shortDate(today.addDays(-i));
    return list;
}

QString slashDate(const QString& listText)
{
    const QString text = listText.trimmed();
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // When no format fits, the text comes back untrimmed, as given.
    return listText;
}

QString issueTimeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace kuvela
