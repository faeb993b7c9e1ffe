// Discovery burst: the real window searches once while N simulated readers on
// one network answer at the same moment. Prints the rows listed, the replies
// lost and the time from the click to the last row, first with the receive
// buffer the window asks for, then with the kernel's default buffer.
//
//   bench_tavrin_discovery N [runs]     (run by bench/tavrin/run in a namespace)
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
    qint64 msToLastRow = 0;
    int bufferBytes = 0;
};

// One search with a fresh window; `buffer` > 0 replaces the window's receive buffer.
Result searchOnce(int expected, int buffer)
{
    Widget w;
    w.show();
    auto *socket = w.findChild<QUdpSocket *>();
    if (buffer > 0)
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, buffer);
    Result r;
    r.bufferBytes = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    auto *list = w.findChild<QListWidget *>("listWidget_device");
    QElapsedTimer clock, idle;
    clock.start();
    idle.start();
    qint64 last = 0;
    w.findChild<QPushButton *>("pushButton_search_device")->click();
    int seen = 0;
    // Done when every reader is listed, or nothing new came for two seconds.
    while (list->count() < expected && idle.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (list->count() != seen) {
            seen = list->count();
            last = clock.elapsed();
            idle.restart();
        }
    }
    r.rows = list->count();
    r.msToLastRow = last;
    return r;
}

void report(const char *what, int expected, const std::vector<Result> &runs)
{
    std::vector<qint64> ms;
    int worstRows = expected;
    for (const Result &r : runs) {
        ms.push_back(r.msToLastRow);
        worstRows = std::min(worstRows, r.rows);
        std::printf(
            "  %-16s rows %4d  lost %4d  click to last row %5lld ms  (receive buffer %d bytes)\n",
            what, r.rows, expected - r.rows, static_cast<long long>(r.msToLastRow), r.bufferBytes);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %lld ms to the last row, at worst %d of %d listed (%d lost)\n", what,
                static_cast<long long>(ms[ms.size() / 2]), worstRows, expected,
                expected - worstRows);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int expected = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::vector<Result> sized, plain;
    for (int i = 0; i < runs; ++i)
        sized.push_back(searchOnce(expected, 0));
    for (int i = 0; i < runs; ++i)
        plain.push_back(searchOnce(expected, 212992));
    report("sized buffer", expected, sized);
    report("default buffer", expected, plain);
    return 0;
}
