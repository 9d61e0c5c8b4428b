/*
 * Wraps desktop helpers behind a replaceable Desktop instance: running an external program for a
 * bounded time, opening a file with xdg-open, telling whether a network link is up and reading the
 * installed browser's version. runDesktopHelper waits in short slices while serving non-input
 * events, so the windows keep painting; a helper still running at the limit is left to go on and
 * reported as StillRunning. KUVELA_ONLINE set to "0" or "1" overrides the network check.
 */
#include "platform/desktop.h"

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kuvela {
namespace {
std::unique_ptr<Desktop>& slot()
{
    static std::unique_ptr<Desktop> current;
    return current;
}
} // namespace

DesktopHelperRun runDesktopHelper(const QString& program, const QStringList& arguments, int waitMs)
{
    DesktopHelperRun run;
    const QString found = QStandardPaths::findExecutable(program);
    // A program not found on the search path returns the run untouched, without starting anything.
    if (found.isEmpty())
        return run;
    // Owned by the application, so that a helper still running when we stop waiting
    // goes on and is reaped when it ends.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(found);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    // A start that fails within 5 seconds gives NotStarted with the process's error text in said.
    if (!process->waitForStarted(5000)) {
        run.outcome = DesktopHelperRun::Outcome::NotStarted;
        run.said = process->errorString();
        process->deleteLater();
        return run;
    }
    QElapsedTimer waited;
    waited.start();
    // The bound is a presence bound, so at a time scale above 1 the helper is waited for longer,
    // never shorter.
    const int limit = presenceMs(waitMs);
    while (process->state() != QProcess::NotRunning && waited.elapsed() < limit) {
        // Short waits alternating with event processing keep the windows painting while the helper
        // runs.
        process->waitForFinished(50);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (process->state() != QProcess::NotRunning) {
        // The process deletes itself once it finishes; until then the application, as its parent,
        // keeps it.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        run.outcome = DesktopHelperRun::Outcome::StillRunning;
        return run;
    }
    // deleteLater acts only in a later event pass, so the exit code and standard error read below
    // are still there.
    process->deleteLater();
    run.exitCode = process->exitCode();
    run.said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    // A crash or any non-zero exit code counts as Failed.
    const bool failed = process->exitStatus() != QProcess::NormalExit || run.exitCode != 0;
    run.outcome = failed ? DesktopHelperRun::Outcome::Failed : DesktopHelperRun::Outcome::Done;
    return run;
}

bool Desktop::openFile(const std::filesystem::path& file)
{
    // xdg-open tells by its exit status whether a program took the file; one that
    // runs the program in the foreground has taken it when it is still running.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    // When the path cannot be made absolute, it is passed as given; xdg-open gets a 3000 ms
    // presence bound.
    return runDesktopHelper(QStringLiteral("xdg-open"), {fromPath(ec ? file : absolute)}, 3000).tookOver();
}

bool Desktop::isOnline()
{
    const QByteArray forced = qgetenv("KUVELA_ONLINE");
    if (forced == "0")
        return false;
    if (forced == "1")
        return true;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        // Only interfaces that are up, running and not loopback count, and any one of them with an
        // address means online.
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

QString Desktop::chromeVersion()
{
    QStringList candidates;
    const QString configured = Settings::forProgram().given(setting::BrowserBinary).value_or(QString());
    if (!configured.isEmpty())
        candidates << configured;
    // A configured browser binary is tried first, then these three names in order; the first whose
    // --version output holds a dotted number wins.
    candidates << QStringLiteral("chromium") << QStringLiteral("google-chrome") << QStringLiteral("chromium-browser");
    for (const QString& program : candidates) {
        QProcess p;
        p.start(program, {QStringLiteral("--version")});
        if (!p.waitForStarted(3000))
            continue;
        p.waitForFinished(10000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // At least one dot is needed, so text like "Name 1.2.3" gives "1.2.3" while a bare number
        // is passed over.
        const auto m = QRegularExpression(QStringLiteral("(\\d+(?:\\.\\d+){1,3})")).match(out);
        if (m.hasMatch())
            return m.captured(1);
    }
    // Empty when no candidate starts or none prints a version.
    return {};
}

Desktop& Desktop::instance()
{
    auto& s = slot();
    if (!s)
        s = std::make_unique<Desktop>();
    return *s;
}

std::unique_ptr<Desktop> Desktop::replace(std::unique_ptr<Desktop> next)
{
    auto& s = slot();
    auto previous = std::move(s);
    s = std::move(next);
    return previous;
}

} // namespace kuvela
