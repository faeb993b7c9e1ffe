// The site's report receiver against the simulator program sending from many
// loopback addresses at once, and against raw sockets for framing and bounds.
#include "site/reportreceiver.h"

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

using site::ReportKind;
using site::ReportReceiver;

namespace
{

const QByteArray reply_end("\"message\":\"\"}\r\n");

QByteArray report(const QByteArray &card, const QByteArray &sn = "SN01")
{
    return "GET /qa/mcardsea?k1=" + card + "&k2=7&k3=" + sn +
           "&k4=11&k5=86400 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Opens a receiver on a free port of the loopback network.
quint16 open(ReportReceiver &r, ReportKind kind)
{
    for (quint16 port = 20000; port < 20100; ++port)
        if (r.listen(kind, port))
            return port;
    return 0;
}

// Waits until `socket` holds `count` complete replies, serving the receiver
// in the meantime.
bool awaitReplies(QTcpSocket &socket, QByteArray &got, int count)
{
    return QTest::qWaitFor(
        [&] {
            got += socket.readAll();
            return got.count(reply_end) >= count;
        },
        20000);
}

} // namespace

class TestReportReceiver : public QObject
{
    Q_OBJECT

private slots:
    void manySendersAtOnce_data();
    void manySendersAtOnce();
    void reportSplitAcrossWrites_data();
    void reportSplitAcrossWrites();
    void connectionBound();
    void requestTooLongEndsItsConnection();
    void portInUseIsRefused();
};

void TestReportReceiver::manySendersAtOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("udpFlag");
    QTest::newRow("tcp http") << int(ReportKind::TcpHttp) << QString();
    QTest::newRow("tcp lines") << int(ReportKind::Tcp) << QString();
    QTest::newRow("udp") << int(ReportKind::Udp) << QStringLiteral("--udp");
}

// 200 readers, each at an address of its own, report twice at once: every
// report is answered (the simulator's exit status) and tallied to its sender.
void TestReportReceiver::manySendersAtOnce()
{
    QFETCH(int, kind);
    QFETCH(QString, udpFlag);
    ReportReceiver receiver;
    const quint16 port = open(receiver, ReportKind(kind));
    QVERIFY(port);
    QProcess sim;
    QStringList args{QStringLiteral("--report"),  QStringLiteral("127.0.0.1:%1").arg(port),
                     QStringLiteral("--from"),    QStringLiteral("127.0.1.1"),
                     QStringLiteral("--senders"), QStringLiteral("200"),
                     QStringLiteral("--count"),   QStringLiteral("2"),
                     QStringLiteral("--rate"),    QStringLiteral("1000"),
                     QStringLiteral("--quiet")};
    if (!udpFlag.isEmpty())
        args << udpFlag;
    sim.start(QStringLiteral(READERSIM_PROGRAM), args);
    QVERIFY(sim.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 60000);
    QCOMPARE(sim.exitCode(), 0);
    QCOMPARE(receiver.answered(), qint64(400));
    QCOMPARE(receiver.tallies().size(), 200);
    for (int k = 0; k < 200; ++k) {
        const QHostAddress from(QStringLiteral("127.0.1.%1").arg(k + 1));
        const site::SenderTally t = receiver.tallies().value(from);
        QCOMPARE(t.count, qint64(2));
        QCOMPARE(t.address, from);
        QCOMPARE(t.lastSn, QStringLiteral("SN01"));
        // The simulator's cards count up: sender k sends 12345678 + 2k and + 2k + 1.
        QCOMPARE(t.lastCard, QString::number(12345678 + 2 * k + 1));
        QVERIFY(t.firstMsecs <= t.lastMsecs);
    }
}

void TestReportReceiver::reportSplitAcrossWrites_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QStringList>("cards");
    const QByteArray r = report("111");
    QTest::newRow("http, cut in the path")
        << int(ReportKind::TcpHttp) << QByteArrayList{r.left(12), r.mid(12)} << QStringList{"111"};
    QTest::newRow("http, cut before the empty line")
        << int(ReportKind::TcpHttp) << QByteArrayList{r.left(r.size() - 2), r.right(2)}
        << QStringList{"111"};
    QTest::newRow("http, two in one write, a body skipped")
        << int(ReportKind::TcpHttp)
        << QByteArrayList{"GET /qa/mcardsea?k1=1&k2=1&k3=S&k4=11&k5=0 HTTP/1.1\r\n"
                          "Content-Length: 5\r\n\r\nGET /qa" +
                          report("2")}
        << QStringList{"1", "2"};
    QTest::newRow("lines, cut in the query")
        << int(ReportKind::Tcp) << QByteArrayList{r.left(25), r.mid(25)} << QStringList{"111"};
    QTest::newRow("lines, LF only")
        << int(ReportKind::Tcp)
        << QByteArrayList{"GET /qa/mcardsea?k1=9&k2=1&k3=S&k4=1", "1&k5=0 HTTP/1.1\nHost: x\n\n"}
        << QStringList{"9"};
}

// A report that arrives in pieces is answered once, whole.
void TestReportReceiver::reportSplitAcrossWrites()
{
    QFETCH(int, kind);
    QFETCH(QByteArrayList, writes);
    QFETCH(QStringList, cards);
    ReportReceiver receiver;
    const quint16 port = open(receiver, ReportKind(kind));
    QVERIFY(port);
    QSignalSpy events(&receiver, &ReportReceiver::reportReceived);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(s.waitForConnected(5000));
    // The receiver's end of the connection: each piece is read there on its
    // own before the next is sent, however late a loaded machine delivers it.
    QPointer<QTcpSocket> peer;
    QTRY_VERIFY_WITH_TIMEOUT((peer = receiver.findChild<QTcpSocket *>()) != nullptr, 20000);
    QSignalSpy reads(peer.data(), &QIODevice::readyRead);
    QByteArray got;
    for (int i = 0; i < writes.size(); ++i) {
        s.write(writes.at(i));
        QVERIFY(s.waitForBytesWritten(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!peer || (reads.size() > i && peer->bytesAvailable() == 0), 20000);
        QVERIFY2(peer || i == writes.size() - 1, "the connection ended before the last piece");
    }
    QVERIFY(awaitReplies(s, got, cards.size()));
    QTRY_COMPARE(events.size(), cards.size());
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(events.at(i).at(0).value<site::ReportEvent>().card(), cards.at(i));
    QTest::qWait(100);
    QCOMPARE(got.count(reply_end), cards.size());
}

// The 1,025th connection is refused while 1,024 are held; the 1,024 are all
// served afterwards.
void TestReportReceiver::connectionBound()
{
    ReportReceiver receiver;
    QCOMPARE(receiver.maxConnections(), 1024);
    const quint16 port = open(receiver, ReportKind::TcpHttp);
    QVERIFY(port);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 1024; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(held.back()->waitForConnected(5000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.openConnections(), 1024, 20000);
    QTcpSocket extra;
    QSignalSpy refused(&receiver, &ReportReceiver::connectionRefused);
    extra.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(extra.waitForConnected(5000));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.refusedConnections(), qint64(1), 10000);
    QCOMPARE(refused.size(), 1);
    QTRY_COMPARE(extra.state(), QAbstractSocket::UnconnectedState);

    for (int i = 0; i < 1024; ++i)
        held[size_t(i)]->write(report(QByteArray::number(i)));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.answered(), qint64(1024), 30000);
    for (auto &s : held) {
        QByteArray got;
        QVERIFY(awaitReplies(*s, got, 1));
    }
    QCOMPARE(receiver.openConnections(), 1024);
}

// A sender that never ends its request is cut off at the limit, not buffered
// without end; the receiver goes on serving others.
void TestReportReceiver::requestTooLongEndsItsConnection()
{
    ReportReceiver receiver;
    const quint16 port = open(receiver, ReportKind::Tcp);
    QVERIFY(port);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(s.waitForConnected(5000));
    const QByteArray chunk(64 * 1024, 'a');
    for (int i = 0; i < 8 && s.state() == QAbstractSocket::ConnectedState; ++i) {
        s.write(chunk);
        s.waitForBytesWritten(2000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.oversizedRequests(), qint64(1), 10000);
    QTRY_COMPARE(receiver.openConnections(), 0);
    QCOMPARE(receiver.answered(), qint64(0));

    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(next.waitForConnected(5000));
    next.write(report("5"));
    QByteArray got;
    QVERIFY(awaitReplies(next, got, 1));
}

void TestReportReceiver::portInUseIsRefused()
{
    ReportReceiver first, second;
    const quint16 port = open(first, ReportKind::TcpHttp);
    QVERIFY(port);
    QString error;
    QVERIFY(!second.listen(ReportKind::Tcp, port, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!second.isListening());
    QVERIFY(!second.listen(ReportKind::Udp, 0, &error));
    first.close();
    QVERIFY(second.listen(ReportKind::Tcp, port, &error));
}

QTEST_GUILESS_MAIN(TestReportReceiver)
#include "tst_reportreceiver.moc"
