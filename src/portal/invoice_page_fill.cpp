/*
 * Types an invoice into the portal's interactive invoice page in a fixed order: header, taxes and
 * return references, lines, note, and then it reads the grand total. PageFiller holds the session,
 * the PageMap of field ids, the feedback callbacks, the RoadWaits and the road options for one
 * page. Each field action runs through session.attempt with a Turkish description of the step.
 * RoadWaits adds up every pause it makes, so the caller can report the fixed waits. Line typing
 * first makes the table hold enough rows, then reads the table's elements once and follows the
 * plan from planLineWalk. readDateContainerId supplies the id the PageMap numbers from.
 */
#include "portal/invoice_page_fill.h"

#include "invoice/invoice_type.h"
#include "invoice/return_references.h"

#include <algorithm>

namespace kuvela::portal {

namespace {

Locator byId(const QString& id) { return Locator::id(id); }

// Ctrl+A before the text, so what follows replaces the field's whole content.
QString selectAll() { return Keys::chord(Keys::Control, QStringLiteral("a")); }

// One page of the road, with its session, its ids and its pauses.
class PageFiller {
public:
    PageFiller(BrowserSession& s, const PageMap& p, const PageFillFeedback& f, RoadWaits& w, const PageFillRoad& r)
        : s_(s), page_(p), feedback_(f), wait_(w), road_(r)
    {
    }

    void header(const InvoicePageInput& in);
    void taxesAndReturns(const InvoicePageInput& in);
    void lines(const InvoicePageInput& in);
    void note(const QString& text);

private:
    // Every field action goes through session.attempt under its description; callers here ignore
    // the returned bool.
    bool step(const QString& what, const std::function<void()>& fn) { return s_.attempt(what, fn); }
    void click(const QString& id) { step(QStringLiteral("tıklama ") + id, [&] { s_.click(byId(id)); }); }
    void type(const QString& id, const QString& text)
    {
        step(QStringLiteral("yazma ") + id, [&] { s_.type(byId(id), text); });
    }
    // Replaces what the field holds: the page may have filled it from its own records,
    // and an empty value must leave it empty, not keep the page's text.
    void replace(const QString& id, const QString& text)
    {
        // Example: an empty surname sends Ctrl+A then Backspace, which clears a name the page
        // filled in.
        step(QStringLiteral("yazma ") + id,
             [&] { s_.type(byId(id), selectAll() + (text.isEmpty() ? Keys::Backspace : text)); });
    }
    // Keys go to whatever has focus, not to a located field.
    void keys(const QString& what, const QString& k) { step(what, [&] { s_.pressKeys(k); }); }
    void progress(int value)
    {
        if (feedback_.progress)
            feedback_.progress(value);
    }
    void unlock(const QString& dateId, int pauseMs = 250);
    // Click the field's holder (or what the road clicks instead), unlock the date picker
    // and type the date over what it holds.
    void dateField(int off, const QString& date, const QString& firstClick, int firstWaitMs, int unlockMs);
    void addTax(const QString& code);
    int lineRowCount();

    BrowserSession& s_;
    const PageMap& page_;
    const PageFillFeedback& feedback_;
    RoadWaits& wait_;
    const PageFillRoad& road_;
};

// At 250 ms, the session's own tarihAlaniAc does the work and sleeps itself, so 500 ms is only
// added to the total here. Other pauses remove disabled and reset the class by script, waiting
// through wait_ after each. Example: 100 ms counts 200 ms.
void PageFiller::unlock(const QString& dateId, int pauseMs)
{
    if (pauseMs == 250) {
        step(QStringLiteral("tarih alanı açma ") + dateId, [&] { s_.tarihAlaniAc(s_.find(byId(dateId))); });
        wait_.add(2 * 250);
        return;
    }
    // The session's unlock pauses 250 ms; the bulk run's pauses are shorter.
    step(QStringLiteral("tarih alanı açma ") + dateId, [&] {
        const Element field = s_.find(byId(dateId));
        s_.driver().executeScript(QStringLiteral("arguments[0].removeAttribute('disabled')"), field);
        wait_(pauseMs);
        s_.driver().executeScript(QStringLiteral("arguments[0].setAttribute('class', 'csc-textbox')"), field);
        wait_(pauseMs);
    });
}

// firstClick may be the field's holder or another element; the date itself is written with
// panoIleYaz after the unlock.
void PageFiller::dateField(int off, const QString& date, const QString& firstClick, int firstWaitMs, int unlockMs)
{
    click(firstClick);
    wait_(firstWaitMs);
    const QString field = page_.dateGen(off);
    unlock(field, unlockMs);
    step(QStringLiteral("tarih yazma ") + field, [&] { s_.panoIleYaz(s_.find(byId(field)), date); });
}

// With dateFromPicker, the date field's own id is clicked with a 10 ms wait; otherwise its holder
// is clicked with 250 ms.
void PageFiller::header(const InvoicePageInput& in)
{
    if (road_.dateFromPicker)
        dateField(offset::InvoiceDate, in.invoiceDate, page_.dateGen(offset::InvoiceDate), 10, road_.dateUnlockMs);
    else
        dateField(offset::InvoiceDate, in.invoiceDate, page_.gen(offset::InvoiceDate), 250, road_.dateUnlockMs);
    type(page_.dateGen(offset::InvoiceTime), in.invoiceTime);

    const QString currency = page_.gen(offset::Currency);
    step(QStringLiteral("para birimi ") + currency, [&] { s_.selectByText(byId(currency), in.currency); });
    // The 1 ms wait still goes through wait_, so it is counted like every other pause.
    if (!in.exchangeRate.isEmpty()) {
        // The rate field follows the currency and opens for a foreign one.
        keys(QStringLiteral("Tab (döviz kuru)"), Keys::Tab);
        wait_(1);
        keys(QStringLiteral("döviz kuru yazma"), selectAll() + in.exchangeRate);
        keys(QStringLiteral("Tab (döviz kuru sonrası)"), Keys::Tab);
    }

    const QString typeField = page_.gen(offset::InvoiceType);
    click(typeField);
    const QString typeValue = invoice::portalValueOf(in.kind);
    step(QStringLiteral("fatura tipi ") + typeField + QStringLiteral(": ") + typeValue,
         [&] { s_.selectByValue(byId(typeField), typeValue); });

    // The tax number goes first because the page may fill the buyer from it. Title, name and
    // surname are each clicked and then replaced, with 2 ms after the title click.
    type(page_.gen(offset::BuyerTaxNumber), in.taxNumber);
    click(page_.gen(offset::BuyerTitle));
    wait_(2);
    replace(page_.gen(offset::BuyerTitle), in.buyer.title);
    click(page_.gen(offset::BuyerName));
    replace(page_.gen(offset::BuyerName), in.buyer.givenName);
    click(page_.gen(offset::BuyerSurname));
    replace(page_.gen(offset::BuyerSurname), in.buyer.surname);
    replace(page_.gen(offset::TaxOffice), in.taxOffice);
    const QString country = page_.gen(offset::Country);
    step(QStringLiteral("ülke ") + country, [&] { s_.selectByText(byId(country), in.country); });
    click(country);
    type(page_.gen(offset::Address), in.address);

    // Despatch fields are typed only when a despatch date exists; the number is typed even if it
    // is empty. despatchFromLabel clicks "irsaltrId" before the date.
    if (!in.despatchDate.isEmpty()) {
        type(page_.gen(offset::DespatchNumber), in.despatchNumber);
        if (road_.despatchFromLabel)
            dateField(offset::DespatchDate, in.despatchDate, QStringLiteral("irsaltrId"), 10, 250);
        else
            dateField(offset::DespatchDate, in.despatchDate, page_.gen(offset::DespatchDate), 250, 250);
    }
    progress(65);
}

// Select the code, wait 20 ms, press add, wait 50 ms, then accept the page's alert. Each is its
// own step, so a failed one does not stop the rest.
void PageFiller::addTax(const QString& code)
{
    const QString choice = page_.gen(offset::TaxChoice);
    step(QStringLiteral("vergi seçimi ") + choice + QStringLiteral(": ") + code,
         [&] { s_.selectByValue(byId(choice), code); });
    wait_(20);
    click(page_.gen(offset::AddTax));
    wait_(50);
    step(QStringLiteral("vergi uyarısı onayı ") + code, [&] { s_.driver().acceptAlert(); });
}

// The return and extra-tax blocks are not exclusive: an Iade invoice also gets the grid's extra
// tax codes after its references.
void PageFiller::taxesAndReturns(const InvoicePageInput& in)
{
    if (in.kind == invoice::InvoiceKind::Tevkifat)
        addTax(QStringLiteral("V9015"));

    if (in.kind == invoice::InvoiceKind::Iade) {
        // Reference j is typed into the j-th return fields the page numbers, after one AddReturn
        // click for each reference.
        for (int j = 0; j < int(in.returnReferences.size()); ++j) {
            click(page_.gen(offset::AddReturn));
            const QString& reference = in.returnReferences[j];
            wait_(150);
            const QString dateId = page_.returnDate(j);
            unlock(dateId);
            type(page_.returnNumber(j), invoice::referenceSerial(reference));
            click(dateId);
            wait_(25);
            keys(QStringLiteral("iade tarihi yazma ") + dateId, selectAll() + invoice::referenceDate(reference));
            wait_(25);
            keys(QStringLiteral("Tab (iade tarihi sonrası)"), Keys::Tab);
            // If the read step fails, the message stays empty and nothing is reported to feedback.
            QString message;
            step(QStringLiteral("portal mesajı okuma"),
                 [&] { message = s_.find(Locator::xpath(fixed::PopupMessage)).text(); });
            if (!message.isEmpty() && feedback_.portalMessage)
                feedback_.portalMessage(message);
            // Closed whatever was read: a pop-up whose words had not come yet must not
            // stay over the page. Without words there may be no pop-up to close at all.
            const auto close = [&] { s_.click(Locator::xpath(fixed::PopupClose)); };
            if (!message.isEmpty()) {
                step(QStringLiteral("portal mesajı kapatma"), close);
            } else {
                // A failed close is not counted as a step here; endRoadIfLost is asked instead.
                try {
                    close();
                } catch (const std::exception&) {
                    s_.endRoadIfLost();
                }
            }
        }
    }

    for (const QString& code : extraTaxCodes(in.grid))
        addTax(code);
}

// Only the last matching table's tr count is kept. A non-integer result, or a failed step, gives
// 0.
int PageFiller::lineRowCount()
{
    int count = 0;
    step(QStringLiteral("satır tablosu sayımı ") + page_.lineTable(), [&] {
        // The rows of the last table of that id, all in one request.
        const nlohmann::json rows = s_.driver().executeScript(
            QStringLiteral("var n = 0; document.querySelectorAll(arguments[0]).forEach(function (t) {"
                           " n = t.getElementsByTagName('tr').length; }); return n;"),
            nlohmann::json::array({byId(page_.lineTable()).toW3C().second}));
        count = rows.is_number_integer() ? rows.get<int>() : 0;
    });
    return count;
}

// One AddLine click per line first; then the table must count more rows than lines.
void PageFiller::lines(const InvoicePageInput& in)
{
    const int lines = in.grid.rowCount();
    const QString addLine = page_.gen(offset::AddLine);
    for (int i = 0; i < lines; ++i)
        click(addLine);
    // Example: 3 lines with the table at 3 rows means one more click, addLineWaitMs, and extra=1.
    // When extra reaches extraAddLineClicks(3), a failing step records the shortfall and the loop
    // ends. With 0 lines, the loop never runs.
    int count = 1;
    int extra = 0;
    while (lines >= count) {
        count = lineRowCount();
        if (lines < count)
            break;
        if (extra == extraAddLineClicks(lines)) {
            step(QStringLiteral("satır ekleme"), [&] {
                throw std::runtime_error(QStringLiteral("%1 satır için %2 kez denendi, tabloda %3 satır var")
                                             .arg(lines)
                                             .arg(lines + extra)
                                             .arg(count)
                                             .toStdString());
            });
            break;
        }
        click(addLine);
        wait_(road_.addLineWaitMs);
        ++extra;
    }
    progress(80);

    using K = WalkAction::Kind;
    // Elements are read once, after the rows exist, so the plan sees every row's ids.
    const std::vector<LineElement> elements = sortedLineElements(readLineElements(s_, page_));
    int shownLine = 0;
    for (const WalkAction& a : planLineWalk(elements, in.grid, in.kind)) {
        // Progress and status change only when the plan moves to another line, not on each action.
        if (a.line != shownLine) {
            shownLine = a.line;
            progress(lineTypingProgress(a.line, lines));
            if (feedback_.status)
                feedback_.status(lineTypingText(a.line, lines));
        }
        // Wait actions go through wait_, so they are counted, and they are never recorded as
        // steps.
        if (a.kind == K::Wait) {
            wait_(a.ms);
            continue;
        }
        step(describe(a), [&] {
            switch (a.kind) {
            case K::Click:
                s_.click(byId(a.id));
                break;
            case K::Type:
                s_.type(byId(a.id), a.text);
                break;
            case K::SelectText:
                s_.selectByText(byId(a.id), a.text);
                break;
            case K::SelectValue:
                s_.selectByValue(byId(a.id), a.text);
                break;
            case K::ClickConfirm:
                s_.click(Locator::xpath(fixed::PopupConfirm));
                break;
            case K::Tab:
                s_.pressKeys(Keys::Tab);
                break;
            case K::Wait:
                break;
            }
        });
    }
}

void PageFiller::note(const QString& text)
{
    type(page_.gen(offset::Note), text);
    keys(QStringLiteral("Enter (not)"), Keys::Enter);
}

} // namespace

QString lineTypingText(int line, int lines)
{
    return QStringLiteral("Satır %1 / %2 yazılıyor...").arg(line).arg(lines);
}

int lineTypingProgress(int line, int lines)
{
    if (lines <= 0)
        return 80;
    return 80 + 20 * (std::clamp(line, 1, lines) - 1) / lines;
}

// The total grows before the sleep, so every pause asked for is counted.
void RoadWaits::operator()(int ms)
{
    total_ += ms;
    BrowserSession::bekle(ms);
}

// Each miss waits waitMs, counted in the total, then calls failedTry with the try number. The last
// miss waits too, so 10 tries of 50 ms add 500 ms before returning nullopt. A script error ends
// the road only through endRoadIfLost; otherwise it counts as a miss.
std::optional<QString> readDateContainerId(BrowserSession& session, int tries, int waitMs, RoadWaits& wait,
                                           const std::function<void(int)>& failedTry)
{
    for (int t = 1; t <= tries; ++t) {
        QString id;
        try {
            // The first div of the page, and the first date container inside it.
            const nlohmann::json found = session.driver().executeScript(
                QStringLiteral("var d = document.getElementsByTagName('div')[0];"
                               "var c = d && d.querySelector(arguments[0]); return c ? c.id : null;"),
                nlohmann::json::array({Locator::className(fixed::DateContainerClass).toW3C().second}));
            id = found.is_string() ? QString::fromStdString(found.get<std::string>()) : QString();
        } catch (const std::exception&) {
            session.endRoadIfLost();
            id.clear();
        }
        if (!id.isEmpty())
            return id;
        wait(waitMs);
        if (failedTry)
            failedTry(t);
    }
    return std::nullopt;
}

// The attribute selector takes every element carrying that id, duplicates included. Inputs, then
// selects, then spans are gathered per body, and missing keys become empty strings.
std::vector<LineElement> readLineElements(BrowserSession& session, const PageMap& page)
{
    static const QString script = QStringLiteral(R"(
var out = [];
document.querySelectorAll('[id="' + arguments[0] + '"]').forEach(function (body) {
  ['input', 'select', 'span'].forEach(function (tag) {
    Array.prototype.forEach.call(body.getElementsByTagName(tag), function (el) {
      out.push({tag: tag, id: el.getAttribute('id') || '', type: el.type === undefined ? '' : String(el.type),
                cls: el.getAttribute('class') || '', value: el.value === undefined ? '' : String(el.value),
                text: tag === 'span' ? el.innerText : ''});
    });
  });
});
return out;)");
    std::vector<LineElement> elements;
    session.attempt(QStringLiteral("satır tablosu okuma ") + page.lineTable(), [&] {
        const nlohmann::json found = session.driver().executeScript(
            script, nlohmann::json::array({page.lineTable().toStdString()}));
        for (const auto& e : found) {
            auto text = [&](const char* key) { return QString::fromStdString(e.value(key, std::string())); };
            elements.push_back({text("tag"), text("id"), text("type"), text("cls"), text("value"), text("text")});
        }
    });
    return elements;
}

namespace {

// No matching cell throws inside the attempt, so the step fails and an empty total comes back;
// otherwise the first cell's span text is returned.
QString readTotalCell(BrowserSession& session, const QString& rel, const QString& what)
{
    QString total;
    session.attempt(what, [&] {
        const auto cells = session.findAll(Locator::css(QStringLiteral("td[rel=\"%1\"]").arg(rel)));
        if (cells.empty())
            throw std::runtime_error(rel.toStdString() + " bulunamadı");
        total = cells.front().find(Locator::tagName(QStringLiteral("span"))).text();
    });
    return total;
}

} // namespace

QString readGrandTotal(BrowserSession& session)
{
    return readTotalCell(session, fixed::GrandTotalRel, QStringLiteral("genel toplam okuma"));
}

QString readPayable(BrowserSession& session)
{
    return readTotalCell(session, fixed::PayableRel, QStringLiteral("ödenecek tutar okuma"));
}

// Progress reaches 100 even when the grand total could not be read; the caller then gets an empty
// total.
QString fillInvoicePage(BrowserSession& session, const PageMap& page, const InvoicePageInput& input,
                        const PageFillFeedback& feedback, RoadWaits& wait, const PageFillRoad& road)
{
    PageFiller filler(session, page, feedback, wait, road);
    filler.header(input);
    filler.taxesAndReturns(input);
    filler.lines(input);
    filler.note(input.note);
    const QString total = readGrandTotal(session);
    if (feedback.progress)
        feedback.progress(100);
    return total;
}

} // namespace kuvela::portal
