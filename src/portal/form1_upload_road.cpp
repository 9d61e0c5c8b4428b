/*
 * Shared browser helpers for the uploads: reading the window's invoice and totals, watching the
 * portal's result pop-up, recording a created invoice, placing the browser, and guards that live
 * for one upload. The pop-up helpers work as a set. resultPopupText captures any pop-up already
 * standing before watchResultPopup puts its script on the page. pageAnswer later compares what
 * shows, or what the script kept, with that stale text. PortalWaitNotice shares panel 7 with the
 * road and gives back the road's last text when the wait ends. CloseWatch and BrowserButtonsLock
 * install event filters in their constructors and remove them in their destructors, so each holds
 * only for its own scope.
 */
#include "portal/form1_upload_road.h"

#include "invoice/form1_editor_state.h"
#include "invoice/form1_editor_type.h"
#include "invoice/totals.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "portal/upload_queue.h"
#include "shell/twips.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace kuvela {

// Buyer names are read from uunvan, aad and ssoyad as they stand, so the split of the buyer's name
// must already be on the window. Return references stay empty for the caller to add.
portal::InvoicePageInput windowInvoice(Form1& f)
{
    portal::InvoicePageInput in;
    in.invoiceDate = f.Text8->text();
    in.invoiceTime = f.Text9->text();
    in.currency = f.Combo2->currentText();
    in.exchangeRate = f.Text7->text();
    in.kind = invoiceKindOf(f);
    in.taxNumber = f.Text4->text();
    in.buyer = {f.uunvan->text(), f.aad->text(), f.ssoyad->text()};
    in.taxOffice = f.Text3->text();
    in.country = f.Text12->text();
    in.address = f.Text2->text();
    in.despatchNumber = f.Text11->text();
    in.despatchDate = f.Text10->text();
    in.grid = lineGrid(f);
    in.note = f.Text6->toPlainText();
    return in;
}

namespace {
// Looks for a ListView2 row whose column 1 equals the label exactly, and returns column 2 of the
// first such row. With no matching row, the result is an empty string.
QString totalsRowAmount(const Form1& f, const QString& label)
{
    const auto rows = f.ListView2->findItems(label, Qt::MatchExactly, 1);
    return rows.isEmpty() ? QString() : rows.front()->text(2);
}
} // namespace

QString editorPayable(const Form1& f) { return totalsRowAmount(f, invoice::payableLabel()); }
QString editorGrandTotal(const Form1& f) { return totalsRowAmount(f, invoice::grandTotalLabel()); }

// Every exception from the lookup is swallowed, so a missing pop-up and a lost session both give
// an empty string.
QString resultPopupText(BrowserSession& session)
{
    try {
        return session.find(Locator::xpath(portal::fixed::PopupMessage)).text();
    } catch (const std::exception&) {
        return {};
    }
}

void watchResultPopup(BrowserSession& session)
{
    // Kept only while shown and with words: a closed pop-up keeps its old text hidden.
    // Only a pop-up that shows, or whose words change, after a press answers it: one left
    // standing from before does not. Put on a page once; a new watch only forgets.
    static const QString script = QStringLiteral(
        "var path = arguments[0]; window.kuvelaAnswer = ''; window.kuvelaPressed = false;"
        "if (window.kuvelaWatching) return; window.kuvelaWatching = true;"
        "var shown = function () {"
        "  var n = document.evaluate(path, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;"
        "  return n && n.getClientRects().length > 0 ? n.textContent.trim() : '';"
        "};"
        "window.kuvelaShown = shown();"
        "new MutationObserver(function () {"
        "  var words = shown();"
        "  if (words === window.kuvelaShown) return;"
        "  window.kuvelaShown = words;"
        "  if (words !== '') { window.kuvelaAnswer = words; window.kuvelaPressed = false; }"
        "}).observe(document.body, {childList: true, subtree: true, characterData: true, attributes: true});"
        "document.addEventListener('click', function (e) {"
        "  var t = e.target;"
        "  if (t && t.tagName === 'INPUT' && t.value === 'Oluştur' && !t.disabled) window.kuvelaPressed = true;"
        "}, true);");
    // The XPath is passed as a script argument, so the script watches the same node
    // resultPopupText reads. kuvelaShown starts as the current pop-up's words, so one already
    // shown does not count until its words change. The click listener runs in the capture phase
    // and only notes an enabled input whose value is "Oluştur"; new words clear that note.
    session.attempt(QStringLiteral("sonuç penceresini izleme"), [&] {
        session.driver().executeScript(script, nlohmann::json::array({portal::fixed::PopupMessage.toStdString()}));
    });
}

// Anything but a two-element array of a string and a bool, or any exception, gives the default: no
// words and not pressed.
WatchedResult watchedResult(BrowserSession& session)
{
    try {
        const nlohmann::json kept = session.driver().executeScript(
            QStringLiteral("return [window.kuvelaAnswer || '', window.kuvelaPressed === true];"));
        if (kept.is_array() && kept.size() == 2 && kept[0].is_string() && kept[1].is_boolean())
            return {QString::fromStdString(kept[0].get<std::string>()), kept[1].get<bool>()};
    } catch (const std::exception&) {
    }
    return {};
}

// Example: the stale pop-up said "A" before the watch began. If "A" still shows, or the watch kept
// "A", the result is empty; new words "B" come back as they are.
QString pageAnswer(BrowserSession& session, const QString& stale)
{
    QString answer = resultPopupText(session);
    // Closed by the user before the program looked: its words were kept on the page.
    if (answer.isEmpty())
        answer = watchedResult(session).words;
    return answer == stale ? QString() : answer;
}

// The text goes in as a script argument, not spliced into the source, so quotes or line breaks in
// it cannot break the script.
void alertOnPage(BrowserSession& session, const QString& text)
{
    session.attempt(QStringLiteral("yükleme uyarısı"), [&] {
        session.driver().executeScript(QStringLiteral("alert(arguments[0]);"), nlohmann::json::array({text.toStdString()}));
    });
}

std::filesystem::path invoiceRecordFile(const Form1& f)
{
    return portal::recordFile(programFolder(), f.Combo4->currentText());
}

// The entry carries the window's tax number, date, check total and the editor's payable, which is
// empty when nothing is withheld.
std::optional<QString> recordWindowInvoice(const Form1& f, bool created, const QString& serial)
{
    return portal::enterRecord(invoiceRecordFile(f), portal::recordEntry(created, serial, f.Text4->text(),
                                                                         f.Text8->text(), f.checkTotal->text(),
                                                                         editorPayable(f)));
}

void showLeavingPortal(Form1& f) { f.setPanel(7, QStringLiteral("Portaldan çıkış yapılıyor. Lütfen bekleyin...")); }

// Raised as well as shown, so the panel stands above sibling widgets placed over the same spot.
void showUploadPanel(Form1& f)
{
    f.Frame26->move(twipsToPixels(1800), twipsToPixels(3600));
    f.Frame26->show();
    f.Frame26->raise();
}

// Without a primary screen, the window is only moved to 0, 600 and keeps its size.
void placeBrowser(BrowserSession& session)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    session.attempt(QStringLiteral("tarayıcı penceresini taşıma"), [&] {
        if (screen)
            session.driver().setWindowRect(uploadBrowserRect(screen->availableGeometry()));
        else
            session.driver().moveWindow(0, 600);
    });
}

// Two sources feed one notice. The watch reports a request the portal holds, but only while no
// Answer is counting. The 250 ms tick reports an Answer's own time once QuietMs has passed.
// Example: 4300 ms elapsed shows 4 seconds.
PortalWaitNotice::PortalWaitNotice(Form1& f, QString subject)
    : form_(f), subject_(std::move(subject)), watch_([this](int seconds) {
          if (!answer_.isValid())
              show(seconds);
      })
{
    tick_.setInterval(250);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
        if (answer_.isValid() && answer_.elapsed() >= SlowRequestWatch::QuietMs)
            show(int(answer_.elapsed() / 1000));
    });
}

PortalWaitNotice::~PortalWaitNotice() { show(0); }

// before_ is taken only at the start of a notice, or when the road has written something else
// since, so the text restored is the road's latest. On zero, the panel is restored only if it
// still shows this notice's text.
void PortalWaitNotice::show(int seconds)
{
    if (seconds > 0) {
        if (shown_.isEmpty() || form_.panelText(7) != shown_)
            before_ = form_.panelText(7);
        shown_ = portal::portalWaitText(subject_, seconds);
        form_.setPanel(7, shown_);
        return;
    }
    if (!shown_.isEmpty() && form_.panelText(7) == shown_)
        form_.setPanel(7, before_);
    shown_.clear();
}

// The tick starts only here, so without an Answer only the request watch can show a notice.
PortalWaitNotice::Answer::Answer(PortalWaitNotice& notice) : notice_(notice)
{
    notice_.answer_.start();
    notice_.tick_.start();
}

PortalWaitNotice::Answer::~Answer()
{
    notice_.tick_.stop();
    notice_.answer_.invalidate();
    notice_.show(0);
}

// The result is programFolder()/Firmalarım/<company in Combo4>/Satış Faturaları/Temp.
QString uploadDownloadFolder(const Form1& f)
{
    return fromPath(programFolder() / "Firmalarım" / toPath(f.Combo4->currentText()) / "Satış Faturaları" / "Temp");
}

// The checks run in order: credentials, then the connection. f.Ret of 0 after checkConnection
// stops the upload. The result of checkChromeVersiyon is not looked at.
bool uploadMayStart(Form1& f)
{
    if (f.user->text().isEmpty() || f.pass->text().isEmpty()) {
        f.setPanel(7, QStringLiteral("Portal kullanıcı bilgileri girilmemiş..!"));
        return false;
    }
    f.checkConnection();
    if (f.Ret == 0)
        return false;
    f.checkChromeVersiyon();
    return true;
}

// The CloseWatch lives only for this wait, so a close before or after it does not set
// windowClosing.
void waitForUploadAnswer(Form1& f, bool& windowClosing, const std::function<bool()>& page)
{
    const CloseWatch watch(f, windowClosing);
    serveUntil([&] { return f.Frame26->isHidden() || f.karar == kKararQuit || windowClosing || (page && page()); });
}

CloseWatch::CloseWatch(Form1& f, bool& closing) : form_(f), closing_(closing)
{
    form_.installEventFilter(this);
}

CloseWatch::~CloseWatch()
{
    form_.removeEventFilter(this);
}

// Returns false, so the close event still reaches the window; only the flag is set.
bool CloseWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form_ && event->type() == QEvent::Close)
        closing_ = true;
    return false;
}

// applying_ is true around the lock's own setEnabled calls, so neither the filter nor the action's
// slot treats them as someone else's request.
BrowserButtonsLock::BrowserButtonsLock(Form1& f)
{
    applying_ = true;
    for (QWidget* w : {static_cast<QWidget*>(f.Command12), static_cast<QWidget*>(f.Command20),
                       static_cast<QWidget*>(f.Command22), static_cast<QWidget*>(f.Command27),
                       static_cast<QWidget*>(f.Command1)}) {
        widgets_.push_back({w, w->isEnabled()});
        w->setEnabled(false);
        w->installEventFilter(this);
    }
    action_ = f.faturaindir;
    actionWanted_ = action_->isEnabled();
    action_->setEnabled(false);
    // When someone enables the action, the lock notes that it is wanted and disables it again. The
    // slot has this lock as its context, and the destructor disconnects it.
    QObject::connect(action_, &QAction::enabledChanged, this, [this](bool on) {
        if (applying_ || !on)
            return;
        actionWanted_ = true;
        applying_ = true;
        action_->setEnabled(false);
        applying_ = false;
    });
    applying_ = false;
}

// QPointer skips widgets deleted meanwhile; each remaining one gets its last wanted state back.
BrowserButtonsLock::~BrowserButtonsLock()
{
    applying_ = true;
    for (Held& h : widgets_) {
        if (!h.widget)
            continue;
        h.widget->removeEventFilter(this);
        h.widget->setEnabled(h.wanted);
    }
    if (action_) {
        QObject::disconnect(action_, nullptr, this, nullptr);
        action_->setEnabled(actionWanted_);
    }
}

// A widget enabled by a handler has that wish recorded as wanted and is disabled again. A change
// to disabled is only recorded.
bool BrowserButtonsLock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::EnabledChange || applying_)
        return false;
    for (Held& h : widgets_) {
        if (h.widget != watched)
            continue;
        h.wanted = h.widget->isEnabled();
        if (h.wanted) {
            applying_ = true;
            h.widget->setEnabled(false);
            applying_ = false;
        }
    }
    return false;
}

} // namespace kuvela
