// How a reader's parameter block fills the form: every control from a known
// block, the output-type mapping, the serial prefix search and the two reader
// variants.
#include "hex.h"
#include "known_block.h"
#include "shownparameters.h"

#include <QtTest>

namespace
{

using Block = proto::ParameterBlock;

void put(Block &b, size_t offset, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        b.data()[offset + size_t(i)] = uint8_t(bytes[i]);
}
void put32(Block &b, size_t offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.data()[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

ShownParameters::SerialItems items()
{
    ShownParameters::SerialItems s;
    s.baud = {"110",  "134",  "150",   "300",   "600",   "1200",  "1800",   "2400",   "4800",
              "7200", "9600", "14400", "19200", "38400", "57600", "115200", "128000", "256000"};
    s.dataBits = {"8", "7", "6", "5"};
    s.stopBits = {"1", "2"};
    return s;
}

Block known()
{
    const QByteArray b = knownBlock();
    return Block::fromBytes(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

} // namespace

class TestShownParameters : public QObject
{
    Q_OBJECT
private slots:
    void everyControlFromAKnownBlock();
    void olderReaderLeavesTheCodeOptionsAlone();
    void textAffixesShowAsText();
    void outputTypeSelection_data();
    void outputTypeSelection();
    void serialPrefixSearch_data();
    void serialPrefixSearch();
};

void TestShownParameters::everyControlFromAKnownBlock()
{
    const ShownParameters s = ShownParameters::fromBlock(known(), 1, items());
    QCOMPARE(s.ip, 0xC000020Bu);
    QCOMPARE(s.netmask, 0xFFFFFF00u);
    QCOMPARE(s.gateway, 0xC0000201u);
    QCOMPARE(s.dns1, 0xC0000235u);
    QCOMPARE(s.dns2, 0x08080404u);
    QCOMPARE(s.serverAddr, std::string("report.example"));
    QCOMPARE(s.serverPort, 8080);
    QCOMPARE(s.httpLanguage, 2);
    QCOMPARE(s.netMode, 1);
    QCOMPARE(s.light, 1);
    QCOMPARE(s.addEnter, 0);
    QCOMPARE(s.addNewline, 1);
    QCOMPARE(s.buzzer, 1);
    QCOMPARE(s.hiddenOption, 1);
    QCOMPARE(s.cloudProvider, 1);
    QCOMPARE(s.workMode, 2);
    QCOMPARE(s.outputType, 8);
    QCOMPARE(s.cardInputFormat, 2);
    QCOMPARE(s.parity, 1);
    QCOMPARE(s.codeFormat, 3);
    QCOMPARE(s.codeAffixType, 0);
    QCOMPARE(s.netProtocol, 1);
    QCOMPARE(s.outputFromDigit, 12);
    QCOMPARE(s.cardUartFormat, 0);
    QCOMPARE(s.cardAffixType, 0);
    QCOMPARE(s.cardPrefix, std::string("a1b2"));
    QCOMPARE(s.cardSuffix, std::string("ff"));
    QCOMPARE(s.codePrefix, std::string("0d0a"));
    QCOMPARE(s.codeSuffix, std::string("03"));
    QCOMPARE(s.wgLowPulse, 400);
    QCOMPARE(s.wgHighPulse, 2000);
    QCOMPARE(s.cloudTexts, (std::array<std::string, 6>{"p1", "k2", "d3", "s4", "up5", "down6"}));
    QCOMPARE(s.cardNumberFormat, std::optional<int>(2));
    QCOMPARE(s.encrypt, std::optional<int>(1));
    QCOMPARE(s.usageCount, std::optional<int>(1));
    QCOMPARE(s.workMode2, std::optional<int>(1));
    QCOMPARE(s.ntpAddr, std::optional<std::string>("ntp.example"));
    QCOMPARE(s.backupAddr, std::optional<std::string>("backup.example"));
    QCOMPARE(s.cloudServer, 0xC0000250u);
    QCOMPARE(s.baud, std::optional<int>(15));
    QCOMPARE(s.dataBits, std::optional<int>(1));
    QCOMPARE(s.stopBits, std::optional<int>(1));
    QCOMPARE(s.restart, 2);
}

void TestShownParameters::olderReaderLeavesTheCodeOptionsAlone()
{
    const ShownParameters s = ShownParameters::fromBlock(known(), 0, items());
    QVERIFY(!s.cardNumberFormat && !s.encrypt && !s.usageCount && !s.workMode2);
    QVERIFY(!s.ntpAddr && !s.backupAddr);
    // Offsets 540 and 544 are shown for both variants.
    QCOMPARE(s.netProtocol, 1);
    QCOMPARE(s.outputFromDigit, 12);
}

void TestShownParameters::textAffixesShowAsText()
{
    Block b = known();
    put32(b, 420, 1);
    put(b, 424, QByteArray("STX") + QByteArray(29, 0));
    put32(b, 456, 0);
    put(b, 460, hex("03") + QByteArray(31, 0));
    put32(b, 652, 1);
    put(b, 656, QByteArray("CARD") + QByteArray(28, 'x')); // 32 bytes, no NUL
    const ShownParameters s = ShownParameters::fromBlock(b, 1, items());
    QCOMPARE(s.codePrefix, std::string("STX"));
    QCOMPARE(s.codeSuffix, std::string("03"));
    QCOMPARE(s.cardPrefix, "CARD" + std::string(28, 'x'));
}

void TestShownParameters::outputTypeSelection_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("selection");
    QTest::newRow("USB keyboard") << 1 << 0;
    QTest::newRow("WG34") << 7 << 6;
    QTest::newRow("RS485 has no item: shows as WG34") << 8 << 6;
    QTest::newRow("AC output") << 9 << 7;
    QTest::newRow("TCP") << 10 << 8;
    QTest::newRow("UDP") << 11 << 9;
    QTest::newRow("zero selects nothing") << 0 << -1;
}

void TestShownParameters::outputTypeSelection()
{
    QFETCH(int, value);
    QFETCH(int, selection);
    Block b;
    put32(b, 408, quint32(value));
    QCOMPARE(ShownParameters::fromBlock(b, 0, items()).outputType, selection);
}

void TestShownParameters::serialPrefixSearch_data()
{
    QTest::addColumn<quint32>("baud");
    QTest::addColumn<int>("selection");
    QTest::newRow("115200") << 115200u << 15;
    QTest::newRow("9600") << 9600u << 10;
    QTest::newRow("12800 begins 128000") << 12800u << 16;
    QTest::newRow("1 begins 110") << 1u << 0;
    QTest::newRow("1000 begins nothing") << 1000u << -1;
    QTest::newRow("a negative value begins nothing") << 0xFFFFFFFFu << -1;
}

void TestShownParameters::serialPrefixSearch()
{
    QFETCH(quint32, baud);
    QFETCH(int, selection);
    Block b;
    put32(b, 516, baud);
    const ShownParameters s = ShownParameters::fromBlock(b, 0, items());
    QCOMPARE(s.baud.value_or(-1), selection);
    // Data bits 0 and stop bits 0 begin no item: those selections stay.
    QVERIFY(!s.dataBits && !s.stopBits);
    QCOMPARE(ShownParameters::findPrefix({"hex", "ASCII"}, "ascii"), 1);
}

QTEST_APPLESS_MAIN(TestShownParameters)
#include "tst_shownparameters.moc"
