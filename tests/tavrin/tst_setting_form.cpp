// The setting tab's plain mappings, without a window: reply dispatch, a
// parameter block to form values, the image kept from a reply, the output-type
// enabling table, and the exact bytes of every "Set" group.
#include "commands.h"
#include "default_server.h"
#include "hex.h"
#include "reply_dispatch.h"
#include "setting_form.h"

#include <QtTest>

Q_DECLARE_METATYPE(ReplyAction)
Q_DECLARE_METATYPE(FormField)

using namespace proto;

namespace
{

QByteArray bytes(const std::vector<uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size()));
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// The form as the window shows it right after start.
NetworkForm startupNetwork()
{
    NetworkForm n;
    n.dhcp = 0;
    n.ip = "192.168.1.99";
    n.netmask = "255.255.255.0";
    n.gateway = "192.168.1.1";
    n.dns1 = "8.8.8.8";
    n.dns2 = "8.8.4.4";
    n.server_addr = "192.168.1.10";
    n.server_port = "80";
    n.http_language = 2;
    return n;
}

FormatForm startupFormat()
{
    FormatForm f;
    f.uart_baudrate = "115200";
    f.uart_databits = "5";
    f.uart_stopbits = "1";
    f.uart_parity = 2;
    f.uart_tavrin_format = 4;
    f.tavrin_prefix_suffix_type = 1;
    f.uart_card_format = 1;
    f.card_prefix_suffix_type = 1;
    f.wg_low_pulse = "400";
    f.wg_high_pulse = "2000";
    return f;
}

} // namespace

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

void TestSettingForm::dispatch_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("len");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<ReplyAction>("action");
    using A = ReplyAction;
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

void TestSettingForm::blockToForm()
{
    ParameterBlock b;
    b.setU32(field::dhcp, 1);
    b.setU32(field::ip, 0x0A000001);
    b.setU32(field::netmask, 0xFFFF0000);
    b.setU32(field::gateway, 0);
    b.setU32(field::dns1, 0x01020304);
    b.setU32(field::dns2, 0xFFFFFFFF);
    b.setText(field::server_addr, "report.example.net");
    b.setU32(field::server_port, 8080);
    b.setU32(field::http_language, 4);
    b.setU32(field::output_type, 0xAABBCC06); // slot: only the first byte counts
    b.setU32(field::card_input_format, 5);
    b.setU8(field::usbhid_last_add_enter, 7);
    b.setU8(field::usbhid_last_add_newline, 0);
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

    const SettingForm s = formFromBlock(b);
    QCOMPARE(s.network.dhcp, 1);
    QCOMPARE(s.network.ip, QString("10.0.0.1"));
    QCOMPARE(s.network.netmask, QString("255.255.0.0"));
    QCOMPARE(s.network.gateway, QString("0.0.0.0"));
    QCOMPARE(s.network.dns1, QString("1.2.3.4"));
    QCOMPARE(s.network.dns2, QString("255.255.255.255"));
    QCOMPARE(s.network.server_addr, QString("report.example.net"));
    QCOMPARE(s.network.server_port, QString("8080"));
    QCOMPARE(s.network.http_language, 4);
    QCOMPARE(s.indexes.output_type, 5); // WG26
    QCOMPARE(s.indexes.card_input_format, 4);
    QCOMPARE(s.format.last_add_enter, true);
    QCOMPARE(s.format.last_add_newline, false);
    QCOMPARE(s.format.wg_high_pulse, QString("2000"));
    QCOMPARE(s.format.wg_low_pulse, QString("400"));
    QCOMPARE(s.indexes.uart_stopbits, 1);
    QCOMPARE(s.indexes.uart_parity, 3);
    QCOMPARE(s.indexes.uart_tavrin_format, 1);
    QCOMPARE(s.external.restart_interval, 2);
    QCOMPARE(s.external.work_mode, 2);
    QCOMPARE(s.external.scan_code_fill_light, 0);
    QCOMPARE(s.external.buzzer, -1);
    QCOMPARE(s.format.uart_card_format, 0);

    // Values that are no item leave their box without a current item; a
    // stop-bit count of 0 too.
    ParameterBlock z;
    z.setU32(field::dhcp, 0x80000000);
    const SettingForm e = formFromBlock(z);
    QCOMPARE(e.network.dhcp, -1);
    QCOMPARE(e.indexes.uart_stopbits, -1);
    QCOMPARE(e.indexes.output_type, -1);
}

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
    const SettingForm s = formFromBlock(b);
    QCOMPARE(s.indexes.uart_baudrate, baudIndex);
    QCOMPARE(s.indexes.uart_databits, databitsIndex);
}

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
    b.setBytes(field::tavrin_prefix, reinterpret_cast<const uint8_t *>("\r\n"), 2);
    b.setU32(field::tavrin_suffix_type, suffixType);
    b.setBytes(field::tavrin_suffix, reinterpret_cast<const uint8_t *>("OK"), 2);
    b.setU32(field::card_prefix_suffix_type, cardType);
    b.setBytes(field::card_prefix, reinterpret_cast<const uint8_t *>("#1"), 2);
    const SettingForm s = formFromBlock(b);
    QCOMPARE(s.format.tavrin_prefix_suffix_type, int(codeType)); // by the prefix type
    QTEST(s.format.tavrin_prefix, "prefix");
    QTEST(s.format.tavrin_suffix, "suffix");
    QTEST(s.format.card_prefix, "card");
    QCOMPARE(s.format.card_suffix, QString());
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
    QCOMPARE(formFromBlock(b).network.server_addr, shown);

    // The image gets the shown text when it was replaced, the received bytes otherwise.
    ParameterImage image;
    storeParameterReply(image, b);
    QCOMPARE(QString::fromStdString(image.text(field::server_addr)), shown);
}

void TestSettingForm::imageFromReply()
{
    ParameterBlock b;
    for (size_t i = 0; i < b.size(); ++i)
        b.data()[i] = uint8_t(i % 251 + 1);
    const std::string url = std::string("https://") + DEFAULT_SERVER_HOST + "/api/v1/x";
    b.setText(field::server_addr, url);

    ParameterImage image;
    const QByteArray cloud(328, '\x5a');
    image.setBytes(Field{80, 328}, reinterpret_cast<const uint8_t *>(cloud.constData()), 328);
    storeParameterReply(image, b);

    // 13 bytes ("192.168.1.10" and its NUL) over the received text; the rest
    // of the field as received.
    QCOMPARE(bytes(image.bytes(field::server_addr)), QByteArray("192.168.1.10", 13) +
                                                         QByteArray::fromStdString(url).mid(13) +
                                                         zeros(48 - int(url.size())));
    for (size_t off = 0; off < PARAMETER_BLOCK_LEN; ++off) {
        if (off >= 24 && off < 72)
            continue;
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
    const std::optional<OutputControls> c = ::outputControls(index);
    if (enabled == "-") {
        QVERIFY(!c);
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
    image.setU32(field::cloud_server, 0x11223344);
    NetworkForm form = startupNetwork();
    const GroupRequests g = setNetworkRequests("R1", form, image);
    QCOMPARE(g.invalid, FormField::None);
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
    form.gateway.clear();
    form.dns1.clear();
    form.dns2.clear();
    form.dhcp = 1;
    form.server_addr = QString(47, 'h');
    form.server_port = "65535";
    const GroupRequests h = setNetworkRequests("ABCDEFGHIJKLMNOP", form, image);
    QCOMPARE(h.invalid, FormField::None);
    QCOMPARE(bytes(h.commands[0].data).toHex(),
             (QByteArray("ABCDEFGHIJKLMNOP") + hex("01000000 6301a8c0 00ffffff") + zeros(12) +
              QByteArray(47, 'h') + zeros(1) + hex("ffff0000 02000000"))
                 .toHex());
}

void TestSettingForm::setFormatBytes()
{
    ParameterImage image;
    FormatForm f = startupFormat();
    GroupRequests g = setFormatRequests(f, image);
    QCOMPARE(g.invalid, FormField::None);
    QStringList got;
    for (const Command &c : g.commands)
        got << QString::number(c.cmdId) + ":" + bytes(c.data).toHex();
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
    f.output_type = 5;
    f.card_input_format = 4;
    f.last_add_enter = true;
    f.uart_baudrate = "128000";
    f.uart_databits = "8";
    f.uart_stopbits = "2";
    f.uart_parity = 0;
    f.uart_tavrin_format = 3;
    f.tavrin_prefix_suffix_type = 0;
    f.tavrin_prefix = "0d0a";
    f.tavrin_suffix = "f";
    f.uart_card_format = 0;
    f.card_prefix_suffix_type = 1;
    f.card_prefix = QString::fromLatin1("\xe9#");
    f.card_suffix = QString(40, 'x');
    f.wg_high_pulse = "2050";
    f.wg_low_pulse = "99";
    g = setFormatRequests(f, image);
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
    const uint8_t upper[] = {0x00, 0xa1, 0xa2, 0xa3};
    image.setBytes(field::output_type, upper, 4);
    image.setBytes(field::card_input_format, upper, 4);
    const uint8_t keyboard[] = {0x01, 0x01, 0xb1, 0xb2};
    image.setBytes(Field{416, 4}, keyboard, 4);
    const GroupRequests g = setFormatRequests(startupFormat(), image);
    QCOMPARE(bytes(g.commands[0].data).toHex(), QByteArray("01a1a2a3"));
    QCOMPARE(bytes(g.commands[1].data).toHex(), QByteArray("01a1a2a3"));
    QCOMPARE(bytes(g.commands[2].data).toHex(), QByteArray("0000b1b2"));
}

void TestSettingForm::setExternalBytes()
{
    ParameterImage image;
    const uint8_t slot[] = {0x00, 0xc1, 0xc2, 0xc3};
    image.setBytes(field::work_mode, slot, 4);
    image.setU32(field::restart_interval, 0xffffffff);
    ExternalForm e;
    e.restart_interval = 1;
    e.work_mode = 2;
    e.scan_code_fill_light = 1;
    e.buzzer = 0;
    const GroupRequests g = setExternalRequests(e, image);
    QStringList got;
    for (const Command &c : g.commands)
        got << QString::number(c.cmdId) + ":" + bytes(c.data).toHex();
    QCOMPARE(got, (QStringList{"40:01000000", "18:02c1c2c3", "16:01000000", "22:00000000"}));
}

void TestSettingForm::invalidFieldsSendNothing_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FormField>("field");
    using F = FormField;
    QTest::newRow("octet above 255") << "ip"
                                     << "192.168.1.300" << F::Ip;
    QTest::newRow("three octets") << "ip"
                                  << "192.168.1" << F::Ip;
    QTest::newRow("empty address") << "ip"
                                   << "" << F::Ip;
    QTest::newRow("netmask letters") << "netmask"
                                     << "255.255.x.0" << F::Netmask;
    QTest::newRow("gateway blank") << "gateway"
                                   << " " << F::Gateway;
    QTest::newRow("dns1 junk") << "dns1"
                               << "8.8.8.8.8" << F::Dns1;
    QTest::newRow("dns2 sign") << "dns2"
                               << "-8.8.4.4" << F::Dns2;
    QTest::newRow("port 70000") << "port"
                                << "70000" << F::ServerPort;
    QTest::newRow("port letters") << "port"
                                  << "8o" << F::ServerPort;
    QTest::newRow("port empty") << "port"
                                << "" << F::ServerPort;
    QTest::newRow("low pulse letters") << "low"
                                       << "4oo" << F::LowPulse;
    QTest::newRow("high pulse negative") << "high"
                                         << "-200" << F::HighPulse;
    QTest::newRow("high pulse empty") << "high"
                                      << "" << F::HighPulse;
}

void TestSettingForm::invalidFieldsSendNothing()
{
    QFETCH(QString, which);
    QFETCH(QString, text);
    QFETCH(FormField, field);
    NetworkForm n = startupNetwork();
    FormatForm f = startupFormat();
    QMap<QString, QString *> texts = {{"ip", &n.ip},
                                      {"netmask", &n.netmask},
                                      {"gateway", &n.gateway},
                                      {"dns1", &n.dns1},
                                      {"dns2", &n.dns2},
                                      {"port", &n.server_port},
                                      {"low", &f.wg_low_pulse},
                                      {"high", &f.wg_high_pulse}};
    *texts[which] = text;
    ParameterImage image;
    image.setU32(field::ip, 0x01020304);
    const ParameterImage before = image;
    const GroupRequests g = (which == "low" || which == "high")
                                ? setFormatRequests(f, image)
                                : setNetworkRequests("R1", n, image);
    QCOMPARE(g.invalid, field);
    QVERIFY(g.commands.empty());
    QVERIFY(image == before);
}

QTEST_APPLESS_MAIN(TestSettingForm)
#include "tst_setting_form.moc"
