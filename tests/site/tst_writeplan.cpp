// Planning writes from named values: which commands go, in which order, with
// which bytes; verifying the block read back; restore targets and diffs.
#include "protocol/commands.h"
#include "protocol/fields.h"
#include "site/fieldvalues.h"
#include "site/writeplan.h"
#include "tests/site/assignments.h"

#include <QtTest>

using namespace site;

namespace
{

// A reader's block with values a tool would not write itself: upper bytes in
// a slot, a byte in the reserved area.
proto::ParameterBlock readerBlock()
{
    proto::ParameterBlock b;
    b.setU32(proto::field::ip, 0xC000020B); // 192.0.2.11
    b.setU32(proto::field::netmask, 0xFFFFFF00);
    b.setU32(proto::field::server_port, 80);
    // Stored low byte first, as 01 11 22 33: the value is the first byte, and the other three let
    // a test see whether a write hands them back.
    b.setU32(proto::field::output_type, 0x33221101); // slot value 1, upper bytes 11 22 33
    b.setU32(proto::field::uart_baudrate, 9600);
    b.setU32(proto::field::uart_parity, 2);
    b.setSlot(proto::field::buzzer, 1);
    // Byte 100 belongs to no named field; the verify and restore tests use it to see what happens
    // to such bytes.
    b.data()[100] = 0x5A;
    return b;
}

// Bytes after those given stay zero. The copy has no bound of its own, so the input must fit in a
// NameField.
NameField nameOf(const QByteArray &bytes)
{
    NameField n{};
    std::copy(bytes.begin(), bytes.end(), n.begin());
    return n;
}

// Takes name=value strings all the way to a plan: they become assignments, these are applied to
// give a target block, and planWrite compares the target with the current block.
WritePlan planSet(const proto::ParameterBlock &current, const QStringList &list,
                  const NameField &name = NameField{})
{
    const auto given = assign(list);
    std::string error;
    // A refused assignment here is a mistake in the test data, so it ends the run instead of
    // failing one test.
    const auto target = applyAssignments(current, given, error);
    if (!target)
        qFatal("%s", error.c_str());
    std::vector<const proto::FieldInfo *> checked;
    for (const Assignment &a : given)
        checked.push_back(a.field);
    return planWrite(current, *target, name, checked);
}

// The order is kept, so comparing the result checks the sending order as well as the choice of
// commands.
QList<uint> ids(const WritePlan &p)
{
    QList<uint> out;
    for (const PlannedCommand &c : p.commands)
        out << c.cmdId;
    return out;
}

QByteArray hex(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size())).toHex();
}

} // namespace

class TestWritePlan : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void dataIsTheBlockWithTheNewValues();
    void setNetworkCarriesTheNameAsSent();
    void verify_data();
    void verify();
    void restoreLeavesTheNetworkAlone();
    void diff();
};

void TestWritePlan::commands_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QList<uint>>("expected");

    QTest::newRow("one group, one command") << QStringList{"output_type=WG26"} << QList<uint>{6};
    // Both fields travel in command 38, so two changes still give one command.
    QTest::newRow("one command for two fields")
        << QStringList{"uart_parity=odd", "uart_baudrate=115200"} << QList<uint>{38};
    // tavrin's order within the format group, the external group after it,
    // set network last.
    QTest::newRow("across groups")
        << QStringList{"server_port=8080", "buzzer=off",      "wg_high_pulse=20",
                       "output_type=WG34", "uart_parity=odd", "card_prefix=ff"}
        << QList<uint>{6, 38, 44, 28, 22, 32};
    // The slot reads 0x33221101, yet giving it the value 1 is no change: the upper bytes do not
    // count as part of the value.
    QTest::newRow("values the reader holds already")
        << QStringList{"output_type=1", "buzzer=on"} << QList<uint>{};
    QTest::newRow("varnel's groups")
        << QStringList{"hidden_option=3", "cloud_text2=x", "ntp_addr=ntp.example"}
        << QList<uint>{20, 24, 42};
}

// In a new row the given values must either all differ from readerBlock() or all equal it, because
// the last check expects as many changes as values given, or none when no command goes.
void TestWritePlan::commands()
{
    QFETCH(QStringList, given);
    QFETCH(QList<uint>, expected);
    const WritePlan p = planSet(readerBlock(), given);
    QCOMPARE(ids(p), expected);
    // Set network, command 32, goes to the search port and the others to the command port.
    for (const PlannedCommand &c : p.commands)
        QCOMPARE(c.port, c.cmdId == 32 ? proto::SEARCH_PORT : proto::COMMAND_PORT);
    // Only the fields given change.
    QCOMPARE(int(p.changes.size()), expected.isEmpty() ? 0 : given.size());
}

void TestWritePlan::dataIsTheBlockWithTheNewValues()
{
    const WritePlan p = planSet(readerBlock(), {"output_type=WG26", "uart_parity=odd"});
    QCOMPARE(p.commands.size(), size_t(2));
    // The slot's upper bytes go back as the reader gave them.
    QCOMPARE(hex(p.commands[0].data), QByteArray("06112233"));
    // The command carries its whole group of five words, so the unchanged baud rate goes out
    // again: 9600 is 0x2580, sent as 80 25 00 00. The fourth word is the parity, now 1 for odd.
    QCOMPARE(hex(p.commands[1].data), QByteArray("80250000"
                                                 "00000000"
                                                 "00000000"
                                                 "01000000"
                                                 "00000000"));
}

// The name is built with an explicit length of 7, because a QByteArray made from the bare literal
// would end at the NUL and lose the bytes under test.
void TestWritePlan::setNetworkCarriesTheNameAsSent()
{
    // Bytes after the name's NUL are the reader's too and go back unchanged.
    const NameField name = nameOf(QByteArray("R1\0junk", 7));
    const WritePlan p = planSet(readerBlock(), {"ip=192.0.2.50"}, name);
    QCOMPARE(ids(p), QList<uint>{32});
    const std::vector<uint8_t> &d = p.commands[0].data;
    QCOMPARE(d.size(), size_t(96));
    QCOMPARE(hex(std::vector<uint8_t>(d.begin(), d.begin() + 24)),
             QByteArray("5231006a756e6b000000000000000000"
                        "00000000"
                        "320200c0"));
    // The plan gives the address as a number, first octet highest, unlike the bytes in the
    // command.
    QCOMPARE(p.addressAfter(0xC000020B), 0xC0000232u);
}

void TestWritePlan::verify_data()
{
    // The damage texts are keywords that verify() compares literally; one it does not know would
    // leave the block undamaged.
    QTest::addColumn<QString>("damage"); // what the reader did besides the write
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("held") << "" << true << QStringList{} << QStringList{};
    QTest::newRow("a field given not stored")
        << "keep buzzer" << false << QStringList{"buzzer: wrote 0 (off), reads 1 (on)"}
        << QStringList{};
    // A change outside the fields given is a warning, and the write still counts as verified.
    QTest::newRow("a field not written changed")
        << "work mode" << true << QStringList{}
        << QStringList{"work_mode changed although not written: 0 (Normal) -> 2 (Interval)"};
    // Bytes 100 and 101 both change and are next to each other, so they are reported as one range.
    QTest::newRow("a reserved byte changed") << "reserved" << true << QStringList{}
                                             << QStringList{"bytes 100 to 101 changed although "
                                                            "not written"};
}

void TestWritePlan::verify()
{
    QFETCH(QString, damage);
    QFETCH(bool, verified);
    QFETCH(QStringList, failures);
    QFETCH(QStringList, warnings);
    const WritePlan p = planSet(readerBlock(), {"buzzer=off", "server_port=8080"});
    // p.after is the block a perfect write would leave, so the damage done below is the sole
    // difference verifyWrite can find.
    proto::ParameterBlock back = p.after;
    if (damage == "keep buzzer")
        back.setSlot(proto::field::buzzer, 1);
    if (damage == "work mode")
        back.setSlot(proto::field::work_mode, 2);
    if (damage == "reserved") {
        back.data()[100] = 0;
        back.data()[101] = 1;
    }
    const Verification v = verifyWrite(p, back);
    QCOMPARE(v.verified, verified);
    QStringList got;
    for (const std::string &f : v.failures)
        got << QString::fromStdString(f);
    QCOMPARE(got, failures);
    got.clear();
    for (const std::string &w : v.warnings)
        got << QString::fromStdString(w);
    QCOMPARE(got, warnings);
    // The same findings as values, for a window to word in its language.
    QCOMPARE(v.failureFindings.size(), v.failures.size());
    QCOMPARE(v.warningFindings.size(), v.warnings.size());
    // The size checks above end the test when they fail, so front() is not reached on an empty
    // list.
    if (damage == "keep buzzer") {
        // For a failure, before is the value written and after is the value read back.
        const Finding &f = v.failureFindings.front();
        QCOMPARE(f.kind, Finding::Kind::ReadsOther);
        QCOMPARE(f.field->name, "buzzer");
        QCOMPARE(f.before.value + "|" + f.before.name, std::string("0|off"));
        QCOMPARE(f.after.value + "|" + f.after.name, std::string("1|on"));
    }
    // The range includes both ends: two bytes give 100 and 101.
    if (damage == "reserved") {
        const Finding &f = v.warningFindings.front();
        QCOMPARE(f.kind, Finding::Kind::UnnamedChanged);
        QCOMPARE(f.from, size_t(100));
        QCOMPARE(f.to, size_t(101));
    }
}

// saved sets just an address, an output type and a reserved byte, so the serial line and buzzer
// differ from the current block by being zero.
void TestWritePlan::restoreLeavesTheNetworkAlone()
{
    const proto::ParameterBlock current = readerBlock();
    proto::ParameterBlock saved;
    saved.setU32(proto::field::ip, 0x0A000001);
    saved.setSlot(proto::field::output_type, 7);
    saved.data()[100] = 0x11; // reserved: no command writes it

    // With false the network settings are taken from the current block. server_port differs as
    // well, but it travels in command 32 and so adds nothing to the list of commands.
    proto::ParameterBlock target = restoreTarget(current, saved, false);
    WritePlan p = planWrite(current, target, NameField{}, {});
    QVERIFY(!p.sends(32));
    QCOMPARE(p.after.u32(proto::field::ip), 0xC000020Bu);
    QCOMPARE(p.after.u32(proto::field::output_type), 7u);
    QCOMPARE(p.after.data()[100], uint8_t(0x5A));
    // Every set command whose slice differs: output type, serial line, buzzer.
    QCOMPARE(ids(p), (QList<uint>{6, 38, 22}));

    // With true the saved address is taken too, so command 32 goes out and the reader ends up at
    // 10.0.0.1.
    target = restoreTarget(current, saved, true);
    p = planWrite(current, target, NameField{}, {});
    QVERIFY(p.sends(32));
    QCOMPARE(p.addressAfter(0xC000020B), 0x0A000001u);
}

void TestWritePlan::diff()
{
    proto::ParameterBlock a = readerBlock();
    proto::ParameterBlock b = a;
    b.setSlot(proto::field::output_type, 6);
    b.setText(proto::field::server_addr, "reports.example");
    b.data()[150] = 1;
    const auto d = diffBlocks(a, b);
    // Named fields come in their own order, not the order of the edits: server_addr is first
    // although it was set second. Byte 150 has no name and is left to unnamedBytesDiffering.
    QCOMPARE(d.size(), size_t(2));
    QCOMPARE(QString(d[0].field->name), QString("server_addr"));
    // The old value shows as 1, without the upper bytes of its slot.
    QCOMPARE(QString::fromStdString(d[1].a + " | " + d[1].b),
             QString("1 (USB virtual keyboard) | 6 (WG26)"));
    QCOMPARE(unnamedBytesDiffering(a, b), size_t(1));
}

QTEST_APPLESS_MAIN(TestWritePlan)
#include "tst_writeplan.moc"
