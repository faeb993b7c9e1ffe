// What the Site tab decides before sending: the field values a batch takes
// from the setting form (never a reader's own address or name), the addresses
// an assignment hands out, and where a backup is saved.
#include "tavrin/sitetab_plans.h"

#include "site/writeplan.h"
#include "tavrin/language.h"
#include "tavrin/sitetab.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"
#include "site/addressplan.h"
#include "site/fieldvalues.h"
#include "tests/tavrin/control_values.h"

#include <QTranslator>
#include <QtTest>
#include <functional>

using namespace proto;

namespace
{

// One filled setting form shared by the tests here, with each entry named after a field. Combo
// boxes are given by index, and the value sent can differ from it: output_type at index 5 goes out
// as 6 and card_input_format at index 2 as 3, while http_language at index 2 stays 2. The serial
// settings carry a text too, and it is "9600", not index 10, that is sent for uart_baudrate.
// Changing a value here changes what several tests expect.
FormValues sampleForm()
{
    // There is no entry for tavrin_suffix_type, although the format group sends that field: it has
    // no control of its own in this form. An empty dns2 is valid and goes out as 0.0.0.0.
    return {
        {"dhcp", item(0)},
        {"ip", text("192.168.1.99")},
        {"netmask", text("255.255.0.0")},
        {"gateway", text("192.168.1.1")},
        {"dns1", text("8.8.8.8")},
        {"dns2", text("")},
        {"server_addr", text("srv.example")},
        {"server_port", text("8080")},
        {"http_language", item(2)},
        {"output_type", item(5)}, // WG26
        {"card_input_format", item(2)},
        {"usbhid_last_add_enter", checked(true)},
        {"usbhid_last_add_newline", checked(false)},
        {"uart_baudrate", item(10, "9600")},
        {"uart_databits", item(3, "8")},
        {"uart_stopbits", item(0, "1")},
        {"uart_parity", item(2)},
        {"uart_tavrin_format", item(4)},
        {"tavrin_prefix_type", item(0)},
        {"tavrin_prefix", text("0d0a")},
        {"tavrin_suffix", text("")},
        {"uart_card_format", item(0)},
        {"card_prefix_suffix_type", item(1)},
        {"card_prefix", text("ID:")},
        {"card_suffix", text("")},
        {"wg_low_pulse", text("400")},
        {"wg_high_pulse", text("2000")},
        {"restart_interval", item(1)},
        {"work_mode", item(2)},
        {"scan_code_fill_light", item(1)},
        {"buzzer", item(0)},
    };
}

// Sorts the assignments by field name, as QMap keeps its keys in order, so keys() can be compared
// with a sorted list whatever order the plan used. A field assigned twice would appear once, with
// its later text.
QMap<QString, QString> byName(const std::vector<site::Assignment> &assignments)
{
    QMap<QString, QString> m;
    for (const site::Assignment &a : assignments)
        m.insert(a.field->name, QString::fromStdString(a.text));
    return m;
}

// For literals in the tests only: the parse result is dereferenced unchecked, so the text must be
// a full dotted address.
uint32_t ip(const char *dotted)
{
    return *ipv4FromText(dotted);
}

} // namespace

// A change made to a form in a test row.
using FormEdit = std::function<void(FormValues &)>;

// QTest keeps the cells of a data table as QVariant, so a type used in addColumn and QFETCH has to
// be declared as a metatype first. The macro must stand at global scope, which is why FormEdit is
// kept out of the unnamed namespace.
Q_DECLARE_METATYPE(GroupChoice)
Q_DECLARE_METATYPE(FormEdit)

class TestSiteTabPlans : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs the slots in the order declared here. A slot ending in _data is not a test
    // itself: it fills the table for the slot of the same name, which then runs once per row.
    void findingsInTheWindowsLanguage_data();
    void findingsInTheWindowsLanguage();
    void groupsFromForm_data();
    void groupsFromForm();
    void invalidFormSendsNothing_data();
    void invalidFormSendsNothing();
    void readerKeepsItsOwnAddressAndBytes();
    void onlyEditedFieldsAreSent_data();
    void onlyEditedFieldsAreSent();
    void addresses_data();
    void addresses();
    void backupNames_data();
    void backupNames();
};

// The three flags of GroupChoice select, in order, the network, format and external fields. The
// field lists must be written in sorted order, because the test compares them with the keys of a
// QMap.
void TestSiteTabPlans::groupsFromForm_data()
{
    QTest::addColumn<GroupChoice>("choice");
    QTest::addColumn<QStringList>("fields");  // every field set, sorted
    QTest::addColumn<QStringList>("samples"); // "field=value" among them

    QTest::newRow("network without address")
        << GroupChoice{true, false, false}
        << QStringList{"dhcp",          "dns1",    "dns2",        "gateway",
                       "http_language", "netmask", "server_addr", "server_port"}
        << QStringList{"netmask=255.255.0.0", "dns2=0.0.0.0", "server_addr=srv.example",
                       "server_port=8080", "http_language=2"};
    // The form is set to WG26, and still the keyboard and serial fields are listed:
    // formAssignments takes the whole group and leaves greyed-out controls in. The pulse widths
    // are divided by 100 on the way, so 400 becomes 4 and 2000 becomes 20.
    QTest::newRow("format") << GroupChoice{false, true, false}
                            << QStringList{"card_input_format",
                                           "card_prefix",
                                           "card_prefix_suffix_type",
                                           "card_suffix",
                                           "output_type",
                                           "tavrin_prefix",
                                           "tavrin_prefix_type",
                                           "tavrin_suffix",
                                           "tavrin_suffix_type",
                                           "uart_baudrate",
                                           "uart_card_format",
                                           "uart_databits",
                                           "uart_parity",
                                           "uart_stopbits",
                                           "uart_tavrin_format",
                                           "usbhid_last_add_enter",
                                           "usbhid_last_add_newline",
                                           "wg_high_pulse",
                                           "wg_low_pulse"}
                            << QStringList{"output_type=6",      "card_input_format=3",
                                           "tavrin_prefix=0d0a", "card_prefix=ID:",
                                           "uart_baudrate=9600", "wg_low_pulse=4",
                                           "wg_high_pulse=20",   "usbhid_last_add_enter=1"};
    QTest::newRow("external") << GroupChoice{false, false, true}
                              << QStringList{"buzzer", "restart_interval", "scan_code_fill_light",
                                             "work_mode"}
                              << QStringList{"restart_interval=1", "work_mode=2",
                                             "scan_code_fill_light=1", "buzzer=0"};
    // A value-initialised GroupChoice has no group chosen, which gives an empty plan and not an
    // error.
    QTest::newRow("none") << GroupChoice{} << QStringList{} << QStringList{};
}

// Exactly the chosen groups' fields, with the form's values as the Set
// buttons would write them; the address never.
void TestSiteTabPlans::groupsFromForm()
{
    QFETCH(GroupChoice, choice);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, samples);
    const FormAssignments a = formAssignments(sampleForm(), choice);
    QCOMPARE(a.invalid, QString());
    const QMap<QString, QString> got = byName(a.assignments);
    QCOMPARE(got.keys(), fields);
    // The part before the first "=" is the field name. The pair is rebuilt from the plan and
    // compared as a whole, so a failure shows the field along with both values; a field that is
    // absent would show as "name=".
    for (const QString &s : samples)
        QCOMPARE(s.section('=', 0, 0) + "=" + got.value(s.section('=', 0, 0)), s);
    std::string error;
    // The plan also has to pass the site library's own check, so the names and texts made from the
    // form are ones that library accepts.
    QVERIFY2(site::checkAssignments(a.assignments, error), error.c_str());
}

// Each row spoils one control: a netmask with three parts, a port above 65535, a pulse that is not
// a number. The last column is the field to be reported, or empty where the form still counts as
// valid.
void TestSiteTabPlans::invalidFormSendsNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("invalid");

    QTest::newRow("netmask") << "netmask"
                             << "255.255.0" << QString("netmask");
    QTest::newRow("port") << "server_port"
                          << "70000" << QString("server_port");
    QTest::newRow("pulse") << "wg_low_pulse"
                           << "x" << QString("wg_low_pulse");
    // The form's own address is not used, so it need not be valid.
    QTest::newRow("address not needed") << "ip"
                                        << "" << QString();
}

void TestSiteTabPlans::invalidFormSendsNothing()
{
    QFETCH(QString, what);
    QFETCH(QString, value);
    QFETCH(QString, invalid);
    // A fresh copy for each row, so that exactly one control differs from the valid form.
    FormValues form = sampleForm();
    if (what == "netmask")
        form["netmask"].text = value;
    else if (what == "server_port")
        form["server_port"].text = value;
    else if (what == "wg_low_pulse")
        form["wg_low_pulse"].text = value;
    else
        form["ip"].text = value;
    // All three groups are chosen, so whichever field is spoiled belongs to a group being sent.
    const FormAssignments a = formAssignments(form, GroupChoice{true, true, true});
    QCOMPARE(a.invalid, invalid);
    // All or nothing: one invalid field empties the whole plan, including the valid fields of the
    // other groups. With nothing invalid the plan must hold something, which keeps the "address
    // not needed" row from passing on an empty result.
    QCOMPARE(a.assignments.empty(), !invalid.isEmpty());
}

// Applied to a reader's block, the network group changes everything but the
// reader's address, and a slot keeps its upper bytes.
void TestSiteTabPlans::readerKeepsItsOwnAddressAndBytes()
{
    // Stands for what a reader already holds. Its address and netmask differ from the form's, so a
    // value carried over by mistake would show.
    ParameterBlock reader;
    reader.setU32(field::ip, ip("192.0.2.11"));
    reader.setU32(field::netmask, ip("255.255.255.0"));
    // Only the first byte of the four is the output type's value; the other three are marked so
    // that a write over the full width would be noticed.
    const uint8_t slot[4] = {1, 0xAA, 0xBB, 0xCC};
    reader.setBytes(field::output_type, slot, 4);
    const FormAssignments a = formAssignments(sampleForm(), GroupChoice{true, true, false});
    std::string error;
    const std::optional<ParameterBlock> after =
        site::applyAssignments(reader, a.assignments, error);
    // Returns from the test when nothing came back, so the lines below may dereference the
    // optional.
    QVERIFY2(after, error.c_str());
    QCOMPARE(after->u32(field::ip), ip("192.0.2.11"));
    QCOMPARE(after->u32(field::netmask), ip("255.255.0.0"));
    QCOMPARE(after->text(field::server_addr), std::string("srv.example"));
    // The value went from 1 to 6 (form index 5) and the three bytes after it are as the reader had
    // them.
    QCOMPARE(after->bytes(field::output_type), (std::vector<uint8_t>{6, 0xAA, 0xBB, 0xCC}));
}

// A row describes two steps, the form as filled from a reader and then the user's edits, because
// the plan is the difference between the two states.
void TestSiteTabPlans::onlyEditedFieldsAreSent_data()
{
    QTest::addColumn<GroupChoice>("choice");
    QTest::addColumn<bool>("whole");         // whole groups, not the edited fields
    QTest::addColumn<FormEdit>("filled");    // the form as filled: sampleForm() changed so
    QTest::addColumn<FormEdit>("edit");      // and then edited so
    QTest::addColumn<QStringList>("fields"); // every field sent, sorted

    // A do-nothing edit instead of an empty function: the test calls both edits unconditionally,
    // and calling an empty std::function throws.
    const FormEdit none = [](FormValues &) {};
    // Index 0 is sent as output type 1, the USB virtual keyboard, which leaves the affix controls
    // usable, unlike the WG26 of sampleForm().
    const FormEdit keyboard = [](FormValues &f) { f["output_type"].index = 0; };
    const GroupChoice network{true, false, false}, format{false, true, false};

    QTest::newRow("nothing edited")
        << GroupChoice{true, true, true} << false << none << none << QStringList{};
    // Neither the form's gateway nor its DNS servers go out with the server.
    QTest::newRow("only the server") << network << false << none << FormEdit([](FormValues &f) {
        // The address is edited as well and still not sent, so the rule that the form's address
        // never goes out also holds when it was changed.
        f["server_addr"].text = "other.example";
        f["ip"].text = "10.9.9.9";
    }) << QStringList{"server_addr"};
    // What counts is the value compared with the filled form, not that a control was touched: the
    // gateway is set to the text it already had.
    QTest::newRow("edited and edited back")
        << network << false << none
        << FormEdit([](FormValues &f) { f["gateway"].text = "192.168.1.1"; }) << QStringList{};
    // Wiegand greys out the keyboard, serial, format and affix controls: edited
    // before the switch, they are not sent.
    QTest::newRow("greyed out after the edit")
        << format << false << keyboard << FormEdit([](FormValues &f) {
               f["usbhid_last_add_newline"].checked = true;
               f["uart_baudrate"] = item(15, "115200");
               f["card_prefix"].text = "X";
               // Back to WG26 as the last edit. The state of the form at sending time decides what
               // is greyed out, so the three edits before it drop out and only the switch remains.
               f["output_type"].index = 5;
           })
        << QStringList{"output_type"};
    // The same WG26 form gives nineteen fields through formAssignments and four here, since
    // sentAssignments leaves out what the output type greys out.
    QTest::newRow("whole group without the greyed")
        << format << true << none << none
        << QStringList{"card_input_format", "output_type", "wg_high_pulse", "wg_low_pulse"};
    // For a keyboard the pulse widths and the serial line settings drop out, while the affixes and
    // both uart format fields stay.
    QTest::newRow("whole group for a keyboard") << format << true << keyboard << keyboard
                                                << QStringList{"card_input_format",
                                                               "card_prefix",
                                                               "card_prefix_suffix_type",
                                                               "card_suffix",
                                                               "output_type",
                                                               "tavrin_prefix",
                                                               "tavrin_prefix_type",
                                                               "tavrin_suffix",
                                                               "tavrin_suffix_type",
                                                               "uart_card_format",
                                                               "uart_tavrin_format",
                                                               "usbhid_last_add_enter",
                                                               "usbhid_last_add_newline"};
    // An affix goes with its type, so that it is read as the form shows it.
    QTest::newRow("affix takes its type")
        << format << false << keyboard << FormEdit([](FormValues &f) {
               f["output_type"].index = 0;
               // Only the suffix is edited. Its type comes along although unchanged, but the
               // untouched card_prefix does not.
               f["card_suffix"].text = "END";
           })
        << QStringList{"card_prefix_suffix_type", "card_suffix"};
    QTest::newRow("type takes its affixes")
        << format << false << keyboard << FormEdit([](FormValues &f) {
               f["output_type"].index = 0;
               // The other direction: a new type changes how the affixes are read, so prefix and
               // suffix both go out. One control feeds both type fields, hence tavrin_suffix_type
               // in the list.
               f["tavrin_prefix_type"].index = 1;
           })
        << QStringList{"tavrin_prefix", "tavrin_prefix_type", "tavrin_suffix",
                       "tavrin_suffix_type"};
    // A reader's value the form cannot send counts as edited once it is valid.
    QTest::newRow("invalid when filled")
        << network << false << FormEdit([](FormValues &f) { f["server_port"].text = "70000"; })
        << FormEdit([](FormValues &f) { f["server_port"].text = "8080"; })
        << QStringList{"server_port"};
    QTest::newRow("external only")
        << GroupChoice{true, true, true} << false << none
        << FormEdit([](FormValues &f) { f["buzzer"].index = 1; }) << QStringList{"buzzer"};
}

// Only the fields edited since the form was filled, never a greyed-out one,
// unless whole groups are asked for (then still none greyed out).
void TestSiteTabPlans::onlyEditedFieldsAreSent()
{
    QFETCH(GroupChoice, choice);
    QFETCH(bool, whole);
    QFETCH(FormEdit, filled);
    QFETCH(FormEdit, edit);
    QFETCH(QStringList, fields);
    FormValues before = sampleForm();
    filled(before);
    // The edit works on a copy, as the untouched form is still needed for the comparison.
    FormValues form = before;
    edit(form);
    // A null third argument asks for whole groups. Otherwise it points to the form as filled, and
    // only differences from it are planned.
    const FormAssignments a = sentAssignments(form, choice, whole ? nullptr : &before);
    QCOMPARE(a.invalid, QString());
    QCOMPARE(byName(a.assignments).keys(), fields);
    std::string error;
    QVERIFY2(site::checkAssignments(a.assignments, error), error.c_str());
}

void TestSiteTabPlans::addresses_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("planned");

    QTest::newRow("consecutive") << "192.0.2.50"
                                 << "255.255.255.0" << 3 << QStringList{}
                                 << QStringList{"192.0.2.50", "192.0.2.51", "192.0.2.52"};
    // Taken addresses are passed over, not counted: with .50 and .52 held, three are still found
    // at .51, .53 and .54.
    QTest::newRow("taken skipped")
        << "192.0.2.50"
        << "255.255.255.0" << 3 << QStringList{"192.0.2.50", "192.0.2.52"}
        << QStringList{"192.0.2.51", "192.0.2.53", "192.0.2.54"};
    // The plan may be shorter than asked. From .253 with .254 taken, the next is .255, the
    // broadcast address of this /24, so one address comes back instead of three.
    QTest::newRow("never the broadcast address")
        << "192.0.2.253"
        << "255.255.255.0" << 3 << QStringList{"192.0.2.254"} << QStringList{"192.0.2.253"};
    QTest::newRow("across an octet") << "10.0.0.254"
                                     << "255.255.0.0" << 3 << QStringList{}
                                     << QStringList{"10.0.0.254", "10.0.0.255", "10.0.1.0"};
    QTest::newRow("none asked") << "192.0.2.50"
                                << "255.255.255.0" << 0 << QStringList{} << QStringList{};
}

void TestSiteTabPlans::addresses()
{
    QFETCH(QString, start);
    QFETCH(QString, netmask);
    QFETCH(int, count);
    QFETCH(QStringList, taken);
    QFETCH(QStringList, planned);
    // Addresses are compared as numbers, so the rows' texts are converted before the call and the
    // result is converted back for a readable failure message.
    QSet<uint32_t> held;
    for (const QString &t : taken)
        held.insert(ip(qPrintable(t)));
    QStringList got;
    for (uint32_t a :
         site::planAddresses(ip(qPrintable(start)), ip(qPrintable(netmask)), count, held))
        got << QString::fromStdString(ipv4ToText(a));
    QCOMPARE(got, planned);
}

// The file name is the cleaned reader name, an underscore, the address and ".block". The address
// keeps two readers with the same name apart.
void TestSiteTabPlans::backupNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("plain") << QByteArray("R1") << "R1_192.0.2.11.block";
    // A blank becomes an underscore, a dash is kept.
    QTest::newRow("blank and dash") << QByteArray("Door 2-b") << "Door_2-b_192.0.2.11.block";
    // A name is outside input: it never leads out of the folder.
    QTest::newRow("path") << QByteArray("../../etc/x") << "______etc_x_192.0.2.11.block";
    // Two characters become two underscores although each takes three bytes in UTF-8: the name is
    // decoded first and then replaced character by character.
    QTest::newRow("not ASCII") << QByteArray("门禁1") << "__1_192.0.2.11.block";
}

void TestSiteTabPlans::backupNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, file);
    QCOMPARE(backupFileName(name, ip("192.0.2.11")), file);
}

// Languages are given by number: 0 English, 1 Chinese, 2 Arabic. Punctuation and the arrow belong
// to the translation too, so the Arabic row has its arrow pointing left.
void TestSiteTabPlans::findingsInTheWindowsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("choice");  // output_type wrote 6, reads 1
    QTest::addColumn<QString>("flag");    // buzzer changed unwritten, off -> on
    QTest::addColumn<QString>("unnamed"); // bytes 100 to 101 read back other than sent
    QTest::newRow("en") << 0 << "output_type: wrote 6 (WG26), reads 1 (USB virtual keyboard)"
                        << "buzzer changed although not written: 0 (off) → 1 (on)"
                        << "bytes 100 to 101 read back other than sent";
    QTest::newRow("zh") << 1 << "output_type：写入 6（WG26），读回 1（USB虚拟键盘）"
                        << "buzzer 未写入却已改变：0（关） → 1（开）"
                        << "字节 100 至 101 读回的与发送的不同";
    QTest::newRow("ar") << 2 << "output_type: كُتب 6 (WG26)، ويُقرأ 1 (لوحة مفاتيح USB افتراضية)"
                        << "تغيّر buzzer دون أن يُكتب: 0 (معطّل) ← 1 (مفعّل)"
                        << "البايتات من 100 إلى 101 المقروءة تختلف عن المُرسَلة";
}

// What a read-back found reaches the Site tab as values and is worded in the
// window's language, the names of values as the setting form has them.
void TestSiteTabPlans::findingsInTheWindowsLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, choice);
    QFETCH(QString, flag);
    QFETCH(QString, unnamed);
    QTranslator translator;
    switch_language(&translator, language);

    // The kind is left at its default, which is worded as a written value that reads back
    // differently: "before" is then what was written and "after" what was read.
    site::Finding wrote;
    wrote.field = proto::findField("output_type");
    // Each side is the raw value with its English name. The name is looked up again in the
    // window's language, which is why the Chinese row expects a translated keyboard name.
    wrote.before = {"6", "WG26"};
    wrote.after = {"1", "USB virtual keyboard"};
    site::Finding changed;
    changed.kind = site::Finding::Kind::ChangedUnwritten;
    changed.field = proto::findField("buzzer");
    changed.before = {"0", "off"};
    changed.after = {"1", "on"};
    site::Finding bytes;
    bytes.kind = site::Finding::Kind::UnnamedReadOther;
    // Both ends are included, so 100 and 101 mean two bytes.
    bytes.from = 100;
    bytes.to = 101;
    // The texts have to be made while the language under test is still switched on.
    const QStringList got{SiteTab::findingText(wrote), SiteTab::findingText(changed),
                          SiteTab::findingText(bytes)};
    // English is restored before the comparison, because a failing QCOMPARE returns at once and
    // would leave the other language on for the tests that follow.
    switch_language(&translator, 0);
    QCOMPARE(got, QStringList({choice, flag, unnamed}));
    // The English is the site library's own, which readerctl prints.
    if (language == 0)
        QCOMPARE(got,
                 QStringList({QString::fromStdString(site::findingText(wrote)),
                              QString::fromStdString(site::findingText(changed)).replace("->", "→"),
                              QString::fromStdString(site::findingText(bytes))}));
}

// The test class is defined in this source file, so its moc output has to be included after it;
// without that the slots would have no meta-object code to link to.
QTEST_MAIN(TestSiteTabPlans)
#include "tst_sitetab_plans.moc"
