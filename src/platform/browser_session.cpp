/*
 * Drives a browser through the portal: starting it with quiet arguments and download preferences,
 * logging in, walking the menu to a page, and logging out. PortalLogin tables hold each road's
 * poll count, poll time, failure text, page link and pauses, and portalGiris follows them. After
 * the start page, each step runs through attempt and record, which log a failing step into
 * skipped_ and go on. The exception is a lost driver: then stopRoad closes the browser and throws
 * RoadStopped. A failed start, a failed login and each logout close the browser through
 * tarayiciKapat.
 */
#include "platform/browser_session.h"

#include "platform/clock.h"
#include "platform/settings.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>

namespace kuvela {

Q_LOGGING_CATEGORY(lcBrowser, "kuvela.browser")

namespace be = error_no;

namespace {

// Presence is polled at least every 20 ms.
constexpr qint64 kPresenceStepMs = 20;

const QString kLoginFailed = QStringLiteral("Giriş yapılamıyor... Daha sonra tekrar deneyiniz...");
const QString kSiteSlow = QStringLiteral("Site çok yavaş, lütfen daha sonra tekrar deneyiniz...");
const QString kCreatePage = QStringLiteral("e-Arşiv Fatura (İnteraktif) Oluştur");
const QString kIssuedPage = QStringLiteral("Düzenlenen Belgeler e-Arşiv Fatura (İnteraktif)");

// Arguments in order: attempt limit, poll time in ms, failure text, page link, then the pauses
// before the menu, before the page and after it.
PortalLogin login(int limit, int pollMs, QString failText, QString page, int w1, int w2, int w3)
{
    PortalLogin p;
    p.limit = limit;
    p.pollMs = pollMs;
    p.failText = std::move(failText);
    p.pageLink = std::move(page);
    p.waitBeforeMenu = w1;
    p.waitBeforePage = w2;
    p.waitAfterPage = w3;
    return p;
}

// Where both uploads have always put their browser.
constexpr int kUploadLeft = 0;
constexpr int kUploadTop = 600;
// Below this the portal's invoice page shows little more than its menu and header, and
// the answer pop-up that "Oluştur" brings up is cut at the window's edge.
constexpr int kUsablePageHeight = 600;

} // namespace

QRect uploadBrowserRect(const QRect& freeScreen)
{
    // Example: a free screen of (0, 0, 1920×1040) gives left 0, bottom 1040 and top 600; since 440
    // is below 600, top becomes 440, giving (0, 440, 1920×600). A screen only 500 high gives top 0
    // and height 500.
    const int left = std::max(kUploadLeft, freeScreen.left());
    const int bottom = freeScreen.top() + freeScreen.height();
    int top = std::max(kUploadTop, freeScreen.top());
    if (bottom - top < kUsablePageHeight)
        top = std::max(freeScreen.top(), bottom - kUsablePageHeight);
    return QRect(left, top, freeScreen.left() + freeScreen.width() - left, bottom - top);
}

// ---- start and login tables ------------------------------------------------------------

QStringList BrowserStart::quietArguments()
{
    return {QStringLiteral("--disable-logging"), QStringLiteral("--log-level=3"), QStringLiteral("--disable-extensions"),
            QStringLiteral("--disable-gpu"), QStringLiteral("--disable-crash-reporter")};
}

BrowserStart BrowserStart::singleUpload(const QString& downloadFolder)
{
    return {quietArguments(),
            {{QStringLiteral("download.default_directory"), downloadFolder},
             {QStringLiteral("download.directory_upgrade"), true},
             {QStringLiteral("download.prompt_for_download"), false}}};
}

BrowserStart BrowserStart::bulkUpload(const QString& downloadFolder)
{
    BrowserStart s = singleUpload(downloadFolder);
    s.arguments << QStringLiteral("--window-position=0,900");
    return s;
}

// Up to 20 polls of 1000 ms for the start page; since progress is 2 × attempts, the last poll
// reports 40.
PortalLogin PortalLogin::singleUpload() { return login(20, 1000, kLoginFailed, kCreatePage, 40, 30, 25); }

// The bulk run opens the invoice page itself, once for each invoice.
PortalLogin PortalLogin::bulkUpload()
{
    PortalLogin p = login(20, 1000, kLoginFailed, QString(), 40, 30, 0);
    p.waitBeforeSelect = 200;
    return p;
}

PortalLogin PortalLogin::issuedDocuments() { return login(20, 1000, kSiteSlow, kIssuedPage, 40, 30, 25); }

PortalLogin PortalLogin::cancelRequests()
{
    return login(10, 1000, QStringLiteral("Site çok yavaş, giriş yapılamadı.. lütfen daha sonra tekrar deneyiniz..."),
                 QStringLiteral("İptal/İtiraz Talepleri"), 40, 30, 25);
}

PortalLogin PortalLogin::lastIssuedInvoice()
{
    // A login that did not land is said and ends the road; it is never taken for an empty month.
    PortalLogin p = login(1, 3000, kLoginFailed, kIssuedPage, 60, 40, 300);
    // One poll of 3000 ms, then up to three extra polls when the page was not there.
    p.extraPolls = 3;
    p.waitBeforeSelect = 150;
    p.clickMainTreeByValue = false;
    return p;
}

PortalLogin PortalLogin::issuedInvoicesOfMonth() { return login(20, 1000, kSiteSlow, kIssuedPage, 40, 30, 20); }

PortalLogin PortalLogin::customerLookup()
{
    PortalLogin p = login(20, 1000, kSiteSlow, kCreatePage, 40, 30, 25);
    p.clickMainTreeByValue = false;
    return p;
}

// ---- session ----------------------------------------------------------------------------

const QString& BrowserSession::loggedInText()
{
    static const QString text = QStringLiteral("Giriş yapıldı. Fatura bilgileri yükleniyor...");
    return text;
}

BrowserSession::BrowserSession() = default;

BrowserSession::~BrowserSession() { tarayiciKapat(); }

QString BrowserSession::portalUrl()
{
    return Settings::forProgram().text(setting::PortalUrl);
}

QString BrowserSession::loginPageUrl() { return portalUrl() + QLatin1String(LoginPagePath); }

void BrowserSession::bekle(int ms) { pauseMs(ms); }

bool BrowserSession::isOpen() const { return driver_.isStarted(); }

void BrowserSession::tarayiciBaslat(const QStringList& arguments, const Preferences& preferences,
                                    const QString& firstPage)
{
    driver_.start(ChromeOptions::fromSettings(arguments, preferences));
    // A browser that started but could not open its first page is closed before the error is
    // passed on; the same holds for the login form's typing and click below.
    try {
        driver_.navigate(firstPage);
    } catch (...) {
        tarayiciKapat();
        throw;
    }
}

void BrowserSession::tarayiciBaslat(const BrowserStart& start, const QString& firstPage)
{
    tarayiciBaslat(start.arguments, start.preferences, firstPage);
}

LoginOutcome BrowserSession::portalGiris(const BrowserStart& start, const QString& user, const QString& pass,
                                         const PortalLogin& how, const LoginFeedback& feedback)
{
    tarayiciBaslat(start, loginPageUrl());
    try {
        type(Locator::id(QStringLiteral("userid")), user);
        type(Locator::id(QStringLiteral("password")), pass);
        click(Locator::name(QStringLiteral("action")));
    } catch (...) {
        tarayiciKapat();
        throw;
    }

    const Locator startPage = Locator::id(QStringLiteral("gen__1006"));
    LoginOutcome out;
    bool present = false;
    // Each attempt waits up to pollMs, and progress is reported before each one.
    while (!present && out.attempts < how.limit) {
        ++out.attempts;
        if (feedback.progress)
            feedback.progress(2 * out.attempts);
        present = elemanBekle(startPage, how.pollMs);
    }
    for (int i = 0; !present && i < how.extraPolls; ++i)
        present = elemanBekle(startPage, how.extraPollMs);
    // A lost driver ends the road here, closing the browser and throwing RoadStopped.
    if (driver_.loss() != WebDriver::Loss::None)
        stopRoad();
    out.loggedIn = present;
    // Without goOnAtLimit, a missed start page is reported, the browser closed and out returned
    // with loggedIn false; with it, the menu road runs anyway, without the logged-in text.
    if (!present && !how.goOnAtLimit) {
        if (feedback.status)
            feedback.status(how.failText);
        tarayiciKapat();
        return out;
    }
    if (present && feedback.status)
        feedback.status(loggedInText());

    // The pause comes before the loggedIn callback and the menu selection.
    if (how.waitBeforeSelect > 0)
        bekle(how.waitBeforeSelect);
    if (present && feedback.loggedIn)
        feedback.loggedIn();
    // From the start page on, a failing step is skipped and the road goes on.
    attempt(QStringLiteral("ana menü seçimi (id=gen__1006, değer MAINTREEMENU)"),
            [&] { selectByValue(startPage, QStringLiteral("MAINTREEMENU")); });
    if (how.clickMainTreeByValue)
        attempt(QStringLiteral("ana menü tıklaması (value=MAINTREEMENU)"),
                [&] { click(Locator::byValue(QStringLiteral("MAINTREEMENU"))); });
    bekle(how.waitBeforeMenu);
    attempt(QStringLiteral("menü bağlantısı \"Belge İşlemleri\""),
            [&] { click(Locator::linkText(QStringLiteral("Belge İşlemleri"))); });
    bekle(how.waitBeforePage);
    if (!how.pageLink.isEmpty())
        attempt(QStringLiteral("sayfa bağlantısı \"%1\"").arg(how.pageLink),
                [&] { click(Locator::linkText(how.pageLink)); });
    // Checked regardless of stopOnLoss_, so a lost driver never returns as a finished login.
    if (driver_.loss() != WebDriver::Loss::None)
        stopRoad();
    bekle(how.waitAfterPage);
    return out;
}

bool BrowserSession::elemanBekle(const Locator& locator, int timeoutMs)
{
    timeoutMs = presenceMs(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        try {
            if (!driver_.findAll(locator).empty())
                return true;
        } catch (const WebDriverError& e) {
            // A closed session, a broken driver connection or a lost driver ends the wait with
            // false; other driver errors are polled again until the time runs out.
            if (e.code() == be::SessionClosed || e.code() == be::DriverConnection
                || driver_.loss() != WebDriver::Loss::None)
                return false;
        } catch (...) {
            return false;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        // A short step: the element is used as soon as it is there.
        waitMs(int(std::min<qint64>(left, kPresenceStepMs)));
    }
}

void BrowserSession::panoIleYaz(const Element& field, const QString& text, bool thenTab)
{
    field.click();
    // Ctrl+A selects the field's content so the typed text replaces it.
    field.sendKeys(Keys::chord(Keys::Control, QStringLiteral("a")) + text);
    if (thenTab)
        field.sendKeys(Keys::Tab);
}

void BrowserSession::tarihAlaniAc(const Element& dateField)
{
    // Enables the date field and gives it the plain textbox class so it takes typed text; the 250
    // ms pauses let the page follow each change.
    driver_.executeScript(QStringLiteral("arguments[0].removeAttribute('disabled')"), dateField);
    bekle(250);
    driver_.executeScript(QStringLiteral("arguments[0].setAttribute('class', 'csc-textbox')"), dateField);
    bekle(250);
}

bool BrowserSession::portalCikis()
{
    // Without a browser nothing is done and false is returned; otherwise the result is whether the
    // logout click went through, and the browser is closed either way.
    if (!isOpen())
        return false;
    // A page that stands still is left after one time limit, not two.
    driver_.loseOnFirstTimeout();
    // An alert left open would swallow the logout click.
    closeAlerts();
    const bool loggedOut = record(QStringLiteral("çıkış (id=gen__1008)"),
                                  [&] { click(Locator::id(QStringLiteral("gen__1008"))); });
    tarayiciKapat();
    return loggedOut;
}

void BrowserSession::closeAlerts(bool accept)
{
    // At most three alerts are handled; the first failing call ends the loop.
    for (int i = 0; i < 3; ++i) {
        try {
            if (accept)
                driver_.acceptAlert();
            else
                driver_.dismissAlert();
        } catch (...) {
            break;
        }
    }
}

void BrowserSession::tarayiciKapat() { driver_.quit(); }

bool BrowserSession::attempt(const QString& what, const std::function<void()>& step)
{
    if (record(what, step))
        return true;
    // A failed step can still end the road: endRoadIfLost throws RoadStopped when stopOnLoss_ is
    // set and the driver is lost.
    endRoadIfLost();
    return false;
}

void BrowserSession::endRoadIfLost()
{
    if (stopOnLoss_ && driver_.loss() != WebDriver::Loss::None)
        stopRoad();
}

void BrowserSession::stopRoad()
{
    // The loss error is logged and carried by RoadStopped, after the browser is closed.
    const WebDriverError loss = driver_.lossError();
    qCInfo(lcBrowser).noquote() << "yol durdu:" << loss.fullMessage();
    tarayiciKapat();
    throw RoadStopped(loss);
}

bool BrowserSession::record(const QString& what, const std::function<void()>& step)
{
    QString why;
    // Every exception is caught; the step's name and reason go to skipped_ and the log, and false
    // is returned.
    try {
        step();
        return true;
    } catch (const WebDriverError& e) {
        why = e.fullMessage();
        // A driver error's detail is appended in brackets.
        if (!e.detail().isEmpty())
            why += QStringLiteral(" [") + e.detail() + u']';
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    } catch (...) {
        why = QStringLiteral("bilinmeyen hata");
    }
    skipped_.push_back({what, why});
    qCInfo(lcBrowser).noquote() << "atlanan adım:" << what << "-" << why;
    return false;
}

} // namespace kuvela
