/*
 * Runs the browser driver as a child process and ends it together with everything it started.
 * start retries launch, which picks a free loopback port, starts the driver on it and polls its
 * HTTP endpoint until it answers, exits or times out. stop ends the driver, then the descendants
 * noted beforehand, then its process group. On Linux the process tree is read from /proc, and
 * launched_ keeps the driver's pid after it exits so stop can still reach the group.
 */
#include "platform/webdriver_process.h"

#include "platform/clock.h"
#include "platform/webdriver_http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <map>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace kuvela {
namespace be = error_no;

namespace {

// Port 0 lets the system pick an unused port. The probe closes when it goes out of scope, which
// frees the port for the driver. Another program can take it in between, which is why start
// retries. A result of 0 means no port could be had.
int freeLocalPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

#ifdef Q_OS_LINUX
// pid -> parent pid of every process, read from /proc.
std::multimap<qint64, qint64> childrenByParent()
{
    // Keys are parent pids and values are their children, so equal_range on a pid lists that pid's
    // direct children.
    std::multimap<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        // Entries that are not numbers are not processes and are skipped.
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that exits between the listing and the read simply drops out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (comm) state ppid ...": comm may hold blanks and parentheses.
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        // After ")" comes a blank and then "state ppid ...", so skipping two bytes leaves
        // fields[0] as the state and fields[1] as the parent pid. Example: "12 (a b) S 1 ..."
        // gives fields "S" and "1", so 12 is recorded as a child of 1.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), pid);
    }
    return children;
}

void signalAll(const std::vector<qint64>& pids, int sig)
{
    // Liveness is checked first, so a pid that has already ended is not signalled.
    for (qint64 p : pids)
        if (processAlive(p))
            ::kill(pid_t(p), sig);
}
#endif

} // namespace

// Works depth-first from one /proc snapshot, using a stack. Each child found is recorded and then
// searched for its own children, so a process started after the snapshot is not seen.
std::vector<qint64> descendantProcesses(qint64 pid)
{
    std::vector<qint64> found;
#ifdef Q_OS_LINUX
    // A pid of 0 or less yields no descendants.
    if (pid <= 0)
        return found;
    const auto children = childrenByParent();
    std::vector<qint64> todo{pid};
    while (!todo.empty()) {
        const qint64 parent = todo.back();
        todo.pop_back();
        auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            found.push_back(it->second);
            todo.push_back(it->second);
        }
    }
#else
    Q_UNUSED(pid);
#endif
    return found;
}

bool processAlive(qint64 pid)
{
#ifdef Q_OS_LINUX
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // The state letter sits two bytes after the last ")". Z and X mean the process has ended even
    // though its entry remains, and a stat file that cannot be opened means there is no such pid.
    return close >= 0 && line.size() > close + 2 && line[close + 2] != 'Z' && line[close + 2] != 'X';
#else
    Q_UNUSED(pid);
    return false;
#endif
}

DriverProcess::DriverProcess() = default;

DriverProcess::~DriverProcess() { stop(); }

bool DriverProcess::isRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

// Gives 0 when the driver is not running, which processTree reads as "no tree".
qint64 DriverProcess::pid() const { return isRunning() ? process_->processId() : 0; }

std::vector<qint64> DriverProcess::processTree() const
{
    std::vector<qint64> tree;
    if (const qint64 p = pid()) {
        tree.push_back(p);
        const auto below = descendantProcesses(p);
        tree.insert(tree.end(), below.begin(), below.end());
    }
    return tree;
}

// The program is checked for existence and the executable bit before any attempt. stop runs
// between tries to discard a failed process, and only the last failure text goes into the thrown
// error.
void DriverProcess::start(const QString& program, int readyTimeoutMs)
{
    const QFileInfo info(program);
    if (program.isEmpty() || !info.exists() || !info.isExecutable())
        throw WebDriverError(be::DriverMissing, QStringLiteral("Tarayıcı sürücüsü bulunamadı: %1").arg(program));
    QString failure;
    // A port taken between the probe and the driver's bind gets another try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (launch(program, readyTimeoutMs, failure))
            return;
        stop();
    }
    throw WebDriverError(be::DriverStart, QStringLiteral("Tarayıcı sürücüsü başlatılamadı: %1").arg(program), {},
                         failure);
}

bool DriverProcess::launch(const QString& program, int readyTimeoutMs, QString& failure)
{
    const int port = freeLocalPort();
    if (port == 0) {
        failure = QStringLiteral("no free local port");
        return false;
    }
    // Each attempt gets a fresh QProcess. The one from a failed attempt was already released by
    // stop.
    process_ = std::make_unique<QProcess>();
    process_->setProgram(program);
    // SEVERE only: a chattier driver log would carry what is typed, passwords included.
    process_->setArguments({QStringLiteral("--port=%1").arg(port), QStringLiteral("--log-level=SEVERE")});
    process_->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
    // Runs in the child before the driver program starts. A group of its own lets stop signal the
    // driver and its browser together through the negative pid. The parent-death signal ends the
    // driver if this program dies without calling stop.
    process_->setChildProcessModifier([] {
        ::setpgid(0, 0);                  // one group for the driver and its browser
        ::prctl(PR_SET_PDEATHSIG, SIGTERM); // and gone when we are
    });
#endif
    // With merged channels the error output lands here too. Only the last 4096 bytes are kept,
    // which is enough for the failure text.
    QObject::connect(process_.get(), &QProcess::readyRead, process_.get(), [this] {
        output_ += process_->readAll();
        if (output_.size() > 4096)
            output_ = output_.right(4096);
    });
    // Cleared before the start, so a retry reports only its own output.
    output_.clear();
    process_->start();
    if (!process_->waitForStarted(5000)) {
        failure = process_->errorString();
        return false;
    }
    // The pid is recorded at once, so stop can reach the process group even after QProcess has
    // dropped it.
    launched_ = process_->processId();
    base_ = "http://127.0.0.1:" + std::to_string(port);
    http_ = std::make_unique<WebDriverHttp>(base_);
    QElapsedTimer timer;
    timer.start();
    // Each round asks ready() with a 1000 ms limit and then pauses 50 ms. A driver that exits ends
    // the wait at once, and its output becomes the failure text.
    while (timer.elapsed() < readyTimeoutMs) {
        if (process_->state() == QProcess::NotRunning) {
            output_ += process_->readAll();
            failure = QString::fromUtf8(output_).trimmed();
            return false;
        }
        if (http_->ready(1000))
            return true;
        waitMs(50);
    }
    // The driver is still running but never answered within readyTimeoutMs.
    failure = QStringLiteral("no answer on port %1").arg(port);
    return false;
}

void DriverProcess::stop() noexcept
{
    if (!process_)
        return;
    try {
#ifdef Q_OS_LINUX
        // The browser is orphaned when the driver goes first: note it before.
        const qint64 group = launched_;
        // The descendants are listed before the driver is ended. Once it exits, its children are
        // re-parented and can no longer be found under its pid.
        std::vector<qint64> below = descendantProcesses(group);
#endif
        if (process_->state() != QProcess::NotRunning) {
            // terminate asks the driver to exit. After 3000 ms kill forces it, with 2000 ms more
            // to finish.
            process_->terminate();
            if (!process_->waitForFinished(3000)) {
                process_->kill();
                process_->waitForFinished(2000);
            }
        }
#ifdef Q_OS_LINUX
        signalAll(below, SIGTERM);
        QElapsedTimer timer;
        timer.start();
        // Descendants get up to 2000 ms, polled every 20 ms, to exit after SIGTERM. SIGKILL then
        // goes only to those still alive.
        auto anyAlive = [&below] {
            for (qint64 p : below)
                if (processAlive(p))
                    return true;
            return false;
        };
        while (anyAlive() && timer.elapsed() < 2000)
            QThread::msleep(20);
        signalAll(below, SIGKILL);
        // A negative pid signals the whole process group, which also catches processes started
        // after the snapshot. This happens only when a pid was recorded.
        if (group > 0)
            ::kill(-pid_t(group), SIGKILL); // whatever the group still holds
#endif
    } catch (...) {
    }
    // These resets run even after an exception, so isRunning, pid and alive report nothing
    // afterwards and a later start begins fresh.
    http_.reset();
    process_.reset();
    base_.clear();
    launched_ = 0;
}

} // namespace kuvela
