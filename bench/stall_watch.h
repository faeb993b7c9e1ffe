// The longest stall of the event loop while it runs: a 1 ms timer ticks, and
// the longest time between two ticks is the longest the window could not
// paint, answer or serve a timer.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

class StallWatch
{
public:
    StallWatch()
    {
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longestNs = std::max(longestNs, now - lastTickNs);
            lastTickNs = now;
        });
        clock.start();
        ticker.start(1);
    }
    // Stops watching; the figure stays. The time since the last tick counts
    // too: a loop held from before the first tick to the end stalled all along.
    void stop()
    {
        ticker.stop();
        longestNs = std::max(longestNs, clock.nsecsElapsed() - lastTickNs);
    }
    double longestMs() const { return longestNs / 1e6; }

private:
    QTimer ticker;
    QElapsedTimer clock;
    qint64 lastTickNs = 0;
    qint64 longestNs = 0;
};
