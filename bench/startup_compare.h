// Shared by the benchmarks: the process's resident memory, and the start-up
// race of a program against an empty QWidget program.
//
// The race runs this benchmark's own program again as a child: with
// "--child empty" it must show an empty QWidget, with "--child <name>" the
// program under test, and either must print "shown <resident kB>" at its first
// painted window and end. Both kinds alternate in one run, after one warm-up
// run each; the medians are printed.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdio>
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

// Races the child `name` against the empty one `runs` times and prints the
// figures; 1 when a child showed nothing. Needs the application object.
inline int compare(const char *name, int runs)
{
    std::vector<double> empty, tested, ratios;
    long emptyRss = 0, testedRss = 0;
    runChild("empty"); // warm the file cache
    runChild(name);
    for (int i = 0; i < runs; ++i) {
        const Sample e = runChild("empty");
        const Sample t = runChild(name);
        if (e.rssKb < 0 || t.rssKb < 0) {
            std::fprintf(stderr, "a child program did not show its window\n");
            return 1;
        }
        empty.push_back(e.ms);
        tested.push_back(t.ms);
        ratios.push_back(t.ms / e.ms);
        emptyRss = e.rssKb;
        testedRss = t.rssKb;
    }
    const double me = median(empty), mt = median(tested);
    std::printf("start-up to the first painted window, median of %d runs each:\n", runs);
    std::printf("  %-15s%7.1f ms   resident %6ld kB\n", "empty QWidget", me, emptyRss);
    std::printf("  %-15s%7.1f ms   resident %6ld kB\n", name, mt, testedRss);
    std::printf("  ratio %s / empty: time %.2f, resident memory %.2f\n", name, mt / me,
                double(testedRss) / double(emptyRss));
    std::sort(ratios.begin(), ratios.end());
    std::printf("  time ratio of each pair run side by side: min %.2f, median %.2f, max %.2f\n",
                ratios.front(), ratios[ratios.size() / 2], ratios.back());
    return 0;
}

} // namespace startup_compare
