// What the flood bench watches in the tool under flood, shared by the two
// probes: the longest stall of the event loop, resident memory, and the
// moments things happened. The probe prints "ready" once the tool is up, then
// one line of figures after SECONDS:
//   rss_before_kb=… rss_after_kb=… longest_stall_ms=… own_stall_ms=… rows=… listed_ms=…
//   read_ms=… report_ms=… bounded_ms=… rss_bounded_kb=…
// A stall is the time between two ticks of the loop beyond its period. On a
// machine the flood itself loads (the sender, the kernel delivering its
// datagrams), part of it can be time the tool was ready to run and waited for
// a processor; "own" is the longest stall less that wait, read from the
// kernel's scheduler statistics of the tool's thread.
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

#include <fcntl.h>
#include <unistd.h>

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
        qint64 lastWait = runQueueWaitUs();
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            const qint64 wait = runQueueWaitUs();
            const qint64 stall = now - lastTick - 10;
            longestStall_ = qMax(longestStall_, stall);
            if (wait >= 0 && lastWait >= 0)
                ownStall_ = qMax(ownStall_, stall - (wait - lastWait) / 1000);
            lastTick = now;
            lastWait = wait;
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
        std::printf("rss_before_kb=%ld rss_after_kb=%ld longest_stall_ms=%lld own_stall_ms=%lld "
                    "rows=%d listed_ms=%lld read_ms=%lld report_ms=%lld bounded_ms=%lld "
                    "rss_bounded_kb=%ld\n",
                    rssBefore_, startup_compare::residentKb(),
                    static_cast<long long>(longestStall_), static_cast<long long>(ownStall_), rows,
                    static_cast<long long>(listedMs), static_cast<long long>(readMs),
                    static_cast<long long>(reportMs), static_cast<long long>(boundedMs_),
                    rssBounded_);
        std::fflush(stdout);
    }

private:
    // Time this thread has spent ready to run but waiting for a processor,
    // in microseconds (-1 where the kernel does not say). The file's second
    // field, in nanoseconds.
    static qint64 runQueueWaitUs()
    {
        static const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        char text[96];
        const ssize_t n = fd < 0 ? -1 : ::pread(fd, text, sizeof text - 1, 0);
        if (n <= 0)
            return -1;
        text[n] = 0;
        unsigned long long run = 0, wait = 0;
        if (std::sscanf(text, "%llu %llu", &run, &wait) != 2)
            return -1;
        return qint64(wait / 1000);
    }

    std::function<void(qint64)> step_;
    long rssBefore_ = -1;
    qint64 boundedMs_ = -1;
    long rssBounded_ = -1;
    qint64 longestStall_ = 0;
    qint64 ownStall_ = 0;
};

} // namespace flood
