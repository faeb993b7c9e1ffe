// The Site tab's acceptance mode in the real window: reports sent over
// loopback from the readers' own addresses fill the Reports and Last report
// columns of their rows, senders that match no reader get rows of their own,
// the "Not reported yet" filter and the count line follow, the export carries
// the columns, and a port in use is refused with the test tab's message.
#include "tavrin/siteinventorymodel.h"
#include "tavrin/sitetab.h"
#include "tavrin/sitetab_acceptance.h"
#include "tavrin/widget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

namespace
{

const QByteArray reply_end("\"message\":\"\"}\r\n");

QByteArray report(const QByteArray &card, const QByteArray &sn)
{
    return "GET /qa/mcardsea?k1=" + card + "&k2=1&k3=" + sn +
           "&k4=11&k5=86400 HTTP/1.1\r\nHost: x\r\n\r\n";
}

quint32 ip(const char *text)
{
    return QHostAddress(QLatin1String(text)).toIPv4Address();
}

proto::DISCOVER_DEV_T reader(const char *name, const char *address)
{
    proto::DISCOVER_DEV_T r;
    r.setName(name);
    r.setIp(ip(address));
    return r;
}

// Sends one report from `from` over TCP and waits for its reply, serving the
// window meanwhile.
bool sendFrom(const char *from, quint16 port, const QByteArray &request)
{
    // To the loopback of the sender's own family.
    const QHostAddress source{QString::fromLatin1(from)};
    QTcpSocket s;
    if (!s.bind(source, 0))
        return false;
    s.connectToHost(source.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::LocalHostIPv6
                                                                       : QHostAddress::LocalHost,
                    port);
    s.write(request);
    QByteArray got;
    return QTest::qWaitFor(
        [&] {
            got += s.readAll();
            return got.contains(reply_end);
        },
        10000);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

} // namespace

class TestSiteTabAcceptance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportsFillTheirRows_data();
    void reportsFillTheirRows();
    void filterCountAndExport();
    void fullTableCountsFurtherSenders();
    void portInUseAndStop();

private:
    template <typename T> T *control(const char *name)
    {
        auto *c = window->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // The text the table shows for `row` in `column`.
    QString cell(int row, int column) { return tab->model()->index(row, column).data().toString(); }

    Widget *window = nullptr;
    SiteTab *tab = nullptr;
    quint16 port = 0;
};

void TestSiteTabAcceptance::init()
{
    window = new Widget;
    window->show();
    tab = window->findChild<SiteTab *>();
    QVERIFY(tab);
    SiteInventoryModel *m = tab->model();
    const QDateTime now = QDateTime::currentDateTime();
    m->addReply(reader("R1", "127.0.1.1"), now);
    m->addReply(reader("R2", "127.0.1.2"), now);
    m->addReply(reader("R3", "127.0.1.3"), now);
    // The columns appear only once the tab listens.
    QVERIFY(tab->view()->isColumnHidden(SiteInventoryModel::Reports));
    port = freePort();
    QVERIFY(tab->acceptance()->startListening(site::ReportKind::TcpHttp, port));
    QVERIFY(!tab->view()->isColumnHidden(SiteInventoryModel::Reports));
    QVERIFY(!tab->view()->isColumnHidden(SiteInventoryModel::LastReport));
    QVERIFY(!control<QPushButton>("pushButton_site_listen")->isEnabled());
}

void TestSiteTabAcceptance::cleanup()
{
    delete window;
    window = nullptr;
}

void TestSiteTabAcceptance::reportsFillTheirRows_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("sn");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("by address") << QByteArray("127.0.1.2") << QByteArray("SN01") << 1 << "R2"
                                << "127.0.1.2";
    QTest::newRow("by the SN naming a reader elsewhere")
        << QByteArray("127.0.1.60") << QByteArray("R3") << 2 << "R3"
        << "127.0.1.3";
    QTest::newRow("no reader: a row of its own")
        << QByteArray("127.0.1.9") << QByteArray("X9") << 3 << "unknown sender, SN X9"
        << "127.0.1.9";
    // The port listens on IPv4 and IPv6 at once, so the IPv4 senders above
    // arrive as IPv4-mapped IPv6 addresses and still find their rows.
    QTest::newRow("IPv6 sender: its own address, not 0.0.0.0")
        << QByteArray("::1") << QByteArray("X9") << 3 << "unknown sender, SN X9"
        << "::1";
    QTest::newRow("IPv6 sender, by the SN naming a reader")
        << QByteArray("::1") << QByteArray("R1") << 0 << "R1"
        << "127.0.1.1";
}

void TestSiteTabAcceptance::reportsFillTheirRows()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, sn);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, address);
    if (from.contains(':') && !QTcpSocket().bind(QHostAddress(QLatin1String(from)), 0))
        QSKIP("no IPv6 loopback here");
    QVERIFY(sendFrom(from, port, report("1001", sn)));
    QVERIFY(sendFrom(from, port, report("1002", sn)));
    tab->acceptance()->flush();
    QCOMPARE(tab->model()->rowCount(), row == 3 ? 4 : 3);
    QCOMPARE(cell(row, SiteInventoryModel::Name), name);
    QCOMPARE(cell(row, SiteInventoryModel::Address), address);
    QCOMPARE(cell(row, SiteInventoryModel::Reports), QStringLiteral("2"));
    QVERIFY(cell(row, SiteInventoryModel::LastReport).endsWith(QLatin1String("  1002")));
    // No other row was counted.
    for (int r = 0; r < tab->model()->rowCount(); ++r)
        if (r != row)
            QCOMPARE(cell(r, SiteInventoryModel::Reports), QString());
    const bool unknown = row == 3;
    QCOMPARE(tab->model()->index(row, 0).data(SiteInventoryModel::UnknownRole).toBool(), unknown);
    // An unknown sender is nothing the tab could write to: it cannot be checked.
    QCOMPARE(bool(tab->model()->flags(tab->model()->index(row, 0)) & Qt::ItemIsUserCheckable),
             !unknown);
    QCOMPARE(control<QLabel>("label_site_reported")->text(),
             QStringLiteral("%1 of 3 readers reported").arg(unknown ? 0 : 1));
}

void TestSiteTabAcceptance::filterCountAndExport()
{
    QVERIFY(sendFrom("127.0.1.1", port, report("5", "SN01")));
    QVERIFY(sendFrom("127.0.1.9", port, report("6", "X9")));
    auto *label = control<QLabel>("label_site_reported");
    // The line follows without a flush, once the burst is shown.
    QTRY_COMPARE(label->text(), QStringLiteral("1 of 3 readers reported"));

    tab->model()->setChecked(0, true);
    tab->model()->setChecked(1, true);
    QTRY_COMPARE(control<QLabel>("label_site_checked")->text(), QStringLiteral("2 checked"));
    auto *filter = control<QCheckBox>("checkBox_site_not_reported");
    QVERIFY(!filter->isHidden());
    filter->click();
    QList<int> shown = tab->shownRows();
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QList<int>{1, 2})); // R2 and R3, not R1 nor the unknown sender
    // The readers the filter hides are left out of a run, and the count of
    // checked readers says so at once (it once stayed at all of them).
    QTRY_COMPARE(control<QLabel>("label_site_checked")->text(),
                 QStringLiteral("2 checked, 1 of them hidden by the filter and left out"));
    // A report while the filter is on takes its reader out of the list.
    QVERIFY(sendFrom("127.0.1.3", port, report("7", "SN01")));
    QTRY_COMPARE(tab->shownRows(), QList<int>{1});
    QCOMPARE(label->text(), QStringLiteral("2 of 3 readers reported"));
    filter->click();
    QCOMPARE(tab->shownRows().size(), 4);
    QTRY_COMPARE(control<QLabel>("label_site_checked")->text(), QStringLiteral("2 checked"));

    const QList<QByteArray> csv = tab->model()->toCsv({0, 1, 3}).split('\n');
    QVERIFY(csv.at(0).endsWith(",Reports,Last report"));
    QVERIFY(csv.at(1).startsWith("R1,127.0.1.1,"));
    QVERIFY(csv.at(1).contains(",1,"));
    QVERIFY(csv.at(1).endsWith("  5"));
    QVERIFY(csv.at(2).startsWith("R2,127.0.1.2,"));
    QVERIFY(csv.at(2).endsWith(",,"));
    QVERIFY(csv.at(3).startsWith("\"unknown sender, SN X9\",127.0.1.9,"));
}

// Senders that would need rows past the table's most are counted, not
// listed, and the line says so; the readers listed go on counting.
void TestSiteTabAcceptance::fullTableCountsFurtherSenders()
{
    tab->setMaxRows(5);
    for (const char *from :
         {"127.0.1.10", "127.0.1.11", "127.0.1.12", "127.0.1.13", "127.0.1.12", "127.0.1.2"}) {
        QVERIFY(sendFrom(from, port, report("8", "SN01")));
        tab->acceptance()->flush();
    }
    QCOMPARE(tab->model()->rowCount(), 5);
    QCOMPARE(cell(1, SiteInventoryModel::Reports), QStringLiteral("1"));
    QCOMPARE(tab->acceptance()->reportsNotListed(), qint64(3));
    QCOMPARE(control<QLabel>("label_site_reported")->text(),
             QStringLiteral("1 of 3 readers reported"));
    auto *line = control<QLabel>("label_site_not_listed");
    QVERIFY(!line->isHidden());
    QCOMPARE(line->text(), QStringLiteral("The table holds 5 rows, its most: 3 reports from "
                                          "further senders counted, not listed."));
}

void TestSiteTabAcceptance::portInUseAndStop()
{
    // A second tab cannot take the port the first one holds.
    SiteTab other;
    QVERIFY(!other.acceptance()->startListening(site::ReportKind::Tcp, port));
    auto *state = other.findChild<QLabel *>(QStringLiteral("label_site_listening"));
    QVERIFY(state->text().contains(QStringLiteral(" port %1 could not be opened: ").arg(port)));
    QVERIFY(other.view()->isColumnHidden(SiteInventoryModel::Reports));

    // Stop listening gives the port back; the table keeps what was heard.
    QVERIFY(sendFrom("127.0.1.1", port, report("5", "SN01")));
    control<QPushButton>("pushButton_site_stop_listening")->click();
    QVERIFY(!tab->acceptance()->isListening());
    QCOMPARE(cell(0, SiteInventoryModel::Reports), QStringLiteral("1"));
    QTcpServer again;
    QVERIFY(again.listen(QHostAddress::Any, port));
    QVERIFY(control<QPushButton>("pushButton_site_listen")->isEnabled());
}

QTEST_MAIN(TestSiteTabAcceptance)
#include "tst_sitetab_acceptance.moc"
