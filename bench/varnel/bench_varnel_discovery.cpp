// Discovery by varnel's dialog: one search answered by many simulated readers
// (bench/varnel/run puts them in another namespace). Before each search a bare
// client (bare_discovery.h) sends the same search from a port of its own: the
// floor. Prints the lines listed, the replies lost, the kernel's drop count of
// the dialog's socket, the time from the click to the last line against the
// floor's time, and the longest stall of the dialog's event loop during the
// burst (the longest wait of a 1 ms timer).
//
// Two end points, as tavrin's bench has: "listed", the last reader entered
// the list (the bare client's end point is the same, the last new name it
// received), and "painted", the list has been drawn, laid out, with every
// line it will hold. Both are quoted against the floor. The dialog is shown
// and idle before each click, so that no search pays for the window's first
// painting or for what the one before left to paint. The click is the release
// of the mouse button, which starts the search; the button is pressed (and
// painted pressed) before, as a hand holds it down for a moment.
//
//   bench_varnel_discovery READERS [SEARCHES]
#include "bench/bare_discovery.h"
#include "bench/stall_watch.h"
#include "bench/udp_socket_stats.h"
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

// Tells when an event has been handled (a paint is done once its event returns).
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    std::function<void(QObject *, QEvent *)> handled;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool result = QApplication::notify(receiver, event);
        if (handled && type == QEvent::Paint)
            handled(receiver, event);
        return result;
    }
};

// Lets the event loop run until nothing is left to do.
void settle()
{
    QTest::qWait(50);
}

// The timed part of a search: the release, then the event loop until `loop`
// quits (unless `done` already holds). A function of its own so that a
// profiler can count only this part:
//   VARNEL_BENCH_WRAP="valgrind --tool=callgrind --collect-atstart=no
//                      --toggle-collect=*timedSearch*" bench/varnel/run build N
__attribute__((noinline)) void timedSearch(QWidget *search, QEventLoop &loop,
                                           const std::function<bool()> &done)
{
    QTest::mouseRelease(search, Qt::LeftButton);
    if (!done())
        loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApplication app(argc, argv);
    const int readers = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int searches = argc > 2 ? std::atoi(argv[2]) : 3;
    RegisterVarnelResources();
    CVarnelDlg dlg;
    if (!dlg.Create(CVarnelDlg::IDD) || !dlg.m_socketReady) {
        std::fprintf(stderr, "the dialog could not open its socket\n");
        return 1;
    }
    QWidget *search = dlg.GetDlgItem(IDC_SEARCH_DEVICE)->m_hWnd;
    auto *list = qobject_cast<QListWidget *>(dlg.m_deviceList.m_hWnd);
    if (!list || !QTest::qWaitForWindowExposed(dlg.m_hWnd)) {
        std::fprintf(stderr, "the dialog was not shown\n");
        return 1;
    }
    QElapsedTimer clock;
    QEventLoop *waiting = nullptr;
    // The count the list had when it was last painted, and when that paint ended.
    int paintedLines = -1;
    int listPaints = 0; // paints of the list since the click
    qint64 paintedNs = 0;
    qint64 listedNs = -1; // when the list first held every reader, since the click
    bool timing = false;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (timing && listedNs < 0 && list->count() >= readers)
            listedNs = clock.nsecsElapsed();
    });
    app.handled = [&](QObject *receiver, QEvent *) {
        if (receiver != list->viewport())
            return;
        // A list painted before it is laid out again shows the lines of its
        // old layout, as its scroll bar does (one step per line): the paint
        // counts the lines its layout holds.
        const QScrollBar *bar = list->verticalScrollBar();
        paintedLines = list->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                           ? std::min(list->count(), bar->maximum() + bar->pageStep())
                           : list->count();
        paintedNs = clock.nsecsElapsed();
        ++listPaints;
        if (waiting && paintedLines >= readers)
            waiting->quit();
    };
    std::vector<double> times, ratios, listedTimes, listedRatios, stalls;
    int worstLines = readers, lostRuns = 0;
    // The receive buffer the kernel granted the dialog, which asks with SO_RCVBUF
    // alone (capped at net.core.rmem_max); its floor asks the same way.
    int dialogBuffer = 0;
    socklen_t bufferLen = sizeof dialogBuffer;
    ::getsockopt(dlg.m_socket, SOL_SOCKET, SO_RCVBUF, &dialogBuffer, &bufferLen);
    for (int round = 1; round <= searches; ++round) {
        // The dialog holds 24680; the readers answer the port a search came from.
        const auto bare =
            bare_discovery::search(0xFFFFFFFFu, 0, readers, proto::RECEIVE_BUFFER_BYTES,
                                   bare_discovery::BufferRule::Capped);
        settle();
        QTest::mousePress(search, Qt::LeftButton);
        settle();
        const long dropsBefore = udp_socket_stats::forPort(CVarnelDlg::LOCAL_PORT).drops;
        paintedLines = -1;
        listPaints = 0;
        StallWatch stallWatch;
        // The event loop runs as in the program, with nothing spinning beside
        // it (the readers share the processors), until every reader is listed
        // and painted or nothing new came for two seconds.
        QEventLoop loop;
        int lines = list->count();
        qint64 lastChangeNs = 0; // the clock starts at the click
        QTimer quiet;
        QObject::connect(&quiet, &QTimer::timeout, [&] {
            if (list->count() != lines) {
                lines = list->count();
                lastChangeNs = clock.nsecsElapsed();
            } else if (clock.nsecsElapsed() - lastChangeNs >= 2000000000LL) {
                loop.quit();
            }
        });
        quiet.start(100);
        waiting = &loop;
        listedNs = -1;
        timing = true;
        clock.start();
        timedSearch(search, loop, [&] { return paintedLines >= readers; });
        timing = false;
        waiting = nullptr;
        stallWatch.stop();
        lines = list->count();
        // The time the list was first painted with all the lines it got.
        const qint64 lastLineNs = paintedLines == lines ? paintedNs : lastChangeNs;
        const long drops = udp_socket_stats::forPort(CVarnelDlg::LOCAL_PORT).drops - dropsBefore;
        const double ms = lastLineNs / 1e6;
        // Every reader listed, or else the last change.
        const double listedMs = (listedNs >= 0 ? listedNs : lastChangeNs) / 1e6;
        stalls.push_back(stallWatch.longestMs());
        worstLines = std::min(worstLines, lines);
        // Runs in which the dialog or its floor lost readers end sooner: they
        // are shown, and left out of the times and ratios.
        const bool whole = bare_discovery::comparable(lines, bare.names, readers);
        if (whole) {
            times.push_back(ms);
            ratios.push_back(ms / bare.msToLast);
            listedTimes.push_back(listedMs);
            listedRatios.push_back(listedMs / bare.msToLast);
        } else {
            ++lostRuns;
        }
        std::printf("search %d: %d of %d readers listed, %d replies lost (kernel drops %ld), "
                    "click to last line listed %.1f ms, painted %.1f ms, bare client %d readers "
                    "in %.1f ms, ",
                    round, lines, readers, readers - lines, drops, listedMs, ms, bare.names,
                    bare.msToLast);
        if (whole)
            std::printf("ratio listed %.2f, painted %.2f, ", listedRatios.back(), ratios.back());
        else
            std::printf("readers lost: not compared, ");
        std::printf("longest stall %.1f ms, list painted %d times (receive buffer %d bytes, bare "
                    "client %d)\n",
                    stalls.back(), listPaints, dialogBuffer, bare.bufferBytes);
        std::fflush(stdout);
    }
    const auto t = bare_discovery::spread(times), q = bare_discovery::spread(ratios),
               s = bare_discovery::spread(stalls), lt = bare_discovery::spread(listedTimes),
               lq = bare_discovery::spread(listedRatios);
    std::printf("%d readers, %zu of %d searches with every reader: click to last line painted "
                "%.1f / %.1f / %.1f ms (min/median/max), ratio to the bare client %.2f / %.2f / "
                "%.2f; longest stall (all searches) %.1f / %.1f / %.1f ms; %d searches lost "
                "readers, at worst %d of %d listed (%d lost)\n",
                readers, times.size(), searches, t.min, t.median, t.max, q.min, q.median, q.max,
                s.min, s.median, s.max, lostRuns, worstLines, readers, readers - worstLines);
    std::printf("%d readers: click to last line listed %.1f / %.1f / %.1f ms, ratio to the bare "
                "client %.2f / %.2f / %.2f\n",
                readers, lt.min, lt.median, lt.max, lq.min, lq.median, lq.max);
    return 0;
}
