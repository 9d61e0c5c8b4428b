// "SIRAYLA YÜKLE": the queued invoices of the bulk template uploaded one after another
// in one portal session, each created at once or after the user's answer on the panel.
#include "invoice/form1_editor_state.h"
#include "invoice/form1_editor_type.h"
#include "invoice/line_template.h"
#include "masterdata/header_dates.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/workbook.h"
#include "portal/bulk_run.h"
#include "portal/form1_bulk_reading.h"
#include "portal/form1_portal_state.h"
#include "portal/form1_upload_road.h"
#include "portal/invoice_page_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

namespace kuvela {

namespace {

constexpr int kAnswerPollMs = 50;
// The result is asked for in short steps: a poll, not one of the road's pauses.
constexpr int kResultStepMs = 20;
constexpr int kAnswerLimitMs = 10000;
constexpr int kStaleCloseTries = 5;
// How often the page is asked while the panel waits for the user.
constexpr int kPagePollMs = 300;

enum class Col { Ettn = 1, Difference = 8, Status = 10 };

void appendLog(Form1& f, const QString& line)
{
    f.Text28->setPlainText(f.Text28->toPlainText() + u'\n' + line);
}

portal::BulkSettings runSettings(Form1& f)
{
    portal::BulkSettings s;
    s.mode = chosenGrouping(f);
    s.errorChecks = false;  // the queue's reading gave its warnings already
    s.datesFromExcel = f.Check8->isChecked();
    s.invoiceDate = f.Text8->text();
    s.typeText = f.Combo1->currentText();
    s.grid = &lineGrid(f);
    s.totals = totalsSettingsOf(f);
    s.programVersion = f.prgVersiyon;
    return s;
}

std::optional<portal::UploadQueueRow> queuedRow(const Form1& f, int number)
{
    const QTreeWidgetItem* item = f.ListView3->topLevelItem(number - 1);
    if (!item)
        return std::nullopt;
    portal::UploadQueueRow r;
    QString* cells[] = {&r.number,  &r.ettn,    &r.date,       &r.taxNumber, &r.taxOffice, &r.name,
                        &r.address, &r.amount,  &r.difference, &r.rows,      &r.status};
    for (int c = 0; c < 11; ++c)
        *cells[c] = item->text(c);
    return r;
}

void setCell(Form1& f, int number, Col col, const QString& text)
{
    QTreeWidgetItem* item = f.ListView3->topLevelItem(number - 1);
    if (!item)
        return;
    item->setText(int(col), text);
    // The queue was fitted before the run wrote its results: a column grows to show
    // "GIB SERİ NO OLUŞTU" or the portal's words whole, and never shrinks.
    const int before = f.ListView3->columnWidth(int(col));
    f.ListView3->resizeColumnToContents(int(col));
    if (f.ListView3->columnWidth(int(col)) < before)
        f.ListView3->setColumnWidth(int(col), before);
}

class BulkRun {
public:
    explicit BulkRun(Form1& f) : f_(f), ps_(f.state<PortalState>()) { session_.stopRoadOnLoss(); }
    void run();

private:
    // EndAfter: this invoice was settled, and the run ends with it.
    enum class Next { Go, End, EndAfter, Fail };

    bool login();
    void checkTaxpayer();
    bool readWorkbook();
    // Text28 lists the steps skipped since the last report; their number.
    int reportSkipped();
    void closeStaleResult();
    QString resultText();  // the result pop-up's words; empty when none shows
    Next invoice(int number, int& row);
    Next upload(int number, const std::optional<portal::RecordedInvoice>& earlier);
    // "Kaydetmeden Önce Sor": the panel's answer, or the user's own on the portal's page.
    Next confirm(int number, const std::optional<portal::RecordedInvoice>& earlier);
    // The page's answer to a press of its own "Oluştur"; empty when it holds none, nothing
    // when it was pressed and no answer came within the bound.
    std::optional<QString> pageResult(int number, const QString& stale);
    Next create(int number);
    void endRoad(int handled);
    // The invoice on the window into the company's record; a failure is told in the log
    // and kept for the run's end.
    void enterRecord(int number, bool created, const QString& serial);
    void tellUnrecorded();
    void failureRoad(const QString& description);
    // The session was lost on invoice `number` (0: before the first).
    void stoppedRoad(int number, const RoadStopped& e);
    QStringList queueStatuses() const;

    Form1& f_;
    PortalState& ps_;
    BrowserSession session_;
    PortalWaitNotice waiting_{f_, {}};
    portal::RoadWaits wait_;
    QElapsedTimer timer_;
    portal::BulkSettings settings_;
    invoice::SheetView sheet_;
    size_t reported_ = 0;
    // The invoice whose "Oluştur" was pressed and whose answer has not come; 0 for none.
    int asked_ = 0;
    bool otherTaxpayer_ = false;
    // What ends the run, told once it has logged out: the box waits for a click.
    QString endBox_;
    // The company's record as the run found it: its own invoices do not count.
    std::vector<portal::RecordedInvoice> earlier_;
    // "S.No n (serial)" of each invoice the record could not take.
    QStringList unrecorded_;
};

bool BulkRun::login()
{
    const PortalLogin how = PortalLogin::bulkUpload();
    LoginOutcome outcome;
    QString why;
    try {
        // The taxpayer number is compared before the menu is walked.
        outcome = session_.portalGiris(BrowserStart::bulkUpload(uploadDownloadFolder(f_)), f_.user->text(), f_.pass->text(),
                                       how, {[this](const QString& s) { f_.setPanel(7, s); },
                                             [this](int p) { f_.setProgress(p); }, [this] { checkTaxpayer(); }});
    } catch (const RoadStopped& e) {
        stoppedRoad(0, e);
        return false;
    } catch (const WebDriverError& e) {
        why = e.fullMessage();
    }
    if (!outcome.loggedIn) {
        failureRoad(why);
        return false;
    }
    return true;
}

void BulkRun::checkTaxpayer()
{
    QString taxpayer;
    session_.attempt(QStringLiteral("mükellef vergi no okuma ") + portal::fixed::TaxpayerNumber,
                     [&] { taxpayer = session_.find(Locator::id(portal::fixed::TaxpayerNumber)).text(); });
    // A run waits for no click: the warning heads the run's log. A run that does not ask
    // makes nothing on another taxpayer's account; one that asks leaves it to the user.
    if (taxpayer != f_.firmaVKN) {
        appendLog(f_, portal::taxpayerMismatchText().simplified());
        otherTaxpayer_ = true;
    }
    f_.setPanel(7, BrowserSession::loggedInText());
}

// A template error after the login logs out: no session is left open behind it.
bool BulkRun::readWorkbook()
{
    settings_ = runSettings(f_);
    try {
        Workbook book = Workbook::open(toPath(f_.seciliDosya));
        sheet_ = portal::bulkSheetView(book.sheet(invoice::templateSheetName()));
    } catch (const WorkbookError& e) {
        session_.portalCikis();
        msgBox(e.message(), MsgIcon::Exclamation);
        return false;
    }
    if (const auto refusal = portal::checkBulkTitles(sheet_, lineGrid(f_))) {
        session_.portalCikis();
        showUploadPanel(f_);
        f_.Text6->clear();
        msgBox(*refusal, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

BulkRun::Next BulkRun::invoice(int number, int& row)
{
    // The reading showed its warnings in boxes already: the unattended run only logs them.
    const portal::InvoiceRead read = portal::readInvoiceAt(sheet_, settings_, row, number);
    for (const portal::BulkMessage& w : read.warnings)
        appendLog(f_, w.text);
    if (read.result == portal::InvoiceRead::Result::DataEnded)
        return Next::End;
    portal::UploadQueueRow missing;
    missing.number = QString::number(number);
    const std::optional<QString> mismatch = portal::queueRowMismatch(read, queuedRow(f_, number).value_or(missing));
    if (mismatch) {
        endBox_ = *mismatch;
        return Next::End;
    }
    // What the portal would refuse after a whole page is not typed; the run goes on.
    if (!read.invoice.refusal.isEmpty()) {
        setCell(f_, number, Col::Status, portal::passedOverStatus(read));
        row = read.invoice.lastRow + 1;
        return Next::Go;
    }
    f_.ListView1->clear();
    f_.ListView2->clear();
    loadBulkInvoice(f_, read.invoice, settings_.datesFromExcel);
    if (f_.Text4->text().startsWith(u' '))
        f_.Text4->setText(f_.Text4->text().mid(1));
    const portal::BuyerNames names = portal::splitBuyerName(f_.Text19->text(), f_.Text20->text());
    f_.uunvan->setText(names.title);
    f_.aad->setText(names.givenName);
    f_.ssoyad->setText(names.surname);
    f_.Text8->setText(slashDate(f_.Text8->text()));

    row = read.invoice.lastRow + 1;
    // An invoice made by an earlier run, or perhaps made, is never made again unasked.
    const auto earlier = portal::earlierInvoice(earlier_, f_.Text4->text(), f_.Text8->text(), f_.checkTotal->text());
    if (earlier && !f_.Check6->isChecked()) {
        setCell(f_, number, Col::Status, portal::passedOverStatus(*earlier));
        appendLog(f_, QStringLiteral("%1. fatura: ").arg(number) + portal::earlierInvoiceText(*earlier));
        return Next::Go;
    }
    return upload(number, earlier);
}

BulkRun::Next BulkRun::upload(int number, const std::optional<portal::RecordedInvoice>& earlier)
{
    waiting_.setSubject(QStringLiteral("%1. fatura").arg(number));
    session_.attempt(QStringLiteral("fatura sayfası açma"),
                     [&] { session_.find(Locator::linkText(QStringLiteral("e-Arşiv Fatura (İnteraktif) Oluştur"))).click(); });
    const auto containerId = portal::readDateContainerId(session_, 10, 50, wait_,
                                                         [this](int t) { f_.setPanel(7, portal::triedText(t)); });
    const std::optional<int> base = containerId ? portal::baseIdOf(*containerId) : std::nullopt;
    if (!base)
        return Next::Fail;
    const portal::PageMap page{*base};
    QString ettn;
    session_.attempt(QStringLiteral("ETTN okuma ") + page.gen(portal::offset::Ettn),
                     [&] { ettn = session_.find(Locator::id(page.gen(portal::offset::Ettn))).text(); });

    // Read afresh: another invoice's figure must never be compared.
    f_.portalTotal->clear();
    // No pop-up is read while the run fills a page: the return references, the one step
    // that reads one, are the single upload's alone.
    const QString total = portal::fillInvoicePage(
        session_, page, windowInvoice(f_),
        {[this](int p) { f_.setProgress(p); }, {}, [this](const QString& stage) { f_.setPanel(7, stage); }},
        wait_, portal::PageFillRoad::bulkUpload());
    f_.portalTotal->setText(total);

    f_.ys = portal::uploadSecondsText(double(timer_.elapsed()) / 1000.0);
    f_.Label25->setText(QStringLiteral("Yükleme Süresi: ") + f_.ys + QStringLiteral(" Saniye"));
    const size_t skippedBefore = reported_;
    const bool compared = portal::totalsCompared(total, f_.checkTotal->text());
    f_.setPanel(7, portal::uploadDoneText(int(session_.skippedSteps().size() - skippedBefore), compared));
    placeBrowser(session_);
    showUploadPanel(f_);
    f_.Command50->show();

    const QString difference = portal::queueDifference(total, f_.checkTotal->text());
    setCell(f_, number, Col::Ettn, ettn);
    setCell(f_, number, Col::Difference, difference);
    setCell(f_, number, Col::Status, portal::answerWaitsStatus());
    const QString uploaded = portal::uploadedText(f_.ListView3->topLevelItemCount(), number);
    appendLog(f_, uploaded);
    f_.setPanel(7, uploaded + portal::skippedNote(reportSkipped()) + portal::uncomparedNote(compared));

    // Totals that could not be compared are no difference within the limit.
    if (!compared) {
        setCell(f_, number, Col::Status, portal::uncomparedStatus());
        return Next::Go;
    }
    if (!portal::differencePasses(difference, f_.Text29->text())) {
        setCell(f_, number, Col::Status, portal::overLimitStatus());
        return Next::Go;
    }
    // A withholding the portal did not take shows in the payable only.
    if (const QString ours = editorPayable(f_); !ours.isEmpty()) {
        const QString payable = portal::queueDifference(portal::readPayable(session_), ours);
        if (!portal::differencePasses(payable, f_.Text29->text())) {
            setCell(f_, number, Col::Status, portal::payableOverLimitStatus(payable));
            return Next::Go;
        }
    }
    if (!f_.Check6->isChecked())
        return create(number);

    return confirm(number, earlier);
}

BulkRun::Next BulkRun::confirm(int number, const std::optional<portal::RecordedInvoice>& earlier)
{
    f_.karar.clear();
    const QString note = earlier ? portal::earlierInvoiceText(*earlier) : QString();
    if (earlier) {
        setCell(f_, number, Col::Status, portal::answerWaitsStatus() + u' ' + note);
        f_.setPanel(7, QStringLiteral("%1. fatura: ").arg(number) + note);
    }
    // The user may decide on the portal's page, which stands over the panel: the page is
    // told what the program knows, and its answer is watched while the buttons wait.
    closeStaleResult();
    const QString stale = resultText();
    watchResultPopup(session_);
    alertOnPage(session_, portal::confirmQuestionText(f_.prgVersiyon, f_.ListView3->topLevelItemCount(), number, note));
    f_.Command53->show();
    f_.Command41->show();
    QString seen;
    bool pressed = false;  // as last seen on the page
    bool asking = false;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    waitForUploadAnswer(f_, ps_.windowClosing, [&] {
        // Served while a request waits too: one question at a time.
        if (asking || sinceAsked.elapsed() < kPagePollMs)
            return false;
        const QScopedValueRollback<bool> busy(asking, true);
        sinceAsked.restart();
        try {
            // The program's question on the page is the user's to close.
            if (session_.driver().alertOpen())
                return false;
        } catch (const std::exception&) {
            return session_.driver().loss() != WebDriver::Loss::None;
        }
        pressed = watchedResult(session_).pressed;
        const QString words = pageAnswer(session_, stale);
        if (words.isEmpty() || words == seen)
            return false;
        seen = words;
        if (portal::isCreatedMessage(words))
            return true;
        // Refused on the page: the user may mend it there or answer on the panel.
        setCell(f_, number, Col::Status, words);
        appendLog(f_, QStringLiteral("%1. fatura: ").arg(number) + words);
        return false;
    });
    f_.Command53->hide();
    f_.Command41->hide();
    // A page lost after its "Oluştur" was pressed may hold the invoice.
    if (pressed && session_.driver().loss() != WebDriver::Loss::None) {
        asked_ = number;
        session_.endRoadIfLost();
    }
    // Whatever ended the wait, the page is read first: an invoice made there is never made
    // again nor given up. A dialog of the portal left open is answered no.
    session_.closeAlerts(false);
    const std::optional<QString> onPage = pageResult(number, stale);
    // The wait ended by the page alone leaves no word and the panel open.
    const bool byPage = !f_.Frame26->isHidden() && f_.karar.isEmpty() && !ps_.windowClosing;
    const portal::RunAnswer answer = portal::answerOf(f_.karar);
    const QString button = answer == portal::RunAnswer::End ? QString() : f_.karar;
    if (f_.karar == kKararQuit)
        f_.karar.clear();
    if (onPage && portal::isCreatedMessage(*onPage)) {
        showUploadPanel(f_);
        setCell(f_, number, Col::Status, button.isEmpty() ? portal::createdStatus() : portal::createdOnPageStatus());
        appendLog(f_, portal::createdOnPageLog(number, *onPage, button));
        enterRecord(number, true, portal::serialOf(*onPage));
        // The user may have closed it already.
        closeStaleResult();
        return byPage || answer != portal::RunAnswer::End ? Next::Go : Next::EndAfter;
    }
    if (!onPage) {
        // "Oluştur" was pressed on the page and its answer never came.
        setCell(f_, number, Col::Status, portal::noAnswerStatus());
        enterRecord(number, false, QString());
        return Next::End;
    }
    switch (answer) {
    case portal::RunAnswer::Create:
        return create(number);
    case portal::RunAnswer::Cancel:
        showUploadPanel(f_);
        setCell(f_, number, Col::Status, portal::cancelledStatus());
        return Next::Go;
    case portal::RunAnswer::End:
        break;
    }
    return Next::End;
}

std::optional<QString> BulkRun::pageResult(int number, const QString& stale)
{
    if (!watchedResult(session_).pressed)
        return pageAnswer(session_, stale);
    // Pressed on the page just before the panel was answered: its answer is awaited as
    // after the program's own click.
    const PortalWaitNotice::Answer answer(waiting_);
    // A stop meanwhile leaves the invoice perhaps created.
    asked_ = number;
    QElapsedTimer asked;
    asked.start();
    std::optional<QString> result;
    while (!result && asked.elapsed() < kAnswerLimitMs) {
        waitMs(scaledMs(kResultStepMs));
        const bool pressed = watchedResult(session_).pressed;
        session_.endRoadIfLost();
        if (!pressed)
            result = pageAnswer(session_, stale);
    }
    asked_ = 0;
    return result;
}

int BulkRun::reportSkipped()
{
    const auto& steps = session_.skippedSteps();
    const size_t from = std::min(reported_, steps.size());
    reported_ = steps.size();
    const QString log = portal::skippedStepsLog(steps, from, steps.size());
    if (!log.isEmpty())
        appendLog(f_, log);
    return int(steps.size() - from);
}

// A result pop-up of an earlier invoice still open would be read as this one's result.
void BulkRun::closeStaleResult()
{
    for (int tries = 0; tries < kStaleCloseTries; ++tries) {
        if (resultText().isEmpty())
            return;
        session_.attempt(QStringLiteral("önceki sonuç penceresini kapatma"),
                         [&] { session_.click(Locator::xpath(portal::fixed::PopupClose)); });
        BrowserSession::bekle(kAnswerPollMs);
    }
}

QString BulkRun::resultText()
{
    const QString text = resultPopupText(session_);
    session_.endRoadIfLost();
    return text;
}

void BulkRun::enterRecord(int number, bool created, const QString& serial)
{
    const auto failure = recordWindowInvoice(f_, created, serial);
    if (!failure)
        return;
    appendLog(f_, *failure);
    unrecorded_ << QStringLiteral("S.No %1 (%2)").arg(number).arg(
        created && !serial.isEmpty() ? serial : QStringLiteral("oluşmuş olabilir"));
}

// However the run ended, a box says it: the next run would make these again.
void BulkRun::tellUnrecorded()
{
    if (unrecorded_.isEmpty())
        return;
    const QString text = portal::unrecordedText(unrecorded_);
    appendLog(f_, text);
    f_.setPanel(7, f_.panelText(7) + u' ' + text);
    msgBox(text, MsgIcon::Exclamation);
}

BulkRun::Next BulkRun::create(int number)
{
    showUploadPanel(f_);
    closeStaleResult();
    // Should it still stand there, its words are not this invoice's answer.
    const QString stale = resultText();
    // From the click on, a stop leaves the invoice perhaps created.
    asked_ = number;
    // Counted from the click, however often the answer is asked for.
    std::optional<PortalWaitNotice::Answer> answer(std::in_place, waiting_);
    session_.attempt(QStringLiteral("Oluştur tıklama"),
                     [&] { session_.click(Locator::css(QStringLiteral("input[value='Oluştur']"))); });
    wait_(50);
    // The result may come late: asked until it has words, within a bound.
    std::optional<QString> status;
    QElapsedTimer asked;
    asked.start();
    for (;;) {
        f_.portalmsg = resultText();
        if (!stale.isEmpty() && f_.portalmsg == stale)
            f_.portalmsg.clear();
        status = portal::resultStatus(f_.portalmsg);
        if (status || asked.elapsed() >= kAnswerLimitMs)
            break;
        waitMs(scaledMs(kResultStepMs));
    }
    answer.reset();
    asked_ = 0;
    if (!status) {
        setCell(f_, number, Col::Status, portal::noAnswerStatus());
        enterRecord(number, false, QString());
        return Next::End;
    }
    setCell(f_, number, Col::Status, *status);
    if (portal::isCreatedMessage(f_.portalmsg))
        enterRecord(number, true, portal::serialOf(f_.portalmsg));
    session_.attempt(QStringLiteral("sonuç penceresini kapatma"),
                     [&] { session_.click(Locator::xpath(portal::fixed::PopupClose)); });
    if (!portal::isCreatedMessage(f_.portalmsg))
        session_.attempt(QStringLiteral("fatura sekmesini kapatma"),
                         [&] { session_.click(Locator::xpath(portal::fixed::TabClose)); });
    return Next::Go;
}

void hideRunButtons(Form1& f)
{
    for (QWidget* w : {static_cast<QWidget*>(f.Command53), static_cast<QWidget*>(f.Command41),
                       static_cast<QWidget*>(f.Command31), static_cast<QWidget*>(f.Command50)})
        w->hide();
}

void BulkRun::endRoad(int handled)
{
    waiting_.setSubject(QStringLiteral("Portaldan çıkış"));
    reportSkipped();
    const int skipped = int(reported_);
    showLeavingPortal(f_);
    const bool loggedOut = session_.portalCikis();
    const QString end = loggedOut ? portal::loggedOutText() : portal::notLoggedOutText();
    hideRunButtons(f_);
    appendLog(f_, portal::handledLog(handled));
    appendLog(f_, end);
    f_.setPanel(7, end + portal::skippedNote(skipped));
    showUploadPanel(f_);
    f_.Text6->clear();
    const portal::StoppedRun run = portal::stoppedRunOf(queueStatuses());
    if (!run.passed.isEmpty() && run.unknown.isEmpty()) {
        const QString passed = portal::passedOverText(run.passed);
        appendLog(f_, passed);
        f_.setPanel(7, end + u' ' + passed);
    }
    // The run ended on a creation that got no answer: what it made, and how to check.
    if (!run.unknown.isEmpty()) {
        const QString text = portal::runStoppedText(lossHeadline(false), run);
        appendLog(f_, text);
        f_.setPanel(7, text);
        msgBox(text, MsgIcon::Exclamation);
    }
    if (!endBox_.isEmpty())
        msgBox(endBox_, MsgIcon::Exclamation);
}

// The program goes on: the queue stays, showing which invoices got their number.
void BulkRun::failureRoad(const QString& description)
{
    msgBox(portal::failureMessage());
    appendLog(f_, portal::failureLog(description));
    f_.setPanel(7, portal::failureStatus(description));
    session_.tarayiciKapat();
    hideRunButtons(f_);
    showUploadPanel(f_);
    f_.Text6->clear();
}

// The invoices already created stay so; the one on the way and those after it wait
// for another run, unless its creation was asked: then nobody knows.
void BulkRun::stoppedRoad(int number, const RoadStopped& e)
{
    // A row the portal has answered for keeps that answer: a stop while its pop-up is
    // closed must not call a created invoice not created.
    const QTreeWidgetItem* item = f_.ListView3->topLevelItem(number - 1);
    const QString now = item ? item->text(int(Col::Status)) : QString();
    // One whose "Oluştur" was pressed may stand on the portal, whatever its row said before.
    if (number > 0 && asked_ == number && !now.startsWith(portal::createdStatus())) {
        setCell(f_, number, Col::Status, portal::mayBeCreatedStatus(e.browserClosed()));
        enterRecord(number, false, QString());
    } else if (number > 0 && (now == portal::waitingStatus() || now.startsWith(portal::answerWaitsStatus()))) {
        setCell(f_, number, Col::Status, portal::notUploadedStatus(e.browserClosed()));
    }
    const QString text = portal::runStoppedText(e.headline(), portal::stoppedRunOf(queueStatuses()));
    appendLog(f_, text);
    f_.setPanel(7, text);
    hideRunButtons(f_);
    showUploadPanel(f_);
    f_.Text6->clear();
    msgBox(text, MsgIcon::Exclamation);
}

QStringList BulkRun::queueStatuses() const
{
    QStringList statuses;
    for (int i = 0; i < f_.ListView3->topLevelItemCount(); ++i)
        statuses << f_.ListView3->topLevelItem(i)->text(int(Col::Status));
    return statuses;
}

void BulkRun::run()
{
    f_.setPanel(7, QStringLiteral("e Arşiv Portalına giriş yapılıyor. Lütfen bekleyin..."));
    f_.setProgress(0.0001);
    f_.Label25->clear();
    f_.ProgressBar1->setVisible(true);
    f_.setProgress(1);
    timer_.start();
    if (!login())
        return;
    if (otherTaxpayer_ && !f_.Check6->isChecked()) {
        endBox_ = portal::taxpayerMismatchText() + u'\n' + portal::otherTaxpayerRunText();
        endRoad(0);
        return;
    }
    if (!readWorkbook())
        return;
    const portal::RecordReading record = portal::loadRecord(invoiceRecordFile(f_));
    earlier_ = record.invoices;
    if (!record.faults.isEmpty()) {
        const QString told = portal::recordFaultText(record.faults);
        appendLog(f_, told);
        f_.setPanel(7, told);
    }

    int row = 2;
    int number = 1;
    for (;; ++number) {
        Next next = Next::Fail;
        QString why;
        try {
            next = invoice(number, row);
        } catch (const RoadStopped& e) {
            stoppedRoad(number, e);
            break;
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        }
        f_.portalmsg.clear();
        if (next == Next::Fail) {
            const auto& skipped = session_.skippedSteps();
            if (why.isEmpty() && !skipped.empty())
                why = skipped.back().why;
            failureRoad(why);
            break;
        }
        if (next != Next::Go || ps_.windowClosing) {
            endRoad(next == Next::End ? number - 1 : number);
            break;
        }
    }
    tellUnrecorded();
    ps_.lastSkipped = session_.skippedSteps();
}

} // namespace

void Form1::Command31_Click()
{
    setPanel(7, portal::runStartedStatus());
    Command31->hide();
    for (QWidget* w : {static_cast<QWidget*>(Command20), static_cast<QWidget*>(Command22),
                       static_cast<QWidget*>(Check4), static_cast<QWidget*>(Check6)})
        w->setEnabled(false);
    Text28->setPlainText(portal::runStartedLog());
    coklufaturayukle();
}

void Form1::coklufaturayukle()
{
    PortalState& ps = state<PortalState>();
    if (ps.uploadRunning)
        return;
    karar.clear();
    if (!uploadMayStart(*this))
        return;

    const RunningFlag running(ps.uploadRunning);
    const BrowserButtonsLock lock(*this);
    ps.windowClosing = false;
    ps.lastSkipped.clear();
    BulkRun(*this).run();
}

// The two modes exclude each other; the box the user clicked keeps what was given.
void Form1::Check4_Click()
{
    const bool on = Check4->isChecked();
    {
        const QSignalBlocker quiet(Check6);
        Check6->setChecked(false);
    }
    Check6->setEnabled(!on);
    Command31->setEnabled(on);
}

void Form1::Check6_Click()
{
    const bool on = Check6->isChecked();
    {
        const QSignalBlocker quiet(Check4);
        Check4->setChecked(false);
    }
    Check4->setEnabled(!on);
    Command31->setEnabled(on);
}

} // namespace kuvela
