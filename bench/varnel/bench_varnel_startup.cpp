// Start-up cost of varnel: time from starting the process to the dialog's
// first paint, through the program's own start (the application object, its
// InitInstance and the modal dialog), against a program that shows an empty
// QWidget, alternating in the same run; and the resident memory of each once
// shown.
//
//   bench_varnel_startup [runs]          parent: runs the children, prints figures
//   bench_varnel_startup --child empty|varnel
#include "varnelapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Prints "shown <rss kB>" at the first paint of any window and ends the process
// there (the modal dialog has a loop of its own).
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget *>(o)->isWindow()) {
            std::printf("shown %ld\n", residentKb());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return QObject::eventFilter(o, e);
    }
};

bool g_watchFirstPaint = false;

void watchFirstPaint()
{
    if (g_watchFirstPaint)
        qApp->installEventFilter(new FirstPaint);
}
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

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

// The program's one application object; only the varnel child runs it.
CVarnelApp theApp;

int main(int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0) {
        g_watchFirstPaint = true;
        if (std::strcmp(argv[2], "varnel") == 0)
            return AfxWinMain(argc, argv);
        QApplication app(argc, argv);
        QWidget w;
        w.show();
        return app.exec();
    }
    // Without a display the children draw offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<double> empty, varnel;
    long emptyRss = 0, varnelRss = 0;
    runChild("empty"); // warm the file cache
    runChild("varnel");
    for (int i = 0; i < runs; ++i) {
        const Sample e = runChild("empty");
        const Sample v = runChild("varnel");
        if (e.rssKb < 0 || v.rssKb < 0) {
            std::fprintf(stderr, "a child program did not show its window\n");
            return 1;
        }
        empty.push_back(e.ms);
        varnel.push_back(v.ms);
        emptyRss = e.rssKb;
        varnelRss = v.rssKb;
    }
    const double me = median(empty), mv = median(varnel);
    std::printf("start-up to the first painted window, median of %d runs each:\n", runs);
    std::printf("  empty QWidget  %7.1f ms   resident %6ld kB\n", me, emptyRss);
    std::printf("  varnel         %7.1f ms   resident %6ld kB\n", mv, varnelRss);
    std::printf("  ratio varnel / empty: time %.2f, resident memory %.2f\n", mv / me,
                double(varnelRss) / double(emptyRss));
    return 0;
}
