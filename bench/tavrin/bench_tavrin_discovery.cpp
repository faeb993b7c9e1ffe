// Discovery burst: the real window searches once while N simulated readers on
// one network answer at the same moment. Each run first lets a bare client
// (bare_discovery.h) search the same readers from the same port: the floor.
// Prints the rows listed, the replies lost, the time from the click to the
// last row against the floor's time, and the longest stall of the window's
// event loop during the burst (the longest wait of a 1 ms timer); then the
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
#include <QPushButton>
#include <QUdpSocket>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Result {
    int rows = 0;
    double msToLastRow = 0;
    double longestStallMs = 0;
    int bufferBytes = 0;
};

// One search with a fresh window; `buffer` > 0 replaces the window's receive buffer.
Result searchOnce(int expected, int buffer)
{
    Widget w;
    w.show();
    QCoreApplication::processEvents();
    auto *socket = w.findChild<QUdpSocket *>();
    if (buffer > 0)
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, buffer);
    Result r;
    r.bufferBytes = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    auto *list = w.findChild<QListWidget *>("listWidget_device");

    QElapsedTimer clock, idle;
    StallWatch stalls;
    clock.start();
    idle.start();
    qint64 lastNs = 0;
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    int seen = 0;
    // Done when every reader is listed, or nothing new came for two seconds.
    while (list->count() < expected && idle.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (list->count() != seen) {
            seen = list->count();
            lastNs = clock.nsecsElapsed();
            idle.restart();
        }
    }
    stalls.stop();
    r.rows = list->count();
    r.msToLastRow = lastNs / 1e6;
    r.longestStallMs = stalls.longestMs();
    return r;
}

void report(const char *what, int expected, const std::vector<Result> &runs,
            const std::vector<double> &floorMs)
{
    std::vector<double> ms, ratio, stall;
    int worstRows = expected;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Result &r = runs[i];
        ms.push_back(r.msToLastRow);
        stall.push_back(r.longestStallMs);
        ratio.push_back(floorMs[i] > 0 ? r.msToLastRow / floorMs[i] : 0);
        worstRows = std::min(worstRows, r.rows);
        std::printf("  %-15s rows %4d  lost %4d  click to last row %7.1f ms  bare client %7.1f ms"
                    "  ratio %5.2f  longest stall %5.1f ms  (receive buffer %d bytes)\n",
                    what, r.rows, expected - r.rows, r.msToLastRow, floorMs[i], ratio.back(),
                    r.longestStallMs, r.bufferBytes);
    }
    const auto t = bare_discovery::spread(ms), q = bare_discovery::spread(ratio),
               s = bare_discovery::spread(stall);
    std::printf("%s, %d readers: click to last row %.1f / %.1f / %.1f ms (min/median/max), "
                "ratio to the bare client %.2f / %.2f / %.2f, longest stall %.1f / %.1f / %.1f "
                "ms; at worst %d of %d listed (%d lost)\n",
                what, expected, t.min, t.median, t.max, q.min, q.median, q.max, s.min, s.median,
                s.max, worstRows, expected, expected - worstRows);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int expected = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const uint32_t broadcast = bare_discovery::firstBroadcast();
    std::vector<Result> sized, plain;
    std::vector<double> sizedFloor, plainFloor;
    // The floor and the window alternate, so that both meet the same machine load.
    for (int i = 0; i < runs; ++i) {
        const auto bare =
            bare_discovery::search(broadcast, proto::SEARCH_PORT, expected, SETTING_RECEIVE_BUFFER);
        std::printf("  bare client     %4d of %d readers, %.1f ms\n", bare.names, expected,
                    bare.msToLast);
        sizedFloor.push_back(bare.msToLast);
        sized.push_back(searchOnce(expected, 0));
    }
    for (int i = 0; i < runs; ++i) {
        const auto bare = bare_discovery::search(broadcast, proto::SEARCH_PORT, expected, 212992);
        plainFloor.push_back(bare.msToLast);
        plain.push_back(searchOnce(expected, 212992));
    }
    report("sized buffer", expected, sized, sizedFloor);
    report("default buffer", expected, plain, plainFloor);
    return 0;
}
