// varnel's dialog under flood (bench/flood/run): the real dialog, offscreen. At
// one second it searches as a user would; when the real reader R1 is listed it
// selects it, reads its parameters, and then presses the buzzer's Set. Prints
// the figures of probe.h (no test tab here: report_ms is always -1). Its bounds
// are reached when the list is full or the search's time for replies is over.
//
// A second line tells how long replies wait in the socket's receive queue
// under the flood, since a search reply is judged when it is read:
//   reader_wait_ms=… queue_max_bytes=… queue_drops=…
// reader_wait_ms runs from the search to the moment R1's answer is listed (R1
// answers at once); the queue figures are the kernel's, sampled every 100 ms.
//
//   bench_flood_varnel SECONDS
#include "bench/flood/probe.h"
#include "bench/udp_socket_stats.h"
#include "protocol/searchwindow.h"
#include "varnel/varneldlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    RegisterVarnelResources();
    CVarnelDlg dlg;
    if (!dlg.Create(CVarnelDlg::IDD) || !dlg.m_socketReady) {
        std::fprintf(stderr, "the dialog could not open its socket\n");
        return 1;
    }
    const auto press = [&dlg](int id) {
        QTest::mouseClick(dlg.GetDlgItem(id)->m_hWnd, Qt::LeftButton);
    };
    QElapsedTimer clock;
    qint64 searchedAt = -1, listedAt = -1;
    // Lines go in at the top: each look reads only the lines new since the last.
    int linesSeen = 0, r1Line = -1;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const int count = dlg.m_deviceList.GetCount();
        if (searchedAt < 0 || listedAt >= 0 || count == linesSeen) {
            linesSeen = std::max(0, count);
            return;
        }
        for (int i = 0; i < count - linesSeen && r1Line < 0; ++i) {
            CString text;
            dlg.m_deviceList.GetText(i, text);
            if (text == "R1")
                r1Line = i;
        }
        linesSeen = count;
        if (r1Line >= 0)
            listedAt = clock.elapsed();
    });
    look.start(5);

    qint64 listedMs = -1, readMs = -1;
    bool asked = false, written = false;
    long queueMax = 0, dropsBefore = -1, drops = 0;
    flood::Probe probe([&](qint64 t) {
        const udp_socket_stats::Stats queue = udp_socket_stats::forPort(CVarnelDlg::LOCAL_PORT);
        queueMax = std::max(queueMax, queue.queuedBytes);
        if (dropsBefore < 0)
            dropsBefore = queue.drops;
        drops = queue.drops - dropsBefore;
        if (searchedAt < 0 && t >= 1000) {
            linesSeen = 0;
            searchedAt = clock.elapsed();
            press(IDC_SEARCH_DEVICE);
        }
        if (searchedAt >= 0 && (dlg.m_deviceList.GetCount() >= CVarnelDlg::MAX_READERS ||
                                clock.elapsed() > searchedAt + proto::SEARCH_REPLY_WINDOW_MS + 100))
            probe.bounded(t);
        if (listedMs < 0 && listedAt >= 0) {
            listedMs = t;
            // The line may have moved down since it was seen.
            int line = -1;
            for (int i = r1Line; i < dlg.m_deviceList.GetCount() && line < 0; ++i) {
                CString text;
                dlg.m_deviceList.GetText(i, text);
                if (text == "R1")
                    line = i;
            }
            dlg.m_deviceList.SetCurSel(line);
            dlg.m_paramsReceived = 0;
            asked = true;
            press(IDC_GET_PARAMETERS);
        }
        if (asked && readMs < 0 && dlg.m_paramsReceived)
            readMs = t;
        if (readMs >= 0 && !written) {
            written = true;
            press(IDC_SET_BUZZER);
        }
    });
    probe.ready();
    clock.start();
    probe.run(seconds);
    probe.print(dlg.m_deviceList.GetCount(), listedMs, readMs, -1);
    std::printf("reader_wait_ms=%lld queue_max_bytes=%ld queue_drops=%ld\n",
                static_cast<long long>(listedAt >= 0 ? listedAt - searchedAt : -1), queueMax,
                drops);
    return 0;
}
