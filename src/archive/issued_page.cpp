/*
 * Builds the browser start settings for the issued-document roads and drives the portal's page of
 * issued documents through one BrowserSession: the date picker, the query buttons, the wait for a
 * result, the paging, and reading and ticking rows. Every lookup goes through the session s_,
 * using the ids and texts of issued_page_map. Waits use a local poll loop that retries every 100
 * ms and treats a WebDriverError as "not yet", because the page is rebuilt while it answers. Cells
 * are read by one script call per batch of rows in cellsOfRows; cellsOf, firstRowNumber and
 * awaitFirstRowChange are built on it.
 */
#include "archive/issued_page.h"

#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/webdriver_tables.h"

#include <QElapsedTimer>

namespace kuvela {

namespace {

// Preferences shared by the two download starts: plugins off, and downloads go to tempFolder.
Preferences downloadPrefs(const QString& tempFolder)
{
    return {{QStringLiteral("plugins.plugins_disabled"), true},
            {QStringLiteral("download.default_directory"), tempFolder}};
}

// Calls done before it checks the clock, so done runs at least once even when timeoutMs is 0.
// Example: with 250 ms, checks fall near 0, 100, 200 and 300 ms, and the call returns false after
// the fourth.
bool poll(int timeoutMs, const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            if (done())
                return true;
        } catch (const WebDriverError&) {
            // the page is changing under us; look again
        }
        // The deadline is checked only after a try, so a page that settles just at the limit still
        // counts.
        if (t.elapsed() >= timeoutMs)
            return false;
        waitMs(100);
    }
}

} // namespace

BrowserStart issuedMonthStart(const QString& tempFolder)
{
    // The window position -4000 keeps the browser off-screen while it downloads.
    return {{QStringLiteral("--disable-logging"), QStringLiteral("--log-level=3"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-crash-reporter"),
             QStringLiteral("--window-position=0,-4000"), QStringLiteral("--disable-plugins-discovery"),
             QStringLiteral("--disable-extensions"), QStringLiteral("--disable-infobars")},
            downloadPrefs(tempFolder)};
}

// Uses the same switches as issuedMonthStart; the only difference is the added
// download.directory_upgrade preference.
BrowserStart lastInvoiceStart(const QString& tempFolder)
{
    Preferences prefs = downloadPrefs(tempFolder);
    prefs.push_back({QStringLiteral("download.directory_upgrade"), true});
    return {{QStringLiteral("--disable-logging"), QStringLiteral("--log-level=3"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--disable-crash-reporter"), QStringLiteral("--window-position=0,-4000"),
             QStringLiteral("--disable-plugins-discovery"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-infobars")},
            prefs};
}

// A visible window at 0,60 with default preferences and no download folder.
BrowserStart issuedDocumentsPageStart()
{
    return {{QStringLiteral("--window-position=0,60"), QStringLiteral("--disable-logging"), QStringLiteral("--log-level=3"),
             QStringLiteral("--disable-extensions"), QStringLiteral("--disable-crash-reporter"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-crash-reporter")},
            {}};
}

// The window keeps its default position; only the plugin preference is set.
BrowserStart cancelRequestsPageStart()
{
    return {{QStringLiteral("--disable-logging"), QStringLiteral("--log-level=3"),
             QStringLiteral("--disable-plugins-discovery"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-gpu"), QStringLiteral("--disable-crash-reporter")},
            {{QStringLiteral("plugins.plugins_disabled"), true}}};
}

// Reads the setting on each call, so a changed value takes effect on the next wait.
int tableWaitMs() { return Settings::forProgram().whole(setting::TableWaitMs); }

// Month and year are chosen before the day because the day's link text is looked up in the month
// the picker shows.
void IssuedPage::pickDate(const QString& boxId, const QString& monthAbbr, const QString& year, const QString& day,
                          bool close)
{
    // The first img inside the box is the control that opens the picker.
    s_.find(Locator::id(boxId)).find(Locator::tagName(QStringLiteral("img"))).click();
    if (!monthAbbr.isEmpty())
        s_.find(Locator::xpath(issued::PickerMonth)).selectByText(monthAbbr);
    if (!year.isEmpty())
        s_.find(Locator::xpath(issued::PickerYear)).selectByText(year);
    // The first link whose text is the day, in the month shown after the selects above.
    s_.find(Locator::linkText(day)).click();
    if (close) {
        // The picker closes itself on a day's click; "Kapat" is then no longer shown.
        for (const Element& e : s_.findAll(Locator::linkText(issued::PickerClose)))
            e.click();
    }
}

// Scans every input in page order and compares the value exactly; when none matches, it throws
// ElementNotFound with the text in the message.
Element IssuedPage::inputByValue(const QString& value)
{
    for (const Element& e : s_.findAll(Locator::tagName(QStringLiteral("input"))))
        if (e.attribute(QStringLiteral("value")) == value)
            return e;
    throw WebDriverError(error_no::ElementNotFound, QStringLiteral("\"%1\" düğmesi bulunamadı.").arg(value));
}

// True when any pop-up message contains the no-records text as a substring.
bool IssuedPage::noRecordsShown()
{
    for (const Element& e : s_.findAll(Locator::css(issued::PopupMessage)))
        if (e.text().contains(issued::NoRecords))
            return true;
    return false;
}

bool IssuedPage::awaitResult(int timeoutMs)
{
    // Ends the wait when either the result body exists or the no-records pop-up shows.
    return poll(timeoutMs, [&] { return !s_.findAll(Locator::id(issued::ResultBody)).empty() || noRecordsShown(); });
}

int IssuedPage::pageCount()
{
    // Returns the count from the first paging box whose text contains PagingLead; boxes without it
    // are skipped. Example: "Sayfa 1 / 3" gives 3.
    for (const Element& e : s_.findAll(Locator::className(issued::PagingBoxClass))) {
        const int n = pageCountFromPagingText(e.text());
        if (e.text().contains(issued::PagingLead))
            return n;
    }
    return 0;
}

// The class must match exactly, so a span with any other class list or order is not clicked.
bool IssuedPage::clickNextPage()
{
    for (const Element& e : s_.findAll(Locator::tagName(QStringLiteral("span"))))
        if (e.attribute(QStringLiteral("class")) == issued::NextPageClass) {
            e.click();
            return true;
        }
    return false;
}

// Only direct tr children of each body are taken, so rows of tables nested inside cells are left
// out.
std::vector<Element> IssuedPage::bodyRows()
{
    std::vector<Element> rows;
    for (const Element& body : s_.findAll(Locator::id(issued::ResultBody)))
        for (const Element& r : body.findAll(Locator::xpath(QStringLiteral("./tr"))))
            rows.push_back(r);
    return rows;
}

int IssuedPage::headRowCount()
{
    return int(s_.findAll(Locator::xpath(issued::ResultHeadRows)).size());
}

// Sends all row references in one executeScript call and reads back, for each row, its td children
// as text and the class of the first i inside each cell.
std::vector<std::vector<RowCell>> IssuedPage::cellsOfRows(const std::vector<Element>& rows)
{
    // The row's own cells, each with its text as the driver gives it and its icon.
    static const QString script = tableReadScript(QStringLiteral(R"JS(
return arguments[0].map(function (tr) {
  return Array.prototype.filter.call(tr.children, function (c) { return c.tagName === 'TD'; }).map(function (td) {
    var i = td.querySelector('i');
    return {text: textOf(td), icon: i ? i.className : null};
  });
});
)JS"));
    std::vector<std::vector<RowCell>> out;
    // An empty list returns at once, without a script call.
    if (rows.empty())
        return out;
    nlohmann::json refs = nlohmann::json::array();
    for (const Element& r : rows)
        refs.push_back(r.reference());
    const nlohmann::json read = s_.driver().executeScript(script, nlohmann::json::array({refs}));
    // A reply that is not an array gives no rows here; the resize below then fills in empty lists.
    for (const auto& row : read.is_array() ? read : nlohmann::json::array()) {
        std::vector<RowCell> cells;
        for (const auto& c : row) {
            RowCell rc;
            rc.text = QString::fromStdString(c.value("text", std::string()));
            // A null or missing icon leaves iconClass empty.
            if (c.contains("icon") && c["icon"].is_string())
                rc.iconClass = QString::fromStdString(c["icon"].get<std::string>());
            cells.push_back(std::move(rc));
        }
        out.push_back(std::move(cells));
    }
    // Pads with empty cell lists, or cuts extra entries, so there is exactly one entry per input
    // row; cellsOf relies on this for its front().
    out.resize(rows.size());
    return out;
}

std::vector<RowCell> IssuedPage::cellsOf(const Element& row)
{
    return cellsOfRows({row}).front();
}

// "" when the body has no rows; numberCellOf also gives "" when the first row is too short.
QString IssuedPage::firstRowNumber()
{
    const std::vector<Element> rows = bodyRows();
    if (rows.empty())
        return {};
    return numberCellOf(cellsOf(rows.front()));
}

// A table that becomes empty also ends the wait, since "" then differs from a non-empty before.
bool IssuedPage::awaitFirstRowChange(const QString& before, int timeoutMs)
{
    return poll(timeoutMs, [&] { return firstRowNumber() != before; });
}

// The script takes the first input inside any td of the row; !! turns a missing box into false.
bool IssuedPage::isTicked(const Element& row)
{
    return s_.driver()
        .executeScript(QStringLiteral("var b = arguments[0].querySelector('td input'); return !!(b && b.checked);"), row)
        .get<bool>();
}

// The cell is an XPath position, so it starts at 1.
void IssuedPage::clickCell(const Element& row, int cell)
{
    row.find(Locator::xpath(QStringLiteral("./td[%1]").arg(cell))).click();
}

// Checking first keeps a second call from unticking the row.
void IssuedPage::tick(const Element& row)
{
    if (!isTicked(row))
        row.find(Locator::xpath(QStringLiteral("./td[%1]//input").arg(issued::cell::Tick))).click();
}

} // namespace kuvela
