/*
 * Test helpers for reaching local HTTP servers and driving the fake invoice portal. localHttp
 * makes one curl request, and httpJson and the private transfer helper build on it: httpJson
 * quietly gives null on failure, while transfer throws. clickInProgramBrowser finds the WebDriver
 * port of the test's browser processes and sends raw WebDriver commands to them. FakePortal owns a
 * FakeServer, writes scenarios to it, and reads its /__config and /__events JSON back through get
 * and post.
 */
#include "portal/fake_portal_harness.h"

#include "platform/clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <curl/curl.h>
#include <optional>
#include <stdexcept>

namespace kuvela::test {

using nlohmann::json;

namespace {

// Appends the size*count bytes to the std::string given as CURLOPT_WRITEDATA and reports all of
// them consumed; reporting fewer would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// POST sends an empty body, so localHttp adds no JSON content type. Unlike httpJson, an
// unreachable server throws here.
std::string transfer(const std::string& url, bool isPost)
{
    const std::string empty;
    std::optional<std::string> body = localHttp(url, isPost ? &empty : nullptr);
    if (!body)
        throw std::runtime_error("fake portal unreachable: " + url);
    return *body;
}

} // namespace

json httpJson(const std::string& url, const json* post)
{
    const std::string body = post ? post->dump() : std::string();
    const std::string answer = localHttp(url, post ? &body : nullptr).value_or(std::string());
    // An unreachable server or an empty body parses as "null". Because allow_exceptions is false,
    // text that is not JSON gives a discarded value instead of throwing.
    return json::parse(answer.empty() ? "null" : answer, nullptr, false);
}

bool clickInProgramBrowser(const std::string& css, std::string* alertText)
{
    // Handles only the first process whose command line has --port=N and whose driver lists a
    // session. From then on the result is that process's click, and later processes are not tried.
    for (const qint64 pid : browserProcessesOfThisTest()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch port =
            QRegularExpression(QStringLiteral("--port=(\\d+)")).match(QString::fromUtf8(cmdline.readAll()));
        if (!port.hasMatch())
            continue;
        const std::string base = "http://127.0.0.1:" + port.captured(1).toStdString();
        const json sessions = httpJson(base + "/sessions");
        if (!sessions.is_object() || !sessions["value"].is_array() || sessions["value"].empty())
            continue;
        const std::string session = base + "/session/" + sessions["value"][0].value("id", std::string());
        // The program's "başarıyla yükledi" alert is read and closed first.
        const json none = json::object();
        if (alertText) {
            const json shown = httpJson(session + "/alert/text");
            *alertText = shown.is_object() && shown["value"].is_string() ? shown["value"].get<std::string>() : "";
        }
        // The accept is sent whether or not an alert is open, and its answer is ignored, so a
        // missing alert does not stop the click.
        httpJson(session + "/alert/accept", &none);
        const json find = {{"using", "css selector"}, {"value", css}};
        const json found = httpJson(session + "/element", &find);
        // The W3C WebDriver key under which an element reference is returned.
        const char* const key = "element-6066-11e4-a52e-4f735466cecf";
        if (!found.is_object() || !found["value"].is_object() || !found["value"].contains(key))
            return false;
        const std::string element = found["value"][key].get<std::string>();
        const json clicked = httpJson(session + "/element/" + element + "/click", &none);
        // A successful W3C click answers with a null "value".
        return clicked.is_object() && clicked["value"].is_null();
    }
    return false;
}

std::optional<std::string> localHttp(const std::string& url, const std::string* postBody)
{
    CURL* c = curl_easy_init();
    std::string body;
    curl_slist* headers = nullptr;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // "*" keeps every host off any configured proxy. NOSIGNAL lets the 10 s timeout work without
    // signals.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    if (postBody) {
        if (!postBody->empty()) {
            headers = curl_slist_append(headers, "Content-Type: application/json");
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
        }
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // POSTFIELDS is not copied by curl, so postBody must stay alive until curl_easy_perform
        // returns, which it does here.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->c_str());
    }
    const CURLcode rc = curl_easy_perform(c);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    if (rc != CURLE_OK)
        return std::nullopt;
    return body;
}

FakePortal::FakePortal(const nlohmann::json& scenario)
    : server_(QStringLiteral("server.py"),
              {QStringLiteral("--root"), QStringLiteral(KUVELA_SOURCE_DIR "/tests/fakeportal")}, "KUVELA_PORTAL_URL")
{
    setScenario(scenario);
}

FakePortal::~FakePortal() = default;

void FakePortal::setScenario(const nlohmann::json& scenario)
{
    nlohmann::json withToday = scenario;
    if (!withToday.contains("today"))
        withToday["today"] = Clock::instance().now().date().toString(QStringLiteral("dd'/'MM'/'yyyy")).toStdString();
    server_.writeScenario(QByteArray::fromStdString(withToday.dump()));
}

bool FakePortal::accepts(const nlohmann::json& form)
{
    return form.is_object() && form.contains("verdict") && form["verdict"].value("accepted", false);
}

std::string FakePortal::refusalOf(const nlohmann::json& form)
{
    if (!form.is_object() || !form.contains("verdict"))
        return "(no verdict)";
    return form["verdict"].value("message", std::string());
}

std::string FakePortal::get(const std::string& path) const { return transfer(baseUrl().toStdString() + path, false); }

void FakePortal::post(const std::string& path) const { transfer(baseUrl().toStdString() + path, true); }

nlohmann::json FakePortal::scenario() const { return nlohmann::json::parse(get("/__config")); }

nlohmann::json FakePortal::events() const { return nlohmann::json::parse(get("/__events")); }

std::vector<nlohmann::json> FakePortal::events(const std::string& type) const
{
    std::vector<nlohmann::json> found;
    // An event without "type" counts as type "", so asking for "" returns it.
    for (const auto& e : events())
        if (e.value("type", std::string()) == type)
            found.push_back(e);
    return found;
}

std::vector<nlohmann::json> FakePortal::awaitEvents(const std::string& type, size_t count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    std::vector<nlohmann::json> found = events(type);
    // Polls every 20 ms and returns whatever was last read, even if short. A count of 0 returns
    // after a single read. A 3000 ms timeout allows about 150 polls.
    while (found.size() < count && timer.elapsed() < timeoutMs) {
        QThread::msleep(20);
        found = events(type);
    }
    return found;
}

void FakePortal::resetEvents() { post("/__reset"); }

} // namespace kuvela::test
