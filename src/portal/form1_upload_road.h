#pragma once
// What the single and the bulk upload share around the browser: the invoice on the
// window as the page fill takes it, the download folder, and guards for the wait.
#include "portal/invoice_page_fill.h"
#include "portal/invoice_record.h"
#include "shell/form1.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class QAction;

namespace kuvela {

// The word "GÜVENLİ ÇIKIŞ" leaves in `karar`.
inline const QString kKararQuit = QStringLiteral("QUIT");

// Keeps the window usable until the upload panel is hidden, "GÜVENLİ ÇIKIŞ" is
// pressed or the window is being closed (which sets `windowClosing`).
// `page`, asked as often as the window is served, ends the wait too: the user decided on
// the portal's page.
void waitForUploadAnswer(Form1& f, bool& windowClosing, const std::function<bool()>& page = {});

// Frame26 placed where both uploads show it, at 1800, 3600 twips, and shown.
void showUploadPanel(Form1& f);

// The window's header, buyer and lines as the page fill types them (no return references).
portal::InvoicePageInput windowInvoice(Form1& f);

// The editor's "Ödenecek Tutar :" as the totals show it; empty when the invoice withholds nothing.
QString editorPayable(const Form1& f);
// Its "GENEL TOPLAM :"; empty before the totals show one.
QString editorGrandTotal(const Form1& f);

// The words of the portal's result pop-up after "Oluştur"; empty when none shows or the
// session is lost.
QString resultPopupText(BrowserSession& session);
// The user may create the draft on the page and close its answer before leaving: a
// script on the page keeps the words of each result pop-up as it shows, and notes a
// press of the page's own "Oluştur".
void watchResultPopup(BrowserSession& session);
struct WatchedResult {
    QString words;         // the last words kept; empty when none or the page cannot be asked
    bool pressed = false;  // "Oluştur" was pressed on the page and its answer has not shown
};
WatchedResult watchedResult(BrowserSession& session);
// The page's answer to its own "Oluştur": the pop-up shown, else the words the watch kept;
// nothing when that is the `stale` pop-up that stood before.
QString pageAnswer(BrowserSession& session, const QString& stale);

// The program's words in an alert on the portal's page, for the user who looks there.
void alertOnPage(BrowserSession& session, const QString& text);

// The chosen company's record of created invoices.
std::filesystem::path invoiceRecordFile(const Form1& f);
// The invoice on the window into that record; the Turkish failure text, or nothing.
std::optional<QString> recordWindowInvoice(const Form1& f, bool created, const QString& serial);

// Panel 7 while a road logs out of the portal, which may take a command's time limit.
void showLeavingPortal(Form1& f);

// The browser placed where an upload leaves it, on the primary screen's free area.
void placeBrowser(BrowserSession& session);

// Panel 7 while the portal keeps a road waiting: after a few seconds, what is awaited and
// for how long, counting up; once the wait ends the text before it comes back, unless the
// road has written another meanwhile. A request the portal holds is counted on its own;
// the answer to a step (Answer) is counted from that step, however often it is asked for.
class PortalWaitNotice {
public:
    PortalWaitNotice(Form1& f, QString subject);
    ~PortalWaitNotice();
    PortalWaitNotice(const PortalWaitNotice&) = delete;
    PortalWaitNotice& operator=(const PortalWaitNotice&) = delete;
    void setSubject(QString subject) { subject_ = std::move(subject); }

    class Answer {
    public:
        explicit Answer(PortalWaitNotice& notice);
        ~Answer();
        Answer(const Answer&) = delete;
        Answer& operator=(const Answer&) = delete;

    private:
        PortalWaitNotice& notice_;
    };

private:
    // 0: the wait is over.
    void show(int seconds);

    Form1& form_;
    QString subject_;
    QString before_;
    QString shown_;
    QElapsedTimer answer_;
    QTimer tick_;
    SlowRequestWatch watch_;
};

// The company's download folder of the portal roads: Satış Faturaları/Temp.
QString uploadDownloadFolder(const Form1& f);

// What both uploads ask before a browser starts: the portal user and password, the
// connection, then the driver for the browser. False when the upload may not start.
bool uploadMayStart(Form1& f);

// Notices the main window being closed while a road waits for the user.
class CloseWatch : public QObject {
public:
    CloseWatch(Form1& f, bool& closing);
    ~CloseWatch() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& form_;
    bool& closing_;
};

// While an upload holds the portal session, nothing else may open one: the buttons and
// the menu entry that start a portal browser stay disabled. What a handler asks of them
// meanwhile ("GÜVENLİ ÇIKIŞ" enabling "e-Arşiv") is kept and given at the end.
class BrowserButtonsLock : public QObject {
public:
    explicit BrowserButtonsLock(Form1& f);
    ~BrowserButtonsLock() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QWidget> widget;
        bool wanted;
    };
    std::vector<Held> widgets_;
    QPointer<QAction> action_;
    bool actionWanted_ = true;
    bool applying_ = false;
};

// True for as long as a road runs.
struct RunningFlag {
    explicit RunningFlag(bool& f) : flag(f) { flag = true; }
    ~RunningFlag() { flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    bool& flag;
};

} // namespace kuvela
