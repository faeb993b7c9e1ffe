// The data of every Set command built from form values, and its header, as the
// literal bytes a reader receives.
#include "protocol/packet.h"
#include "tests/support/hex.h"
#include "varnel/exchange/setcommand.h"
#include "varnel/resource.h"

#include <QtTest>

#include <functional>

namespace
{

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}
// A text field of `width` bytes: the text, NUL-padded.
QByteArray text(const QByteArray &s, int width)
{
    // A text longer than `width` comes back uncut, because a negative count yields no padding; a
    // test that expects a shortened field has to pass the text already cut.
    return s + zeros(width - s.size());
}
QByteArray bytes(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// The form as the dialog starts (every list on its default item).
FormValues defaults()
{
    // Controls left out here read as number 0 and empty text; the row for the first output type
    // relies on that.
    FormValues f;
    f[IDC_ENTER].number = 1;
    f[IDC_BAUD_RATE].text = "9600";
    f[IDC_DATA_BITS].text = "8";
    f[IDC_STOP_BITS].text = "1";
    f[IDC_PARITY].number = 2;
    f[IDC_CODE_FORMAT].number = 4;
    f[IDC_RESTART].number = 1;
    // Affix type 1 means text and 0 means pairs of hex digits, for code and card affixes alike.
    f[IDC_CODE_AFFIX_TYPE].number = 1;
    f[IDC_CARD_AFFIX_TYPE].number = 1;
    f[IDC_CARD_FORMAT].number = 1;
    f[IDC_LOW_PULSE].number = 400;
    f[IDC_HIGH_PULSE].number = 2000;
    return f;
}

using Edit = std::function<void(FormValues &)>;

} // namespace

// Needed for Edit to travel through a QtTest table with addColumn() and QFETCH. The macro
// specializes a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Edit)

class TestSetCommand : public QObject
{
    Q_OBJECT
private slots:
    // Rows start from defaults() and change only the controls they name, so a failing row points
    // at those. The first pair covers the bytes sent, the next slots refusal, trace lines, text
    // cutting and number parsing, and the last one the record made by networkRecord() rather than
    // build().
    void commandBytes_data();
    void commandBytes();
    void hexAffixWithOtherCharactersIsRefused_data();
    void hexAffixWithOtherCharactersIsRefused();
    void hexAffixTracesEachByte();
    void textFieldsKeepTheirTerminator();
    void serialTextsReadLikeAtoi_data();
    void serialTextsReadLikeAtoi();
    void networkRecord();
};

// A header is 17 literal bytes: four sync bytes 58, four zero bytes, the command id and the data
// length, both lowest byte first, and a checksum. For id 6 with data 01 00 00 00 it ends in
// 06000000 04000000 fe, fe being the complement of the byte sum 1.
void TestSetCommand::commandBytes_data()
{
    QTest::addColumn<uint>("cmdId");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("pauseMs");

    const Edit none = [](FormValues &) {};
    QTest::newRow("output type first item")
        << 6u << none << hex("58585858000000000600000004000000fe") << hex("01000000") << 10;
    QTest::newRow("output type WG34")
        << 6u << Edit([](FormValues &f) { f[IDC_OUTPUT_TYPE].number = 6; })
        << hex("58585858000000000600000004000000f8") << hex("07000000") << 10;
    // Items up to position 6 are sent as position plus one. Value 8 has no item, so from position
    // 7 on two are added: 7 gives 09 and 8 gives 0a.
    QTest::newRow("output type after WG34 skips 8")
        << 6u << Edit([](FormValues &f) { f[IDC_OUTPUT_TYPE].number = 7; })
        << hex("58585858000000000600000004000000f6") << hex("09000000") << 10;
    QTest::newRow("output type TCP")
        << 6u << Edit([](FormValues &f) { f[IDC_OUTPUT_TYPE].number = 8; })
        << hex("58585858000000000600000004000000f5") << hex("0a000000") << 10;
    QTest::newRow("card input format")
        << 8u << Edit([](FormValues &f) { f[IDC_CARD_INPUT].number = 4; })
        << hex("58585858000000000800000004000000fa") << hex("05000000") << 10;
    QTest::newRow("keyboard enter and newline")
        << 10u << Edit([](FormValues &f) { f[IDC_NEWLINE].number = 1; })
        << hex("58585858000000000a00000004000000fd") << hex("01010000") << 10;
    // Four bytes of type and a 32-byte field make 36 (0x24). In hex form each pair of digits
    // becomes one byte, so 0A1B takes two and 30 zeros follow; 0a + 1b is 25, whose complement is
    // da.
    QTest::newRow("code prefix hex") << 12u << Edit([](FormValues &f) {
        f[IDC_CODE_AFFIX_TYPE].number = 0;
        f[IDC_CODE_PREFIX].text = "0A1B";
    }) << hex("58585858000000000c00000024000000da")
                                     << hex("00000000") + hex("0a1b") + zeros(30) << 0;
    QTest::newRow("code prefix ascii")
        << 12u << Edit([](FormValues &f) { f[IDC_CODE_PREFIX].text = "0A1B"; })
        << hex("58585858000000000c000000240000001a") << hex("01000000") + text("0A1B", 32) << 0;
    // An odd last digit is dropped without refusing the command: ABC sends ab alone.
    QTest::newRow("code prefix odd hex digit ignored") << 12u << Edit([](FormValues &f) {
        f[IDC_CODE_AFFIX_TYPE].number = 0;
        f[IDC_CODE_PREFIX].text = "ABC";
    }) << hex("58585858000000000c0000002400000054") << hex("00000000ab") + zeros(31)
                                                       << 0;
    QTest::newRow("code suffix hex") << 14u << Edit([](FormValues &f) {
        f[IDC_CODE_AFFIX_TYPE].number = 0;
        f[IDC_CODE_SUFFIX].text = "0d0a";
    }) << hex("58585858000000000e00000024000000e8")
                                     << hex("000000000d0a") + zeros(30) << 0;
    // The one affix-type box gives the suffix its type as well as the prefix.
    QTest::newRow("code suffix ascii")
        << 14u << Edit([](FormValues &f) { f[IDC_CODE_SUFFIX].text = "END"; })
        << hex("58585858000000000e0000002400000027") << hex("01000000") + text("END", 32) << 0;
    // Sent as the list position itself, without the one that output type and card input add.
    QTest::newRow("fill light") << 16u << Edit([](FormValues &f) { f[IDC_LIGHT].number = 1; })
                                << hex("58585858000000001000000004000000fe") << hex("01000000")
                                << 10;
    QTest::newRow("work mode") << 18u << Edit([](FormValues &f) { f[IDC_WORK_MODE].number = 2; })
                               << hex("58585858000000001200000004000000fd") << hex("02000000")
                               << 10;
    QTest::newRow("hidden option")
        << 20u << Edit([](FormValues &f) { f[IDC_HIDDEN_OPTION].number = 1; })
        << hex("58585858000000001400000004000000fe") << hex("01000000") << 10;
    QTest::newRow("buzzer") << 22u << Edit([](FormValues &f) { f[IDC_BUZZER].number = 1; })
                            << hex("58585858000000001600000004000000fe") << hex("01000000") << 10;
    // Provider and server address take 8 bytes and six 32-byte texts take 192, together 200
    // (0xc8). The address goes out lowest byte first, 0x0A000001 as 01 00 00 0a.
    QTest::newRow("cloud") << 24u << Edit([](FormValues &f) {
        f[IDC_CLOUD_PROVIDER].number = 1;
        f[IDC_CLOUD_SERVER].address = 0x0A000001; // 10.0.0.1
        const int texts[] = {IDC_CLOUD_TEXT1, IDC_CLOUD_TEXT2, IDC_CLOUD_TEXT3,
                             IDC_CLOUD_TEXT4, IDC_CLOUD_TEXT5, IDC_CLOUD_TEXT6};
        for (int i = 0; i < 6; ++i)
            f[texts[i]].text = std::string(1, "abcdef"[i]);
    }) << hex("585858580000000018000000c80000009e")
                           << hex("010000000100000a") + text("a", 32) + text("b", 32) +
                                  text("c", 32) + text("d", 32) + text("e", 32) + text("f", 32)
                           << 0;
    // Widths go out in units of 100 us: 2000 becomes 20 (0x14) and 400 becomes 4, each as a 32-bit
    // value.
    QTest::newRow("wiegand 400 and 2000 us: high first")
        << 28u << none << hex("58585858000000001c00000008000000e7") << hex("1400000004000000")
        << 10;
    // Five 32-bit values make 20 (0x14) bytes. The three texts are sent as numbers, 9600 as 80 25
    // 00 00, while parity and code format go out unchanged as 2 and 4.
    QTest::newRow("serial 9600 8 1 NONE ASCII")
        << 38u << none << hex("585858580000000026000000140000004b")
        << hex("8025000008000000010000000200000004000000") << 10;
    QTest::newRow("restart") << 40u << Edit([](FormValues &f) { f[IDC_RESTART].number = 2; })
                             << hex("58585858000000002800000004000000fd") << hex("02000000") << 10;
    // Twelve bytes of options and two 48-byte addresses make 108 (0x6c). The card number format 2
    // is the second byte, and the digit 5 is a 32-bit value at offset 4.
    QTest::newRow("code options") << 42u << Edit([](FormValues &f) {
        f[IDC_NET_PROTOCOL].number = 1;
        f[IDC_CARD_NUMBER_FORMAT].number = 2;
        f[IDC_ENCRYPT].number = 1;
        f[IDC_USAGE_COUNT].number = 1;
        f[IDC_OUTPUT_FROM_DIGIT].number = 5;
        f[IDC_WORK_MODE2].number = 1;
        f[IDC_NTP_ADDR].text = "pool.ntp.org";
        f[IDC_BACKUP_ADDR].text = "10.0.0.9";
    }) << hex("58585858000000002a0000006c000000c0")
                                  << hex("010201010500000001000000") + text("pool.ntp.org", 48) +
                                         text("10.0.0.9", 48)
                                  << 10;
    // Format comes before affix type, each in four bytes, then both 32-byte affixes: 8 + 64 = 72
    // (0x48). One command carries prefix and suffix, unlike the separate commands 12 and 14 for
    // codes.
    QTest::newRow("card affixes hex")
        << 44u << Edit([](FormValues &f) {
               f[IDC_CARD_AFFIX_TYPE].number = 0;
               f[IDC_CARD_PREFIX].text = "0A1B";
               f[IDC_CARD_SUFFIX].text = "0d0a";
           })
        << hex("58585858000000002c00000048000000c2")
        << hex("01000000000000000a1b") + zeros(30) + hex("0d0a") + zeros(30) << 0;
    QTest::newRow("card affixes ascii")
        << 44u << Edit([](FormValues &f) {
               f[IDC_CARD_FORMAT].number = 0;
               f[IDC_CARD_PREFIX].text = "0A1B";
               f[IDC_CARD_SUFFIX].text = "END";
           })
        << hex("58585858000000002c0000004800000043")
        << hex("0000000001000000") + text("0A1B", 32) + text("END", 32) << 0;
}

void TestSetCommand::commandBytes()
{
    QFETCH(uint, cmdId);
    QFETCH(Edit, edit);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, data);
    QFETCH(int, pauseMs);

    FormValues form = defaults();
    edit(form);
    const SetCommand c = SetCommand::build(cmdId, form);
    QVERIFY(!c.refused);
    QCOMPARE(c.cmdId, cmdId);
    QCOMPARE(bytes(c.data), data);
    QCOMPARE(c.pauseMs, pauseMs);
    const auto h = proto::encodeHeader(proto::buildHeader(c.cmdId, c.data.data(), c.data.size()));
    QCOMPARE(bytes(std::vector<uint8_t>(h.begin(), h.end())), header);
}

// Characters other than hex digits, here x, a space and z, refuse the command. In the last row the
// prefix is valid, so one bad field is enough.
void TestSetCommand::hexAffixWithOtherCharactersIsRefused_data()
{
    QTest::addColumn<uint>("cmdId");
    QTest::addColumn<Edit>("edit");
    QTest::newRow("code prefix") << 12u << Edit([](FormValues &f) {
        f[IDC_CODE_AFFIX_TYPE].number = 0;
        f[IDC_CODE_PREFIX].text = "0x1B";
    });
    QTest::newRow("code suffix") << 14u << Edit([](FormValues &f) {
        f[IDC_CODE_AFFIX_TYPE].number = 0;
        f[IDC_CODE_SUFFIX].text = "0d 0a";
    });
    QTest::newRow("card suffix only") << 44u << Edit([](FormValues &f) {
        f[IDC_CARD_AFFIX_TYPE].number = 0;
        f[IDC_CARD_PREFIX].text = "0a";
        f[IDC_CARD_SUFFIX].text = "zz";
    });
}

// Both affix types are switched to text for the second build, so one step serves the code commands
// 12 and 14 and the card command 44.
void TestSetCommand::hexAffixWithOtherCharactersIsRefused()
{
    QFETCH(uint, cmdId);
    QFETCH(Edit, edit);
    FormValues form = defaults();
    edit(form);
    QVERIFY(SetCommand::build(cmdId, form).refused);

    // The same text in the text form is sent as it stands.
    form[IDC_CODE_AFFIX_TYPE].number = form[IDC_CARD_AFFIX_TYPE].number = 1;
    QVERIFY(!SetCommand::build(cmdId, form).refused);
}

void TestSetCommand::hexAffixTracesEachByte()
{
    FormValues form = defaults();
    form[IDC_CODE_AFFIX_TYPE].number = 0;
    form[IDC_CODE_PREFIX].text = "0d0aF"; // two whole pairs; the odd digit is not decoded
    const SetCommand c = SetCommand::build(12, form);
    // One line per decoded byte, in order and with two digits. The extra parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    QCOMPARE(c.traces, (std::vector<std::string>{"data[0]:0x0d\n", "data[1]:0x0a\n"}));
}

void TestSetCommand::textFieldsKeepTheirTerminator()
{
    FormValues form = defaults();
    // 11 three-byte characters: 33 bytes of UTF-8. The field keeps 10 whole
    // characters (30 bytes) and its NUL rather than a cut character.
    const std::string han = "\xe4\xb8\xad";
    // A 32-byte field has room for 31 bytes of text. At three bytes each, 10 whole characters fit,
    // so 30 bytes and two zeros are expected.
    for (int i = 0; i < 11; ++i)
        form[IDC_CLOUD_TEXT1].text += han;
    form[IDC_CLOUD_TEXT2].text = std::string(40, 'x'); // plain bytes: the first 31
    form[IDC_NTP_ADDR].text = std::string(60, 'n');

    const SetCommand cloud = SetCommand::build(24, form);
    QByteArray expectFirst;
    for (int i = 0; i < 10; ++i)
        expectFirst += QByteArray::fromStdString(han);
    QCOMPARE(bytes(cloud.data).mid(8, 32), expectFirst + zeros(2));
    QCOMPARE(bytes(cloud.data).mid(40, 32), QByteArray(31, 'x') + zeros(1));

    const SetCommand options = SetCommand::build(42, form);
    QCOMPARE(bytes(options.data).mid(12, 48), QByteArray(47, 'n') + zeros(1));
}

void TestSetCommand::serialTextsReadLikeAtoi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "115200" << 115200;
    QTest::newRow("leading blanks and sign") << "  -7" << -7;
    QTest::newRow("trailing junk") << "8 bits" << 8;
    QTest::newRow("no digits") << "NONE" << 0;
    QTest::newRow("empty") << "" << 0;
    // Thirty zeros and the 1 make up the 31 characters read; taking in the 2 as well would give
    // 12.
    QTest::newRow("only the first 31 characters")
        << QString(30, '0') + "12" << 1; // the 32nd character is not read
    // The result stops at the largest int, where the C library's atoi leaves overflow undefined.
    QTest::newRow("too large clamps") << "99999999999" << 2147483647;
}

void TestSetCommand::serialTextsReadLikeAtoi()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(SetCommand::textToInt(text.toStdString()), value);
}

void TestSetCommand::networkRecord()
{
    FormValues form = defaults();
    form[IDC_NET_MODE].number = 1;
    form[IDC_IP].address = 0xC0A80163;      // 192.168.1.99
    form[IDC_NETMASK].address = 0xFFFFFF00; // 255.255.255.0
    form[IDC_GATEWAY].address = 0xC0A80101;
    form[IDC_DNS1].address = 0x72727272;
    form[IDC_DNS2].address = 0x08080808;
    form[IDC_SERVER_ADDR].text = "example.com";
    form[IDC_SERVER_PORT].number = 8080;
    form[IDC_HTTP_LANGUAGE].number = 4;
    // The name has 17 characters and its field 16, so the last one is lost and no NUL remains,
    // unlike the text fields above. The record is 16 + 24 + 48 + 8 = 96 bytes, the size of the
    // discovery record in tst_receiveaction.cpp, with the reader's address again at offset 20.
    // Port 8080 is 0x1f90, sent as 90 1f.
    const auto rec = SetCommand::networkRecord(form, "READER-0123456789"); // cut to 16
    QCOMPARE(bytes(rec), text("READER-012345678", 16) +
                             hex("01000000"
                                 "6301a8c0"
                                 "00ffffff"
                                 "0101a8c0"
                                 "72727272"
                                 "08080808") +
                             text("example.com", 48) + hex("901f000004000000"));
}

QTEST_APPLESS_MAIN(TestSetCommand)
#include "tst_setcommand.moc"
