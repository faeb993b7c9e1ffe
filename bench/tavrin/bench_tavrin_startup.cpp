// Start-up cost of tavrin: time from starting the process to its first painted
// window, against a program that shows an empty QWidget, measured in the same
// run, alternating; and the resident memory of each once shown.
//
//   bench_tavrin_startup [runs]          parent: runs the children, prints figures
//   bench_tavrin_startup --child empty|tavrin
#include "widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

long residentKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Prints "shown <rss kB>" at the window's first paint and ends the program.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !done) {
            done = true;
            QTimer::singleShot(0, [] {
                std::printf("shown %ld\n", residentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(o, e);
    }
    bool done = false;
};

int child(int argc, char *argv[], bool tavrin)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> w(tavrin ? new Widget : new QWidget);
    FirstPaint watch;
    w->installEventFilter(&watch);
    w->show();
    return app.exec();
}

struct Sample {
    double ms;
    long rssKb;
};

Sample runChild(const QString &kind)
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QByteArray(argv[2]) == "tavrin");
    // Without a display the children draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<double> empty, tavrin;
    long emptyRss = 0, tavrinRss = 0;
    runChild("empty"); // warm the file cache
    runChild("tavrin");
    for (int i = 0; i < runs; ++i) {
        const Sample e = runChild("empty");
        const Sample t = runChild("tavrin");
        if (e.rssKb < 0 || t.rssKb < 0) {
            std::fprintf(stderr, "a child program did not show its window\n");
            return 1;
        }
        empty.push_back(e.ms);
        tavrin.push_back(t.ms);
        emptyRss = e.rssKb;
        tavrinRss = t.rssKb;
    }
    const double me = median(empty), mt = median(tavrin);
    std::printf("start-up to the first painted window, median of %d runs each:\n", runs);
    std::printf("  empty QWidget  %7.1f ms   resident %6ld kB\n", me, emptyRss);
    std::printf("  tavrin         %7.1f ms   resident %6ld kB\n", mt, tavrinRss);
    std::printf("  ratio tavrin / empty: time %.2f, resident memory %.2f\n", mt / me,
                double(tavrinRss) / double(emptyRss));
    return 0;
}
