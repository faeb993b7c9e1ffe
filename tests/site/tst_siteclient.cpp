// The client, discovery, write jobs and batches against simulated readers in
// this process, on loopback (each test binary runs in a namespace of its own).
#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"
#include "site/batch.h"
#include "site/client.h"
#include "site/readerdiscovery.h"
#include "site/readerjob.h"
#include "tests/site/assignments.h"
#include "tests/support/factory_readers.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>
#include <optional>

using namespace site;

namespace
{

constexpr quint32 R1 = 0x7F00000B; // 127.0.0.11
constexpr quint32 R2 = 0x7F00000C;
constexpr quint32 R3 = 0x7F00000D;
// No test adds a reader here, so requests to it can only run into their time-outs.
constexpr quint32 NOBODY = 0x7F000063; // 127.0.0.99

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of those with a
// _data function, so a simulator, a client and a received list are never carried over from one
// case to the next. The tests change the simulated readers freely because of this.
class TestSiteClient : public QObject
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
    void anotherReaderAnsweringTheReadBackIsNotVerified();
    void batchRunsEveryItem();
    void otherReaderAtTheAddressIsRefused_data();
    void otherReaderAtTheAddressIsRefused();
    void senselessAddressesAreNotSent_data();
    void senselessAddressesAreNotSent();
    void wholeSlicesAreVerified_data();
    void wholeSlicesAreVerified();
    void changedSinceReadIsRefused();
    void forgedBlockIsNotWrittenBack();

private:
    // By default no reader is slow enough to time out, even on a loaded machine.
    void startClient(int timeoutMs = 5000, int retries = 2);
    // Blocks in an event loop for up to 30 seconds until the write has finished. Without a name
    // the write is not tied to a particular reader, only to the address.
    WriteOutcome write(quint32 address, const WriteRequest &request,
                       std::optional<NameField> name = std::nullopt);
    // Request ids other than search and block reads that reached the readers.
    QList<uint> writesReceived() const;
    int readerIndex(quint32 address) const { return sim->readerAt(address); }

    // Declared before the client, so that the client is destroyed first even where cleanup did not
    // run.
    std::unique_ptr<readersim::Simulator> sim;
    std::unique_ptr<Client> client;
    // Filled by the log handler that init connects. It holds reads and searches as well as writes;
    // writesReceived filters them out.
    QList<uint> received; // request ids the readers took, in order
};

void TestSiteClient::init()
{
    sim = std::make_unique<readersim::Simulator>();
    // Added out of address order.
    QVERIFY(addFactoryReaders(*sim, {{"R3", R3}, {"R1", R1}, {"R2", R2}}));
    QString error;
    // Both ports are given as 0; startClient asks the simulator afterwards which ports it really
    // uses. The simulator must therefore be running before the client is opened.
    QVERIFY2(sim->start(0, 0, &error), qPrintable(error));
    received.clear();
    // The simulator's log is the only view of what arrived, which is how tests prove that nothing
    // was sent. The connection ends with the simulator, so no old handler appends to the list in
    // the next test.
    connect(sim.get(), &readersim::Simulator::logLine, this, [this](const QString &line) {
        // "... data N, R1 replies ..." for whole requests: the id is in brackets.
        const QRegularExpression re(QStringLiteral(": [a-z ]+ \\((\\d+)\\) data"));
        // A line containing ": get parameters (30) data" would yield 30. Lines without a number in
        // brackets followed by "data" do not match and are passed over.
        const auto m = re.match(line);
        if (m.hasMatch())
            received << m.captured(1).toUInt();
    });
    startClient();
}

void TestSiteClient::cleanup()
{
    // The client goes first, while the simulator it talks to still exists.
    client.reset();
    sim.reset();
}

// Tests call this again to get other time-outs. The assignment destroys the client that init made,
// so the statistics count from zero and callbacks must be registered on the new client. A failing
// check in here returns from this helper only, not from the test that called it.
void TestSiteClient::startClient(int timeoutMs, int retries)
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
    // The client must have a real port of its own, and not the one readers are searched on.
    QVERIFY(client->localPort() != proto::SEARCH_PORT && client->localPort() != 0);
}

WriteOutcome TestSiteClient::write(quint32 address, const WriteRequest &request,
                                   std::optional<NameField> name)
{
    // Through a batch of one, as every front end writes: who holds the
    // address is learnt by broadcast first.
    BatchItem item;
    item.target.address = address;
    item.target.nameField = name;
    item.request = request;
    Batch batch(client.get());
    // The spy exists before start, so that the signal cannot be missed however early it comes.
    QSignalSpy done(&batch, &Batch::finished);
    batch.start({item}, 1);
    if (!done.wait(30000))
        qWarning("the write did not finish");
    // After a time-out there may be no outcome yet. value(0) then returns a default-constructed
    // one instead of reading past the end, and the caller's comparisons decide the test.
    return batch.outcomes().value(0);
}

// Reduces {2, 30, 6, 30} to {6}: searches and block reads change nothing on a reader. Other ids
// stay in, in order of arrival, so an empty list means that no setting command got through.
QList<uint> TestSiteClient::writesReceived() const
{
    QList<uint> out;
    for (uint id : received)
        if (id != proto::CMD_SEARCH && id != proto::CMD_GET_PARAMETERS)
            out << id;
    return out;
}

NameField nameField(const char *name)
{
    // Zero-filled first, so the bytes after a short name are zero. Nothing here checks the length:
    // the name must fit the field.
    NameField n{};
    std::copy(name, name + std::strlen(name), n.begin());
    return n;
}

void TestSiteClient::readsBlockAndVersion()
{
    BlockResult block;
    VersionResult version;
    int calls = 0;
    // Both requests are under way at the same time to the same reader, so each reply has to find
    // its own callback. The locals captured by reference stay valid because the test waits for
    // both below.
    readBlock(client.get(), R2, [&](const BlockResult &r) { block = r, ++calls; });
    readVersion(client.get(), R2, [&](const VersionResult &r) { version = r, ++calls; });
    QCOMPARE(calls, 0); // never from inside the call
    // The waiting macro runs the event loop, and only there can the replies come in.
    QTRY_COMPARE(calls, 2);
    QVERIFY2(block.ok, qPrintable(block.error));
    // Compared with the block the simulated reader holds, not with constants, so every byte of the
    // transfer is covered.
    QVERIFY(block.block == sim->reader(readerIndex(R2)).block());
    QVERIFY2(version.ok, qPrintable(version.error));
    QCOMPARE(version.version, QString("ver_client1_1.1"));
    // With the default time-out of 5 seconds, one attempt each has to be enough.
    QCOMPARE(client->stats().retried, 0u);
}

void TestSiteClient::timeOutAfterRetries()
{
    // Short time-outs are harmless here since nobody answers anyway.
    startClient(50, 2);
    Reply got;
    bool done = false;
    client->request(NOBODY, 0, proto::CMD_GET_PARAMETERS, {}, [&](const Reply &r) {
        got = r;
        done = true;
    });
    QTRY_VERIFY(done);
    QCOMPARE(got.status, Reply::Status::TimedOut);
    // Two retries on top of the first attempt make three. The time-out is counted once for the
    // request, not once per attempt, and the request must no longer be pending afterwards.
    QCOMPARE(got.attempts, 3);
    QCOMPARE(client->stats().retried, 2u);
    QCOMPARE(client->stats().timedOut, 1u);
    QCOMPARE(client->pending(), 0);
}

void TestSiteClient::repeatedReplyIsNotTheNextOnes_data()
{
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("delayMs");
    // Each reply sent twice; or each reply later than a few time-outs, so that
    // the request is sent again and every attempt is answered. The attempts go
    // on long past the first late reply, however slow the machine.
    QTest::newRow("answered twice") << true << 0;
    QTest::newRow("answered late") << false << 1000;
}

void TestSiteClient::repeatedReplyIsNotTheNextOnes()
{
    QFETCH(bool, twice);
    QFETCH(int, delayMs);
    // In the late row a reply takes 1000 ms against a time-out of 300 ms, so three time-outs pass
    // before the first reply. Fifteen retries allow 16 attempts, or 4.8 seconds at 300 ms each,
    // which leaves ample room for it to arrive.
    startClient(300, 15);
    readersim::Faults f;
    f.answerTwice = twice;
    f.delayMs = delayMs;
    // Limited to block reads, so that the buzzer command between them is answered normally.
    f.commands = {proto::CMD_GET_PARAMETERS};
    sim->setFaults(f);
    // Read, change the buzzer, read again: the second read must show the change,
    // not the first read's second reply.
    QList<uint32_t> buzzer;
    bool done = false;
    // Each step starts from the callback of the one before, so surplus replies to the first read
    // can arrive while the later requests are waiting. A failed check in a callback leaves only
    // that callback; done then stays false and the wait below runs out.
    readBlock(client.get(), R1, [&](const BlockResult &first) {
        QVERIFY(first.ok);
        buzzer << first.block.u32(proto::field::buzzer);
        // The payload is four zero bytes, a 32-bit 0, which turns the buzzer off.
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
    // The factory block has the buzzer on, hence 1 and then 0. A result of {1, 1} would mean that
    // the second read had accepted a leftover reply of the first.
    QCOMPARE(buzzer, (QList<uint32_t>{1, 0}));
    // Surplus replies are dropped but counted. This one has to wait, since the last of them may
    // come in after the second read is done.
    QTRY_VERIFY(client->stats().stale >= 1);
}

void TestSiteClient::discoveryMergesAndSorts()
{
    ReaderDiscovery discovery(client.get());
    QSignalSpy finished(&discovery, &ReaderDiscovery::finished);
    DiscoveryOptions o;
    o.timeoutMs = 2000; // every reply is in by then, however loaded the machine
    // With both automatic kinds of broadcast off, only the destination and the range given below
    // are searched, whatever networks the machine has.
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
    // Gives, for example, "R1@7f00000bx1": name, address in hex, and the number of addresses it
    // replied from. That number stays 1 although a reader answers twice, as both replies come from
    // the same address.
    for (const ReaderInfo &r : found)
        names << QStringLiteral("%1@%2x%3")
                     .arg(r.name)
                     .arg(r.address, 0, 16)
                     .arg(r.repliedFrom.size());
    // The readers were added as R3, R1, R2, so this order shows the sorting.
    QCOMPARE(names, (QStringList{"R1@7f00000bx1", "R2@7f00000cx1", "R3@7f00000dx1"}));
    QString why;
    QVERIFY(findByName(found, "R2", &why));
    // Names are matched with regard to case.
    QVERIFY(!findByName(found, "r2", &why));
    QVERIFY(why.contains("no reader named"));
}

void TestSiteClient::writeSendsOnlyChangedCommands()
{
    // A copy taken before the write, so that it still shows the old values when compared
    // afterwards.
    const proto::ParameterBlock before = sim->reader(readerIndex(R1)).block();
    WriteRequest request;
    request.assignments = assign({"server_port=8080", "output_type=WG26", "uart_baudrate=115200",
                                  "buzzer=on" /* held already */});
    const WriteOutcome o = write(R1, request);
    QCOMPARE(o.result, WriteOutcome::Result::Verified);
    QVERIFY(o.verification.warnings.empty());
    // Who holds the address (broadcast), who answers there, read; the changed
    // commands in order (set network last), each right after a fresh read;
    // who answers now, read back; who holds the address after the write.
    QCOMPARE(received, (QList<uint>{2, 2, 30, 30, 6, 30, 38, 30, 32, 2, 30, 2}));
    const proto::ParameterBlock after = sim->reader(readerIndex(R1)).block();
    QStringList changed;
    for (const FieldDifference &d : diffBlocks(before, after))
        changed << d.field->name;
    QCOMPARE(changed, (QStringList{"server_port", "output_type", "uart_baudrate"}));
    // The field comparison above cannot see bytes that belong to no named field, so they are
    // counted separately.
    QCOMPARE(unnamedBytesDiffering(before, after), size_t(0));
}

void TestSiteClient::newAddressIsVerifiedThere()
{
    WriteRequest request;
    request.assignments = assign({"ip=127.0.0.21"});
    // The write goes to the old address, but the reader stops answering there once it takes the
    // new one, so the read-back has to follow it.
    const WriteOutcome o = write(R2, request);
    QCOMPARE(o.result, WriteOutcome::Result::Verified);
    QCOMPARE(o.addressAfter, 0x7F000015u);
    // The reader must have moved: found at the new address and no longer at the old one.
    QVERIFY(sim->readerAt(0x7F000015) >= 0);
    QCOMPARE(sim->readerAt(R2), -1);
}

void TestSiteClient::ackWithoutApplyingIsNotVerified()
{
    readersim::Faults f;
    f.ackWithoutApplying = true;
    // Only the UART command is acknowledged without effect. The buzzer is really written, so the
    // reason below may name the baud rate alone.
    f.commands = {proto::CMD_SET_UART};
    sim->setFaults(f);
    WriteRequest request;
    request.assignments = assign({"uart_baudrate=57600", "buzzer=off"});
    const WriteOutcome o = write(R3, request);
    QCOMPARE(o.result, WriteOutcome::Result::NotVerified);
    // 9600 is the value the reader held before; an acknowledgement by itself does not count as
    // success.
    QCOMPARE(o.reason, QString("uart_baudrate: wrote 57600, reads 9600"));
    QVERIFY(!o.success());
}

void TestSiteClient::anotherReaderAnsweringTheReadBackIsNotVerified()
{
    // Once the write was acknowledged another reader answers at the address
    // (R1 unplugged, a replacement plugged in with R1's block): its read-back
    // would match every byte sent, but it is not the reader written.
    const int r1 = readerIndex(R1);
    connect(sim.get(), &readersim::Simulator::blockChanged, this, [this, r1](int changed) {
        // The name check makes the swap happen once, since the reader is called R9 from then on.
        // The replacement gets the block as already changed, so only the name can give it away.
        if (changed == r1 && sim->reader(r1).name() == "R1")
            sim->reader(r1) = readersim::ReaderModel("R9", sim->reader(r1).block());
    });
    WriteRequest request;
    request.assignments = assign({"buzzer=off"});
    const WriteOutcome o = write(R1, request);
    QCOMPARE(writesReceived(), (QList<uint>{proto::CMD_SET_BUZZER}));
    QCOMPARE(o.result, WriteOutcome::Result::NotVerified);
    QCOMPARE(o.reason, QString("written, but 127.0.0.11 is answered by R9, not R1"));
    // Not verified does not mean unchanged: the command was acknowledged, and the outcome has to
    // say so.
    QCOMPARE(o.changed(), Changed::Yes);
}

void TestSiteClient::batchRunsEveryItem()
{
    readersim::Faults f;
    // R2 takes requests but its replies are lost, while NOBODY has no reader at all. Both must end
    // as NoReply without holding up the items beside them.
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
    // At most two items run side by side, so the batch has to start the later ones as earlier ones
    // finish.
    batch.start(items, 2);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    // One progress signal per item, and in the last one the first argument has reached the total.
    QCOMPARE(progress.size(), 4);
    QCOMPARE(progress.last().at(0).toInt(), 4);
    QCOMPARE(progress.last().at(2).toInt(), 2);
    QList<WriteOutcome::Result> results;
    // Outcomes keep the order of the items, not the order in which they finished; the silent R2
    // stays second although others may overtake it.
    for (const WriteOutcome &o : batch.outcomes())
        results << o.result;
    QCOMPARE(results, (QList<WriteOutcome::Result>{
                          WriteOutcome::Result::Verified, WriteOutcome::Result::NoReply,
                          WriteOutcome::Result::Verified, WriteOutcome::Result::NoReply}));
    QCOMPARE(sim->reader(readerIndex(R3)).block().u32(proto::field::restart_interval), 2u);
}

void TestSiteClient::otherReaderAtTheAddressIsRefused_data()
{
    QTest::addColumn<bool>("secondReader"); // C01 answers searches at R1's address too
    QTest::addColumn<QString>("expected");  // the name the write is meant for
    QTest::addColumn<QString>("reason");
    QTest::newRow("another reader holds the address") << false << "B15"
                                                      << "127.0.0.11 is answered by R1, not B15";
    // The holders are listed by name, C01 before R1, although C01 is added last.
    const QString shared = "127.0.0.11 is held by 2 readers: C01, R1; unplug one, give the other "
                           "a new address, then plug the first back in";
    QTest::newRow("two readers on one address") << true << "R1" << shared;
    // Even a write that names no reader is refused here, because the address alone does not say
    // which of the two would be written.
    QTest::newRow("two readers, no name given") << true << QString() << shared;
}

void TestSiteClient::otherReaderAtTheAddressIsRefused()
{
    QFETCH(bool, secondReader);
    QFETCH(QString, expected);
    QFETCH(QString, reason);
    if (secondReader) {
        // A reader whose block says R1's address: it answers a broadcast as R1
        // does, while unicasts reach R1 only, as on a network with one address
        // twice.
        QVERIFY(sim->addReader(readersim::ReaderModel(
            "C01", readersim::ReaderModel::factoryBlock(0x7F000014, readersim::netmaskOf(8)))));
        readersim::ReaderModel &c01 = sim->reader(sim->readerAt(0x7F000014));
        proto::ParameterBlock b = c01.block();
        b.setU32(proto::field::ip, R1);
        c01.setBlock(b);
    }
    // An empty name in the row stands for no expectation at all, which differs from expecting an
    // empty name.
    const std::optional<NameField> name =
        expected.isEmpty() ? std::nullopt
                           : std::optional<NameField>(nameField(qPrintable(expected)));
    const proto::ParameterBlock before = sim->reader(readerIndex(R1)).block();
    WriteRequest request;
    request.assignments = assign({"server_port=81"});
    const WriteOutcome o = write(R1, request, name);
    QCOMPARE(o.result, WriteOutcome::Result::Refused);
    // The part about nothing being sent is added by the write. The address check and the backup
    // below give the bare reason.
    QCOMPARE(o.reason, reason + "; nothing was sent");
    QCOMPARE(writesReceived(), QList<uint>());
    QVERIFY(sim->reader(readerIndex(R1)).block() == before);

    if (secondReader) {
        // Before a backup the front ends run the same check.
        QString conflict;
        bool checked = false;
        checkAddresses(client.get(), {R1}, this, [&](const AddressCheck &c) {
            conflict = c.holders(R1).conflict();
            checked = true;
        });
        QTRY_VERIFY(checked);
        QCOMPARE(conflict, reason);
        return;
    }
    // A backup under that name is refused the same way.
    BackupResult backup;
    bool done = false;
    readBackup(client.get(), R1, name, [&](const BackupResult &r) { backup = r, done = true; });
    QTRY_VERIFY(done);
    // A refusal is flagged apart from a plain failure, so a caller can tell a wrong reader from
    // one that did not answer.
    QVERIFY(!backup.ok && backup.refused);
    QCOMPARE(backup.error, reason);
}

void TestSiteClient::senselessAddressesAreNotSent_data()
{
    // R2 is 127.0.0.12/8, gateway 127.0.0.1 (this computer's loopback address).
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("result");
    // The results are carried as int, so the enum needs no registration with Qt's type system. In
    // these rows BadValue is for values that are wrong by themselves or against the reader's own
    // settings; Refused is for those that clash with the network around it.
    const int bad = int(WriteOutcome::Result::BadValue);
    const int refused = int(WriteOutcome::Result::Refused);
    QTest::newRow("ip 0.0.0.0") << QStringList{"ip=0.0.0.0"} << "0.0.0.0 is no reader" << bad;
    QTest::newRow("ip broadcast") << QStringList{"ip=255.255.255.255"} << "broadcast" << bad;
    QTest::newRow("ip multicast") << QStringList{"ip=224.0.0.1"} << "multicast" << bad;
    QTest::newRow("ip network address")
        << QStringList{"ip=127.0.0.0"} << "network address of 127.0.0.0/8" << bad;
    QTest::newRow("ip broadcast of its netmask")
        << QStringList{"ip=127.255.255.255"} << "broadcast address of 127.0.0.0/8" << bad;
    QTest::newRow("ip the gateway") << QStringList{"ip=127.0.0.1"} << "the gateway's" << bad;
    QTest::newRow("ip off the reader's network")
        << QStringList{"ip=192.0.2.50"} << "gateway: 127.0.0.1 is not a host" << bad;
    QTest::newRow("ip held by another reader")
        << QStringList{"ip=127.0.0.11"} << "127.0.0.11 is held by R1 already" << refused;
    // Netmask and gateway change along with the address so that the three agree with each other.
    // Only the check against this computer's networks is left to object.
    QTest::newRow("ip on no network of this computer")
        << QStringList{"ip=10.1.2.3", "netmask=255.0.0.0", "gateway=10.0.0.1"}
        << "10.1.2.3 is on no network of this computer" << refused;
    QTest::newRow("netmask not contiguous")
        << QStringList{"netmask=255.0.255.0"} << "not contiguous" << bad;
    QTest::newRow("netmask /0") << QStringList{"netmask=0.0.0.0"} << "(/0)" << bad;
    QTest::newRow("netmask /31") << QStringList{"netmask=255.255.255.254"} << "(/31)" << bad;
    QTest::newRow("netmask /32") << QStringList{"netmask=255.255.255.255"} << "(/32)" << bad;
    QTest::newRow("gateway 0.0.0.0") << QStringList{"gateway=0.0.0.0"} << "no gateway" << bad;
    QTest::newRow("gateway outside the network")
        << QStringList{"gateway=10.0.0.1"} << "not a host of the reader's network" << bad;
    QTest::newRow("gateway the reader itself")
        << QStringList{"gateway=127.0.0.12"} << "the gateway's address" << bad;
    QTest::newRow("server address out of range")
        << QStringList{"server_addr=192.0.2.300"} << "neither an IPv4 address nor a host" << bad;
    QTest::newRow("server host name with a blank")
        << QStringList{"server_addr=my server"} << "neither an IPv4 address nor a host" << bad;
}

void TestSiteClient::senselessAddressesAreNotSent()
{
    QFETCH(QStringList, values);
    QFETCH(QString, reason);
    QFETCH(int, result);
    // Taken as typed, unchecked, so that the write job itself refuses them.
    WriteRequest request;
    for (const QString &v : values)
        request.assignments.push_back({proto::findField(v.section('=', 0, 0).toStdString()),
                                       v.section('=', 1).toStdString()});
    const proto::ParameterBlock before = sim->reader(readerIndex(R2)).block();
    const WriteOutcome o = write(R2, request);
    QCOMPARE(int(o.result), result);
    QVERIFY2(o.reason.contains(reason), qPrintable(o.reason));
    QCOMPARE(writesReceived(), QList<uint>());
    // Neither the log nor the block may show a trace of the write.
    QVERIFY(sim->reader(readerIndex(R2)).block() == before);
    // Where it was only the network: --force sends it.
    QCOMPARE(o.needsForce, reason.contains("no network of this computer"));
}

void TestSiteClient::wholeSlicesAreVerified_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<uint>("faultOn");
    QTest::addColumn<QString>("alsoWrite"); // offset=byte
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("said"); // the reason, or the warning
    const int verified = int(WriteOutcome::Result::Verified);
    const int notVerified = int(WriteOutcome::Result::NotVerified);
    QTest::newRow("gateway and DNS changed with set network")
        << QStringList{"server_port=81"} << uint(proto::CMD_SET_NETWORK) << "12=09,16=08"
        << notVerified
        << "gateway: wrote 127.0.0.1, reads 127.0.0.9 (sent unchanged in the same command); dns1";
    // No field value is quoted in this reason: the bytes sent are compared with those read back.
    QTest::newRow("a slot's upper byte in the slice sent")
        << QStringList{"output_type=WG26"} << uint(proto::CMD_SET_OUTPUT_TYPE) << "409=01"
        << notVerified << "output_type: its bytes read back other than sent";
    // Changes outside the bytes sent are reported but do not fail the write: the result stays
    // verified and the text arrives as a warning.
    QTest::newRow("a field outside the slices sent")
        << QStringList{"output_type=WG26"} << uint(proto::CMD_SET_OUTPUT_TYPE) << "504=00"
        << verified << "buzzer changed although not written: 1 (on) -> 0 (off)";
    QTest::newRow("reserved bytes outside the slices sent")
        << QStringList{"output_type=WG26"} << uint(proto::CMD_SET_OUTPUT_TYPE) << "100=07"
        << verified << "bytes 100 to 100 changed although not written";
}

void TestSiteClient::wholeSlicesAreVerified()
{
    QFETCH(QStringList, values);
    QFETCH(uint, faultOn);
    QFETCH(QString, alsoWrite);
    QFETCH(int, result);
    QFETCH(QString, said);
    readersim::Faults f;
    // The extra bytes are written when this command is carried out, so they look like a side
    // effect of the write under test.
    f.commands = {faultOn};
    // The offset is decimal and the byte hexadecimal: "409=01" puts 0x01 at offset 409.
    for (const QString &w : alsoWrite.split(','))
        f.alsoWrite.emplace_back(w.section('=', 0, 0).toUInt(),
                                 uint8_t(w.section('=', 1).toUInt(nullptr, 16)));
    sim->setFaults(f);
    WriteRequest request;
    request.assignments = assign(values);
    const WriteOutcome o = write(R3, request);
    QCOMPARE(int(o.result), result);
    QStringList warnings;
    for (const std::string &w : o.verification.warnings)
        warnings << QString::fromStdString(w);
    // A verified write has its text in the warnings, any other in the reason. The rows give only
    // the beginning, as more may follow.
    const QString text =
        o.result == WriteOutcome::Result::Verified ? warnings.join("; ") : o.reason;
    QVERIFY2(text.startsWith(said), qPrintable(text));
}

void TestSiteClient::changedSinceReadIsRefused()
{
    // Someone else sets the server port after this write read the block; the
    // block is read again before set network goes out, and the write stops.
    ReaderTarget target;
    target.address = R1;
    WriteRequest request;
    request.assignments = assign({"server_addr=192.0.2.1"});
    // Lets no earlier read count as fresh, so the block is fetched again right before the command.
    // Without that second read the change made below would go unnoticed.
    request.freshMs = 0;
    // The job is driven directly, without a batch, because the test needs its planned signal.
    WriteJob job(client.get(), target, request);
    // Runs after the job has worked out its commands and before it sends one, which is exactly the
    // gap another person's change could fall into. The slot runs directly, so the new port is in
    // place before the next read.
    connect(&job, &WriteJob::planned, this, [this] {
        readersim::ReaderModel &r1 = sim->reader(readerIndex(R1));
        proto::ParameterBlock b = r1.block();
        b.setU32(proto::field::server_port, 8443);
        r1.setBlock(b);
    });
    QSignalSpy done(&job, &WriteJob::finished);
    job.start();
    QVERIFY(done.wait(10000));
    QCOMPARE(job.outcome().result, WriteOutcome::Result::Refused);
    QCOMPARE(job.outcome().reason,
             QString("changed by someone else since it was read; nothing was sent"));
    QCOMPARE(writesReceived(), QList<uint>());
    // The other person's port has to survive. Set network carries the port as well, so sending it
    // from the old block would have put the former value back.
    QCOMPARE(sim->reader(readerIndex(R1)).block().u32(proto::field::server_port), 8443u);
}

void TestSiteClient::forgedBlockIsNotWrittenBack()
{
    // A scripted reader whose block replies carry another network group (a
    // forger's gateway and server) than its search reply: set server_port
    // must not write them back.
    constexpr quint32 FAKE = 0x7F000032; // 127.0.0.50
    const proto::ParameterBlock real =
        readersim::ReaderModel::factoryBlock(FAKE, readersim::netmaskOf(8));
    proto::ParameterBlock forged = real;
    forged.setU32(proto::field::gateway, 0x0A060606);
    forged.setText(proto::field::server_addr, "forger.example");
    QUdpSocket reader;
    // Port 0 lets the system choose a free one; the client is told which further down.
    QVERIFY(reader.bind(QHostAddress(FAKE), 0));
    QList<uint> taken;
    connect(&reader, &QUdpSocket::readyRead, this, [&] {
        while (reader.hasPendingDatagrams()) {
            const QNetworkDatagram d = reader.receiveDatagram();
            // A request comes as a header and its data in separate datagrams. Answering the header
            // alone gives one reply per request.
            if (d.data().size() != int(proto::PACKAGE_HEADER_LEN))
                continue; // the data half of a request
            // The request id is a little-endian 32-bit number at offset 8 of the header.
            const uint id = qFromLittleEndian<quint32>(d.data().constData() + 8);
            taken << id;
            std::vector<uint8_t> data;
            // The two answers disagree on purpose: the search reply is made from the real block,
            // the block reply from the forged one. Any other command would get an empty
            // acknowledgement, so a job that wrongly went on would not stall but show up in the
            // taken list.
            if (id == proto::CMD_SEARCH) {
                const auto rec = proto::DISCOVER_DEV_T::make("FAKE", real);
                data.assign(rec.bytes.begin(), rec.bytes.end());
            } else if (id == proto::CMD_GET_PARAMETERS) {
                data.assign(forged.data(), forged.data() + proto::PARAMETER_BLOCK_LEN);
            }
            // A reply carries the id of its request plus one, so a search with id 2 is answered
            // with 3. The header is built from the data, so the data has to be complete first.
            const proto::HeaderBytes h =
                proto::encodeHeader(proto::buildHeader(id + 1, data.data(), data.size()));
            QByteArray reply(reinterpret_cast<const char *>(h.data()), int(h.size()));
            reply.append(reinterpret_cast<const char *>(data.data()), int(data.size()));
            // Header and data go back in a single datagram, to the address and port the request
            // came from.
            reader.writeDatagram(reply, d.senderAddress(), quint16(d.senderPort()));
        }
    });
    // A second client, since the shared one is set to the simulator's ports. Search and command
    // port are the same here because one socket plays the whole reader.
    Client own;
    ClientOptions o;
    o.searchPort = o.commandPort = reader.localPort();
    o.localAddress = 0x7F000001;
    QVERIFY(own.open(o));
    ReaderTarget target;
    target.address = FAKE;
    WriteRequest request;
    request.assignments = assign({"server_port=81"});
    WriteJob job(&own, target, request);
    QSignalSpy done(&job, &WriteJob::finished);
    job.start();
    QVERIFY(done.wait(10000));
    QCOMPARE(job.outcome().result, WriteOutcome::Result::Refused);
    QVERIFY2(job.outcome().reason.contains("another network group than its search reply"),
             qPrintable(job.outcome().reason));
    // Asked who it is, read twice, sent nothing.
    QCOMPARE(taken, (QList<uint>{proto::CMD_SEARCH, proto::CMD_GET_PARAMETERS,
                                 proto::CMD_GET_PARAMETERS}));
}

// Supplies main with an application object, which the sockets and waiting macros need for their
// events. The moc output is included below because the class with Q_OBJECT is declared in a source
// file.
QTEST_MAIN(TestSiteClient)
#include "tst_siteclient.moc"
