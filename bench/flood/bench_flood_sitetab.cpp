// tavrin's Site tab under flood (bench/flood/run): the tab alone, offscreen.
// Its socket is opened by a first refresh before "ready port=N" is printed,
// so that the sender can aim at that port; at one second it refreshes again
// as a user would. "listed" is when the real reader R1 has its row, "read"
// when that refresh has ended (Searching… over, firmware asked). It is
// bounded once the refresh has ended or its table is full.
//
//   bench_flood_sitetab SECONDS
#include "bench/flood/probe.h"
#include "tavrin/sitetab.h"

#include <QApplication>
#include <QSignalSpy>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;

    SiteTab tab;
    tab.show();
    tab.refresh();
    {
        QSignalSpy first(&tab, &SiteTab::workFinished);
        first.wait(10000);
    }
    std::printf("port=%u\n", unsigned(tab.localPort()));
    std::fflush(stdout);

    qint64 listedMs = -1, doneMs = -1;
    bool searched = false;
    bool refreshing = false;
    QObject::connect(&tab, &SiteTab::workFinished, [&] { refreshing = false; });
    flood::Probe probe([&](qint64 t) {
        if (!searched && t >= 1000) {
            searched = true;
            refreshing = tab.refresh();
        }
        if (searched && !refreshing && doneMs < 0)
            doneMs = t;
        if (listedMs < 0)
            for (int row = 0; row < tab.model()->rowCount(); ++row)
                if (searched && tab.model()->reader(row).name() == "R1" &&
                    tab.model()->reader(row).heard)
                    listedMs = t;
        if (doneMs >= 0 || tab.model()->rowCount() >= 10000)
            probe.bounded(t);
    });
    probe.ready();
    probe.run(seconds);
    probe.print(tab.model()->rowCount(), listedMs, doneMs, -1);
    return 0;
}
