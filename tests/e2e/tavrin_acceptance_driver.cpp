// Drives tavrin's Site tab through a site acceptance against simulated readers
// in other network namespaces (set up by tavrin_acceptance.sh): a refresh lists
// the readers, the tab listens, and once the script's readers have reported
// from their own addresses the table says which did and which did not.
//
//   tavrin_e2e_acceptance --port P --readers N --reported M --unknown U
//                         [--screenshot FILE]
//
// Prints "acceptance listening" once the port is open (the script then sends
// the reports); exits 0 when N readers are listed, M of them reported, U
// unknown senders have rows of their own and the "Not reported yet" filter
// shows the N - M others. With --screenshot it then saves a picture.
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetab.h"
#include "tavrin/sitetab_acceptance.h"
#include "tavrin/widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace
{

int failed(const char *what)
{
    std::fprintf(stderr, "tavrin_e2e_acceptance: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const char *name) {
        const int i = args.indexOf(QLatin1String(name));
        return i > 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    const int port = value("--port").toInt();
    const int readers = value("--readers").toInt();
    const int reported = value("--reported").toInt();
    const int unknown = value("--unknown").toInt();
    const QString shot = value("--screenshot");

    Widget w;
    // Wide enough for every column with its contents (Seen and Last report
    // carry a date).
    w.resize(1360, 640);
    w.show();
    auto *tab = w.findChild<SiteTab *>();
    w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentWidget(tab);
    QSignalSpy done(tab, &SiteTab::workFinished);
    tab->refresh();
    if (!done.wait(30000) || tab->model()->rowCount() != readers)
        return failed("the refresh did not list every reader");
    if (!tab->acceptance()->startListening(site::ReportKind::TcpHttp, quint16(port)))
        return failed("the tab did not listen");
    std::printf("acceptance listening on %d\n", port);
    std::fflush(stdout);

    SiteInventoryModel *m = tab->model();
    if (!QTest::qWaitFor(
            [&] { return m->reportedCount() == reported && m->rowCount() == readers + unknown; },
            60000))
        return failed("the reports did not all reach the table");
    tab->acceptance()->flush();
    const QString line = w.findChild<QLabel *>(QStringLiteral("label_site_reported"))->text();
    if (line != QStringLiteral("%1 of %2 readers reported").arg(reported).arg(readers))
        return failed("the count line is wrong");
    auto *filter = w.findChild<QCheckBox *>(QStringLiteral("checkBox_site_not_reported"));
    filter->click();
    const int notReported = tab->shownRows().size();
    filter->click();
    if (notReported != readers - reported)
        return failed("the filter does not show the readers not heard from");
    std::printf("acceptance: %s, %d not reported, %d unknown\n", qPrintable(line), notReported,
                unknown);

    if (shot.isEmpty())
        return 0;
    tab->view()->sortByColumn(SiteInventoryModel::Address, Qt::AscendingOrder);
    tab->view()->resizeColumnsToContents();
    QTest::qWait(300);
    if (!w.grab().save(shot))
        return failed("the screenshot was not written");
    std::printf("screenshot: %s\n", qPrintable(shot));
    return 0;
}
