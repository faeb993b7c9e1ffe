// Discovery burst: the real window, settled on its setting tab as a user
// would have it, searches once while N simulated readers on one network answer
// at the same moment. Each run first lets a bare client (bare_discovery.h)
// search the same readers from the same port: the floor.
//
// Prints the rows listed, the replies lost, and two moments after the click:
//   last row  the last reader entered the list; the bare client's end point
//             is the same (the last new name it received);
//   shown     the whole burst is on screen: the log pane holds the last
//             reader's line and the window has painted since.
// The last row is quoted against the floor (ratio, and the milliseconds the
// window adds), with the longest stall of the window's event loop from the
// click until the burst is shown (the longest wait of a 1 ms timer); then the
// same with the kernel's default receive buffer instead of the window's.
//
//   bench_tavrin_discovery N [runs]     (run by bench/tavrin/run in a namespace)
#include "bench/bare_discovery.h"
#include "bench/stall_watch.h"
#include "tavrin/receive_buffer.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Notes when the window last finished painting (its backing store brought up
// to date), which a QWidget sees only from outside.
class PaintClock : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool painting = event->type() == QEvent::UpdateRequest && receiver == window;
        const bool r = QApplication::notify(receiver, event);
        if (painting && clock)
            lastPaintNs = clock->nsecsElapsed();
        return r;
    }

    QObject *window = nullptr;
    const QElapsedTimer *clock = nullptr;
    qint64 lastPaintNs = -1;
};

struct Result {
    int rows = 0;
    double msToLastRow = 0;
    double msToShown = -1; // -1: the log never held the last reader's line
    double longestStallMs = 0;
    int bufferBytes = 0;
};

// Lets the window finish what its start-up left queued (layouts, the first
// paints), so that the click meets a window at rest.
void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The burst itself, from the click until `done` or two quiet seconds. A
// function of its own, so that a profiler can count this part alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*clickAndWait*').
Q_NEVER_INLINE void clickAndWait(QPushButton *search, const std::function<bool()> &done,
                                 const QElapsedTimer &idle)
{
    search->click();
    while (!done() && idle.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// One search with a fresh window; `buffer` > 0 replaces the window's receive buffer.
Result searchOnce(PaintClock &app, int expected, int buffer)
{
    Widget w;
    w.findChild<QTabWidget *>("tabWidget")->setCurrentWidget(w.findChild<QWidget *>("setting"));
    w.show();
    settle();
    auto *socket = w.findChild<QUdpSocket *>();
    if (buffer > 0)
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, buffer);
    Result r;
    r.bufferBytes = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    auto *list = w.findChild<QListWidget *>("listWidget_device");
    auto *log = w.findChild<QPlainTextEdit *>("plainTextEdit_result");

    QElapsedTimer clock, idle;
    qint64 lastRowNs = 0, logDoneNs = -1;
    QString lastName;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&] {
        lastRowNs = clock.nsecsElapsed();
        lastName = list->item(list->count() - 1)->text();
        logDoneNs = -1;
        idle.restart();
    });
    // Only the newest line is looked at: reading the pane would itself cost.
    QObject::connect(log, &QPlainTextEdit::textChanged, [&] {
        if (logDoneNs < 0 && !lastName.isEmpty() &&
            log->document()->lastBlock().text().endsWith(QLatin1Char(' ') + lastName))
            logDoneNs = clock.nsecsElapsed();
    });
    app.window = &w;
    app.clock = &clock;
    app.lastPaintNs = -1;

    StallWatch stalls;
    clock.start();
    idle.start();
    // Done when every reader is listed and shown, or nothing new came for two seconds.
    const auto shown = [&] { return logDoneNs >= 0 && app.lastPaintNs > logDoneNs; };
    clickAndWait(
        w.findChild<QPushButton *>("pushButton_search_device"),
        [&] { return list->count() >= expected && shown(); }, idle);
    stalls.stop();
    app.window = nullptr;
    r.rows = list->count();
    r.msToLastRow = lastRowNs / 1e6;
    if (shown())
        r.msToShown = app.lastPaintNs / 1e6;
    r.longestStallMs = stalls.longestMs();
    return r;
}

// Times and ratios are summed up over the runs in which neither the window
// nor its floor lost a reader; the others are counted apart.
void report(const char *what, int expected, const std::vector<Result> &runs,
            const std::vector<bare_discovery::Result> &floors)
{
    std::vector<double> ms, ratio, extra, shown, stall;
    int worstRows = expected, lostRuns = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Result &r = runs[i];
        const bare_discovery::Result &f = floors[i];
        const bool whole = bare_discovery::comparable(r.rows, f.names, expected);
        worstRows = std::min(worstRows, r.rows);
        stall.push_back(r.longestStallMs);
        std::printf("  %-15s rows %4d  lost %4d  click to last row %7.1f ms  bare client %4d "
                    "readers %7.1f ms",
                    what, r.rows, expected - r.rows, r.msToLastRow, f.names, f.msToLast);
        if (!whole) {
            ++lostRuns;
            std::printf("  (readers lost: not compared)\n");
            continue;
        }
        ms.push_back(r.msToLastRow);
        shown.push_back(r.msToShown);
        ratio.push_back(r.msToLastRow / f.msToLast);
        extra.push_back(r.msToLastRow - f.msToLast);
        std::printf("  ratio %5.2f (+%.1f ms)  shown %7.1f ms  longest stall %5.1f ms"
                    "  (receive buffer %d bytes, bare client %d)\n",
                    ratio.back(), extra.back(), r.msToShown, r.longestStallMs, r.bufferBytes,
                    f.bufferBytes);
    }
    const auto t = bare_discovery::spread(ms), q = bare_discovery::spread(ratio),
               x = bare_discovery::spread(extra), v = bare_discovery::spread(shown),
               s = bare_discovery::spread(stall);
    std::printf("%s, %d readers, %zu of %zu runs with every reader (min/median/max): click to "
                "last row %.1f / %.1f / %.1f ms, ratio to the bare client %.2f / %.2f / %.2f "
                "(+%.1f / +%.1f / +%.1f ms), burst shown %.1f / %.1f / %.1f ms; longest stall "
                "(all runs) %.1f / %.1f / %.1f ms; %d runs lost readers, at worst %d of %d "
                "listed (%d lost)\n",
                what, expected, ms.size(), runs.size(), t.min, t.median, t.max, q.min, q.median,
                q.max, x.min, x.median, x.max, v.min, v.median, v.max, s.min, s.median, s.max,
                lostRuns, worstRows, expected, expected - worstRows);
}

} // namespace

int main(int argc, char *argv[])
{
    PaintClock app(argc, argv);
    const int expected = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const uint32_t broadcast = bare_discovery::firstBroadcast();
    std::vector<Result> sized, plain;
    std::vector<bare_discovery::Result> sizedFloor, plainFloor;
    // The floor and the window alternate, so that both meet the same machine
    // load; each floor asks for its buffer as the window does (its own size,
    // forced where it may; the default one with SO_RCVBUF alone).
    for (int i = 0; i < runs; ++i) {
        sizedFloor.push_back(bare_discovery::search(broadcast, proto::SEARCH_PORT, expected,
                                                    SETTING_RECEIVE_BUFFER,
                                                    bare_discovery::BufferRule::Forced));
        sized.push_back(searchOnce(app, expected, 0));
    }
    for (int i = 0; i < runs; ++i) {
        plainFloor.push_back(bare_discovery::search(broadcast, proto::SEARCH_PORT, expected, 212992,
                                                    bare_discovery::BufferRule::Capped));
        plain.push_back(searchOnce(app, expected, 212992));
    }
    report("sized buffer", expected, sized, sizedFloor);
    report("default buffer", expected, plain, plainFloor);
    return 0;
}
