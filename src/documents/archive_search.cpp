/*
 * Filters archived invoice file names by the search form's fields. Each name is split by
 * parseInvoiceFileName, and each field is compared with the wanted text as a substring after
 * Turkish upper-casing, so letter case never matters. searchArchive then builds the count label
 * and decides whether Check2 shows.
 */
#include "documents/archive_search.h"

#include "archive/invoice_file_name.h"
#include "common/regional.h"

namespace kuvela {

namespace {
// An empty wanted text is contained in every field, so archiveNameListed counts a match only where
// that filter field is filled.
bool containsFolded(const QString& field, const QString& wanted)
{
    return turkishUpper(field).contains(turkishUpper(wanted));
}
} // namespace

QString wantedPeriod(const ArchiveSearchFilter& filter)
{
    const QString period = filter.month + u'-' + filter.year;
    // When both parts are empty the text is just "-", which means no period; one part alone, such
    // as "05-", is still searched as a substring.
    return period == u"-" ? QString() : period;
}

bool archiveNameListed(const QString& name, const ArchiveSearchFilter& filter)
{
    const InvoiceFileFields fields = parseInvoiceFileName(name);
    const QString period = wantedPeriod(filter);

    // A number typed from its first character ("GIB2023...") is found too. A tax number
    // is looked for in all of the name from its place on.
    const bool numberMatch = containsFolded(fields.number, filter.number);
    const bool taxMatch = containsFolded(fields.fromTaxNumber, filter.taxNumber);
    const bool periodMatch = containsFolded(fields.period, period);
    const bool titleMatch = containsFolded(fields.title, filter.title);

    // A filled title that matches lists the name on its own. When period and tax number are both
    // given, both must match. Otherwise any filled field that matches is enough, and an empty
    // filter lists nothing.
    if (!filter.title.isEmpty() && titleMatch)
        return true;
    if (!period.isEmpty() && !filter.taxNumber.isEmpty())
        return periodMatch && taxMatch;
    return (!filter.number.isEmpty() && numberMatch) || (!filter.taxNumber.isEmpty() && taxMatch)
        || (!period.isEmpty() && periodMatch);
}

ArchiveSearchResult searchArchive(const QStringList& file1Names, const ArchiveSearchFilter& filter)
{
    ArchiveSearchResult result;
    for (const QString& name : file1Names)
        if (archiveNameListed(name, filter))
            result.found << name;
    result.countLabel = QStringLiteral("Toplam ") + QString::number(file1Names.size()) + QStringLiteral(" Listelenen ")
        + QString::number(result.found.size());
    result.showCheck2 = !result.found.isEmpty();
    return result;
}

QString clearedArchiveCountLabel()
{
    return QStringLiteral("Listelenen ") + QStringLiteral("0");
}

} // namespace kuvela
