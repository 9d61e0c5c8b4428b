/*
 * Implements the WebDriver client and its Element handles. Each page operation becomes one HTTP
 * command that WebDriver::command sends through the DriverProcess connection under the current
 * session id, and Element methods put their own element id in front of the path. start() launches
 * the driver process, posts the session request and registers the object in a static list, which
 * an application-exit hook drains through quitAll(). command() also watches failures: consecutive
 * timeouts, or signs that the browser has vanished, set a loss state. From then on every command
 * throws the same error without contacting the driver, until start() resets it.
 */
#include "platform/webdriver.h"

#include "platform/paths.h"
#include "platform/road_timing.h"
#include "platform/settings.h"
#include "platform/webdriver_actions.h"
#include "platform/webdriver_fast.h"
#include "platform/webdriver_http.h"
#include "platform/webdriver_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace kuvela {
namespace be = error_no;
using nlohmann::json;

namespace {

// Holds every WebDriver between start() and quit(): start adds the object once and quit removes
// it, so quitAll reaches only the sessions still registered. The list is a function-local static,
// so it is built on first use.
std::vector<WebDriver*>& liveDrivers()
{
    static std::vector<WebDriver*> drivers;
    return drivers;
}

void watchProgramExit()
{
    // Connects aboutToQuit to quitAll at most once per program. If no QCoreApplication exists yet,
    // connected stays false and the next start() tries again.
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { WebDriver::quitAll(); });
}

// Turns a JSON scalar from the driver into text: strings as they are, booleans as "true" or
// "false", and numbers through QString::number. Null, arrays and objects give an empty QString.
QString textOf(const json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_boolean())
        return v.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    // The integer test comes before the general number test, so 5 prints as "5" instead of going
    // through the double path.
    if (v.is_number_integer())
        return QString::number(v.get<long long>());
    if (v.is_number())
        return QString::number(v.get<double>());
    return {};
}

// The driver's words when the browser under it has gone away.
bool browserGone(const WebDriverError& e)
{
    // A SessionClosed code is enough on its own. Otherwise, any listed phrase in the driver's
    // detail text also counts, whatever the error code.
    if (e.code() == be::SessionClosed)
        return true;
    static const char* const signs[] = {"not connected to DevTools", "chrome not reachable", "session deleted"};
    for (const char* sign : signs)
        if (e.detail().contains(QLatin1String(sign)))
            return true;
    return false;
}

// Percent-encodes a name into one path segment, so a name holding "/" or spaces cannot change the
// command path.
std::string pathPart(const QString& s) { return QUrl::toPercentEncoding(s).toStdString(); }

// Keeps the code, the W3C error and the detail, and appends the context after dropping one
// trailing period: "Not found." with context "#login" becomes "Not found: #login".
WebDriverError withContext(const WebDriverError& e, const QString& context)
{
    QString message = e.message();
    if (message.endsWith(u'.'))
        message.chop(1);
    return WebDriverError(e.code(), message + QStringLiteral(": ") + context, e.w3cError(), e.detail());
}

} // namespace

// ---- finding -------------------------------------------------------------------------

std::vector<Element> findElements(WebDriver& driver, const std::string& root, const Locator& locator)
{
    const auto [using_, value] = locator.toW3C();
    json found;
    try {
        // A root of "" searches the whole page, while "/element/<id>" searches below that element.
        found = driver.command("POST", root + "/elements", {{"using", using_}, {"value", value}});
    } catch (const WebDriverError& e) {
        // Any failure, no such element included, is rethrown with the locator's description, so
        // the message says what was sought.
        throw withContext(e, locator.describe());
    }
    std::vector<Element> elements;
    // A non-array answer gives an empty vector instead of an error. Each entry must still be an
    // element reference, or elementFrom throws.
    if (found.is_array())
        for (const json& ref : found)
            elements.push_back(driver.elementFrom(ref));
    return elements;
}

Element findElement(WebDriver& driver, const std::string& root, const Locator& locator)
{
    const auto [using_, value] = locator.toW3C();
    try {
        // The find and the conversion share one try, so a malformed answer caught by elementFrom
        // also gets the locator appended.
        return driver.elementFrom(driver.command("POST", root + "/element", {{"using", using_}, {"value", value}}));
    } catch (const WebDriverError& e) {
        throw withContext(e, locator.describe());
    }
}

// ---- Element -------------------------------------------------------------------------

json Element::command(const char* method, const std::string& tail, const json& body) const
{
    // Every element command goes through the owning driver, so it shares that driver's session,
    // timeouts and loss state.
    return driver_->command(method, "/element/" + id_ + tail, body);
}

Element Element::find(const Locator& locator) const { return findElement(*driver_, "/element/" + id_, locator); }

std::vector<Element> Element::findAll(const Locator& locator) const
{
    return findElements(*driver_, "/element/" + id_, locator);
}

// Clear sends an empty object body, because a null body would make the HTTP layer send no payload
// at all.
void Element::clear() const { command("POST", "/clear", json::object()); }

QString Element::text() const { return textOf(command("GET", "/text")); }

QString Element::tagName() const { return textOf(command("GET", "/name")); }

QString Element::attribute(const QString& name) const
{
    // "value" and "type" live in properties (the current value; a select's "select-one"),
    // "class" and "rel" in attributes.
    const json property = command("GET", "/property/" + pathPart(name));
    // Only a scalar property is returned. An object, array or null property falls through to the
    // attribute.
    if (property.is_string() || property.is_number() || property.is_boolean())
        return textOf(property);
    const json attribute = command("GET", "/attribute/" + pathPart(name));
    // A missing attribute comes back as null and gives an empty QString.
    return attribute.is_null() ? QString() : textOf(attribute);
}

void Element::clickOption(const Locator& option, const QString& wanted) const
{
    const std::vector<Element> options = findAll(option);
    // When no option matches, noSuchOption is thrown with the wanted text. When several match, the
    // first in document order is clicked.
    if (options.empty())
        throw noSuchOption(wanted);
    options.front().driverClick();
}

Locator optionByText(const QString& visibleText)
{
    // Whitespace is collapsed on both sides, by simplified() on the input and normalize-space() in
    // XPath, so "  Ankara\n " matches an option showing "Ankara".
    return Locator::xpath(QStringLiteral(".//option[normalize-space(.) = %1]").arg(xpathLiteral(visibleText.simplified())));
}

Locator optionByValue(const QString& value)
{
    // Matches the value attribute exactly, with the value quoted by cssString.
    return Locator::css(QStringLiteral("option[value=") + cssString(value) + u']');
}

WebDriverError noSuchOption(const QString& wanted)
{
    return WebDriverError(be::OptionNotFound, QStringLiteral("Seçim listesinde \"%1\" seçeneği yok.").arg(wanted));
}

void Element::selectByText(const QString& visibleText) const { clickOption(optionByText(visibleText), visibleText); }

void Element::selectByValue(const QString& value) const { clickOption(optionByValue(value), value); }

void Element::screenshot(const std::filesystem::path& pngFile) const
{
    const json picture = command("GET", "/screenshot");
    // The picture arrives as base64 text. A non-string answer decodes to an empty array, which is
    // reported as a write failure.
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(picture.is_string() ? picture.get<std::string>() : ""));
    const QString name = fromPath(pngFile);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // partway leaves any earlier file in place.
    QSaveFile file(name);
    // The checks run in order: empty image, open, full write, commit. The first one that fails
    // throws PathFileAccess naming the file.
    if (png.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        throw WebDriverError(be::PathFileAccess, QStringLiteral("Resim dosyası yazılamadı: %1").arg(name));
}

// ---- WebDriver -----------------------------------------------------------------------

WebDriver::WebDriver() = default;

// quit() also removes this object from the live list, so quitAll never reaches a destroyed driver.
WebDriver::~WebDriver() { quit(); }

void WebDriver::start(const ChromeOptions& given)
{
    // Any previous session is ended first, so restarting an object does not leave its earlier
    // driver running.
    quit();
    // The loss state, the timeout run and the first-timeout rule all start over for the new
    // session.
    loss_ = Loss::None;
    timeoutsInRow_ = 0;
    loseOnFirstTimeout_ = false;
    ChromeOptions options = given;
    // A headless run without a profile folder gets a fresh temporary one, owned by profile_ and
    // deleted when quit() resets it. An explicit userDataDir is used as given.
    if (options.headless && options.userDataDir.isEmpty()) {
        profile_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kuvela-browser-XXXXXX"));
        if (!profile_->isValid())
            throw WebDriverError(be::PathFileAccess, QStringLiteral("Tarayıcı için geçici klasör açılamadı."));
        options.userDataDir = profile_->path();
    }
    // Registration happens before anything can fail, so the quit() in the catch path also
    // unregisters the object. The find keeps the list free of duplicates.
    auto& live = liveDrivers();
    if (std::find(live.begin(), live.end(), this) == live.end())
        live.push_back(this);
    watchProgramExit();
    QElapsedTimer timer;
    timer.start();
    try {
        process_ = std::make_unique<DriverProcess>();
        process_->start(options.driver);
        // The capabilities are dumped from an ordered_json so their keys keep insertion order, and
        // invalid UTF-8 is replaced instead of throwing.
        const std::string body =
            nlohmann::ordered_json{{"capabilities", sessionCapabilities(options)}}.dump(-1, ' ', false,
                                                                                      json::error_handler_t::replace);
        json created;
        try {
            // This call goes straight to the HTTP layer, because session_ is still empty and
            // command() would refuse it. It has its own 90000 ms limit.
            created = process_->http().callText("POST", "/session", body, 90000);
        } catch (const WebDriverError& e) {
            // A BrowserStart failure gets the browser binary appended, so the message names what
            // failed to launch.
            if (e.code() == be::BrowserStart)
                throw withContext(e, options.binary);
            throw;
        }
        // The answer must be an object with a string sessionId; anything else counts as a failed
        // start.
        if (!created.is_object() || !created.contains("sessionId") || !created["sessionId"].is_string())
            throw WebDriverError(be::BrowserStart, QStringLiteral("Tarayıcı başlatılamadı: %1").arg(options.binary));
        session_ = created["sessionId"].get<std::string>();
        // The start counters change only on success, and the time they add includes launching the
        // driver process.
        RoadTiming& timing = RoadTiming::counters();
        ++timing.browserStarts;
        timing.browserStartUs += timer.nsecsElapsed() / 1000;
    } catch (...) {
        quit();
        throw;
    }
}

void WebDriver::quit() noexcept
{
    // A lost session would only make the question wait; ending the driver ends its browser.
    if (!session_.empty() && process_ && process_->isRunning() && loss_ == Loss::None) {
        try {
            // The delete has a fixed 15000 ms limit, and its errors are swallowed to keep quit()
            // noexcept.
            process_->http().call("DELETE", "/session/" + session_, nullptr, 15000);
        } catch (...) {
        }
    }
    session_.clear();
    process_.reset(); // ends the driver and anything it left
    profile_.reset();
    auto& live = liveDrivers();
    // Drops this object from the live list. Repeating quit() then finds nothing left to end or
    // erase.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void WebDriver::quitAll() noexcept
{
    // Iterates over a copy, because each quit() erases its own entry from the original list while
    // the loop runs.
    const std::vector<WebDriver*> drivers = liveDrivers();
    for (WebDriver* d : drivers)
        d->quit();
}

std::vector<qint64> WebDriver::processTree() const
{
    return process_ ? process_->processTree() : std::vector<qint64>{};
}

long WebDriver::commandTimeoutMs()
{
    // A setting of 0 or below becomes 1, so the limit handed to curl is never zero, which curl
    // reads as no limit at all.
    return std::max(1, Settings::forProgram().whole(setting::BrowserCommandTimeoutMs));
}

WebDriverError WebDriver::lossError() const
{
    // Unresponsive gives DriverTimeout and Closed gives SessionClosed, so callers can tell a
    // frozen page from a vanished browser by the code.
    if (loss_ == Loss::Unresponsive)
        return WebDriverError(be::DriverTimeout, QStringLiteral("Portal yanıt vermiyor."));
    return WebDriverError(be::SessionClosed, QStringLiteral("Tarayıcı kapanmış."));
}

json WebDriver::command(const char* method, const std::string& path, const json& body, long timeoutMs)
{
    // A lost session fails here without sending any request, so a dead or frozen browser costs no
    // further waiting.
    if (loss_ != Loss::None)
        throw lossError();
    if (session_.empty() || !process_)
        throw WebDriverError(be::SessionClosed, QStringLiteral("Tarayıcı açık değil."));
    try {
        json value = process_->http().call(method, "/session/" + session_ + path, body,
                                           timeoutMs > 0 ? timeoutMs : commandTimeoutMs());
        timeoutsInRow_ = 0;
        return value;
    } catch (const json::exception& e) {
        timeoutsInRow_ = 0;
        throw WebDriverError(be::CommandFailed, QStringLiteral("Tarayıcı komutu yerine getirilemedi."), {},
                             QString::fromUtf8(e.what()));
    } catch (const WebDriverError& e) {
        if (e.code() == be::DriverTimeout) {
            // One slow answer is waited out; a second in a row is a page that stands still.
            if (++timeoutsInRow_ >= 2 || loseOnFirstTimeout_) {
                // For example, a first timeout leaves the count at 1 and rethrows DriverTimeout. A
                // second one in a row marks the session Unresponsive and throws lossError. With
                // loseOnFirstTimeout set, the first timeout already does this.
                loss_ = Loss::Unresponsive;
                throw lossError();
            }
            throw;
        }
        timeoutsInRow_ = 0;
        // A connection failure counts as a loss only when the driver process is no longer alive.
        // Otherwise it is rethrown and the session stays usable.
        if (browserGone(e) || (e.code() == be::DriverConnection && !process_->alive())) {
            loss_ = Loss::Closed;
            throw lossError();
        }
        throw;
    }
}

void WebDriver::navigate(const QString& url)
{
    QElapsedTimer timer;
    timer.start();
    // A failed navigation throws before the counters, so only completed loads are counted and
    // timed.
    command("POST", "/url", {{"url", url.toStdString()}});
    RoadTiming& timing = RoadTiming::counters();
    ++timing.pageLoads;
    timing.pageLoadUs += timer.nsecsElapsed() / 1000;
}

QString WebDriver::currentUrl() { return textOf(command("GET", "/url")); }

QString WebDriver::title() { return textOf(command("GET", "/title")); }

Element WebDriver::find(const Locator& locator) { return findElement(*this, "", locator); }

std::vector<Element> WebDriver::findAll(const Locator& locator) { return findElements(*this, "", locator); }

void WebDriver::pressKeys(const QString& keys) { performActions(*this, keyActions(keys)); }


json WebDriver::executeScript(const QString& script, const json& args)
{
    // The arguments must form an array; any other value is sent as an empty array.
    return command("POST", "/execute/sync", {{"script", script.toStdString()}, {"args", args.is_array() ? args : json::array()}});
}

json WebDriver::executeScript(const QString& script, const Element& argument)
{
    // Wraps the element as a one-item argument list, so the script sees it as arguments[0].
    json args = json::array();
    args.push_back(argument.reference());
    return executeScript(script, args);
}

Element WebDriver::elementFrom(const json& reference)
{
    // The reference must be an object with a string under ElementKey. The Element points back to
    // this driver, so it is usable only while this object lives.
    if (!reference.is_object() || !reference.contains(ElementKey) || !reference[ElementKey].is_string())
        throw WebDriverError(be::CommandFailed, QStringLiteral("Tarayıcıdan sayfa öğesi yerine başka bir yanıt geldi."));
    return Element(this, reference[ElementKey].get<std::string>());
}

void WebDriver::acceptAlert() { command("POST", "/alert/accept", json::object()); }
void WebDriver::dismissAlert() { command("POST", "/alert/dismiss", json::object()); }

bool WebDriver::alertOpen()
{
    // Reading the alert text is the probe. Success means an alert is open and NoAlert means none;
    // any other failure, loss included, propagates.
    try {
        command("GET", "/alert/text");
        return true;
    } catch (const WebDriverError& e) {
        if (e.code() == be::NoAlert)
            return false;
        throw;
    }
}


void WebDriver::maximize() { command("POST", "/window/maximize", json::object()); }

void WebDriver::moveWindow(int x, int y) { command("POST", "/window/rect", {{"x", x}, {"y", y}}); }

void WebDriver::setWindowRect(const QRect& r)
{
    command("POST", "/window/rect", {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}});
}

QRect WebDriver::windowRect()
{
    const json r = command("GET", "/window/rect");
    // Missing or non-numeric fields become 0, so a malformed answer gives a rectangle of zeros
    // instead of an error.
    auto num = [&r](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<int>() : 0; };
    return QRect(num("x"), num("y"), num("width"), num("height"));
}

} // namespace kuvela
