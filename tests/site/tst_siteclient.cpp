// The client, discovery, write jobs and batches against simulated readers in
// this process, on loopback (each test binary runs in a namespace of its own).
#include "protocol/commands.h"
#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"
#include "site/batch.h"
#include "site/client.h"
#include "site/readerdiscovery.h"
#include "site/readerjob.h"
#include "tests/site/assignments.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace site;

namespace
{

constexpr quint32 R1 = 0x7F00000B; // 127.0.0.11
constexpr quint32 R2 = 0x7F00000C;
constexpr quint32 R3 = 0x7F00000D;
constexpr quint32 NOBODY = 0x7F000063; // 127.0.0.99

} // namespace

class tst_SiteClient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsBlockAndVersion();
    void timeOutAfterRetries();
    void repeatedReplyIsNotTheNextOnes_data();
    void repeatedReplyIsNotTheNextOnes();
    void discoveryMergesAndSorts();
    void writeSendsOnlyChangedCommands();
    void newAddressIsVerifiedThere();
    void ackWithoutApplyingIsNotVerified();
    void batchRunsEveryItem();

private:
    // By default no reader is slow enough to time out, even on a loaded machine.
    void startClient(int timeoutMs = 5000, int retries = 2);
    WriteOutcome write(quint32 address, const WriteRequest &request);
    int readerIndex(quint32 address) const { return sim->readerAt(address); }

    std::unique_ptr<readersim::Simulator> sim;
    std::unique_ptr<Client> client;
    QList<uint> received; // request ids the readers took, in order
};

void tst_SiteClient::init()
{
    sim = std::make_unique<readersim::Simulator>();
    // Added out of address order.
    for (const auto &r :
         {qMakePair(QString("R3"), R3), qMakePair(QString("R1"), R1), qMakePair(QString("R2"), R2)})
        QVERIFY(sim->addReader(readersim::ReaderModel(
            r.first.toStdString(),
            readersim::ReaderModel::factoryBlock(r.second, readersim::netmaskOf(8)))));
    QString error;
    QVERIFY2(sim->start(0, 0, &error), qPrintable(error));
    received.clear();
    connect(sim.get(), &readersim::Simulator::logLine, this, [this](const QString &line) {
        // "... data N, R1 replies ..." for whole requests: the id is in brackets.
        const QRegularExpression re(QStringLiteral(": [a-z ]+ \\((\\d+)\\) data"));
        const auto m = re.match(line);
        if (m.hasMatch())
            received << m.captured(1).toUInt();
    });
    startClient();
}

void tst_SiteClient::cleanup()
{
    client.reset();
    sim.reset();
}

void tst_SiteClient::startClient(int timeoutMs, int retries)
{
    client = std::make_unique<Client>();
    ClientOptions o;
    o.timeoutMs = timeoutMs;
    o.retries = retries;
    o.searchPort = sim->searchPort();
    o.commandPort = sim->commandPort();
    o.localAddress = 0x7F000001;
    QString error;
    QVERIFY2(client->open(o, &error), qPrintable(error));
    QVERIFY(client->localPort() != proto::SEARCH_PORT && client->localPort() != 0);
}

WriteOutcome tst_SiteClient::write(quint32 address, const WriteRequest &request)
{
    ReaderTarget target;
    target.address = address;
    WriteJob job(client.get(), target, request);
    QSignalSpy done(&job, &WriteJob::finished);
    job.start();
    if (!done.wait(30000))
        qWarning("the write did not finish");
    return job.outcome();
}

void tst_SiteClient::readsBlockAndVersion()
{
    BlockResult block;
    VersionResult version;
    int calls = 0;
    readBlock(client.get(), R2, [&](const BlockResult &r) { block = r, ++calls; });
    readVersion(client.get(), R2, [&](const VersionResult &r) { version = r, ++calls; });
    QCOMPARE(calls, 0); // never from inside the call
    QTRY_COMPARE(calls, 2);
    QVERIFY2(block.ok, qPrintable(block.error));
    QVERIFY(block.block == sim->reader(readerIndex(R2)).block());
    QVERIFY2(version.ok, qPrintable(version.error));
    QCOMPARE(version.version, QString("ver_client1_1.1"));
    QCOMPARE(client->stats().retried, 0u);
}

void tst_SiteClient::timeOutAfterRetries()
{
    startClient(50, 2);
    Reply got;
    bool done = false;
    client->request(NOBODY, 0, proto::CMD_GET_PARAMETERS, {}, [&](const Reply &r) {
        got = r;
        done = true;
    });
    QTRY_VERIFY(done);
    QCOMPARE(got.status, Reply::Status::TimedOut);
    QCOMPARE(got.attempts, 3);
    QCOMPARE(client->stats().retried, 2u);
    QCOMPARE(client->stats().timedOut, 1u);
    QCOMPARE(client->pending(), 0);
}

void tst_SiteClient::repeatedReplyIsNotTheNextOnes_data()
{
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("delayMs");
    // Each reply sent twice; or each reply later than a few time-outs, so that
    // the request is sent again and every attempt is answered. The attempts go
    // on long past the first late reply, however slow the machine.
    QTest::newRow("answered twice") << true << 0;
    QTest::newRow("answered late") << false << 1000;
}

void tst_SiteClient::repeatedReplyIsNotTheNextOnes()
{
    QFETCH(bool, twice);
    QFETCH(int, delayMs);
    startClient(300, 15);
    readersim::Faults f;
    f.answerTwice = twice;
    f.delayMs = delayMs;
    f.commands = {proto::CMD_GET_PARAMETERS};
    sim->setFaults(f);
    // Read, change the buzzer, read again: the second read must show the change,
    // not the first read's second reply.
    QList<uint32_t> buzzer;
    bool done = false;
    readBlock(client.get(), R1, [&](const BlockResult &first) {
        QVERIFY(first.ok);
        buzzer << first.block.u32(proto::field::buzzer);
        client->request(R1, 0, proto::CMD_SET_BUZZER, QByteArray::fromHex("00000000"),
                        [&](const Reply &ack) {
                            QVERIFY(ack.ok());
                            readBlock(client.get(), R1, [&](const BlockResult &second) {
                                QVERIFY(second.ok);
                                buzzer << second.block.u32(proto::field::buzzer);
                                done = true;
                            });
                        });
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    QCOMPARE(buzzer, (QList<uint32_t>{1, 0}));
    QTRY_VERIFY(client->stats().stale >= 1);
}

void tst_SiteClient::discoveryMergesAndSorts()
{
    ReaderDiscovery discovery(client.get());
    QSignalSpy finished(&discovery, &ReaderDiscovery::finished);
    DiscoveryOptions o;
    o.timeoutMs = 2000; // every reply is in by then, however loaded the machine
    o.localNetworks = false;
    o.limitedBroadcast = false;
    // Every reader answers the broadcast and the unicast search of the range:
    // twice each, listed once.
    o.destinations = {0x7FFFFFFF};
    std::string error;
    o.scan = {*parseCidr("127.0.0.8/29", error)};
    QVERIFY(discovery.start(o));
    QVERIFY(finished.wait(30000));
    const QList<ReaderInfo> found = discovery.readers();
    QStringList names;
    for (const ReaderInfo &r : found)
        names << QStringLiteral("%1@%2x%3")
                     .arg(r.name)
                     .arg(r.address, 0, 16)
                     .arg(r.repliedFrom.size());
    QCOMPARE(names, (QStringList{"R1@7f00000bx1", "R2@7f00000cx1", "R3@7f00000dx1"}));
    QString why;
    QVERIFY(findByName(found, "R2", &why));
    QVERIFY(!findByName(found, "r2", &why));
    QVERIFY(why.contains("no reader named"));
}

void tst_SiteClient::writeSendsOnlyChangedCommands()
{
    const proto::ParameterBlock before = sim->reader(readerIndex(R1)).block();
    WriteRequest request;
    request.assignments = assign({"server_port=8080", "output_type=WG26", "uart_baudrate=115200",
                                  "buzzer=on" /* held already */});
    const WriteOutcome o = write(R1, request);
    QCOMPARE(o.result, WriteOutcome::Result::Verified);
    QVERIFY(o.verification.warnings.empty());
    // Read, the changed commands in order (set network last), read back.
    QCOMPARE(received, (QList<uint>{30, 2, 6, 38, 32, 30}));
    const proto::ParameterBlock after = sim->reader(readerIndex(R1)).block();
    QStringList changed;
    for (const FieldDifference &d : diffBlocks(before, after))
        changed << d.field->name;
    QCOMPARE(changed, (QStringList{"server_port", "output_type", "uart_baudrate"}));
    QCOMPARE(unnamedBytesDiffering(before, after), size_t(0));
}

void tst_SiteClient::newAddressIsVerifiedThere()
{
    WriteRequest request;
    request.assignments = assign({"ip=127.0.0.21"});
    const WriteOutcome o = write(R2, request);
    QCOMPARE(o.result, WriteOutcome::Result::Verified);
    QCOMPARE(o.addressAfter, 0x7F000015u);
    QVERIFY(sim->readerAt(0x7F000015) >= 0);
    QCOMPARE(sim->readerAt(R2), -1);
}

void tst_SiteClient::ackWithoutApplyingIsNotVerified()
{
    readersim::Faults f;
    f.ackWithoutApplying = true;
    f.commands = {proto::CMD_SET_UART};
    sim->setFaults(f);
    WriteRequest request;
    request.assignments = assign({"uart_baudrate=57600", "buzzer=off"});
    const WriteOutcome o = write(R3, request);
    QCOMPARE(o.result, WriteOutcome::Result::NotVerified);
    QCOMPARE(o.reason, QString("uart_baudrate: wrote 57600, reads 9600"));
    QVERIFY(!o.success());
}

void tst_SiteClient::batchRunsEveryItem()
{
    readersim::Faults f;
    f.dropReplies = true;
    f.readers = {"R2"};
    sim->setFaults(f);
    // Long enough for the readers that answer; those that do not take two.
    startClient(1000, 1);
    QVector<BatchItem> items;
    for (quint32 a : {R1, R2, R3, NOBODY}) {
        BatchItem item;
        item.target.address = a;
        item.request.assignments = assign({"work_mode=Interval", "restart_interval=2"});
        items << item;
    }
    Batch batch(client.get());
    QSignalSpy progress(&batch, &Batch::progress);
    QSignalSpy finished(&batch, &Batch::finished);
    batch.start(items, 2);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(progress.size(), 4);
    QCOMPARE(progress.last().at(0).toInt(), 4);
    QCOMPARE(progress.last().at(2).toInt(), 2);
    QList<WriteOutcome::Result> results;
    for (const WriteOutcome &o : batch.outcomes())
        results << o.result;
    QCOMPARE(results, (QList<WriteOutcome::Result>{
                          WriteOutcome::Result::Verified, WriteOutcome::Result::NoReply,
                          WriteOutcome::Result::Verified, WriteOutcome::Result::NoReply}));
    QCOMPARE(sim->reader(readerIndex(R3)).block().u32(proto::field::restart_interval), 2u);
}

QTEST_MAIN(tst_SiteClient)
#include "tst_siteclient.moc"
