// The field table and the checks of values typed by people: every kind with a
// good value and each way to be bad, read back as it was stored.
#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "site/fieldvalues.h"

#include <QtTest>

using namespace site;

// Checks the field table first, then what is built on it: single values, lists of assignments, and
// whole blocks made from them. The _data slots fill rows that the slot of the same name runs one
// by one, with fields given by name and looked up in the table. Good values are stored in a
// parameter block and read back; bad ones must give a reason containing the expected words. No
// reader or journal is needed, as it all works on blocks in memory.
class TestFieldValues : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void fieldsDoNotOverlap();
    void check_data();
    void check();
    void assignments_data();
    void assignments();
    void affixFollowsItsType();
};

// Offsets and widths are in bytes: server_addr starts at 24 and takes 48, so it ends at 72. The
// command numbers are written out instead of using the named constants, so a changed constant
// shows up here as well.
void TestFieldValues::table_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("command");

    // As the readers lay the block out; one field of every command.
    QTest::newRow("dhcp") << "dhcp" << 0 << 4 << "choice" << 32u;
    QTest::newRow("ip") << "ip" << 4 << 4 << "ipv4" << 32u;
    QTest::newRow("server_addr") << "server_addr" << 24 << 48 << "text" << 32u;
    QTest::newRow("http_language") << "http_language" << 76 << 4 << "choice" << 32u;
    QTest::newRow("cloud_text6") << "cloud_text6" << 376 << 32 << "text" << 24u;
    QTest::newRow("output_type") << "output_type" << 408 << 4 << "choice" << 6u;
    QTest::newRow("card_input_format") << "card_input_format" << 412 << 4 << "choice" << 8u;
    // The one row with a width of 1 and an offset that is no multiple of 4: this flag is a single
    // byte, while the other flags listed here take four.
    QTest::newRow("usbhid_last_add_newline")
        << "usbhid_last_add_newline" << 417 << 1 << "flag" << 10u;
    QTest::newRow("tavrin_prefix") << "tavrin_prefix" << 424 << 32 << "affix" << 12u;
    QTest::newRow("tavrin_suffix_type") << "tavrin_suffix_type" << 456 << 4 << "choice" << 14u;
    QTest::newRow("scan_code_fill_light") << "scan_code_fill_light" << 492 << 4 << "flag" << 16u;
    QTest::newRow("work_mode") << "work_mode" << 496 << 4 << "choice" << 18u;
    QTest::newRow("hidden_option") << "hidden_option" << 500 << 4 << "integer" << 20u;
    QTest::newRow("buzzer") << "buzzer" << 504 << 4 << "flag" << 22u;
    QTest::newRow("wg_low_pulse") << "wg_low_pulse" << 512 << 4 << "integer" << 28u;
    QTest::newRow("uart_tavrin_format") << "uart_tavrin_format" << 532 << 4 << "choice" << 38u;
    QTest::newRow("restart_interval") << "restart_interval" << 536 << 4 << "choice" << 40u;
    QTest::newRow("backup_addr") << "backup_addr" << 600 << 48 << "text" << 42u;
    QTest::newRow("card_suffix") << "card_suffix" << 688 << 32 << "affix" << 44u;
}

// Looks the row's field up by name and compares its place, kind and command. The check for null
// comes first because the later lines read through the pointer.
void TestFieldValues::table()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, kind);
    QFETCH(uint, command);
    const proto::FieldInfo *f = proto::findField(name.toStdString());
    QVERIFY(f);
    QCOMPARE(int(f->range.offset), offset);
    QCOMPARE(int(f->range.width), width);
    QCOMPARE(QString(proto::toString(f->kind)), kind);
    QCOMPARE(proto::writingCommand(*f), uint32_t(command));
}

// One pass is enough because the table must be in rising order of offset: end holds where the
// field before stopped, and the next may not start earlier. After a field at 24 with width 48 the
// next must start at 72 or later. Gaps between fields are allowed.
void TestFieldValues::fieldsDoNotOverlap()
{
    size_t end = 0;
    for (const proto::FieldInfo &f : proto::parameterFields()) {
        QVERIFY2(f.range.offset >= end, f.name);
        QVERIFY2(f.range.end() <= proto::PARAMETER_BLOCK_LEN, f.name);
        QVERIFY2(proto::writingCommand(f) != 0, f.name);
        // The type of an affix is found through a field name held in the table. A misspelt name
        // there would give a null pointer wherever it is looked up, as check() does.
        if (f.kind == proto::FieldKind::Affix)
            QVERIFY2(proto::findField(f.affixType), f.name);
        end = f.range.end();
    }
    // A name that is not in the table gives null, and bytes outside the fields cannot be reached
    // as "reserved".
    QVERIFY(!proto::findField("reserved"));
}

// affixType matters for affix fields alone, where 0 reads the value as hex digits and 1 as text.
// The other rows pass -1.
void TestFieldValues::check_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("affixType"); // -1: not known
    QTest::addColumn<bool>("ok");
    // The field shown back after storing (good values), or a word of the reason.
    QTest::addColumn<QString>("expected");

    // integer
    QTest::newRow("integer") << "server_port"
                             << "8080" << -1 << true << "8080";
    QTest::newRow("integer, highest") << "server_port"
                                      << "65535" << -1 << true << "65535";
    QTest::newRow("integer, above range") << "server_port"
                                          << "65536" << -1 << false << "outside";
    // A sign is already no part of a whole number, so this fails with that reason and not as out
    // of range.
    QTest::newRow("integer, below range") << "server_port"
                                          << "-1" << -1 << false << "whole";
    QTest::newRow("integer, not a number") << "server_port"
                                           << "80a" << -1 << false << "whole";
    QTest::newRow("integer, empty") << "server_port"
                                    << "" << -1 << false << "whole";
    // 4294967296 is 2 to the power of 32, one more than 32 bits hold. It must be refused and not
    // wrap round to 0.
    QTest::newRow("integer, past 32 bits") << "wg_high_pulse"
                                           << "4294967296" << -1 << false << "whole";
    // The field is four bytes wide in the block, yet its value may not go above 255: the value of
    // a slot is its lowest byte.
    QTest::newRow("integer, slot, above 255") << "hidden_option"
                                              << "256" << -1 << false << "outside";
    // choice
    QTest::newRow("choice by number") << "output_type"
                                      << "6" << -1 << true << "6 (WG26)";
    QTest::newRow("choice by name") << "output_type"
                                    << "wg26" << -1 << true << "6 (WG26)";
    // An underscore stands for a blank and case does not matter, so a name can be typed without
    // quoting it in a shell.
    QTest::newRow("choice by name with blanks")
        << "output_type"
        << "usb_virtual_keyboard" << -1 << true << "1 (USB virtual keyboard)";
    // Where the choices are plain numbers, the value is shown without a name in brackets after it.
    QTest::newRow("choice of plain numbers") << "uart_baudrate"
                                             << "128000" << -1 << true << "128000";
    QTest::newRow("choice, number not offered") << "uart_baudrate"
                                                << "12345" << -1 << false << "not one of";
    QTest::newRow("choice, 0 not offered") << "output_type"
                                           << "0" << -1 << false << "not one of";
    QTest::newRow("choice, unknown name") << "uart_parity"
                                          << "weird" << -1 << false << "not one of";
    // flag
    QTest::newRow("flag on") << "buzzer"
                             << "on" << -1 << true << "1 (on)";
    QTest::newRow("flag 0") << "usbhid_last_add_enter"
                            << "0" << -1 << true << "0 (off)";
    QTest::newRow("flag 2") << "buzzer"
                            << "2" << -1 << false << "not one of";
    // ipv4
    QTest::newRow("ipv4") << "gateway"
                          << "10.0.0.1" << -1 << true << "10.0.0.1";
    QTest::newRow("ipv4, octet above 255") << "ip"
                                           << "192.168.1.300" << -1 << false << "IPv4";
    QTest::newRow("ipv4, three parts") << "ip"
                                       << "192.168.1" << -1 << false << "IPv4";
    QTest::newRow("ipv4, a name") << "dns1"
                                  << "dns.example" << -1 << false << "IPv4";
    // text
    QTest::newRow("text") << "server_addr"
                          << "reports.example" << -1 << true << "reports.example";
    // The field is 48 bytes wide but takes 47 at most. The limit differs from that of an affix,
    // which may fill its whole width.
    QTest::newRow("text, 47 bytes")
        << "server_addr" << QString(47, 'a') << -1 << true << QString(47, 'a');
    QTest::newRow("text, 48 bytes") << "server_addr" << QString(48, 'a') << -1 << false << "longer";
    QTest::newRow("text, control character") << "ntp_addr"
                                             << "a\tb" << -1 << false << "control";
    // affix
    QTest::newRow("affix hex") << "tavrin_prefix"
                               << "0d0A" << 0 << true << "0d0a";
    QTest::newRow("affix text") << "card_suffix"
                                << "END" << 1 << true << "END";
    // Exactly the width of the field: 32 bytes fit with no room left for a closing zero byte.
    QTest::newRow("affix text, 32 bytes")
        << "card_prefix" << QString(32, 'x') << 1 << true << QString(32, 'x');
    QTest::newRow("affix text, 33 bytes")
        << "card_prefix" << QString(33, 'x') << 1 << false << "longer";
    QTest::newRow("affix hex, odd digits") << "tavrin_prefix"
                                           << "0d0" << 0 << false << "odd";
    QTest::newRow("affix hex, not hex") << "tavrin_prefix"
                                        << "0g" << 0 << false << "not hexadecimal";
    // Two digits make a byte, so 66 digits are 33 bytes, one too many. The limit counts the bytes
    // and not the characters typed.
    QTest::newRow("affix hex, 33 bytes")
        << "tavrin_prefix" << QString(66, 'a') << 0 << false << "more than 32";
    // A shorter affix is followed by 00 in the block, so a 00 inside could not be told from its
    // end.
    QTest::newRow("affix hex, a 00 byte inside") << "tavrin_prefix"
                                                 << "0d000a" << 0 << false << "00";
    // With the type not known, the length of the typed text is still checked: 33 characters are
    // refused.
    QTest::newRow("affix, type not known, too long")
        << "tavrin_suffix" << QString(33, 'x') << -1 << false << "longer";
}

// Runs checkValue on one row. A bad value is done once its reason matches; a good one is stored in
// a block and must come back as the expected text, so storing and showing are tested together.
void TestFieldValues::check()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, affixType);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    const proto::FieldInfo *f = proto::findField(field.toStdString());
    QVERIFY(f);
    // An unknown type is passed as no value at all, because 0 is a real type.
    const ValueCheck c =
        checkValue(*f, value.toStdString(),
                   affixType < 0 ? std::nullopt : std::optional<uint32_t>(uint32_t(affixType)));
    QCOMPARE(c.ok, ok);
    if (!ok) {
        QVERIFY2(QString::fromStdString(c.reason).contains(expected), c.reason.c_str());
        return;
    }
    // How an affix is shown depends on its type, so without one there is no text to compare.
    if (affixType < 0 && f->kind == proto::FieldKind::Affix)
        return;
    // The pattern takes four bytes, so it goes into the field itself only when that is four wide.
    // For other widths it goes to output_type, away from the bytes under test.
    proto::ParameterBlock b;
    // Upper bytes of a slot are not the value's and stay as they are.
    b.setU32(f->range.width == 4 ? f->range : proto::field::output_type, 0xABCDEF00u);
    if (f->kind == proto::FieldKind::Affix)
        b.setU32(proto::findField(f->affixType)->range, uint32_t(affixType));
    storeValue(b, c.value);
    QCOMPARE(QString::fromStdString(shownValue(*f, b)), expected);
    // Storing 6 in a slot turns 0xABCDEF00 into 0xABCDEF06: the low byte is the value and the
    // upper three are kept. Fields stored in another way may overwrite the pattern.
    if (f->storage == proto::Storage::Slot)
        QCOMPARE(b.u32(f->range) & 0xFFFFFF00u, 0xABCDEF00u);
}

void TestFieldValues::assignments_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QString>("error"); // empty: accepted

    QTest::newRow("good") << QStringList{"server_port=8080", "output_type=WG26"} << QString();
    // The text is split at the first =, which leaves a=b as the value.
    QTest::newRow("value with =") << QStringList{"cloud_text1=a=b"} << QString();
    QTest::newRow("unknown field") << QStringList{"colour=red"} << "colour: no such field";
    QTest::newRow("no =") << QStringList{"buzzer"} << "not FIELD=VALUE";
    QTest::newRow("no name") << QStringList{"=1"} << "not FIELD=VALUE";
    // Both texts are fine alone; the repeat shows up when the list is checked as a whole.
    QTest::newRow("given twice") << QStringList{"buzzer=on", "buzzer=off"} << "buzzer: given twice";
    // zz would do as text. It fails because the hex type in the same list decides how it is read.
    QTest::newRow("affix checked by the type given with it")
        << QStringList{"tavrin_prefix_type=hex", "tavrin_prefix=zz"} << "tavrin_prefix:";
}

// Takes the two steps a caller takes: parse each text, then check the full list. Parsing stops at
// the first bad text so that why keeps its reason, and the list is checked only if every text was
// parsed.
void TestFieldValues::assignments()
{
    QFETCH(QStringList, given);
    QFETCH(QString, error);
    std::vector<Assignment> list;
    std::string why;
    bool ok = true;
    for (const QString &g : given) {
        Assignment a;
        ok = parseAssignment(g.toStdString(), a, why);
        if (!ok)
            break;
        list.push_back(a);
    }
    if (ok)
        ok = checkAssignments(list, why);
    // An empty error column means accepted, so a row that is refused or accepted against
    // expectation fails here.
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        QVERIFY2(QString::fromStdString(why).contains(error), why.c_str());
}

// Applies the same typed value, 0d0a, under different affix types and looks at the raw bytes,
// since the bytes are what the type changes.
void TestFieldValues::affixFollowsItsType()
{
    proto::ParameterBlock block;
    block.setU32(proto::field::tavrin_prefix_type, proto::AFFIX_TEXT);
    std::string error;
    // The reader's type is text: "0d0a" is four characters.
    auto next = applyAssignments(block, {{proto::findField("tavrin_prefix"), "0d0a"}}, error);
    QVERIFY(next);
    // 424 is the offset of tavrin_prefix. The fifth byte is compared too, to show that the text
    // ends after its four characters.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(next->pointer(424)), 5),
             QByteArray("0d0a\0", 5));
    // The type given with it wins, whatever order they come in.
    next = applyAssignments(block,
                            {{proto::findField("tavrin_prefix"), "0d0a"},
                             {proto::findField("tavrin_prefix_type"), "hex"}},
                            error);
    // Read as hex, the same four characters become the two bytes 0d and 0a, followed by 00. The
    // block passed in had the text type, so the hex type came from the list.
    QVERIFY(next);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(next->pointer(424)), 3).toHex(),
             QByteArray("0d0a00"));
    // A hex type makes a text value fail with the field named.
    block.setU32(proto::field::card_prefix_suffix_type, proto::AFFIX_HEX);
    QVERIFY(!applyAssignments(block, {{proto::findField("card_prefix"), "END"}}, error));
    // rfind with position 0 looks at the start of the text alone, so the message has to begin with
    // the field name.
    QVERIFY2(error.rfind("card_prefix:", 0) == 0, error.c_str());
}

QTEST_APPLESS_MAIN(TestFieldValues)
#include "tst_fieldvalues.moc"
