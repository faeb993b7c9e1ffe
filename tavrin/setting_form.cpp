#include "tavrin/setting_form.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "tavrin/default_server.h"

#include <climits>

using namespace proto;

namespace
{

// The field whose values a combo box lists, item i showing the value at i.
const FieldInfo &listed(const Field &range)
{
    static const FieldInfo none;
    const FieldInfo *f = findField(range);
    return f ? *f : none;
}

// A combo box index from a value the reader sent; a value that is no item
// gives an index outside the box's items, which leaves it without a current
// item.
int comboIndex(const Field &range, int64_t value)
{
    return valuePosition(listed(range), value);
}

// The index of `value`; the index of `otherwise` when no item shows `value`.
int comboIndexOr(const Field &range, uint32_t value, uint32_t otherwise)
{
    const FieldInfo &f = listed(range);
    for (const FieldValueName &v : f.values)
        if (v.value == value)
            return valuePosition(f, value);
    return valuePosition(f, otherwise);
}

// The wire value of the item at `index` of a box.
uint32_t comboValue(const Field &range, int index)
{
    return valueAtPosition(listed(range), index);
}

QString dotted(const ParameterBlock &b, const Field &f)
{
    return QString::fromStdString(ipv4ToText(b.u32(f)));
}

QString affixText(const ParameterBlock &b, const Field &f, uint32_t type)
{
    // Affix texts are stored as Latin-1, so they are shown as Latin-1 too.
    return QString::fromLatin1(QByteArray::fromStdString(affixToText(b.pointer(f.offset), type)));
}

bool namesDefaultServer(const std::string &serverAddr)
{
    return serverAddr.find(DEFAULT_SERVER_HOST) != std::string::npos;
}

// Dotted address text; an empty text means "no address" only where allowed.
std::optional<uint32_t> address(const QString &text, bool emptyIsZero)
{
    if (text.isEmpty())
        return emptyIsZero ? std::optional<uint32_t>(0) : std::nullopt;
    return ipv4FromText(text.toStdString());
}

std::optional<uint32_t> number(const QString &text, uint32_t max)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (!ok || v > max)
        return std::nullopt;
    return v;
}

// A combo box text that shows a number; 0 when it shows none.
uint32_t shownNumber(const QString &text)
{
    return text.toUInt();
}

std::string latin1(const QString &text)
{
    return text.toLatin1().toStdString();
}

void storeAffix(ParameterImage &image, const Field &f, const QString &text, uint32_t type)
{
    const AffixField a = affixFromTextTavrin(latin1(text), type);
    image.setBytes(f, a.data(), a.size());
}

// The group's commands in the table's write order, each with the image's slice.
std::vector<Command> slices(const ParameterImage &image, WriteGroup group)
{
    std::vector<Command> out;
    for (uint32_t id : writeOrder(group))
        out.push_back({id, image.sliceBytes(id)});
    return out;
}

} // namespace

SettingForm formFromBlock(const ParameterBlock &b)
{
    SettingForm s;
    NetworkForm &n = s.network;
    n.dhcp = comboIndex(field::dhcp, b.u32(field::dhcp));
    n.ip = dotted(b, field::ip);
    n.netmask = dotted(b, field::netmask);
    n.gateway = dotted(b, field::gateway);
    n.dns1 = dotted(b, field::dns1);
    n.dns2 = dotted(b, field::dns2);
    const std::string server = b.text(field::server_addr);
    n.server_addr = namesDefaultServer(server)
                        ? QString::fromLatin1(DEFAULT_SERVER_ADDRESS)
                        : QString::fromUtf8(server.data(), int(server.size()));
    n.server_port = QString::number(b.u32(field::server_port));
    n.http_language = comboIndex(field::http_language, b.u32(field::http_language));

    FormatForm &f = s.format;
    FormatIndexes &x = s.indexes;
    x.output_type = comboIndex(field::output_type, b.slot(field::output_type));
    x.card_input_format = comboIndex(field::card_input_format, b.slot(field::card_input_format));
    f.last_add_enter = b.u8(field::usbhid_last_add_enter) != 0;
    f.last_add_newline = b.u8(field::usbhid_last_add_newline) != 0;
    const uint32_t prefixType = b.u32(field::tavrin_prefix_type);
    f.tavrin_prefix_suffix_type = comboIndex(field::tavrin_prefix_type, prefixType);
    f.tavrin_prefix = affixText(b, field::tavrin_prefix, prefixType);
    f.tavrin_suffix = affixText(b, field::tavrin_suffix, b.u32(field::tavrin_suffix_type));
    f.wg_low_pulse = QString::number(uint64_t(b.u32(field::wg_low_pulse)) * 100);
    f.wg_high_pulse = QString::number(uint64_t(b.u32(field::wg_high_pulse)) * 100);

    // 115200 bit/s and 8 data bits when the reader's value is not offered.
    x.uart_baudrate = comboIndexOr(field::uart_baudrate, b.u32(field::uart_baudrate), 115200);
    x.uart_databits = comboIndexOr(field::uart_databits, b.u32(field::uart_databits), 8);
    x.uart_stopbits = comboIndex(field::uart_stopbits, b.u32(field::uart_stopbits));
    x.uart_parity = comboIndex(field::uart_parity, b.u32(field::uart_parity));
    x.uart_tavrin_format = comboIndex(field::uart_tavrin_format, b.u32(field::uart_tavrin_format));

    f.uart_card_format = comboIndex(field::uart_card_format, b.u32(field::uart_card_format));
    const uint32_t cardType = b.u32(field::card_prefix_suffix_type);
    f.card_prefix_suffix_type = comboIndex(field::card_prefix_suffix_type, cardType);
    f.card_prefix = affixText(b, field::card_prefix, cardType);
    f.card_suffix = affixText(b, field::card_suffix, cardType);

    ExternalForm &e = s.external;
    e.restart_interval = comboIndex(field::restart_interval, b.u32(field::restart_interval));
    e.work_mode = comboIndex(field::work_mode, b.slot(field::work_mode));
    e.scan_code_fill_light =
        comboIndex(field::scan_code_fill_light, b.slot(field::scan_code_fill_light));
    e.buzzer = comboIndex(field::buzzer, b.slot(field::buzzer));
    return s;
}

SettingForm formFromImage(const ParameterImage &image)
{
    // Every byte the form shows is in the image; the extended options, which
    // the image does not hold, stay zero and are not shown.
    ParameterBlock block;
    for (const Field &f : {Field{0, field::extended_options.offset}, field::card_output_group})
        block.setBytes(f, image.pointer(f.offset), f.width);
    return formFromBlock(block);
}

void storeParameterReply(ParameterImage &image, const ParameterBlock &block)
{
    image.copyFrom(block, field::network_group);
    if (namesDefaultServer(block.text(field::server_addr)))
        image.setBytes(field::server_addr,
                       reinterpret_cast<const uint8_t *>(DEFAULT_SERVER_ADDRESS),
                       sizeof DEFAULT_SERVER_ADDRESS);
    // Output type to restart interval, then the card output group; the cloud
    // group and the extended options are neither shown nor kept.
    image.copyFrom(block, Field{field::output_type.offset,
                                field::restart_interval.end() - field::output_type.offset});
    image.copyFrom(block, field::card_output_group);
}

std::optional<OutputControls> outputControls(int index)
{
    OutputControls c;
    switch (index) {
    case 0: // USB virtual keyboard
        c.keyboard = c.formats = c.affixes = true;
        break;
    case 1: // USB virtual serial port
    case 4: // RS232
    case 7: // RS485
        c.serial = c.formats = c.affixes = true;
        break;
    case 5: // WG26
    case 6: // WG34
        c.pulses = true;
        break;
    case 2:  // HTTP
    case 3:  // MQTT
    case 8:  // AC Output
    case 9:  // TCP
    case 10: // UDP
        c.formats = c.affixes = true;
        break;
    default:
        return std::nullopt;
    }
    return c;
}

GroupRequests setNetworkRequests(const QByteArray &name, const NetworkForm &form,
                                 ParameterImage &image)
{
    struct AddressField {
        FormField id;
        const QString &text;
        bool emptyIsZero;
        Field field;
    };
    const AddressField addresses[] = {
        {FormField::Ip, form.ip, false, field::ip},
        {FormField::Netmask, form.netmask, false, field::netmask},
        {FormField::Gateway, form.gateway, true, field::gateway},
        {FormField::Dns1, form.dns1, true, field::dns1},
        {FormField::Dns2, form.dns2, true, field::dns2},
    };
    ParameterBlock group;
    group.setU32(field::dhcp, comboValue(field::dhcp, form.dhcp));
    for (const AddressField &a : addresses) {
        const std::optional<uint32_t> v = address(a.text, a.emptyIsZero);
        if (!v)
            return {a.id, {}};
        group.setU32(a.field, *v);
    }
    const std::optional<uint32_t> port = number(form.server_port, 65535);
    if (!port)
        return {FormField::ServerPort, {}};
    group.setText(field::server_addr, latin1(form.server_addr));
    group.setU32(field::server_port, *port);
    group.setU32(field::http_language, comboValue(field::http_language, form.http_language));

    const DISCOVER_DEV_T request = DISCOVER_DEV_T::make(name.toStdString(), group);
    image.copyFrom(group, field::network_group);
    return {FormField::None,
            {{CMD_SET_NETWORK, std::vector<uint8_t>(request.bytes.begin(), request.bytes.end())}}};
}

GroupRequests setFormatRequests(const FormatForm &form, ParameterImage &image)
{
    const std::optional<uint32_t> low = number(form.wg_low_pulse, UINT32_MAX);
    if (!low)
        return {FormField::LowPulse, {}};
    const std::optional<uint32_t> high = number(form.wg_high_pulse, UINT32_MAX);
    if (!high)
        return {FormField::HighPulse, {}};

    image.setSlot(field::output_type, uint8_t(comboValue(field::output_type, form.output_type)));
    image.setSlot(field::card_input_format,
                  uint8_t(comboValue(field::card_input_format, form.card_input_format)));
    image.setU8(field::usbhid_last_add_enter, form.last_add_enter ? 1 : 0);
    image.setU8(field::usbhid_last_add_newline, form.last_add_newline ? 1 : 0);
    image.setU32(field::uart_baudrate, shownNumber(form.uart_baudrate));
    image.setU32(field::uart_databits, shownNumber(form.uart_databits));
    image.setU32(field::uart_stopbits, shownNumber(form.uart_stopbits));
    image.setU32(field::uart_parity, comboValue(field::uart_parity, form.uart_parity));
    image.setU32(field::uart_tavrin_format,
                 comboValue(field::uart_tavrin_format, form.uart_tavrin_format));
    const uint32_t codeType = comboValue(field::tavrin_prefix_type, form.tavrin_prefix_suffix_type);
    image.setU32(field::tavrin_prefix_type, codeType);
    storeAffix(image, field::tavrin_prefix, form.tavrin_prefix, codeType);
    image.setU32(field::tavrin_suffix_type, codeType);
    storeAffix(image, field::tavrin_suffix, form.tavrin_suffix, codeType);
    const uint32_t cardType =
        comboValue(field::card_prefix_suffix_type, form.card_prefix_suffix_type);
    image.setU32(field::uart_card_format,
                 comboValue(field::uart_card_format, form.uart_card_format));
    image.setU32(field::card_prefix_suffix_type, cardType);
    storeAffix(image, field::card_prefix, form.card_prefix, cardType);
    storeAffix(image, field::card_suffix, form.card_suffix, cardType);
    image.setU32(field::wg_low_pulse, *low / 100);
    image.setU32(field::wg_high_pulse, *high / 100);

    return {FormField::None, slices(image, WriteGroup::Format)};
}

GroupRequests setExternalRequests(const ExternalForm &form, ParameterImage &image)
{
    image.setU32(field::restart_interval,
                 comboValue(field::restart_interval, form.restart_interval));
    image.setSlot(field::work_mode, uint8_t(comboValue(field::work_mode, form.work_mode)));
    image.setSlot(field::scan_code_fill_light,
                  uint8_t(comboValue(field::scan_code_fill_light, form.scan_code_fill_light)));
    image.setSlot(field::buzzer, uint8_t(comboValue(field::buzzer, form.buzzer)));
    return {FormField::None, slices(image, WriteGroup::External)};
}
