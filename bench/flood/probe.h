// What the flood bench watches in the tool under flood, shared by the two
// probes: the longest stall of the event loop, resident memory, and the
// moments things happened. The probe prints "ready" once the tool is up, then
// one line of figures after SECONDS:
//   rss_before_kb=… rss_after_kb=… longest_stall_ms=… rows=… listed_ms=… read_ms=… report_ms=…
//   bounded_ms=… rss_bounded_kb=…
// (a moment is -1 when it never came). "bounded" is when everything the flood
// can grow had reached its bound, as the probe judges it (bounded()): growth
// after it is what a longer flood would add.
#pragma once

#include "bench/startup_compare.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace flood
{

class Probe
{
public:
    // `step` runs every 100 ms with the time since start; it does the real
    // user's part (search, select, read) and notes the moments.
    explicit Probe(std::function<void(qint64)> step) : step_(std::move(step)) {}

    void ready()
    {
        // Let the window settle before the first reading.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        rssBefore_ = startup_compare::residentKb();
        std::printf("ready\n");
        std::fflush(stdout);
    }

    // Runs the event loop for `seconds`, ticking every 10 ms.
    void run(int seconds)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0, lastStep = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestStall_ = qMax(longestStall_, now - lastTick - 10);
            lastTick = now;
            if (now - lastStep >= 100) {
                lastStep = now;
                step_(now);
            }
            if (now >= seconds * 1000LL)
                QCoreApplication::exit(0);
        });
        tick.start(10);
        QCoreApplication::exec();
    }

    // Notes the moment `t` and resident memory then, the first time it is called.
    void bounded(qint64 t)
    {
        if (boundedMs_ >= 0)
            return;
        boundedMs_ = t;
        rssBounded_ = startup_compare::residentKb();
    }

    void print(int rows, qint64 listedMs, qint64 readMs, qint64 reportMs) const
    {
        std::printf("rss_before_kb=%ld rss_after_kb=%ld longest_stall_ms=%lld rows=%d "
                    "listed_ms=%lld read_ms=%lld report_ms=%lld bounded_ms=%lld "
                    "rss_bounded_kb=%ld\n",
                    rssBefore_, startup_compare::residentKb(),
                    static_cast<long long>(longestStall_), rows, static_cast<long long>(listedMs),
                    static_cast<long long>(readMs), static_cast<long long>(reportMs),
                    static_cast<long long>(boundedMs_), rssBounded_);
        std::fflush(stdout);
    }

private:
    std::function<void(qint64)> step_;
    long rssBefore_ = -1;
    qint64 boundedMs_ = -1;
    long rssBounded_ = -1;
    qint64 longestStall_ = 0;
};

} // namespace flood
