// The site's report receiver against the simulator program sending from many
// loopback addresses at once, and against raw sockets for framing and bounds.
#include "site/reportreceiver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <sys/ioctl.h>
#include <sys/resource.h>

#include <memory>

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

// A program that opens `count` connections to the port and holds them: each
// sends `send` (bytes, repeated `repeat` times, as much as the system takes
// without waiting) and never reads. With a file name for `wait` it first
// waits for that file to exist. It prints "held" once they are open and ends
// when its standard input closes.
const char *const HOLDER = R"(
import os, socket, sys, time
port, count, send, repeat = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3].encode(), int(sys.argv[4])
while sys.argv[5] and not os.path.exists(sys.argv[5]):
    time.sleep(0.01)
held = []
for i in range(count):
    s = socket.create_connection(("127.0.0.1", port))
    s.setblocking(False)
    data = send * repeat
    while data:
        try:
            n = s.send(data)
        except (BlockingIOError, OSError):
            break
        data = data[n:]
    held.append(s)
print("held", flush=True)
sys.stdin.read()
)";

// Starts the holder; true once its connections are open (or, with `wait`,
// once it has started).
bool hold(QProcess &holder, quint16 port, int count, const QByteArray &send = QByteArray(),
          int repeat = 1, const QString &wait = QString())
{
    holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(HOLDER), QString::number(port),
                  QString::number(count), QString::fromLatin1(send), QString::number(repeat),
                  wait.isEmpty() ? QStringLiteral("") : wait});
    return holder.waitForStarted() &&
           (!wait.isEmpty() ||
            QTest::qWaitFor([&] { return holder.readAllStandardOutput().contains("held"); },
                            30000));
}

// A reader (the simulator) sending `count` reports over the kind's transport,
// `rate` a second, each waiting up to 20 s for its reply.
void startReader(QProcess &sim, quint16 port, ReportKind kind, int count = 3, int rate = 100)
{
    QStringList args{QStringLiteral("--report"),        QStringLiteral("127.0.0.1:%1").arg(port),
                     QStringLiteral("--count"),         QString::number(count),
                     QStringLiteral("--rate"),          QString::number(rate),
                     QStringLiteral("--reply-timeout"), QStringLiteral("20000"),
                     QStringLiteral("--quiet")};
    if (kind == ReportKind::Udp)
        args << QStringLiteral("--udp");
    sim.start(QStringLiteral(READERSIM_PROGRAM), args);
}

// True when the reader ended with every report answered.
bool served(QProcess &sim)
{
    if (!sim.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return sim.state() == QProcess::NotRunning; }, 90000))
        return false;
    return sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
}

bool readerServed(quint16 port, ReportKind kind)
{
    QProcess sim;
    startReader(sim, port, kind);
    return served(sim);
}

// The bytes the system holds for `socket` that it has not read yet.
int systemHolds(const QTcpSocket &socket)
{
    int n = 0;
    return ::ioctl(int(socket.socketDescriptor()), FIONREAD, &n) == 0 ? n : -1;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size());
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
    void httpReplyEndsTheConnection();
    void abusiveClients_data();
    void abusiveClients();
    void descriptorsRunOut();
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
    QStringList args{QStringLiteral("--report"), QStringLiteral("127.0.0.1:%1").arg(port),
                     QStringLiteral("--from"), QStringLiteral("127.0.1.1"),
                     QStringLiteral("--senders"), QStringLiteral("200"), QStringLiteral("--count"),
                     QStringLiteral("2"), QStringLiteral("--rate"), QStringLiteral("1000"),
                     // A reply late on a loaded machine is no reply lost.
                     QStringLiteral("--reply-timeout"), QStringLiteral("20000"),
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
    // The receiver's end of the connection, there once the first piece has
    // arrived: each piece is read there on its own before the next is sent,
    // however late a loaded machine delivers it.
    QPointer<QTcpSocket> peer;
    std::unique_ptr<QSignalSpy> reads;
    int readsBefore = 0;
    QByteArray got;
    for (int i = 0; i < writes.size(); ++i) {
        s.write(writes.at(i));
        QVERIFY(s.waitForBytesWritten(5000));
        if (i == 0) {
            // Served and ended already, when the first piece was all of it.
            QTRY_VERIFY_WITH_TIMEOUT((peer = receiver.findChild<QTcpSocket *>()) != nullptr ||
                                         receiver.answered() == cards.size(),
                                     20000);
            if (!peer) {
                QVERIFY2(i == writes.size() - 1, "the connection ended before the last piece");
                break;
            }
            // Its first read may come before this spy: the piece is read once
            // neither the system nor the socket holds any of it.
            reads = std::make_unique<QSignalSpy>(peer.data(), &QIODevice::readyRead);
            QTRY_VERIFY_WITH_TIMEOUT(
                !peer || (systemHolds(*peer) == 0 && peer->bytesAvailable() == 0), 20000);
            readsBefore = reads->size();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(
                !peer || (reads->size() >= readsBefore + i && peer->bytesAvailable() == 0), 20000);
        }
        QVERIFY2(peer || i == writes.size() - 1, "the connection ended before the last piece");
    }
    QVERIFY(awaitReplies(s, got, cards.size()));
    QTRY_COMPARE(events.size(), cards.size());
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(events.at(i).at(0).value<site::ReportEvent>().card(), cards.at(i));
    QTest::qWait(100);
    QCOMPARE(got.count(reply_end), cards.size());
}

// Past the bound, the connection idle the longest makes room for the new
// one, which is served; so are the others held.
void TestReportReceiver::connectionBound()
{
    ReportReceiver receiver;
    QCOMPARE(receiver.maxConnections(), ReportReceiver::DEFAULT_MAX_CONNECTIONS);
    receiver.setMaxConnections(64);
    const quint16 port = open(receiver, ReportKind::Tcp);
    QVERIFY(port);
    QCOMPARE(receiver.maxConnections(), 64);
    const auto line = [](int card) {
        return report(QByteArray::number(card)).replace("\r\n\r\n", "\n");
    };
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(held.back()->waitForConnected(5000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.openConnections(), 64, 10000);
    // All but the first report once: the first is the one idle the longest.
    for (size_t i = 1; i < held.size(); ++i) {
        held[i]->write(line(int(i)));
        QByteArray reply;
        QVERIFY(awaitReplies(*held[i], reply, 1));
    }
    const quint16 idlest = held.front()->localPort();
    QTcpSocket extra;
    QSignalSpy refused(&receiver, &ReportReceiver::connectionRefused);
    extra.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(extra.waitForConnected(5000));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.refusedConnections(), qint64(1), 10000);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(1).value<quint16>(), idlest);
    QTRY_COMPARE(held.front()->state(), QAbstractSocket::UnconnectedState);

    extra.write(line(100));
    QByteArray got;
    QVERIFY(awaitReplies(extra, got, 1));
    for (size_t i = 1; i < held.size(); ++i) {
        held[i]->write(line(200 + int(i)));
        QByteArray reply;
        QVERIFY(awaitReplies(*held[i], reply, 1));
    }
    QCOMPARE(receiver.answered(), qint64(63 + 1 + 63));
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

// "Connection: close" is kept: after its reply the receiver ends the
// connection, so that an HTTP client sees the reply end; with line framing
// the connection stays for the next line.
void TestReportReceiver::httpReplyEndsTheConnection()
{
    for (const ReportKind kind : {ReportKind::TcpHttp, ReportKind::Tcp}) {
        ReportReceiver receiver;
        const quint16 port = open(receiver, kind);
        QVERIFY(port);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(s.waitForConnected(5000));
        s.write(report("1"));
        QByteArray got;
        QVERIFY(awaitReplies(s, got, 1));
        if (kind == ReportKind::TcpHttp) {
            QTRY_COMPARE_WITH_TIMEOUT(s.state(), QAbstractSocket::UnconnectedState, 3000);
            QCOMPARE(receiver.timedOutConnections(), qint64(0));
        } else {
            s.write(report("2"));
            QVERIFY(awaitReplies(s, got, 2));
        }
        QCOMPARE(receiver.answered(), qint64(kind == ReportKind::TcpHttp ? 1 : 2));
    }
}

void TestReportReceiver::abusiveClients_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("connections");
    QTest::addColumn<QByteArray>("send");
    QTest::addColumn<int>("repeat");
    QTest::newRow("idle: connect, send nothing")
        << int(ReportKind::TcpHttp) << 200 << QByteArray() << 1;
    QTest::newRow("header never finished")
        << int(ReportKind::TcpHttp) << 200 << QByteArray("GET /qa/mcardsea?") << 1;
    QTest::newRow("reports pipelined, replies never read")
        << int(ReportKind::Tcp) << 2 << report("9").replace("\r\n\r\n", "\n") << 100000;
    QTest::newRow("many senders over UDP") << int(ReportKind::Udp) << 0 << QByteArray() << 1;
}

// Clients that would hold the receiver or grow it without end are ended (and
// counted) while a real reader is served: before, during and after.
void TestReportReceiver::abusiveClients()
{
    QFETCH(int, kind);
    QFETCH(int, connections);
    QFETCH(QByteArray, send);
    QFETCH(int, repeat);
    ReportReceiver receiver;
    receiver.setTimeouts(3000, 1000);
    receiver.setMaxSenders(100);
    const quint16 port = open(receiver, ReportKind(kind));
    QVERIFY(port);
    QVERIFY(readerServed(port, ReportKind(kind)));
    if (ReportKind(kind) == ReportKind::Udp) {
        // 300 senders: the first 100 are tallied, the rest only counted.
        QProcess sim;
        sim.start(QStringLiteral(READERSIM_PROGRAM),
                  {QStringLiteral("--report"), QStringLiteral("127.0.0.1:%1").arg(port),
                   QStringLiteral("--udp"), QStringLiteral("--from"), QStringLiteral("127.0.2.1"),
                   QStringLiteral("--senders"), QStringLiteral("300"), QStringLiteral("--count"),
                   QStringLiteral("2"), QStringLiteral("--rate"), QStringLiteral("1000"),
                   QStringLiteral("--quiet")});
        QVERIFY(sim.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 60000);
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(receiver.tallies().size(), 100);
        QCOMPARE(receiver.answered(), qint64(3 + 600));
        qint64 tallied = 0;
        for (const site::SenderTally &t : receiver.tallies())
            tallied += t.count;
        QVERIFY(receiver.droppedSenders() > 0);
        QCOMPARE(tallied + receiver.droppedSenders(), receiver.answered());
        QVERIFY(readerServed(port, ReportKind(kind)));
        return;
    }
    QProcess holder;
    QVERIFY(hold(holder, port, connections, send, repeat));
    QVERIFY(readerServed(port, ReportKind(kind)));
    if (repeat > 1) {
        // Not read: its replies stop, it is dropped, and what it was not
        // given is not counted as answered.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.openConnections(), 0, 30000);
        // One whose replies all fit in the system's buffers ends as idle.
        QVERIFY(receiver.stalledConnections() >= 1);
        QCOMPARE(receiver.stalledConnections() + receiver.timedOutConnections(),
                 qint64(connections));
        QVERIFY(receiver.unanswered() + receiver.answered() > 0);
        QVERIFY2(receiver.answered() < qint64(connections) * repeat,
                 qPrintable(QString::number(receiver.answered())));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(receiver.timedOutConnections(), qint64(connections), 30000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(receiver.openConnections(), 0, 10000);
    QVERIFY(readerServed(port, ReportKind(kind)));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
}

// Under a low descriptor limit set here, connections past what the process
// can open pause accepting instead of stopping it: the pause is counted and
// signalled, a reader reporting meanwhile is served as the held connections
// time out, and accepting goes on once they are gone.
void TestReportReceiver::descriptorsRunOut()
{
    ReportReceiver receiver;
    receiver.setTimeouts(1500, 1500);
    const quint16 port = open(receiver, ReportKind::TcpHttp);
    QVERIFY(port);
    QSignalSpy paused(&receiver, &ReportReceiver::acceptingPaused);
    // Both helpers start before the limit is lowered: starting a program
    // takes descriptors of its own.
    QProcess holder, sim;
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    QVERIFY(hold(holder, port, 60, QByteArray(), 1, go));
    startReader(sim, port, ReportKind::TcpHttp, 5, 1);
    QVERIFY(sim.waitForStarted());
    struct rlimit before {
    };
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit low = before;
    low.rlim_cur = rlim_t(openDescriptors() + 8);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    // Made while the limit is low: the descriptor is closed at once.
    QFile(go).open(QIODevice::WriteOnly);
    const bool exhausted = QTest::qWaitFor([&] { return receiver.descriptorPauses() >= 1; }, 20000);
    const bool answered = served(sim);
    ::setrlimit(RLIMIT_NOFILE, &before);
    QVERIFY(exhausted);
    QVERIFY(answered);
    QVERIFY(!paused.isEmpty());
    QCOMPARE(paused.first().at(0).toBool(), true);
    QVERIFY(receiver.timedOutConnections() > 0);
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(readerServed(port, ReportKind::TcpHttp));
    QTRY_COMPARE_WITH_TIMEOUT(receiver.openConnections(), 0, 10000);
}

QTEST_GUILESS_MAIN(TestReportReceiver)
#include "tst_reportreceiver.moc"
