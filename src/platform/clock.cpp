/*
 * Keeps program-wide state in function-local statics: the replaceable clock, a stack of
 * slow-request watches of which only the latest hears reports, and a count of live painting waits.
 * Pauses either go through Clock::waitMs, which serves non-input events in slices of at most 10
 * ms, or through serveUntil, which runs a full event loop and checks its condition every 25 ms.
 * Fixed pauses follow the TimeScale setting, while presence bounds never shrink below the road's
 * own time unless KUVELA_PRESENCE_SCALE is set.
 */
#include "platform/clock.h"

#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace kuvela {
namespace {
std::unique_ptr<Clock>& slot()
{
    static std::unique_ptr<Clock> current;
    return current;
}

std::vector<SlowRequestWatch*>& slowWatches()
{
    static std::vector<SlowRequestWatch*> watches;
    return watches;
}

int& paintingWaits()
{
    static int count = 0;
    return count;
}
} // namespace

PaintingWait::PaintingWait() { ++paintingWaits(); }

PaintingWait::~PaintingWait() { --paintingWaits(); }

bool PaintingWait::active() { return paintingWaits() > 0; }

SlowRequestWatch::SlowRequestWatch(std::function<void(int)> report) : report_(std::move(report))
{
    slowWatches().push_back(this);
}

SlowRequestWatch::~SlowRequestWatch()
{
    auto& all = slowWatches();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void SlowRequestWatch::running(qint64 ms)
{
    // Reports start only past QuietMs, and with no watch alive a slow request goes unreported.
    if (ms < QuietMs || slowWatches().empty())
        return;
    SlowRequestWatch* w = slowWatches().back();
    // Seconds are truncated, so 3400 ms and 3900 ms both give 3 and produce one report between
    // them.
    const int seconds = int(ms / 1000);
    if (seconds != w->reported_) {
        w->reported_ = seconds;
        w->report_(seconds);
    }
}

void SlowRequestWatch::ended()
{
    if (slowWatches().empty())
        return;
    SlowRequestWatch* w = slowWatches().back();
    // A 0 goes out only after something was reported, so a quick request stays silent.
    if (w->reported_ != 0) {
        w->reported_ = 0;
        w->report_(0);
    }
}

void serveWindowsBriefly()
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or off its thread, nothing is served.
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

QDateTime Clock::now() const { return QDateTime::currentDateTime(); }

void Clock::waitMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        const qint64 left = ms - timer.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 10)));
    }
}

void serveUntil(const std::function<bool()>& done)
{
    // Checked first so that a condition already met needs no event loop.
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(25);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

double timeScale()
{
    bool ok = false;
    const double v = Settings::forProgram().text(setting::TimeScale).toDouble(&ok);
    // A missing, non-numeric, zero or negative setting falls back to 1.
    return ok && v > 0 ? v : 1.0;
}

namespace {
int scaled(int ms, double scale)
{
    if (ms <= 0 || scale == 1.0)
        return ms;
    // At scale 0.001 a 200 ms pause rounds to 0 and is lifted to 1, so a positive pause never
    // vanishes.
    return std::max(1, int(std::lround(ms * scale)));
}
} // namespace

int scaledMs(int ms) { return scaled(ms, timeScale()); }

int presenceMs(int ms)
{
    bool ok = false;
    const double shortened = qEnvironmentVariable("KUVELA_PRESENCE_SCALE").toDouble(&ok);
    if (ok && shortened > 0)
        return scaled(ms, shortened);
    // Without the override a scale below 1 counts as 1: at 0.01 a 5000 ms bound stays 5000, at 2
    // it becomes 10000.
    return scaled(ms, std::max(1.0, timeScale()));
}

Clock& Clock::instance()
{
    auto& s = slot();
    if (!s)
        s = std::make_unique<Clock>();
    return *s;
}

std::unique_ptr<Clock> Clock::replace(std::unique_ptr<Clock> next)
{
    auto& s = slot();
    auto previous = std::move(s);
    s = std::move(next);
    return previous;
}

} // namespace kuvela
