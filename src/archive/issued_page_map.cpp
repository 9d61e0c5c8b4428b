/*
 * Pure helpers over the issued page's data: they read the page count from the paging text and turn
 * a row's cells, by their 1-based positions, into a PortalInvoiceRow that they then classify.
 */
#include "archive/issued_page_map.h"

namespace kuvela {

// Example: "Sayfa 1 / 12" leaves "12" after the lead and gives 12. Only ASCII digits count, and
// text with no digits gives 0.
int pageCountFromPagingText(const QString& text)
{
    const qsizetype p = text.indexOf(issued::PagingLead);
    if (p < 0)
        return 0;
    QString rest = text.mid(p + issued::PagingLead.size()).trimmed();
    qsizetype n = 0;
    while (n < rest.size() && rest.at(n).isDigit() && rest.at(n).unicode() < 128)
        ++n;
    return rest.left(n).toInt();
}

// Positions start at 1 and are not bounds-checked; callers must ensure that the row has the cell.
const RowCell& cellAt(const std::vector<RowCell>& cells, int position) { return cells[size_t(position - 1)]; }

QString numberCellOf(const std::vector<RowCell>& cells)
{
    return cells.size() >= size_t(issued::cell::Number) ? cellAt(cells, issued::cell::Number).text : QString();
}

PortalInvoiceRow rowFromCells(const std::vector<RowCell>& cells)
{
    using namespace issued;
    return {cellAt(cells, cell::Number).text, cellAt(cells, cell::TaxNumber).text, cellAt(cells, cell::Date).text,
            cellAt(cells, cell::Buyer).text,  cellAt(cells, cell::Type).text,
            cellAt(cells, cell::Status).iconClass.value_or(QString()), cellAt(cells, cell::Objection).text};
}

bool isCancelled(const PortalInvoiceRow& row) { return row.gibFatDur.endsWith(QLatin1String("emove")); }

bool hasObjection(const QString& objectionCell) { return objectionCell != issued::NoObjection; }

void addObjectionToType(PortalInvoiceRow& row)
{
    if (hasObjection(row.gibFatIpt))
        row.gibBelTur += u'-' + row.gibFatIpt;
}

} // namespace kuvela
