// The receive decision: which datagrams are dropped (with their debugger line),
// and what each valid reply makes the dialog do.
#include "tests/support/hex.h"
#include "tests/support/packets.h"
#include "varnel/exchange/receiveaction.h"

#include <QtTest>

namespace
{

// A reply as readers send it, with a checksum or a declared length other than
// the right ones when given.
QByteArray reply(quint32 id, const QByteArray &data, int checksum = -1, qint64 declaredLen = -1)
{
    // A negative declaredLen stands for the true size. It is 64 bits wide so that 0xFFFFFFFE,
    // which fits only an unsigned 32-bit field, can be passed without being taken for -1.
    const quint32 length = declaredLen < 0 ? quint32(data.size()) : quint32(declaredLen);
    const quint8 sum = checksum < 0 ? dataChecksum(data) : quint8(checksum);
    return packetHeader(id, length, sum, 0x11223344 /* cmdAux: not read */) + data;
}

QByteArray le32s(std::initializer_list<qint32> values)
{
    QByteArray b;
    for (qint32 v : values)
        b += le32(quint32(v));
    return b;
}

// The version text sits at offset 16 of a zeroed 64-byte block. replace() overwrites as many bytes
// as it inserts, so the size stays 64 for texts of up to 48 bytes.
QByteArray versionData(const QByteArray &text)
{
    QByteArray d(64, '\0');
    d.replace(16, text.size(), text);
    return d;
}

using Kind = ReceiveAction::Kind;
const quint32 READER = 0xC0A80163; // 192.168.1.99
const quint32 OTHER = 0xC0A80164;

ReceiveAction::FormState form()
{
    ReceiveAction::FormState f;
    f.workMode = 2;
    f.hiddenOption = 1;
    f.buzzer = -1; // nothing selected
    f.baudText = "9600";
    f.dataBitsText = "8";
    f.stopBitsText = "1";
    return f;
}

// The line written for every datagram with a valid sync word.
QString idTrace(quint32 id)
{
    // arg() writes lower-case hex without padding, so 7 gives 0x7 and 19 gives 0x13. In the table
    // this line comes before any checksum or length error and is missing when the sync word is
    // wrong.
    return QStringLiteral("VarnelDlg,CVarnelDlg::UdpCmdRecv,1008 pNet->cmdId =0x%1\n")
        .arg(id, 0, 16);
}

} // namespace

// Feeds hand-built datagrams to ReceiveAction::decide() and checks the decision it returns, with
// no socket or dialog involved. QtTest calls a slot ending in _data first to fill the table, then
// runs the slot of the same name once per row.
class TestReceiveAction : public QObject
{
    Q_OBJECT
private slots:
    void decide_data();
    void decide();
    void discoveryTakesTheSenderAddress();
    void parameterBlockOnlyFromTheReaderAsked_data();
    void parameterBlockOnlyFromTheReaderAsked();
    void hexDump();
};

void TestReceiveAction::decide_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("traces");
    QTest::addColumn<int>("clientVersion");

    const auto row = [](const char *name, const QByteArray &d, Kind k, QStringList traces = {},
                        int version = 0) {
        QTest::newRow(name) << d << int(k) << traces << version;
    };
    const QByteArray ack7 = reply(7, hex("01000000"));

    // Sixteen bytes are one short of the header, so the size has to be tested before any header
    // field is read.
    row("short", ack7.left(16), Kind::Drop,
        {"\n\n\n VarnelDlg,CVarnelDlg::UdpCmdRecv,1000  recvbytes=16 PACKAGE_HEADER_LEN=17\n"});
    row("empty", QByteArray(), Kind::Drop,
        {"\n\n\n VarnelDlg,CVarnelDlg::UdpCmdRecv,1000  recvbytes=0 PACKAGE_HEADER_LEN=17\n"});
    row("bad sync", QByteArray("XXXY") + ack7.mid(4), Kind::Drop, {"sync code error\n"});
    // The checksum is the one's complement of the byte sum: 01 00 00 00 adds up to 1, giving 0xfe,
    // while the header carries 0x00.
    row("bad checksum", reply(7, hex("01000000"), 0x00), Kind::Drop,
        {idTrace(7), "cmdData_checksum error ,retCrc=0xfe ,cmdData_checksum=0x0 \n"});
    row("length past the datagram", reply(7, hex("01000000"), -1, 5), Kind::Drop,
        {idTrace(7), "cmdData_len error ,cmdData_len=5 ,recvbytes=21 \n"});
    // Added to 17 in 32 bits, 0xFFFFFFFE wraps to 15 and would look shorter than the 21 bytes
    // received, so the length check must not overflow.
    row("length past any buffer", reply(7, hex("01000000"), -1, 0xFFFFFFFE), Kind::Drop,
        {idTrace(7), "cmdData_len error ,cmdData_len=4294967294 ,recvbytes=21 \n"});
    // With no data the sum is 0 and its complement 0xff. The next row shows that a zero length
    // makes the checksum irrelevant.
    row("zero length, checksum 0xff", reply(7, {}), Kind::Success, {idTrace(7)});
    row("zero length, any checksum", reply(7, {}, 0x12), Kind::Success, {idTrace(7)});

    // Zero data is enough for success here, unlike 19, 21, 23 and 39 below, whose data is compared
    // with form().
    for (quint32 id : {7u, 9u, 11u, 13u, 15u, 17u, 25u, 29u, 33u, 41u, 43u, 45u})
        row(qPrintable(QStringLiteral("acknowledgement %1").arg(id)), reply(id, hex("00000000")),
            Kind::Success, {idTrace(id)});
    for (quint32 id : {0u, 2u, 5u, 6u, 27u, 35u, 37u, 47u, 0xFFFFFFFFu})
        row(qPrintable(QStringLiteral("ignored id %1").arg(id)), reply(id, hex("01")), Kind::Ignore,
            {idTrace(id)});

    row("19 equal to work mode", reply(19, hex("02000000")), Kind::Success, {idTrace(0x13)});
    row("19 other than work mode", reply(19, hex("03000000")), Kind::Ignore, {idTrace(0x13)});
    row("19 compares the first byte only", reply(19, hex("02ffffff")), Kind::Success,
        {idTrace(0x13)});
    row("21 equal to the hidden option", reply(21, hex("01000000")), Kind::Success,
        {idTrace(0x15)});
    row("21 other", reply(21, hex("00000000")), Kind::Ignore, {idTrace(0x15)});
    // Byte ff read as signed is -1, the buzzer value form() sets for no selection; read as
    // unsigned it would be 255 and not match.
    row("23 signed byte against no selection", reply(23, hex("ff000000")), Kind::Success,
        {idTrace(0x17)});
    row("23 other", reply(23, hex("01000000")), Kind::Ignore, {idTrace(0x17)});
    // The values are baud rate, data bits and stop bits, then two that form() gives nothing to
    // compare with. Success needs the first three to agree with the form's texts.
    row("39 echoes 9600 8 1", reply(39, le32s({9600, 8, 1, 0, 3})), Kind::Success, {idTrace(0x27)});
    row("39 other baud", reply(39, le32s({19200, 8, 1, 2, 4})), Kind::Ignore, {idTrace(0x27)});
    row("39 other data bits", reply(39, le32s({9600, 7, 1, 2, 4})), Kind::Ignore, {idTrace(0x27)});
    row("39 other stop bits", reply(39, le32s({9600, 8, 2, 2, 4})), Kind::Ignore, {idTrace(0x27)});

    // The left half of the line follows the variant chosen: ver_client1_1.0 goes with
    // clientVersion 1, ver_common_1.0 with 0. The right half is the received text.
    row("version of the newer variant", reply(1, versionData("ver_client1_1.1")), Kind::Version,
        {idTrace(1), "ver_client1_1.0:ver_client1_1.1\n"}, 1);
    row("version of the older variant", reply(1, versionData("ver_common_1.0")), Kind::Version,
        {idTrace(1), "ver_common_1.0:ver_common_1.0\n"}, 0);
    // This text begins with ver_client1_1.1, so a prefix comparison would give 1 instead of 0.
    row("version text is compared whole", reply(1, versionData("ver_client1_1.10")), Kind::Version,
        {idTrace(1), "ver_common_1.0:ver_client1_1.10\n"}, 0);
    row("version reply without text", reply(1, {}), Kind::Version,
        {idTrace(1), "ver_common_1.0:\n"}, 0);
}

void TestReceiveAction::decide()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, kind);
    QFETCH(QStringList, traces);
    QFETCH(int, clientVersion);

    // A copy of exactly the received bytes, so that a read past them is caught
    // by the sanitizer build.
    std::vector<uint8_t> buf(datagram.begin(), datagram.end());
    const ReceiveAction a = ReceiveAction::decide(buf.data(), buf.size(), READER, form(), READER);
    QStringList got;
    for (const auto &t : a.traces)
        got << QString::fromStdString(t);
    QCOMPARE(got, traces);
    QCOMPARE(int(a.kind), kind);
    if (a.kind == Kind::Version)
        QCOMPARE(a.clientVersion, clientVersion);

    // Without debugger lines the decision is the same, and no line is made.
    const ReceiveAction quiet =
        ReceiveAction::decide(buf.data(), buf.size(), READER, form(), READER, false);
    QVERIFY(quiet.traces.empty());
    QCOMPARE(int(quiet.kind), kind);
    QCOMPARE(quiet.cmdId, a.cmdId);
    QCOMPARE(quiet.clientVersion, a.clientVersion);
    QVERIFY(quiet.record.bytes == a.record.bytes);
}

void TestReceiveAction::discoveryTakesTheSenderAddress()
{
    // Name "R1", then a network group claiming 10.0.0.1 (wire bytes 01 00 00 0a).
    QByteArray rec = QByteArray("R1") + QByteArray(14, '\0') +
                     hex("00000000"
                         "0100000a");
    rec += QByteArray(96 - rec.size(), '\x5a');
    const QByteArray d = reply(3, rec);
    // No reader has been asked ({} is an empty optional), and discovery is accepted all the same.
    const ReceiveAction a = ReceiveAction::decide(reinterpret_cast<const uint8_t *>(d.data()),
                                                  size_t(d.size()), READER, form(), {});
    QCOMPARE(int(a.kind), int(Kind::Discovery));
    QCOMPARE(a.record.name(), std::string("R1"));
    QByteArray expect = rec;
    // Bytes 20 to 23, the claimed address, give way to the sender's in the order c0 a8 01 63, the
    // reverse of the wire order above. recordIp() must read that same order back to READER.
    expect.replace(20, 4, hex("c0a80163")); // first octet first
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.record.bytes.data()), 96), expect);
    QCOMPARE(ReceiveAction::recordIp(a.record), READER);
}

// A block is shown when a reader was asked, the datagram comes from that reader and at least 720
// bytes arrived. Bytes past 720 do no harm and are left out of the comparison.
void TestReceiveAction::parameterBlockOnlyFromTheReaderAsked_data()
{
    QTest::addColumn<quint32>("source");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("shown");
    QTest::newRow("from the reader asked") << READER << true << 720 << true;
    QTest::newRow("longer block") << READER << true << 800 << true;
    QTest::newRow("from another reader") << OTHER << true << 720 << false;
    QTest::newRow("nothing asked yet") << READER << false << 720 << false;
    QTest::newRow("shorter than a block") << READER << true << 719 << false;
}

void TestReceiveAction::parameterBlockOnlyFromTheReaderAsked()
{
    QFETCH(quint32, source);
    QFETCH(bool, asked);
    QFETCH(int, length);
    QFETCH(bool, shown);
    QByteArray block(length, '\0');
    // Multiples of 7 modulo 256 repeat only every 256 bytes, so a block copied a few bytes off
    // would differ.
    for (int i = 0; i < length; ++i)
        block[i] = char(i * 7);
    const QByteArray d = reply(31, block);
    const ReceiveAction a =
        ReceiveAction::decide(reinterpret_cast<const uint8_t *>(d.data()), size_t(d.size()), source,
                              form(), asked ? std::optional<uint32_t>(READER) : std::nullopt);
    QCOMPARE(a.kind, shown ? Kind::Parameters : Kind::Ignore);
    if (shown)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(a.block.data()), 720), block.left(720));
}

// Each byte gives a space and two lower-case digits, so the text starts with a space, 0x0a keeps
// its leading zero, and a count of 0 gives an empty string.
void TestReceiveAction::hexDump()
{
    const uint8_t b[] = {0x58, 0x00, 0xff, 0x0a};
    QCOMPARE(ReceiveAction::hexDump(b, 4), std::string(" 58 00 ff 0a"));
    QCOMPARE(ReceiveAction::hexDump(b, 0), std::string());
}

QTEST_APPLESS_MAIN(TestReceiveAction)
#include "tst_receiveaction.moc"
