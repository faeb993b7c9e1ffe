// Shared by the benchmarks: the process's resident memory, and the start-up
// race of a program against its floor and an empty QWidget program.
//
// The race runs this benchmark's own program again as a child: with
// "--child empty" it must show an empty QWidget, with "--child floor" the
// tool's floor (a plain Qt program that shows the same form as the tool, with
// none of the tool's logic), with "--child <name>" the program under test, and
// each must print "shown <resident kB>" once its first window is painted whole,
// every control in it included, and end: every child installs the same
// `WholeFirstPaint` watch, so that all stop their clocks at the same point.
// The kinds alternate in one run, after one warm-up run each; the medians are
// printed, and the ratio of each pair run side by side.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace startup_compare
{

// VmRSS of this process in kB, or -1.
inline long residentKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Without a display the children draw offscreen. Call before the application object.
inline void offscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The child's end of the race. Installed on the application, it waits for the
// first window to paint, then for every visible control of that window to
// have painted too (Qt paints a window and its controls in one pass, which a
// call posted from the window's own paint follows), then prints
// "shown <resident kB>" and ends the process. A window's Paint event alone
// comes before any of its controls is drawn.
class WholeFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!window_ && w->isWindow()) {
            window_ = w;
            QTimer::singleShot(0, this, [this] { reportWhenWhole(); });
        }
        if (window_ && (w == window_ || window_->isAncestorOf(w)))
            painted_.insert(w);
        return false;
    }

private:
    // Controls of the window that are on screen and not painted yet.
    int unpainted() const
    {
        int n = 0;
        for (QWidget *c : window_->findChildren<QWidget *>())
            if (c->isVisible() && !c->visibleRegion().isEmpty() && !painted_.contains(c))
                ++n;
        return n;
    }
    void reportWhenWhole()
    {
        // A control still waiting is painted in a later pass; after a few
        // passes the figure is printed anyway, with a word of it.
        const int left = unpainted();
        if (left > 0 && ++passes_ < 20) {
            QTimer::singleShot(0, this, [this] { reportWhenWhole(); });
            return;
        }
        if (left > 0)
            std::fprintf(stderr, "%d controls were never painted\n", left);
        std::printf("shown %ld\n", residentKb());
        std::fflush(stdout);
        std::_Exit(0);
    }

    QWidget *window_ = nullptr;
    QSet<QWidget *> painted_;
    int passes_ = 0;
};

struct Sample {
    double ms;
    long rssKb;
};

inline Sample runChild(const QString &kind)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {"--child", kind});
    p.waitForReadyRead(30000);
    const double ms = t.nsecsElapsed() / 1e6;
    const QByteArray line = p.readLine().trimmed();
    p.waitForFinished(30000);
    return {ms, line.startsWith("shown ") ? line.mid(6).toLong() : -1};
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Races the child `name` against its floor and the empty window `runs` times
// and prints the figures; 1 when a child showed nothing. `floor` says what the
// floor draws. Needs the application object.
inline int compare(const char *name, const char *floor, int runs)
{
    const QString kinds[3] = {QStringLiteral("empty"), QStringLiteral("floor"),
                              QString::fromLatin1(name)};
    const char *const labels[3] = {"empty QWidget", "its floor", name};
    std::vector<double> ms[3], toFloor, toEmpty;
    long rss[3] = {0, 0, 0};
    for (const QString &kind : kinds)
        runChild(kind); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        Sample s[3];
        for (int k = 0; k < 3; ++k) {
            s[k] = runChild(kinds[k]);
            if (s[k].rssKb < 0) {
                std::fprintf(stderr, "a child program did not show its window\n");
                return 1;
            }
            ms[k].push_back(s[k].ms);
            rss[k] = s[k].rssKb;
        }
        toEmpty.push_back(s[2].ms / s[0].ms);
        toFloor.push_back(s[2].ms / s[1].ms);
    }
    double med[3];
    std::printf("start-up to the first window painted whole, median of %d runs each "
                "(floor: %s):\n",
                runs, floor);
    for (int k = 0; k < 3; ++k) {
        med[k] = median(ms[k]);
        std::printf("  %-15s%7.1f ms   resident %6ld kB\n", labels[k], med[k], rss[k]);
    }
    std::sort(toFloor.begin(), toFloor.end());
    std::sort(toEmpty.begin(), toEmpty.end());
    std::printf("  ratio %s / its floor: time %.2f (pairs side by side: min %.2f, median %.2f, "
                "max %.2f), resident memory %.2f\n",
                name, med[2] / med[1], toFloor.front(), toFloor[toFloor.size() / 2], toFloor.back(),
                double(rss[2]) / double(rss[1]));
    std::printf("  ratio %s / empty: time %.2f (pairs: min %.2f, median %.2f, max %.2f), "
                "resident memory %.2f\n",
                name, med[2] / med[0], toEmpty.front(), toEmpty[toEmpty.size() / 2], toEmpty.back(),
                double(rss[2]) / double(rss[0]));
    std::printf("  floor / empty: time %.2f, resident memory %.2f\n", med[1] / med[0],
                double(rss[1]) / double(rss[0]));
    return 0;
}

} // namespace startup_compare
