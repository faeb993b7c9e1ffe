// The setting tab's plain mappings, without a window: reply dispatch, a
// parameter block to form values, the image kept from a reply, the output-type
// enabling table, and the exact bytes of every "Set" group.
#include "protocol/commands.h"
#include "tavrin/default_server.h"
#include "tavrin/reply_dispatch.h"
#include "tavrin/setting_form.h"
#include "tests/support/hex.h"
#include "tests/tavrin/control_values.h"

#include <QtTest>

// QVariant carries the cells of a data table, so the ReplyAction type has to be registered before
// dispatch_data() can declare a column of it and dispatch() can fetch it.
Q_DECLARE_METATYPE(ReplyAction)

using namespace proto;

namespace
{

// Makes a deep copy, so it may be given the temporary vector that image.bytes() returns, and the
// result can be compared or sliced with mid() afterwards.
QByteArray bytes(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

// A count of zero or less gives an empty array, which lets callers pass a remaining length such as
// 48 minus the text size.
QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// The form as the window shows it right after start.
FormValues startupForm()
{
    // Affix texts and the two keyboard check boxes are left out, and setFormatBytes() expects them
    // to go out as empty and unchecked. The baud rate, data bits and stop bits carry both an index
    // and a text because "Set" sends the number in the text, while the other boxes send their
    // index.
    FormValues f = {
        {"dhcp", item(0)},
        {"ip", text("192.168.1.99")},
        {"netmask", text("255.255.255.0")},
        {"gateway", text("192.168.1.1")},
        {"dns1", text("8.8.8.8")},
        {"dns2", text("8.8.4.4")},
        {"server_addr", text("192.168.1.10")},
        {"server_port", text("80")},
        {"http_language", item(2)},
        {"uart_baudrate", item(15, "115200")},
        {"uart_databits", item(0, "5")},
        {"uart_stopbits", item(0, "1")},
        {"uart_parity", item(2)},
        {"uart_tavrin_format", item(4)},
        {"tavrin_prefix_type", item(1)},
        {"uart_card_format", item(1)},
        {"card_prefix_suffix_type", item(1)},
        {"wg_low_pulse", text("400")},
        {"wg_high_pulse", text("2000")},
    };
    // These boxes start on their first item. For output_type and card_input_format that item
    // stands for the value 1 on the wire, for the other four it stands for 0.
    for (const char *zero : {"output_type", "card_input_format", "restart_interval", "work_mode",
                             "scan_code_fill_light", "buzzer"})
        f.insert(zero, item(0));
    return f;
}

} // namespace

// QtTest runs each private slot as a test and calls the slot of the same name plus "_data" first
// to fill its table. Renaming one of a pair without the other leaves the test without its rows.
class TestSettingForm : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
    void blockToForm();
    void baudAndDataBits_data();
    void baudAndDataBits();
    void affixesShown_data();
    void affixesShown();
    void defaultServerHost_data();
    void defaultServerHost();
    void imageFromReply();
    void outputControls_data();
    void outputControls();
    void setNetworkBytes();
    void setFormatBytes();
    void setFormatCarriesImageBytes();
    void setExternalBytes();
    void invalidFieldsSendNothing_data();
    void invalidFieldsSendNothing();
};

// The rows pin three kinds of length rule: a search reply must be exactly 96 bytes, a parameter
// block at least 720, and the accepted acks are listed with lengths as different as 0, 4 and 96.
// Only the parameter block also depends on a selected row, so the same 720 bytes are taken or
// ignored by that flag alone.
void TestSettingForm::dispatch_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<ReplyAction>("action");
    using A = ReplyAction;
    // The chain is read from the left, so 1u and 64 are two cells and not a shift. The u suffix
    // matters, since a cell's type must match the uint column.
    QTest::newRow("version 64") << 1u << 64 << true << A::Ignore;
    QTest::newRow("search 96") << 3u << 96 << false << A::SearchReply;
    QTest::newRow("search 95") << 3u << 95 << false << A::Ignore;
    QTest::newRow("search 97") << 3u << 97 << false << A::Ignore;
    QTest::newRow("ack 23") << 23u << 4 << false << A::ExternalSetOk;
    QTest::newRow("ack 29 unasked") << 29u << 0 << false << A::FormatSetOk;
    QTest::newRow("ack 33") << 33u << 96 << false << A::NetworkSetOk;
    QTest::newRow("block, row selected") << 31u << 720 << true << A::ParameterReply;
    QTest::newRow("longer block") << 31u << 800 << true << A::ParameterReply;
    QTest::newRow("short block") << 31u << 719 << true << A::Ignore;
    QTest::newRow("block, no row") << 31u << 720 << false << A::Ignore;
    QTest::newRow("other acks") << 7u << 4 << true << A::Ignore;
    QTest::newRow("ack 45") << 45u << 72 << true << A::Ignore;
    QTest::newRow("unknown 35") << 35u << 0 << true << A::Ignore;
}

void TestSettingForm::dispatch()
{
    QFETCH(uint, id);
    QFETCH(int, len);
    QFETCH(bool, selected);
    QFETCH(ReplyAction, action);
    QCOMPARE(dispatchReply(id, size_t(len), selected), action);
}

// Fills a block with values that differ from field to field, so that a mix-up between two fields
// shows, and reads them all back through formFromBlock().
void TestSettingForm::blockToForm()
{
    ParameterBlock b;
    b.setU32(field::dhcp, 1);
    // The first octet sits in the highest byte of the value: 0x0A000001 is shown as 10.0.0.1.
    b.setU32(field::ip, 0x0A000001);
    b.setU32(field::netmask, 0xFFFF0000);
    b.setU32(field::gateway, 0);
    b.setU32(field::dns1, 0x01020304);
    b.setU32(field::dns2, 0xFFFFFFFF);
    b.setText(field::server_addr, "report.example.net");
    b.setU32(field::server_port, 8080);
    b.setU32(field::http_language, 4);
    b.setU32(field::output_type, 0xAABBCC06); // slot: only the first byte counts
    // Card input formats count from 1 and box items from 0, so 5 becomes index 4. Output type and
    // stop bits shift the same way (6 to 5, 2 to 1), while parity, language and restart interval
    // are used as they are.
    b.setU32(field::card_input_format, 5);
    // A value other than 1 is used on purpose: the box must be ticked for 7 as well.
    b.setU8(field::usbhid_last_add_enter, 7);
    b.setU8(field::usbhid_last_add_newline, 0);
    // The block holds pulses in units of 100 of what the form shows, so 20 reads "2000" and 4
    // reads "400". groupRequests() divides by 100 on the way back.
    b.setU32(field::wg_high_pulse, 20);
    b.setU32(field::wg_low_pulse, 4);
    b.setU32(field::uart_stopbits, 2);
    b.setU32(field::uart_parity, 3);
    b.setU32(field::uart_tavrin_format, 1);
    b.setU32(field::restart_interval, 2);
    b.setSlot(field::work_mode, 2);
    b.setSlot(field::scan_code_fill_light, 0);
    b.setSlot(field::buzzer, 0xFF); // a signed byte: -1, no current item
    b.setU32(field::uart_card_format, 0);

    const FormValues s = formFromBlock(b);
    QCOMPARE(s["dhcp"].index, 1);
    QCOMPARE(s["ip"].text, QString("10.0.0.1"));
    QCOMPARE(s["netmask"].text, QString("255.255.0.0"));
    QCOMPARE(s["gateway"].text, QString("0.0.0.0"));
    QCOMPARE(s["dns1"].text, QString("1.2.3.4"));
    QCOMPARE(s["dns2"].text, QString("255.255.255.255"));
    QCOMPARE(s["server_addr"].text, QString("report.example.net"));
    QCOMPARE(s["server_port"].text, QString("8080"));
    QCOMPARE(s["http_language"].index, 4);
    QCOMPARE(s["output_type"].index, 5); // WG26
    QCOMPARE(s["card_input_format"].index, 4);
    QCOMPARE(s["usbhid_last_add_enter"].checked, true);
    QCOMPARE(s["usbhid_last_add_newline"].checked, false);
    QCOMPARE(s["wg_high_pulse"].text, QString("2000"));
    QCOMPARE(s["wg_low_pulse"].text, QString("400"));
    QCOMPARE(s["uart_stopbits"].index, 1);
    QCOMPARE(s["uart_parity"].index, 3);
    QCOMPARE(s["uart_tavrin_format"].index, 1);
    QCOMPARE(s["restart_interval"].index, 2);
    QCOMPARE(s["work_mode"].index, 2);
    QCOMPARE(s["scan_code_fill_light"].index, 0);
    QCOMPARE(s["buzzer"].index, -1);
    QCOMPARE(s["uart_card_format"].index, 0);

    // Values that are no item leave their box without a current item; a
    // stop-bit count of 0 too.
    ParameterBlock z;
    z.setU32(field::dhcp, 0x80000000);
    const FormValues e = formFromBlock(z);
    QCOMPARE(e["dhcp"].index, -1);
    QCOMPARE(e["uart_stopbits"].index, -1);
    // Output type was not set in this block, so its byte is 0, and taking one off for the item
    // index gives -1.
    QCOMPARE(e["output_type"].index, -1);
}

// A baud rate that is not in the list falls back to index 15, the 115200 item, and a data bit
// count outside 5 to 8 falls back to index 3, which is 8 bits. This differs from the stop bits,
// where 0 leaves the box without a current item.
void TestSettingForm::baudAndDataBits_data()
{
    QTest::addColumn<uint>("baud");
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<uint>("databits");
    QTest::addColumn<int>("databitsIndex");
    QTest::newRow("110, 5") << 110u << 0 << 5u << 0;
    QTest::newRow("9600, 7") << 9600u << 10 << 7u << 2;
    QTest::newRow("128000, 8") << 128000u << 16 << 8u << 3;
    QTest::newRow("256000, 6") << 256000u << 17 << 6u << 1;
    QTest::newRow("12345 not offered, 9 bits") << 12345u << 15 << 9u << 3;
    QTest::newRow("0, 0") << 0u << 15 << 0u << 3;
}

void TestSettingForm::baudAndDataBits()
{
    QFETCH(uint, baud);
    QFETCH(int, baudIndex);
    QFETCH(uint, databits);
    QFETCH(int, databitsIndex);
    ParameterBlock b;
    b.setU32(field::uart_baudrate, baud);
    b.setU32(field::uart_databits, databits);
    const FormValues s = formFromBlock(b);
    QCOMPARE(s["uart_baudrate"].index, baudIndex);
    QCOMPARE(s["uart_databits"].index, databitsIndex);
}

// Type 0 shows the stored bytes as lower-case hex, type 1 as text. The two rows swap the types
// over the same bytes, so each affix is seen both ways: "OK" as "OK" and as "4f4b".
void TestSettingForm::affixesShown_data()
{
    QTest::addColumn<uint>("codeType");
    QTest::addColumn<uint>("suffixType");
    QTest::addColumn<uint>("cardType");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("card");
    // Prefix bytes 0D 0A, suffix "OK", card prefix "#1".
    QTest::newRow("hex, text, text") << 0u << 1u << 1u << "0d0a"
                                     << "OK"
                                     << "#1";
    QTest::newRow("text, hex, hex") << 1u << 0u << 0u << "\r\n"
                                    << "4f4b"
                                    << "2331";
}

void TestSettingForm::affixesShown()
{
    QFETCH(uint, codeType);
    QFETCH(uint, suffixType);
    QFETCH(uint, cardType);
    ParameterBlock b;
    b.setU32(field::tavrin_prefix_type, codeType);
    // Only two bytes of the field are set, and the form must show just those two: the zero bytes
    // behind them are padding, not content.
    b.setBytes(field::tavrin_prefix, reinterpret_cast<const uint8_t *>("\r\n"), 2);
    b.setU32(field::tavrin_suffix_type, suffixType);
    b.setBytes(field::tavrin_suffix, reinterpret_cast<const uint8_t *>("OK"), 2);
    b.setU32(field::card_prefix_suffix_type, cardType);
    b.setBytes(field::card_prefix, reinterpret_cast<const uint8_t *>("#1"), 2);
    const FormValues s = formFromBlock(b);
    // The form has one type box for prefix and suffix, though the block has a type for each. The
    // suffix text is still decoded by its own type: in the first row the box says 0 (hex) while
    // the suffix reads "OK".
    QCOMPARE(s["tavrin_prefix_type"].index, int(codeType)); // by the prefix type
    // QTEST compares with the current row's column of that name, so these three need no QFETCH.
    QTEST(s["tavrin_prefix"].text, "prefix");
    QTEST(s["tavrin_suffix"].text, "suffix");
    QTEST(s["card_prefix"].text, "card");
    QCOMPARE(s["card_suffix"].text, QString());
}

void TestSettingForm::defaultServerHost_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("shown");
    const QString host = QString::fromLatin1(DEFAULT_SERVER_HOST);
    QTest::newRow("the host") << host << "192.168.1.10";
    QTest::newRow("inside a URL") << "http://" + host + ":81/x"
                                  << "192.168.1.10";
    QTest::newRow("other case") << host.toUpper() << host.toUpper();
    QTest::newRow("other host") << "10.1.2.3"
                                << "10.1.2.3";
}

void TestSettingForm::defaultServerHost()
{
    QFETCH(QString, received);
    QFETCH(QString, shown);
    ParameterBlock b;
    b.setText(field::server_addr, received.toStdString());
    QCOMPARE(formFromBlock(b)["server_addr"].text, shown);

    // The image gets the shown text when it was replaced, the received bytes otherwise.
    ParameterImage image;
    storeParameterReply(image, b);
    QCOMPARE(QString::fromStdString(image.text(field::server_addr)), shown);
}

// Checks offset by offset which bytes of a reply reach the image: most are copied, the server
// address is rewritten, the cloud group is left alone and the extended options are not held at
// all.
void TestSettingForm::imageFromReply()
{
    ParameterBlock b;
    // The pattern runs from 1 to 251 and starts again (offset 250 holds 251, offset 251 holds 1).
    // It is never 0, so a byte that was not copied into a fresh image stands out, and its period
    // does not line up with 4-byte fields.
    for (size_t i = 0; i < b.size(); ++i)
        b.data()[i] = uint8_t(i % 251 + 1);
    // The host sits inside a longer URL so that the replacement is shorter than the received text
    // and leaves a tail to check. The expected bytes also need setText() to clear the pattern
    // behind the URL up to the 48 bytes of the field.
    const std::string url = std::string("https://") + DEFAULT_SERVER_HOST + "/api/v1/x";
    b.setText(field::server_addr, url);

    ParameterImage image;
    const QByteArray cloud(328, '\x5a');
    // Has to come before storeParameterReply(), because the test is that the reply does not
    // overwrite these bytes. The field is given as offset and length, so it covers offsets 80 to
    // 407.
    image.setBytes(Field{80, 328}, reinterpret_cast<const uint8_t *>(cloud.constData()), 328);
    storeParameterReply(image, b);

    // 13 bytes ("192.168.1.10" and its NUL) over the received text; the rest
    // of the field as received.
    QCOMPARE(bytes(image.bytes(field::server_addr)), QByteArray("192.168.1.10", 13) +
                                                         QByteArray::fromStdString(url).mid(13) +
                                                         zeros(48 - int(url.size())));
    // Offsets 24 to 71 are the server address, already compared above, where image and reply
    // differ by design.
    for (size_t off = 0; off < PARAMETER_BLOCK_LEN; ++off) {
        if (off >= 24 && off < 72)
            continue;
        // The pointer is null for an offset the image does not hold, so the range without bytes is
        // tested before anything is dereferenced.
        const uint8_t *got = image.pointer(off);
        if (off >= 540 && off < 648) {
            QVERIFY(!got); // the extended options have no bytes in the image
        } else if (off >= 80 && off < 408) {
            QCOMPARE(int(*got), 0x5a); // the cloud group keeps what the image held
        } else {
            QCOMPARE(int(*got), int(b.data()[off]));
        }
    }
}

// The expected letters must stand in the order k, s, f, a, p, because outputControls() builds its
// string in that order. The last two rows lie just outside the valid indexes 0 to 10 and must give
// no result, which is not the same as a result with everything disabled.
void TestSettingForm::outputControls_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("enabled"); // k serial f ormats a ffixes p ulses, "-" no change
    QTest::newRow("USB keyboard") << 0 << "kfa";
    QTest::newRow("USB serial") << 1 << "sfa";
    QTest::newRow("HTTP") << 2 << "fa";
    QTest::newRow("MQTT") << 3 << "fa";
    QTest::newRow("RS232") << 4 << "sfa";
    QTest::newRow("WG26") << 5 << "p";
    QTest::newRow("WG34") << 6 << "p";
    QTest::newRow("RS485") << 7 << "sfa";
    QTest::newRow("AC Output") << 8 << "fa";
    QTest::newRow("TCP") << 9 << "fa";
    QTest::newRow("UDP") << 10 << "fa";
    QTest::newRow("none") << -1 << "-";
    QTest::newRow("11") << 11 << "-";
}

void TestSettingForm::outputControls()
{
    QFETCH(int, index);
    QFETCH(QString, enabled);
    // The leading :: is needed: inside this class the plain name means the test slot, which hides
    // the free function.
    const std::optional<OutputControls> c = ::outputControls(index);
    if (enabled == "-") {
        QVERIFY(!c);
        // Leaves before the optional is dereferenced below, as it is empty for these rows.
        return;
    }
    QVERIFY(c);
    QString got;
    if (c->keyboard)
        got += 'k';
    if (c->serial)
        got += 's';
    if (c->formats)
        got += 'f';
    if (c->affixes)
        got += 'a';
    if (c->pulses)
        got += 'p';
    QCOMPARE(got, enabled);
}

void TestSettingForm::setNetworkBytes()
{
    ParameterImage image;
    // A marker outside the network group, there to show that "Set" does not spill over into it.
    image.setU32(field::cloud_server, 0x11223344);
    FormValues form = startupForm();
    const GroupRequests g = groupRequests(FormGroup::Network, form, image, "R1");
    QCOMPARE(g.invalid, QString());
    QCOMPARE(int(g.commands.size()), 1);
    QCOMPARE(g.commands[0].cmdId, 32u);
    const QByteArray expected = hex("5231 0000000000000000000000000000"
                                    "00000000 6301a8c0 00ffffff 0101a8c0 08080808 04040808"
                                    "3139322e3136382e312e3130") +
                                zeros(36) + hex("50000000 02000000");
    QCOMPARE(bytes(g.commands[0].data).toHex(), expected.toHex());
    // The image's network group follows; nothing else moves.
    QCOMPARE(bytes(image.bytes(field::network_group)), expected.mid(16));
    QCOMPARE(image.u32(field::cloud_server), 0x11223344u);

    // A 16-byte name has no NUL; empty gateway and DNS mean 0; a 47-character
    // server address keeps its NUL.
    form["gateway"].text.clear();
    form["dns1"].text.clear();
    form["dns2"].text.clear();
    form["dhcp"].index = 1;
    // 47 characters are the longest address that still leaves room for the closing NUL in the
    // 48-byte field.
    form["server_addr"].text = QString(47, 'h');
    form["server_port"].text = "65535";
    const GroupRequests h = groupRequests(FormGroup::Network, form, image, "ABCDEFGHIJKLMNOP");
    QCOMPARE(h.invalid, QString());
    QCOMPARE(bytes(h.commands[0].data).toHex(),
             (QByteArray("ABCDEFGHIJKLMNOP") + hex("01000000 6301a8c0 00ffffff") + zeros(12) +
              QByteArray(47, 'h') + zeros(1) + hex("ffff0000 02000000"))
                 .toHex());
}

// Each command is written as "id:hex" and the lists are compared whole, so the number of commands
// and their order are checked along with the bytes.
void TestSettingForm::setFormatBytes()
{
    ParameterImage image;
    FormValues f = startupForm();
    GroupRequests g = groupRequests(FormGroup::Format, f, image);
    QCOMPARE(g.invalid, QString());
    QStringList got;
    for (const Command &c : g.commands)
        got << QString::number(c.cmdId) + ":" + bytes(c.data).toHex();
    // Output type and card input format go out as index plus one, hence 01 for index 0. The baud
    // rate 115200 is 0x1c200, sent as 00c20100, and the last command holds the high pulse before
    // the low one: 2000 gives 20 (0x14), 400 gives 4.
    const QStringList startup = {
        "6:01000000",
        "8:01000000",
        "10:00000000",
        "38:00c20100"
        "05000000"
        "01000000"
        "02000000"
        "04000000",
        "12:01000000" + zeros(32).toHex(),
        "14:01000000" + zeros(32).toHex(),
        "44:01000000"
        "01000000" +
            zeros(64).toHex(),
        "28:14000000"
        "04000000",
    };
    QCOMPARE(got, startup);

    // WG26 still sends everything as the form holds it; hex affixes are packed,
    // text affixes go as Latin-1; pulses are divided by 100, rounded down.
    f["output_type"].index = 5;
    f["card_input_format"].index = 4;
    f["usbhid_last_add_enter"].checked = true;
    // Only the text changes here and the index stays at 15, so the expected 00f40100 (128000)
    // proves that the number is taken from the text.
    f["uart_baudrate"].text = "128000";
    f["uart_databits"].text = "8";
    f["uart_stopbits"].text = "2";
    f["uart_parity"].index = 0;
    f["uart_tavrin_format"].index = 3;
    // This one box sets the type for both commands 12 and 14, so the suffix below is read as hex
    // too.
    f["tavrin_prefix_type"].index = 0;
    f["tavrin_prefix"].text = "0d0a";
    // An odd number of hex digits: the single digit becomes the byte 0f, not f0.
    f["tavrin_suffix"].text = "f";
    f["uart_card_format"].index = 0;
    f["card_prefix_suffix_type"].index = 1;
    // One character above ASCII must become the single byte e9, where UTF-8 would give two.
    f["card_prefix"].text = QString::fromLatin1("\xe9#");
    // Longer than the 32-byte field: the first 31 characters are kept and the last byte stays NUL.
    f["card_suffix"].text = QString(40, 'x');
    // 2050 gives 20 (0x14), the same as 2000, and the 99 below gives 0.
    f["wg_high_pulse"].text = "2050";
    f["wg_low_pulse"].text = "99";
    g = groupRequests(FormGroup::Format, f, image);
    got.clear();
    for (const Command &c : g.commands)
        got << QString::number(c.cmdId) + ":" + bytes(c.data).toHex();
    const QStringList edited = {
        "6:06000000",
        "8:05000000",
        "10:01000000",
        "38:00f40100"
        "08000000"
        "02000000"
        "00000000"
        "03000000",
        "12:00000000"
        "0d0a" +
            zeros(30).toHex(),
        "14:00000000"
        "0f" +
            zeros(31).toHex(),
        "44:00000000"
        "01000000"
        "e923" +
            zeros(30).toHex() + QByteArray(31, 'x').toHex() + "00",
        "28:14000000"
        "00000000",
    };
    QCOMPARE(got, edited);
}

void TestSettingForm::setFormatCarriesImageBytes()
{
    // Bytes no field supplies go out as the image holds them: the upper bytes
    // of the slots and bytes 418, 419.
    ParameterImage image;
    // The first byte is the one the form replaces, with 01 for index 0; the other three must come
    // through unchanged.
    const uint8_t upper[] = {0x00, 0xa1, 0xa2, 0xa3};
    image.setBytes(field::output_type, upper, 4);
    image.setBytes(field::card_input_format, upper, 4);
    const uint8_t keyboard[] = {0x01, 0x01, 0xb1, 0xb2};
    // Offsets 416 and 417 are the two keyboard check boxes. They start as 1 here and must turn to
    // 0, as the startup form has neither box ticked, while the two bytes behind them stay.
    image.setBytes(Field{416, 4}, keyboard, 4);
    const GroupRequests g = groupRequests(FormGroup::Format, startupForm(), image);
    QCOMPARE(bytes(g.commands[0].data).toHex(), QByteArray("01a1a2a3"));
    QCOMPARE(bytes(g.commands[1].data).toHex(), QByteArray("01a1a2a3"));
    QCOMPARE(bytes(g.commands[2].data).toHex(), QByteArray("0000b1b2"));
}

// Unlike the output type, these boxes send their index as it is: work mode index 2 goes out as 02.
void TestSettingForm::setExternalBytes()
{
    ParameterImage image;
    const uint8_t slot[] = {0x00, 0xc1, 0xc2, 0xc3};
    image.setBytes(field::work_mode, slot, 4);
    // The restart interval is a full 32-bit value, so all four old bytes must go, giving 01000000.
    // The work mode replaces only its first byte and keeps c1c2c3.
    image.setU32(field::restart_interval, 0xffffffff);
    FormValues e = startupForm();
    e["restart_interval"].index = 1;
    e["work_mode"].index = 2;
    e["scan_code_fill_light"].index = 1;
    e["buzzer"].index = 0;
    const GroupRequests g = groupRequests(FormGroup::External, e, image);
    QStringList got;
    for (const Command &c : g.commands)
        got << QString::number(c.cmdId) + ":" + bytes(c.data).toHex();
    // The parentheses around the list are needed, because the preprocessor would otherwise take
    // the commas between the braces as separators of macro arguments.
    QCOMPARE(got, (QStringList{"40:01000000", "18:02c1c2c3", "16:01000000", "22:00000000"}));
}

// Each row spoils one field of an otherwise valid form. An empty IP address or port is refused,
// whereas an empty gateway or DNS is accepted as 0, as setNetworkBytes() shows; a gateway of one
// blank is not empty and is refused.
void TestSettingForm::invalidFieldsSendNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("octet above 255") << "192.168.1.300" << QString("ip");
    QTest::newRow("three octets") << "192.168.1" << QString("ip");
    QTest::newRow("empty address") << "" << QString("ip");
    QTest::newRow("netmask letters") << "255.255.x.0" << QString("netmask");
    QTest::newRow("gateway blank") << " " << QString("gateway");
    QTest::newRow("dns1 junk") << "8.8.8.8.8" << QString("dns1");
    QTest::newRow("dns2 sign") << "-8.8.4.4" << QString("dns2");
    QTest::newRow("port 70000") << "70000" << QString("server_port");
    QTest::newRow("port letters") << "8o" << QString("server_port");
    QTest::newRow("port empty") << "" << QString("server_port");
    QTest::newRow("low pulse letters") << "4oo" << QString("wg_low_pulse");
    QTest::newRow("high pulse negative") << "-200" << QString("wg_high_pulse");
    QTest::newRow("high pulse empty") << "" << QString("wg_high_pulse");
}

// A group is all or nothing: one bad field means no command at all, even for the fields that are
// valid, and the image stays as it was.
void TestSettingForm::invalidFieldsSendNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    FormValues form = startupForm();
    form[name].text = text;
    ParameterImage image;
    image.setU32(field::ip, 0x01020304);
    const ParameterImage before = image;
    const GroupRequests g = groupRequests(
        name.contains("pulse") ? FormGroup::Format : FormGroup::Network, form, image, "R1");
    // The field is reported by its form key, the same name the row used to spoil it.
    QCOMPARE(g.invalid, name);
    QVERIFY(g.commands.empty());
    QVERIFY(image == before);
}

// Runs the tests without creating an application object, which is enough as nothing here needs a
// window or an event loop. The moc include has to follow the class, since Q_OBJECT is used in a
// .cpp file.
QTEST_APPLESS_MAIN(TestSettingForm)
#include "tst_setting_form.moc"
