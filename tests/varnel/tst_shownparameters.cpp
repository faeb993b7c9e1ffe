// How a reader's parameter block fills the form: every control from a known
// block, the output-type mapping, the serial prefix search and the two reader
// variants.
#include "tests/support/hex.h"
#include "tests/support/known_block.h"
#include "varnel/exchange/shownparameters.h"
#include "varnel/resource.h"

#include <QtTest>

namespace
{

using Block = proto::ParameterBlock;

// The caller must keep offset plus size inside the block.
void put(Block &b, size_t offset, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        b.data()[offset + size_t(i)] = uint8_t(bytes[i]);
}
// Lowest byte first, as the block stores its numbers: 115200 (0x1C200) is written as 00 c2 01 00.
void put32(Block &b, size_t offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.data()[offset + size_t(i)] = uint8_t(v >> (8 * i));
}

// The order matters: a serial control is shown as a position in these lists, so 115200 is 15, and
// moving an item changes the numbers the tests expect.
ShownParameters::SerialItems items()
{
    ShownParameters::SerialItems s;
    s[IDC_BAUD_RATE] = {"110",   "134",   "150",   "300",    "600",    "1200",
                        "1800",  "2400",  "4800",  "7200",   "9600",   "14400",
                        "19200", "38400", "57600", "115200", "128000", "256000"};
    s[IDC_DATA_BITS] = {"8", "7", "6", "5"};
    s[IDC_STOP_BITS] = {"1", "2"};
    return s;
}

Block known()
{
    const QByteArray b = knownBlock();
    return Block::fromBytes(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size()));
}

} // namespace

// ShownParameters::fromBlock() turns a block, a reader variant (1 newer, 0 older) and the serial
// lists into the controls to show. A control that has() denies was not set, which is how the tests
// tell a value of 0 from no value.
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
    QCOMPARE(s.controls[IDC_IP].address, 0xC000020Bu);
    QCOMPARE(s.controls[IDC_NETMASK].address, 0xFFFFFF00u);
    QCOMPARE(s.controls[IDC_GATEWAY].address, 0xC0000201u);
    QCOMPARE(s.controls[IDC_DNS1].address, 0xC0000235u);
    QCOMPARE(s.controls[IDC_DNS2].address, 0x08080404u);
    QCOMPARE(s.controls[IDC_SERVER_ADDR].text, std::string("report.example"));
    QCOMPARE(s.controls[IDC_SERVER_PORT].number, 8080);
    QCOMPARE(s.controls[IDC_HTTP_LANGUAGE].number, 2);
    QCOMPARE(s.controls[IDC_NET_MODE].number, 1);
    QCOMPARE(s.controls[IDC_LIGHT].number, 1);
    QCOMPARE(s.controls[IDC_ENTER].number, 0);
    QCOMPARE(s.controls[IDC_NEWLINE].number, 1);
    QCOMPARE(s.controls[IDC_BUZZER].number, 1);
    QCOMPARE(s.controls[IDC_HIDDEN_OPTION].number, 1);
    QCOMPARE(s.controls[IDC_CLOUD_PROVIDER].number, 1);
    QCOMPARE(s.controls[IDC_WORK_MODE].number, 2);
    // Position 8 comes from the reader's value 10; outputTypeSelection() covers the mapping.
    QCOMPARE(s.controls[IDC_OUTPUT_TYPE].number, 8);
    QCOMPARE(s.controls[IDC_CARD_INPUT].number, 2);
    QCOMPARE(s.controls[IDC_PARITY].number, 1);
    QCOMPARE(s.controls[IDC_CODE_FORMAT].number, 3);
    QCOMPARE(s.controls[IDC_CODE_AFFIX_TYPE].number, 0);
    QCOMPARE(s.controls[IDC_NET_PROTOCOL].number, 1);
    QCOMPARE(s.controls[IDC_OUTPUT_FROM_DIGIT].number, 12);
    QCOMPARE(s.controls[IDC_CARD_FORMAT].number, 0);
    QCOMPARE(s.controls[IDC_CARD_AFFIX_TYPE].number, 0);
    // Affix type 0 shows the stored bytes as lower-case hex digits, two per byte.
    QCOMPARE(s.controls[IDC_CARD_PREFIX].text, std::string("a1b2"));
    QCOMPARE(s.controls[IDC_CARD_SUFFIX].text, std::string("ff"));
    QCOMPARE(s.controls[IDC_CODE_PREFIX].text, std::string("0d0a"));
    QCOMPARE(s.controls[IDC_CODE_SUFFIX].text, std::string("03"));
    QCOMPARE(s.controls[IDC_LOW_PULSE].number, 400);
    QCOMPARE(s.controls[IDC_HIGH_PULSE].number, 2000);
    const int cloudTexts[] = {IDC_CLOUD_TEXT1, IDC_CLOUD_TEXT2, IDC_CLOUD_TEXT3,
                              IDC_CLOUD_TEXT4, IDC_CLOUD_TEXT5, IDC_CLOUD_TEXT6};
    const char *const cloudExpected[] = {"p1", "k2", "d3", "s4", "up5", "down6"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(s.controls[cloudTexts[i]].text, std::string(cloudExpected[i]));
    QCOMPARE(s.controls[IDC_CARD_NUMBER_FORMAT].number, 2);
    QCOMPARE(s.controls[IDC_ENCRYPT].number, 1);
    QCOMPARE(s.controls[IDC_USAGE_COUNT].number, 1);
    QCOMPARE(s.controls[IDC_WORK_MODE2].number, 1);
    QCOMPARE(s.controls[IDC_NTP_ADDR].text, std::string("ntp.example"));
    QCOMPARE(s.controls[IDC_BACKUP_ADDR].text, std::string("backup.example"));
    QCOMPARE(s.controls[IDC_CLOUD_SERVER].address, 0xC0000250u);
    // Positions in items(), not values: 15 is 115200, while 1 stands for 7 data bits and for 2
    // stop bits.
    QCOMPARE(s.controls[IDC_BAUD_RATE].number, 15);
    QCOMPARE(s.controls[IDC_DATA_BITS].number, 1);
    QCOMPARE(s.controls[IDC_STOP_BITS].number, 1);
    QCOMPARE(s.controls[IDC_RESTART].number, 2);
}

void TestShownParameters::olderReaderLeavesTheCodeOptionsAlone()
{
    const ShownParameters s = ShownParameters::fromBlock(known(), 0, items());
    // These six controls get an entry for variant 1 but none here, so the result holds nothing to
    // overwrite them with.
    for (int id : {IDC_CARD_NUMBER_FORMAT, IDC_ENCRYPT, IDC_USAGE_COUNT, IDC_WORK_MODE2,
                   IDC_NTP_ADDR, IDC_BACKUP_ADDR})
        QVERIFY(!s.controls.has(id));
    // Offsets 540 and 544 are shown for both variants.
    QCOMPARE(s.controls[IDC_NET_PROTOCOL].number, 1);
    QCOMPARE(s.controls[IDC_OUTPUT_FROM_DIGIT].number, 12);
}

void TestShownParameters::textAffixesShowAsText()
{
    Block b = known();
    // The block holds a type for each code affix, prefix at 420 and suffix at 456, each followed
    // by its 32-byte field. Giving them 1 and 0 shows that each is read by its own type: STX as
    // text, byte 03 as hex digits.
    put32(b, 420, 1);
    put(b, 424, QByteArray("STX") + QByteArray(29, 0));
    put32(b, 456, 0);
    put(b, 460, hex("03") + QByteArray(31, 0));
    put32(b, 652, 1);
    // Reading has to stop at the field width here, as no terminator ends the text.
    put(b, 656, QByteArray("CARD") + QByteArray(28, 'x')); // 32 bytes, no NUL
    const ShownParameters s = ShownParameters::fromBlock(b, 1, items());
    QCOMPARE(s.controls[IDC_CODE_PREFIX].text, std::string("STX"));
    QCOMPARE(s.controls[IDC_CODE_SUFFIX].text, std::string("03"));
    QCOMPARE(s.controls[IDC_CARD_PREFIX].text, "CARD" + std::string(28, 'x'));
}

// The reverse of the mapping in tst_setcommand.cpp: values 1 to 7 lose one, 9 to 11 lose two.
// Value 8 is shown as position 6, so sending the form back would give 7.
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
    // Only offset 408 is filled in, so no other field of the block has a part in the result.
    Block b;
    put32(b, 408, quint32(value));
    QCOMPARE(ShownParameters::fromBlock(b, 0, items()).controls[IDC_OUTPUT_TYPE].number, selection);
}

// The number is written in decimal and the first item beginning with that text wins. 12800 has no
// item of its own but begins 128000 at position 16; 1 begins several and gets the first, 110.
// 0xFFFFFFFF counts as -1, which begins no item.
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
    // No match leaves the control unset, which the test maps to -1.
    QCOMPARE(s.controls.has(IDC_BAUD_RATE) ? s.controls[IDC_BAUD_RATE].number : -1, selection);
    // Data bits 0 and stop bits 0 begin no item: those selections stay.
    QVERIFY(!s.controls.has(IDC_DATA_BITS) && !s.controls.has(IDC_STOP_BITS));
    // The comparison ignores case: ascii matches ASCII at position 1.
    QCOMPARE(ShownParameters::findPrefix({"hex", "ASCII"}, "ascii"), 1);
}

QTEST_APPLESS_MAIN(TestShownParameters)
#include "tst_shownparameters.moc"
