// The simulator over loopback: readers at 127.0.0.x answer a real UDP client
// on the real reader ports (each test binary runs in a namespace of its own).
#include "protocol/blockfile.h"
#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"
#include "readersim/readerspec.h"
#include "readersim/reportrequest.h"
#include "readersim/reportsender.h"
#include "readersim/simulator.h"
#include "tests/support/packets.h"

#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace readersim;

namespace
{

// One datagram as it arrived, with its sender. It keeps the raw bytes and parses them on demand,
// so a test can still look at a packet whose checksum is wrong.
struct Got {
    QByteArray bytes;
    QHostAddress from;
    quint16 port = 0;
    // Validates the bytes again on each call. Look at the status before relying on the rest: the
    // header's command id is filled in even for a reply with a corrupt checksum, which faults()
    // relies on.
    proto::Received check() const
    {
        return proto::validateTavrin(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                     size_t(bytes.size()));
    }
    uint32_t id() const { return check().header.cmdId; }
    // Cuts off the header without validating anything, so the result means something only after
    // check() has said Ok.
    QByteArray data() const { return bytes.mid(int(proto::PACKAGE_HEADER_LEN)); }
};

// Copies the block into a byte array, so that it can be compared with the data of a reply and
// printed when they differ.
QByteArray blockBytes(const proto::ParameterBlock &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

// init() puts R1 and R2 on a /8 network and R3 on a /24, which gives the two networks different
// broadcast addresses.
const QHostAddress R1(QStringLiteral("127.0.0.11"));
const QHostAddress R2(QStringLiteral("127.0.0.12"));
const QHostAddress R3(QStringLiteral("127.0.0.13"));
// On a network of its own (/32): reached only by requests sent to its address.
const QHostAddress SENTINEL(QStringLiteral("127.0.0.50"));

// Compared as text, so that a failing QCOMPARE prints the name of the status and not just a
// number.
QString statusText(const proto::Received &r)
{
    return QString::fromLatin1(proto::toString(r.status));
}

using Expected = QList<QPair<int, bool>>;

// Starts the program with `arguments` on free ports; the command port it
// printed in its ready line, 0 when it did not get ready.
quint16 startProgram(QProcess &readers, const QStringList &arguments, QByteArray *ready = nullptr)
{
    // An error message may arrive where the ready line is expected. With both channels merged it
    // ends up in `ready`, and the caller can check what the program said.
    readers.setProcessChannelMode(QProcess::MergedChannels);
    readers.start(QStringLiteral(READERSIM_BIN),
                  arguments + QStringList{"--search-port", "0", "--command-port", "0"});
    if (!readers.waitForStarted())
        return 0;
    QByteArray line;
    // A read may return only part of a line, so the pieces are collected until the newline. The
    // loop also ends when the program exits or stays silent for 10 seconds. Later lines stay in
    // the process's buffer for the caller.
    while (!line.contains('\n') && readers.waitForReadyRead(10000))
        line += readers.readLine();
    if (ready)
        *ready = line;
    if (!line.startsWith("readersim ready: "))
        return 0;
    // The command port is the last word of the ready line. A word that is no number becomes 0, the
    // same value as for a failed start.
    return quint16(line.trimmed().split(' ').last().toUInt());
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot's _data function where
// there is one. Each of these runs lies between init() and cleanup(), so it gets fresh readers
// with factory blocks and a client socket of its own.
class TestReaderSim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void search_data();
    void search();
    void getParameters();
    void setCommand_data();
    void setCommand();
    void version_data();
    void version();
    void dropped_data();
    void dropped();
    void pairingIsPerSender();
    void lostDataLosesOnlyItsRequest();
    void faults_data();
    void faults();
    void stateDirectoryKeepsChanges();

    void blockFile();
    void readerSpec_data();
    void readerSpec();
    void reportRequestText();
    void reportSender_data();
    void reportSender();
    void program();
    void programStartsFromABlockFile();

private:
    // Sends one datagram just as given. Tests use it directly when header and data must be wrong,
    // missing or sent apart; sendRequest() builds on it for well-formed requests.
    void sendRaw(QUdpSocket &s, const QHostAddress &to, quint16 port, const QByteArray &datagram);
    void sendRequest(QUdpSocket &s, const QHostAddress &to, quint16 port, uint32_t id,
                     const QByteArray &data = {});
    // The next datagram on the socket, or nothing when none comes within the timeout. Check the
    // result before dereferencing it.
    std::optional<Got> receive(QUdpSocket &s, int timeoutMs = 3000);
    // The reader's block as it comes over the wire, empty on any failure. It takes the next
    // datagram on `client` as its answer, so no earlier reply may still be outstanding there.
    QByteArray getBlock(const QHostAddress &reader);
    // Sends a request to the sentinel reader on `port` (a search on the search
    // port, a get version on the command port) and returns every datagram that
    // arrives before its reply: the simulator handles the datagrams of one port
    // in order, so this shows what the requests sent before it to that port
    // produced, without a sleep.
    QList<Got> untilSentinel(quint16 port = proto::COMMAND_PORT, QUdpSocket *s = nullptr);

    // Readers are numbered in the order init() adds them: reader(0) is R1, reader(1) is R2,
    // reader(2) is R3 and reader(3) is the sentinel.
    std::unique_ptr<Simulator> sim;
    std::unique_ptr<QUdpSocket> client;
};

// Runs before each test row. When a check in here fails, Qt Test skips the row, so the tests can
// take `sim` and `client` for granted.
void TestReaderSim::init()
{
    sim = std::make_unique<Simulator>();
    const QList<QPair<QString, QPair<QHostAddress, int>>> readers = {
        {"R1", {R1, 8}}, {"R2", {R2, 8}}, {"R3", {R3, 24}}, {"SENTINEL", {SENTINEL, 32}}};
    for (const auto &r : readers) {
        const uint32_t ip = r.second.first.toIPv4Address();
        QVERIFY(sim->addReader(ReaderModel(
            r.first.toStdString(), ReaderModel::factoryBlock(ip, netmaskOf(r.second.second)))));
    }
    QString error;
    QVERIFY2(sim->start(proto::SEARCH_PORT, proto::COMMAND_PORT, &error), qPrintable(error));
    client = std::make_unique<QUdpSocket>();
    QVERIFY(client->bind(QHostAddress(QHostAddress::LocalHost), 0));
}

// Runs after a failed row as well. Faults, version texts and state directories are set on the
// simulator object, so they go with it and can't reach the next row.
void TestReaderSim::cleanup()
{
    client.reset();
    sim.reset();
}

void TestReaderSim::sendRaw(QUdpSocket &s, const QHostAddress &to, quint16 port,
                            const QByteArray &datagram)
{
    // QCOMPARE returns from this helper only. A failed send is recorded as a failure, but the
    // calling test runs on and will probably fail again while it waits for the reply.
    QCOMPARE(s.writeDatagram(datagram, to, port), qint64(datagram.size()));
}

void TestReaderSim::sendRequest(QUdpSocket &s, const QHostAddress &to, quint16 port, uint32_t id,
                                const QByteArray &data)
{
    // A request travels as up to two datagrams: a header that describes the data, then the data
    // itself. Set output type, for example, is 17 bytes followed by 4. A request without data is
    // the header alone, since no second datagram is expected. Replies differ: header and data come
    // in one datagram.
    sendRaw(s, to, port, packetHeader(id, data));
    if (!data.isEmpty())
        sendRaw(s, to, port, data);
}

std::optional<Got> TestReaderSim::receive(QUdpSocket &s, int timeoutMs)
{
    // qWaitFor keeps processing events while it waits, so objects living in this thread, such as a
    // server in the test, can do their work in the meantime. A blocking wait on the socket would
    // not give them that chance.
    if (!QTest::qWaitFor([&] { return s.hasPendingDatagrams(); }, timeoutMs))
        return std::nullopt;
    const QNetworkDatagram d = s.receiveDatagram();
    return Got{d.data(), d.senderAddress(), quint16(d.senderPort())};
}

QList<Got> TestReaderSim::untilSentinel(quint16 port, QUdpSocket *s)
{
    QUdpSocket &sock = s ? *s : *client;
    // The two ports take different commands, so the marker request has to suit the port. It has no
    // data, so it is a single datagram.
    const uint32_t id = port == proto::SEARCH_PORT ? proto::CMD_SEARCH : proto::CMD_GET_VERSION;
    sendRequest(sock, SENTINEL, port, id);
    QList<Got> before;
    while (auto g = receive(sock)) {
        // Both the id and the sender must match: the request under test may be a get version or a
        // search too, and then another reader's reply has the same id. A reply that the simulator
        // delays can still come after this one, as the "answer late" row of faults_data() shows.
        if (g->id() == proto::replyId(id) && g->from == SENTINEL)
            return before;
        // Each datagram that arrives starts a new wait, so the timeout limits the silence between
        // two datagrams and not the whole call.
        before << *g;
    }
    qWarning("no answer from the sentinel reader on port %d", port);
    // The empty entry makes the list non-empty, so a test that expects no replies fails when the
    // sentinel is silent and does not pass by mistake.
    return before << Got{};
}

QByteArray TestReaderSim::getBlock(const QHostAddress &reader)
{
    sendRequest(*client, reader, proto::COMMAND_PORT, proto::CMD_GET_PARAMETERS);
    const auto g = receive(*client);
    // A timeout, another reply and a damaged one all give an empty array. Callers notice by
    // comparing the size with 720.
    if (!g || g->id() != proto::CMD_PARAMETERS_REPLY || g->check().status != proto::RecvStatus::Ok)
        return {};
    return g->data();
}

void TestReaderSim::search_data()
{
    // `answering` must be in alphabetical order, because search() sorts the names it collects:
    // replies to a broadcast may come in any order.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("twin"); // a reader TWIN joins at R2's address
    QTest::addColumn<QStringList>("answering");

    // R1 and R2 are on 127.0.0.0/8, R3 on 127.0.0.0/24.
    QTest::newRow("broadcast of 127/8") << "127.255.255.255" << false << QStringList{"R1", "R2"};
    QTest::newRow("broadcast of 127.0.0/24") << "127.0.0.255" << false << QStringList{"R3"};
    QTest::newRow("one reader's address") << "127.0.0.12" << false << QStringList{"R2"};
    QTest::newRow("no reader there") << "127.0.0.99" << false << QStringList{};
    // As on a segment: a broadcast reaches both readers of one address, a
    // unicast only the one the neighbour entry names (the last to take it).
    QTest::newRow("shared address, broadcast")
        << "127.255.255.255" << true << QStringList{"R1", "R2", "TWIN"};
    QTest::newRow("shared address, unicast") << "127.0.0.12" << true << QStringList{"TWIN"};
}

// Sends one search and collects everything that comes before the sentinel's reply on the same
// port. A row that expects no answer therefore ends as soon as that reply is there and needs no
// timeout.
void TestReaderSim::search()
{
    QFETCH(QString, destination);
    QFETCH(bool, twin);
    QFETCH(QStringList, answering);

    if (twin)
        QVERIFY(sim->addReader(
            ReaderModel("TWIN", ReaderModel::factoryBlock(R2.toIPv4Address(), netmaskOf(8)))));
    sendRequest(*client, QHostAddress(destination), proto::SEARCH_PORT, proto::CMD_SEARCH);
    // The sentinel does not show up among these replies: its /32 network has no part in the
    // broadcasts, and untilSentinel() leaves out its reply to the marker.
    const QList<Got> replies = untilSentinel(proto::SEARCH_PORT);
    QStringList names;
    for (const Got &g : replies) {
        const proto::Received r = g.check();
        QCOMPARE(statusText(r), QString("ok"));
        QCOMPARE(r.header.cmdId, uint32_t(proto::CMD_SEARCH_REPLY));
        QCOMPARE(r.dataLen, proto::DISCOVER_DEV_LEN);
        // Unlike a request, which would need two datagrams, the reply has its 17-byte header and
        // 96-byte record together.
        QCOMPARE(g.bytes.size(), 17 + 96); // one datagram, header and data
        const auto rec = proto::DISCOVER_DEV_T::fromBytes(r.data);
        // Each reader answers from its own address, and says so in its record.
        QCOMPARE(QHostAddress(rec.ip()), g.from);
        QCOMPARE(g.port, proto::SEARCH_PORT);
        names << QString::fromStdString(rec.name());
    }
    names.sort();
    QCOMPARE(names, answering);
}

void TestReaderSim::getParameters()
{
    // R2 is reader(1). The block is compared with the model's own copy first, then a few bytes
    // with fixed values, so that an error common to both sides would still show.
    const QByteArray block = getBlock(R2);
    QCOMPARE(block.size(), 720);
    QCOMPARE(block, blockBytes(sim->reader(1).block()));
    // Address and netmask as wire bytes: 127.0.0.12, 255.0.0.0.
    QCOMPARE(block.mid(4, 8).toHex(), QByteArray("0c00007f000000ff"));
}

// Each row names a set command and the slice of the 720-byte block that it replaces. From offset
// 208 the slices join without a gap up to the end: cloud covers 208 to 407, output type starts at
// 408, and card output covers 648 to 719. No row covers bytes 80 to 207.
void TestReaderSim::setCommand_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");

    QTest::newRow("6 output type") << 6u << 408 << 4;
    QTest::newRow("8 card input format") << 8u << 412 << 4;
    QTest::newRow("10 keyboard") << 10u << 416 << 4;
    QTest::newRow("12 code prefix") << 12u << 420 << 36;
    QTest::newRow("14 code suffix") << 14u << 456 << 36;
    QTest::newRow("16 fill light") << 16u << 492 << 4;
    QTest::newRow("18 work mode") << 18u << 496 << 4;
    QTest::newRow("20 hidden option") << 20u << 500 << 4;
    QTest::newRow("22 buzzer") << 22u << 504 << 4;
    QTest::newRow("24 cloud") << 24u << 208 << 200;
    QTest::newRow("28 Wiegand pulses") << 28u << 508 << 8;
    // The slice is 80 bytes, but the request carries 96: setCommand() puts a 16-byte name in
    // front.
    QTest::newRow("32 network") << 32u << 0 << 80;
    QTest::newRow("38 serial line") << 38u << 516 << 20;
    QTest::newRow("40 restart") << 40u << 536 << 4;
    QTest::newRow("42 extended options") << 42u << 540 << 108;
    QTest::newRow("44 card output") << 44u << 648 << 72;
}

// Reads the block, sends a changed slice, checks the acknowledgement and reads the block again.
// The second read must show the new bytes inside the slice and the old ones everywhere else, so a
// write that is too short, too long or misplaced fails.
void TestReaderSim::setCommand()
{
    QFETCH(uint, id);
    QFETCH(int, offset);
    QFETCH(int, width);

    const QByteArray before = getBlock(R1);
    QCOMPARE(before.size(), 720);
    // Every byte of the slice changes.
    QByteArray slice = before.mid(offset, width);
    // Inverting a byte always changes it, whatever it was: 0x01 becomes 0xFE. A byte that the
    // reader failed to store can't pass unnoticed.
    for (char &c : slice)
        c = char(~c);
    QByteArray data = slice;
    QHostAddress after = R1;
    if (id == proto::CMD_SET_NETWORK) {
        // The reader moves to 127.0.0.99 and answers there from now on.
        slice.replace(4, 4, QByteArray::fromHex("6300007f"));
        after = QHostAddress(QStringLiteral("127.0.0.99"));
        // Set network data starts with the reader's name, filled with zero bytes to 16, followed
        // by the 80 bytes of the slice: 96 in all.
        data = QByteArray("R1", 2).leftJustified(16, '\0') + slice;
    }
    // Set network belongs to the search port; dropped_data() has a row showing that the command
    // port ignores it.
    const quint16 port = id == proto::CMD_SET_NETWORK ? proto::SEARCH_PORT : proto::COMMAND_PORT;
    sendRequest(*client, R1, port, id, data);

    const auto ack = receive(*client);
    // QVERIFY leaves the test here when nothing came, so the dereferences below are valid.
    QVERIFY(ack);
    QCOMPARE(statusText(ack->check()), QString("ok"));
    // In every row the reply's id is one above the request's: set output type, 6, is acknowledged
    // with 7.
    QCOMPARE(ack->id(), uint32_t(id + 1));
    QCOMPARE(ack->data(), data); // the acknowledgement echoes the request's data
    // This holds for set network too: the acknowledgement still comes from the old address, and
    // only the next request has to go to the new one.
    QCOMPARE(ack->from, R1);     // from the address the request went to

    const QByteArray now = getBlock(after);
    QCOMPARE(now.size(), 720);
    for (int i = 0; i < 720; ++i) {
        const bool inSlice = i >= offset && i < offset + width;
        // Inside the slice the byte must be the one sent, found at i - offset; outside it must be
        // the one read before. For output type, byte 409 is compared with slice[1] and byte 412
        // with before[412].
        if (inSlice ? now[i] != slice[i - offset] : now[i] != before[i])
            QFAIL(qPrintable(QStringLiteral("byte %1 is %2").arg(i).arg(uchar(now[i]))));
    }
    // The model gets its name separately from its block, so the name is checked by itself. Moving
    // the reader to another address must not rename it.
    QCOMPARE(sim->reader(0).name(), std::string("R1"));
}

void TestReaderSim::version_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QByteArray>("text");

    // A null string means that version() leaves the reader's version text alone, so this row
    // checks the text a new reader has.
    QTest::newRow("default") << QString() << QByteArray("ver_client1_1.1");
    QTest::newRow("older reader") << QString(OLD_VERSION_TEXT) << QByteArray("ver_client1_1.0");
    // The text field runs from byte 16 to the end of the 64-byte record, which is 48 bytes. One is
    // kept for the terminating zero, so 47 of the 60 characters remain.
    QTest::newRow("too long, cut to 47") << QString(60, QLatin1Char('v')) << QByteArray(47, 'v');
}

void TestReaderSim::version()
{
    QFETCH(QString, set);
    QFETCH(QByteArray, text);

    // isNull() and not isEmpty(): only a row without a text skips the call.
    if (!set.isNull())
        sim->reader(1).setVersionText(set.toStdString());
    sendRequest(*client, R2, proto::COMMAND_PORT, proto::CMD_GET_VERSION);
    const auto g = receive(*client);
    QVERIFY(g);
    QCOMPARE(statusText(g->check()), QString("ok"));
    QCOMPARE(g->id(), uint32_t(proto::CMD_VERSION_REPLY));
    const QByteArray rec = g->data();
    QCOMPARE(rec.size(), 64);
    QCOMPARE(rec.left(16), QByteArray(16, '\0'));
    QCOMPARE(rec.mid(16, text.size()), text);
    // The text must be terminated inside the record. For the cut text this is byte 16 + 47 = 63,
    // the very last one.
    QCOMPARE(rec.at(16 + text.size()), '\0');
}

// Each row is a list of datagrams that the reader must ignore, and the port they go to: 24680
// takes commands, 24582 takes searches. Most rows differ from a valid request in one point, so
// that this point alone is the reason for the drop.
void TestReaderSim::dropped_data()
{
    QTest::addColumn<QList<QByteArray>>("datagrams");
    QTest::addColumn<int>("port");

    const QByteArray four = QByteArray::fromHex("05000000");
    QByteArray badSync = packetHeader(proto::CMD_GET_PARAMETERS, {});
    // The sync word is the first four bytes of the header; the rest of this header stays valid.
    badSync.replace(0, 4, "YYYY");
    QByteArray badEmptyChecksum = packetHeader(proto::CMD_GET_PARAMETERS, {});
    // Byte 16, the last of the header, is the checksum. A header without data still needs the
    // right one, and 0 is not it.
    badEmptyChecksum[16] = 0;
    QByteArray badChecksum = packetHeader(proto::CMD_SET_OUTPUT_TYPE, four);
    // Adding one is sure to make the checksum wrong, whatever it was.
    badChecksum[16] = char(badChecksum[16] + 1);

    QTest::newRow("data without header") << QList<QByteArray>{four} << 24680;
    QTest::newRow("short datagram") << QList<QByteArray>{QByteArray("XXXX", 4)} << 24680;
    QTest::newRow("wrong data length for the command")
        << QList<QByteArray>{packetHeader(6, "\x05\x00\x00"), QByteArray("\x05\x00\x00", 3)}
        << 24680;
    // The header announces 4 bytes and 8 arrive. The datagram must not be cut to the announced
    // length and applied.
    QTest::newRow("data longer than its header says")
        << QList<QByteArray>{packetHeader(6, four), four + four} << 24680;
    QTest::newRow("bad checksum") << QList<QByteArray>{badChecksum, four} << 24680;
    QTest::newRow("header-only with checksum 0") << QList<QByteArray>{badEmptyChecksum} << 24680;
    QTest::newRow("bad sync word") << QList<QByteArray>{badSync} << 24680;
    QTest::newRow("unknown command 26") << QList<QByteArray>{packetHeader(26, four), four} << 24680;
    QTest::newRow("get parameters on the search port")
        << QList<QByteArray>{packetHeader(proto::CMD_GET_PARAMETERS, {})} << 24582;
    QTest::newRow("set output type on the search port")
        << QList<QByteArray>{packetHeader(6, four), four} << 24582;
    // Has the full 96 bytes that set network takes, so the port is the only thing wrong.
    QTest::newRow("set network on the command port")
        << QList<QByteArray>{packetHeader(32, QByteArray(96, '\1')), QByteArray(96, '\1')} << 24680;
}

void TestReaderSim::dropped()
{
    QFETCH(QList<QByteArray>, datagrams);
    QFETCH(int, port);

    // A copy taken before sending, so that changes made to the reader's block later can be seen
    // against it.
    const proto::ParameterBlock before = sim->reader(0).block();
    for (const QByteArray &d : datagrams)
        sendRaw(*client, R1, quint16(port), d);
    // The marker goes to the port under test, because only datagrams of one port are handled in
    // order. Its reply proves that the bad datagrams have been dealt with and are not just
    // waiting.
    QCOMPARE(untilSentinel(quint16(port)).size(), 0);
    QVERIFY(sim->reader(0).block() == before);
}

void TestReaderSim::pairingIsPerSender()
{
    QUdpSocket other;
    QVERIFY(other.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QByteArray data = QByteArray::fromHex("07000000");

    // A's header waits; B's datagram has no header of its own and is dropped;
    // then A's data completes A's request.
    sendRaw(*client, R1, proto::COMMAND_PORT, packetHeader(proto::CMD_SET_OUTPUT_TYPE, data));
    sendRaw(other, R1, proto::COMMAND_PORT, QByteArray::fromHex("09000000"));
    // The marker is sent from `other`, so its reply comes back there. When it arrives, the reader
    // has surely seen the stray datagram, and A's data is sent only after that.
    QCOMPARE(untilSentinel(proto::COMMAND_PORT, &other).size(), 0);
    sendRaw(*client, R1, proto::COMMAND_PORT, data);

    const auto ack = receive(*client);
    QVERIFY(ack);
    QCOMPARE(ack->id(), 7u);
    QCOMPARE(ack->data(), data);
    // A's value is stored and not the 9 that B sent.
    QCOMPARE(sim->reader(0).block().u32(proto::field::output_type), 7u);
}

void TestReaderSim::lostDataLosesOnlyItsRequest()
{
    // The data of the first request never comes; the next header replaces it.
    const QByteArray first = QByteArray::fromHex("03000000");
    const QByteArray second = QByteArray::fromHex("04000000");
    // The header alone, with its data left out, as if that datagram had been lost on the way.
    sendRaw(*client, R1, proto::COMMAND_PORT, packetHeader(proto::CMD_SET_OUTPUT_TYPE, first));
    sendRequest(*client, R1, proto::COMMAND_PORT, proto::CMD_SET_CARD_INPUT_FORMAT, second);
    const QList<Got> got = untilSentinel();
    // The data 04 00 00 00 goes with the second header, so there is one acknowledgement, 8 + 1 =
    // 9. The first request gets neither a reply nor an effect.
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].id(), 9u);
    QCOMPARE(sim->reader(0).block().u32(proto::field::output_type), 1u); // factory value
    QCOMPARE(sim->reader(0).block().u32(proto::field::card_input_format), 4u);
}

// `onlyBuzzer` and `onlyReader` limit the faults to one command or one reader; false and an empty
// name mean no limit. The requests go to R2, so faults limited to R1 must leave both replies
// intact.
void TestReaderSim::faults_data()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<bool>("corrupt");
    QTest::addColumn<bool>("twice");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("onlyBuzzer");
    QTest::addColumn<QString>("onlyReader");
    QTest::addColumn<bool>("ackOnly");
    // What arrives after a set buzzer (22) and a get version (0), in order:
    // reply id and whether its checksum holds.
    QTest::addColumn<Expected>("expected");

    using L = Expected;
    QTest::newRow("none") << false << false << false << 0 << true << QString() << false
                          << L{{23, true}, {1, true}};
    QTest::newRow("drop") << true << false << false << 0 << true << QString() << false
                          << L{{1, true}};
    QTest::newRow("corrupt checksum")
        << false << true << false << 0 << true << QString() << false << L{{23, false}, {1, true}};
    QTest::newRow("answer twice") << false << false << true << 0 << true << QString() << false
                                  << L{{23, true}, {23, true}, {1, true}};
    // The delay holds back only the buzzer's reply. The version reply, asked for later, overtakes
    // it, so the expected order is reversed.
    QTest::newRow("answer late") << false << false << false << 300 << true << QString() << false
                                 << L{{1, true}, {23, true}};
    QTest::newRow("corrupt, another reader") << false << true << false << 0 << false
                                             << QString("R1") << false << L{{23, true}, {1, true}};
    QTest::newRow("corrupt, this reader") << false << true << false << 0 << false << QString("R2")
                                          << false << L{{23, false}, {1, false}};
    QTest::newRow("corrupt, every command")
        << false << true << false << 0 << false << QString() << false << L{{23, false}, {1, false}};
    QTest::newRow("ack without applying")
        << false << false << false << 0 << true << QString() << true << L{{23, true}, {1, true}};
}

void TestReaderSim::faults()
{
    QFETCH(bool, drop);
    QFETCH(bool, corrupt);
    QFETCH(bool, twice);
    QFETCH(int, delayMs);
    QFETCH(bool, onlyBuzzer);
    QFETCH(QString, onlyReader);
    QFETCH(bool, ackOnly);
    QFETCH(Expected, expected);

    Faults f;
    f.ackWithoutApplying = ackOnly;
    f.dropReplies = drop;
    f.corruptChecksum = corrupt;
    f.answerTwice = twice;
    f.delayMs = delayMs;
    // With the set of commands left empty the faults apply to every command, as the row "corrupt,
    // every command" expects; the same goes for the set of readers.
    if (onlyBuzzer)
        f.commands = {proto::CMD_SET_BUZZER};
    if (!onlyReader.isEmpty())
        f.readers = {onlyReader.toStdString()};
    sim->setFaults(f);

    // Started before the request is sent, so the time measured can't be shorter than the delay the
    // reader kept.
    QElapsedTimer clock;
    clock.start();
    sendRequest(*client, R2, proto::COMMAND_PORT, proto::CMD_SET_BUZZER,
                QByteArray::fromHex("00000000"));
    sendRequest(*client, R2, proto::COMMAND_PORT, proto::CMD_GET_VERSION);
    Expected got;
    // Stops once the expected number of replies is there. Surplus ones are caught by the sentinel
    // check at the end.
    while (got.size() < expected.size()) {
        // The wait includes the delay, so a late reply is not mistaken for a missing one.
        const auto g = receive(*client, delayMs + 3000);
        QVERIFY(g);
        // The id is read even when the checksum is wrong, so a corrupt reply is recorded as {23,
        // false} and not as something unknown.
        got << qMakePair(int(g->id()), g->check().status == proto::RecvStatus::Ok);
        if (g->id() == 23 && delayMs)
            QVERIFY(clock.elapsed() >= delayMs);
    }
    QCOMPARE(got, expected);
    // A dropped reply does not undo the request; an acknowledgement without
    // applying leaves the factory value.
    QCOMPARE(sim->reader(1).block().u32(proto::field::buzzer), ackOnly ? 1u : 0u);
    // Nothing more than expected is on its way.
    sim->setFaults(Faults{});
    // The faults had to be cleared first: without a limit to one reader they would apply to the
    // sentinel's own reply too.
    QCOMPARE(untilSentinel().size(), 0);
}

// Checks that a changed block is written to a file named after the reader, here R3.block.
void TestReaderSim::stateDirectoryKeepsChanges()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    sim->setStateDirectory(dir.path());
    sendRequest(*client, R3, proto::COMMAND_PORT, proto::CMD_SET_RESTART,
                QByteArray::fromHex("02000000"));
    // The file is read right after the acknowledgement, so the reader must have saved its block by
    // the time it is received.
    QVERIFY(receive(*client));
    proto::ParameterBlock saved;
    const proto::FileResult r = proto::loadBlockFile(dir.filePath("R3.block").toStdString(), saved);
    QVERIFY2(r.ok(), r.error.c_str());
    QCOMPARE(saved.u32(proto::field::restart_interval), 2u);
    // The whole block is compared, since the file must hold the unchanged fields as well as the
    // one just set.
    QVERIFY(saved == sim->reader(2).block());
}

void TestReaderSim::blockFile()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("b.block").toStdString();
    const proto::ParameterBlock b = ReaderModel::factoryBlock(0xC0000205u, netmaskOf(24));
    QVERIFY(proto::saveBlockFile(path, b, false).ok());
    QCOMPARE(QFileInfo(QString::fromStdString(path)).size(), 720);
    proto::ParameterBlock loaded;
    QVERIFY(proto::loadBlockFile(path, loaded).ok());
    QVERIFY(loaded == b);

    // A file of another size is refused and leaves the block alone.
    QFile shortFile(dir.filePath("short.block"));
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    // One byte short of a block, the closest a file can come without being accepted.
    shortFile.write(QByteArray(719, '\x11'));
    shortFile.close();
    proto::ParameterBlock untouched;
    const proto::FileResult r = proto::loadBlockFile(shortFile.fileName().toStdString(), untouched);
    QVERIFY(!r.ok());
    // The message has to name the size expected, so that a user can tell what is wrong with the
    // file.
    QVERIFY2(r.error.find("720") != std::string::npos, r.error.c_str());
    // A default block went in and must come out equal to a new default one, so nothing of the
    // short file was copied.
    QVERIFY(untouched == proto::ParameterBlock());
    QVERIFY(!proto::loadBlockFile(dir.filePath("missing").toStdString(), untouched).ok());
}

// The form is name@address with an optional /prefix. The failing rows leave the last three columns
// empty, because readerSpec() returns before it fetches them.
void TestReaderSim::readerSpec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("netmask");

    QTest::newRow("with prefix") << "R1@192.0.2.10/16" << true << "R1"
                                 << "192.0.2.10"
                                 << "255.255.0.0";
    QTest::newRow("default /24") << "front door@192.0.2.11" << true << "front door"
                                 << "192.0.2.11"
                                 << "255.255.255.0";
    // The longest name accepted, and the next row is one byte over. Sixteen bytes is also the
    // width of the name in a set network request.
    QTest::newRow("16-byte name") << "ABCDEFGHIJKLMNOP@192.0.2.1" << true << "ABCDEFGHIJKLMNOP"
                                  << "192.0.2.1"
                                  << "255.255.255.0";
    QTest::newRow("17-byte name") << "ABCDEFGHIJKLMNOPQ@192.0.2.1" << false << ""
                                  << ""
                                  << "";
    QTest::newRow("no name") << "@192.0.2.1" << false << ""
                             << ""
                             << "";
    QTest::newRow("no address") << "R1" << false << ""
                                << ""
                                << "";
    QTest::newRow("bad address") << "R1@192.0.2.300" << false << ""
                                 << ""
                                 << "";
    QTest::newRow("prefix 33") << "R1@192.0.2.1/33" << false << ""
                               << ""
                               << "";
    QTest::newRow("address 0") << "R1@0.0.0.0" << false << ""
                               << ""
                               << "";
}

void TestReaderSim::readerSpec()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    std::string error;
    const auto spec = parseReaderSpec(text.toStdString(), error);
    QCOMPARE(bool(spec), ok);
    if (!ok) {
        // A refused text must come with a reason for the user.
        QVERIFY(!error.empty());
        return;
    }
    QFETCH(QString, name);
    QFETCH(QString, ip);
    QFETCH(QString, netmask);
    QCOMPARE(QString::fromStdString(spec->name), name);
    // The parser returns numbers in host byte order, which is what QHostAddress takes. A /16 gives
    // 0xFFFF0000, shown as 255.255.0.0.
    QCOMPARE(QHostAddress(spec->ip).toString(), ip);
    QCOMPARE(QHostAddress(spec->netmask).toString(), netmask);
}

// Compares every byte, so the order of the parameters is fixed too: k1 to k5 are card, machine,
// serial text, status and time. The request has no body and ends with the empty line after Host.
void TestReaderSim::reportRequestText()
{
    ReportValues v;
    v.card = "12345678";
    v.machine = "1";
    v.sn = "SN01";
    v.status = "11";
    v.time = 86400;
    QCOMPARE(QByteArray::fromStdString(buildReportRequest(v, "127.0.0.1:8080")),
             QByteArray("GET /qa/mcardsea?k1=12345678&k2=1&k3=SN01&k4=11&k5=86400 HTTP/1.1\r\n"
                        "Host: 127.0.0.1:8080\r\n\r\n"));
}

void TestReaderSim::reportSender_data()
{
    QTest::addColumn<bool>("udp");
    QTest::newRow("tcp") << false;
    QTest::newRow("udp") << true;
}

// Runs the sender against a small server inside the test, over TCP or UDP as the row says. Five
// reports at 200 a second take about 25 ms, far less than the 5 seconds allowed.
void TestReaderSim::reportSender()
{
    QFETCH(bool, udp);
    const QByteArray answer = "HTTP/1.1 200 OK\r\n\r\n{}\r\n";
    // Declared before the two servers, so it is destroyed after them, and their handlers never
    // refer to a list that is gone.
    QList<QByteArray> received;
    QTcpServer tcp;
    QUdpSocket udpServer;
    quint16 port = 0;
    if (udp) {
        QVERIFY(udpServer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        port = udpServer.localPort();
        connect(&udpServer, &QUdpSocket::readyRead, this, [&] {
            // Reads until the queue is empty: Qt does not emit readyRead again for datagrams left
            // unread.
            while (udpServer.hasPendingDatagrams()) {
                const QNetworkDatagram d = udpServer.receiveDatagram();
                received << d.data();
                udpServer.writeDatagram(answer, d.senderAddress(), quint16(d.senderPort()));
            }
        });
    } else {
        QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
        port = tcp.serverPort();
        connect(&tcp, &QTcpServer::newConnection, this, [&] {
            // One signal may have to serve for several waiting connections, so all of them are
            // taken.
            while (QTcpSocket *c = tcp.nextPendingConnection()) {
                // Like the test tab: answer and leave the connection open.
                connect(c, &QTcpSocket::readyRead, c, [&, c] {
                    // `c` is captured by value because the loop variable changes with each
                    // connection, while `received` and `answer` are locals that last as long as
                    // the test. With `c` as context the handler goes away together with its
                    // socket.
                    received << c->readAll();
                    c->write(answer);
                });
            }
        });
    }

    ReportSender sender;
    // Attached before start(), so the signal can't be missed.
    QSignalSpy finished(&sender, &ReportSender::finished);
    ReportSender::Plan plan;
    plan.port = port;
    plan.transport = udp ? ReportSender::Transport::Udp : ReportSender::Transport::Tcp;
    plan.perSecond = 200;
    plan.count = 5;
    // Counting up from 998 passes 1000, which shows that the number keeps its eight digits:
    // 00000998, 00000999, 00001000, 00001001, 00001002.
    plan.values.card = "00000998";
    plan.values.time = 86400;
    plan.replyTimeoutMs = 500;
    sender.start(plan);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toInt(), 5);
    QCOMPARE(finished.first().at(1).toInt(), 5);
    QCOMPARE(received.size(), 5);
    // Over TCP each report has its connection: on a loaded machine they may be
    // read in another order than sent. The cards count up.
    std::sort(received.begin(), received.end());
    QVERIFY(received[0].startsWith(
        "GET /qa/mcardsea?k1=00000998&k2=1&k3=SN01&k4=11&k5=86400 HTTP/1.1\r\n"));
    // The first card plus four. The check above also covers the default values for k2, k3 and k4,
    // which the plan does not set.
    QVERIFY(received[4].startsWith("GET /qa/mcardsea?k1=00001002&"));
}

void TestReaderSim::program()
{
    // The command-line program: a reader of its own on free ports, found by the
    // program's own client mode.
    QProcess readers;
    QByteArray ready;
    // The returned port is not needed, since the ready line is taken apart below and gives both
    // ports.
    startProgram(readers, {"--reader", "R7@127.0.0.17/8"}, &ready);
    QVERIFY2(ready.startsWith("readersim ready: 1 reader(s), search port "), ready.constData());
    const QList<QByteArray> words = ready.trimmed().split(' ');
    // In "search port 40001, command port 40002" the number is two words after "search", and
    // chopped(1) removes its comma.
    const QByteArray searchPort = words.at(words.indexOf("search") + 2).chopped(1);
    const QByteArray commandPort = words.last();

    // This local process hides the member `client`, the UDP socket, for the rest of the test.
    QProcess client;
    // The broadcast goes to the free port of the started program. The simulator from init()
    // listens on other ports, so R7 is the only reader to answer.
    client.start(QStringLiteral(READERSIM_BIN), {"--search", "127.255.255.255", "--search-port",
                                                 searchPort, "--expect", "1", "--wait", "5000"});
    // Longer than the 5 seconds the program itself may wait, so it can end and report its own
    // failure before the test gives up.
    QVERIFY(client.waitForFinished(10000));
    QCOMPARE(client.exitCode(), 0);
    const QByteArray out = client.readAllStandardOutput();
    QVERIFY2(out.contains("R7 127.0.0.17 (reply from 127.0.0.17:" + searchPort + ")"),
             out.constData());

    client.start(QStringLiteral(READERSIM_BIN),
                 {"--get", "127.0.0.17", "--command-port", commandPort, "--wait", "2000"});
    QVERIFY(client.waitForFinished(10000));
    QCOMPARE(client.exitCode(), 0);
    QVERIFY(client.readAllStandardOutput().contains("version: ver_client1_1.1"));

    // It logged each request it received, one line each.
    readers.terminate();
    QVERIFY(readers.waitForFinished(5000));
    // The ready line was already taken by startProgram(). What is left is the log, from both
    // channels, as they were merged there.
    const QByteArray log = readers.readAllStandardOutput();
    QVERIFY2(log.contains("search (2) data 0, answered by 1 reader(s)"), log.constData());
    QVERIFY2(log.contains("get parameters (30) data 0, R7 replies 31"), log.constData());
}

// --block: every reader starts from the file's block, with its own address and
// netmask; a file that is not a block stops the program before it serves.
void TestReaderSim::programStartsFromABlockFile()
{
    QTemporaryDir dir;
    proto::ParameterBlock b = ReaderModel::factoryBlock(0xC0000205u, netmaskOf(24));
    // These three fields are set on top of the factory block, so a reader that ignored the file
    // and started from factory values would be noticed.
    b.setU32(proto::field::server_port, 9999);
    b.setText(proto::field::server_addr, "from.file");
    b.setSlot(proto::field::output_type, 6);
    QVERIFY(proto::saveBlockFile(dir.filePath("start.block").toStdString(), b, false).ok());

    QProcess readers;
    // Both readers share the two ports and are told apart by address. Their prefixes differ, so
    // each must get the netmask from its own --reader argument.
    const quint16 port =
        startProgram(readers, {"--reader", "R8@127.0.0.18/8", "--reader", "R9@127.0.0.19/16",
                               "--block", dir.filePath("start.block")});
    QVERIFY(port != 0);
    for (const auto &r : {qMakePair(QString("127.0.0.18"), 0xFF000000u),
                          qMakePair(QString("127.0.0.19"), 0xFFFF0000u)}) {
        sendRequest(*client, QHostAddress(r.first), port, proto::CMD_GET_PARAMETERS);
        const auto g = receive(*client);
        QVERIFY(g);
        QCOMPARE(g->id(), uint32_t(proto::CMD_PARAMETERS_REPLY));
        proto::ParameterBlock expected = b;
        expected.setU32(proto::field::ip, QHostAddress(r.first).toIPv4Address());
        expected.setU32(proto::field::netmask, r.second);
        QCOMPARE(g->data().toHex(), blockBytes(expected).toHex());
    }
    readers.terminate();
    // The same QProcess is started again below, which works only after the first run has ended.
    QVERIFY(readers.waitForFinished(5000));

    QFile shortFile(dir.filePath("short.block"));
    QVERIFY(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(719, '\x11'));
    shortFile.close();
    QByteArray said;
    // Port 0 means that no ready line was printed: the program gave up before serving.
    QCOMPARE(startProgram(readers, {"--reader", "R8@127.0.0.18/8", "--block", shortFile.fileName()},
                          &said),
             quint16(0));
    QVERIFY(readers.waitForFinished(5000));
    QVERIFY(readers.exitCode() != 0);
    // startProgram() stops after the first line, so the rest of the output is added before the
    // message is searched for the expected size.
    said += readers.readAll();
    QVERIFY2(said.contains("720"), said.constData());
}

// Sockets, timers and processes need an event loop but no display, so the variant with a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReaderSim)
#include "tst_readersim.moc"
