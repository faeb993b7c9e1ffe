// Discovery by varnel's dialog: one search answered by many simulated readers
// (bench/varnel/run puts them in another namespace). Prints the lines listed,
// the replies lost, the kernel's drop count of the dialog's socket and the time
// from the click to the last line.
//
//   bench_varnel_discovery READERS [SEARCHES]
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace
{

// Drops counted by the kernel for the UDP socket bound to `port` (/proc/net/udp).
long socketDrops(int port)
{
    QFile f("/proc/net/udp");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray local = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        if (cols.size() > 12 && cols[1].endsWith(local))
            return cols.last().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int readers = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int searches = argc > 2 ? std::atoi(argv[2]) : 3;
    RegisterVarnelResources();
    CVarnelDlg dlg;
    if (!dlg.Create(CVarnelDlg::IDD) || !dlg.m_socketReady) {
        std::fprintf(stderr, "the dialog could not open its socket\n");
        return 1;
    }
    QWidget *search = dlg.GetDlgItem(IDC_SEARCH_DEVICE)->m_hWnd;
    for (int round = 1; round <= searches; ++round) {
        const long dropsBefore = socketDrops(CVarnelDlg::LOCAL_PORT);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(search, Qt::LeftButton);
        int lines = 0;
        qint64 lastLineNs = 0, lastChange = clock.elapsed();
        // The event loop runs as in the program; a zero timer looks at the list
        // after every pass, until every reader is listed or nothing new came
        // for two seconds.
        QEventLoop loop;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const int now = dlg.m_deviceList.GetCount();
            if (now != lines) {
                lines = now;
                lastLineNs = clock.nsecsElapsed();
                lastChange = clock.elapsed();
            }
            if (lines >= readers || clock.elapsed() - lastChange >= 2000)
                loop.quit();
        });
        watch.start(0);
        loop.exec();
        const long drops = socketDrops(CVarnelDlg::LOCAL_PORT) - dropsBefore;
        std::printf("search %d: %d of %d readers listed, %d replies lost (kernel drops %ld), "
                    "click to last line %.1f ms\n",
                    round, lines, readers, readers - lines, drops, lastLineNs / 1e6);
        std::fflush(stdout);
    }
    return 0;
}
