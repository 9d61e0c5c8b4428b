/*
 * Starts a fake site's Python server for one test and points the program's environment at it. It
 * also finds, waits for and kills the browser processes that run below the test. The constructor
 * makes sure a scenario file exists and starts the server with port 0, taking the port that
 * startPortServer returns. It then sets the URL variable, KUVELA_HEADLESS and, when unset,
 * KUVELA_TIME_SCALE. The destructor puts these variables back when a port was obtained and then
 * stops the server. The browser helpers pick processes by the command name in /proc/<pid>/comm.
 */
#include "support/fake_server.h"

#include "platform/webdriver_process.h"
#include "support/server_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <stdexcept>

namespace kuvela::test {

namespace {

std::optional<QByteArray> setEnv(const char* name, const QByteArray& value)
{
    // The old value is returned only when the variable was set, so restoreEnv can tell "unset"
    // apart from "set to empty".
    std::optional<QByteArray> old;
    if (qEnvironmentVariableIsSet(name))
        old = qgetenv(name);
    qputenv(name, value);
    return old;
}

void restoreEnv(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

FakeServer::FakeServer(const QString& script, const QStringList& extraArgs, const char* urlVariable)
    : urlVariable_(urlVariable)
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for a fake site");
    // The server always has a scenario file to read, "{}" when the test wrote none before starting
    // it.
    if (!QFile::exists(filePath(QStringLiteral("scenario.json"))))
        writeScenario("{}");
    // The test's extra arguments go between the script and the fixed --config/--events/--port
    // options.
    port_ = startPortServer(server_,
                            QStringList{QStringLiteral(KUVELA_SOURCE_DIR "/tests/fakeportal/") + script} + extraArgs
                                + QStringList{QStringLiteral("--config"), filePath(QStringLiteral("scenario.json")),
                                              QStringLiteral("--events"), filePath(QStringLiteral("events.jsonl")),
                                              QStringLiteral("--port"), QStringLiteral("0")},
                            "fake site server");
    // Each variable's earlier value is kept for the destructor to put back.
    savedUrl_ = setEnv(urlVariable_, baseUrl().toUtf8());
    savedHeadless_ = setEnv("KUVELA_HEADLESS", "1");
    // The roads' fixed pauses run small unless the test chose its own scale.
    savedScale_ = qEnvironmentVariableIsSet("KUVELA_TIME_SCALE") ? std::optional(qgetenv("KUVELA_TIME_SCALE"))
                                                                 : std::nullopt;
    if (!savedScale_)
        qputenv("KUVELA_TIME_SCALE", kTestTimeScale);
}

FakeServer::~FakeServer()
{
    if (port_ != 0) {
        restoreEnv(urlVariable_, savedUrl_);
        restoreEnv("KUVELA_HEADLESS", savedHeadless_);
        restoreEnv("KUVELA_TIME_SCALE", savedScale_);
    }
    stopServer(server_);
}

QString FakeServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void FakeServer::writeScenario(const QByteArray& json)
{
    QFile file(filePath(QStringLiteral("scenario.json")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write a fake site's scenario");
    file.write(json);
}

std::vector<qint64> browserProcessesOfThisTest()
{
    std::vector<qint64> found;
    // Only live descendants of the test process are counted. Their command name must contain
    // "chrom", which both the browser and its driver processes are picked by.
    for (const qint64 pid : descendantProcesses(QCoreApplication::applicationPid())) {
        if (!processAlive(pid))
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().contains("chrom"))
            found.push_back(pid);
    }
    return found;
}

bool browserProcessesGone()
{
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms and gives up after 20 s with false.
    while (!browserProcessesOfThisTest().empty()) {
        if (waited.elapsed() > 20000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

BrowserClosedWhen::BrowserClosedWhen(std::function<bool()> when)
{
    // The timer checks `when` every 20 ms. It stops itself before closing the browser, so the
    // browser is closed only the first time the condition holds.
    QObject::connect(&timer_, &QTimer::timeout, [this, when = std::move(when)] {
        if (!when())
            return;
        timer_.stop();
        closeBrowserByHand();
    });
    timer_.start(20);
}

void closeBrowserByHand()
{
    for (const qint64 pid : browserProcessesOfThisTest()) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        // Names containing "driver" are skipped, so only the browser is killed. SIGKILL ends it at
        // once, like a user closing it, and the driver is left running.
        if (comm.open(QIODevice::ReadOnly) && !comm.readAll().contains("driver"))
            ::kill(pid_t(pid), SIGKILL);
    }
}

} // namespace kuvela::test
