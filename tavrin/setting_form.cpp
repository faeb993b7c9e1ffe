/*
 * Converts between a reader's parameter bytes and the values the setting form shows, and turns
 * edited values into the commands that write them. One table of controls, built once, serves both
 * directions: reading walks it to make form values, and a Set walks one group of it to check and
 * store them. A Set works on a copy of the image, keeps the copy once the whole group is accepted,
 * and cuts its commands from the result. The output type decides which controls are enabled, and a
 * three-way comparison finds values that changed between a read and a Set.
 */
#include "tavrin/setting_form.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "site/fieldvalues.h"
#include "tavrin/default_server.h"

#include <algorithm>
#include <climits>

using namespace proto;

namespace
{

using K = ControlKind;
using G = FormGroup;
using U = OutputUse;

FormControl control(const char *field, const char *widget, G group, K kind, U use = U::Any)
{
    return FormControl{field, widget, "", group, kind, use};
}

// `emptyIsZero`: an empty text stands for no address (0.0.0.0).
FormControl address(const char *field, const char *widget, const char *caption, bool emptyIsZero)
{
    FormControl c{field, widget, caption, G::Network, K::Address};
    c.emptyIsZero = emptyIsZero;
    return c;
}

// `max` bounds the number as typed, before the division by `scale`, and `scale` must not be 0
// because store() divides by it. A pulse width typed as 500 with scale 100 is stored as 5.
FormControl number(const char *field, const char *widget, const char *caption, G group, U use,
                   uint32_t max, uint32_t scale)
{
    FormControl c{field, widget, caption, group, K::Number, use};
    c.max = max;
    c.scale = scale;
    return c;
}

// A fallback of 0 switches the fallback off in shown(): a stop bits value that is not in the list
// leaves its box without a current item, while an unlisted baud rate selects 115200.
FormControl numberItems(const char *field, const char *widget, uint32_t fallback)
{
    FormControl c{field, widget, "", G::Format, K::NumberItems, U::Serial};
    c.fallback = fallback;
    return c;
}

// The order within a group is the order in which groupRequests() checks the values, so it decides
// which field is named when several are invalid.
std::vector<FormControl> buildControls()
{
    FormControl codeType = control("tavrin_prefix_type", "comboBox_tavrin_prefix_suffix_type",
                                   G::Format, K::Choice, U::Affixes);
    // Only the prefix type is read to fill the box, but a Set writes the chosen value to both
    // fields, so two types that differed in the reader are equal afterwards.
    codeType.alsoSets = "tavrin_suffix_type"; // one box for both code affixes
    return {
        control("dhcp", "comboBox_dhcp", G::Network, K::Choice),
        address("ip", "lineEdit_ip", "label_9", false),
        address("netmask", "lineEdit_netmask", "label_10", false),
        address("gateway", "lineEdit_gateway", "label_11", true),
        address("dns1", "lineEdit_dns1", "label_12", true),
        address("dns2", "lineEdit_dns2", "label_13", true),
        control("server_addr", "lineEdit_server_addr", G::Network, K::Text),
        number("server_port", "lineEdit_server_port", "label_24", G::Network, U::Any, 65535, 1),
        control("http_language", "comboBox_http_language", G::Network, K::Choice),

        control("output_type", "comboBox_output_type", G::Format, K::Choice),
        control("card_input_format", "comboBox_card_input_format", G::Format, K::Choice),
        control("usbhid_last_add_enter", "checkBox_usbhid_last_add_enter", G::Format, K::Flag,
                U::Keyboard),
        control("usbhid_last_add_newline", "checkBox_usbhid_last_add_newline", G::Format, K::Flag,
                U::Keyboard),
        // 115200 bit/s and 8 data bits when the reader's value is not offered.
        numberItems("uart_baudrate", "comboBox_uart_baudrate", 115200),
        numberItems("uart_databits", "comboBox_uart_databits", 8),
        numberItems("uart_stopbits", "comboBox_uart_stopbits", 0),
        control("uart_parity", "comboBox_uart_parity", G::Format, K::Choice, U::Serial),
        control("uart_tavrin_format", "comboBox_uart_tavrin_format", G::Format, K::Choice,
                U::Formats),
        codeType,
        control("tavrin_prefix", "lineEdit_tavrin_prefix", G::Format, K::Affix, U::Affixes),
        control("tavrin_suffix", "lineEdit_tavrin_suffix", G::Format, K::Affix, U::Affixes),
        control("uart_card_format", "comboBox_uart_card_format", G::Format, K::Choice, U::Formats),
        control("card_prefix_suffix_type", "comboBox_card_prefix_suffix_type", G::Format, K::Choice,
                U::Affixes),
        control("card_prefix", "lineEdit_card_prefix", G::Format, K::Affix, U::Affixes),
        control("card_suffix", "lineEdit_card_suffix", G::Format, K::Affix, U::Affixes),
        // The form shows microseconds; the reader keeps units of 100.
        number("wg_low_pulse", "lineEdit_wg_low_pulse", "label_wg_low_pulse", G::Format, U::Pulses,
               UINT32_MAX, 100),
        number("wg_high_pulse", "lineEdit_wg_high_pulse", "label_wg_high_pulse", G::Format,
               U::Pulses, UINT32_MAX, 100),

        control("restart_interval", "comboBox_restart_interval", G::External, K::Choice),
        control("work_mode", "comboBox_work_mode", G::External, K::Choice),
        control("scan_code_fill_light", "comboBox_scan_code_fill_light", G::External, K::Choice),
        control("buzzer", "comboBox_buzzer", G::External, K::Choice),
    };
}

// An unknown name gives an empty FieldInfo rather than a null pointer, so callers use the
// reference without a test.
const FieldInfo &info(const char *name)
{
    static const FieldInfo none;
    const FieldInfo *f = findField(name);
    return f ? *f : none;
}

// A field's number as a box's index is found from it: a slot's first byte is
// read as signed, as the window always has.
template <class Bytes> int64_t shownNumber(const FieldInfo &f, const Bytes &b)
{
    switch (f.storage) {
    case Storage::U32:
        return b.u32(f.range);
    case Storage::Slot:
        return b.slot(f.range);
    case Storage::Byte:
        return b.u8(f.range);
    // A field of plain bytes has no number: it reads as 0 here, and storeNumber() leaves it alone.
    case Storage::Bytes:
        break;
    }
    return 0;
}

template <class Bytes> void storeNumber(const FieldInfo &f, Bytes &b, uint32_t v)
{
    switch (f.storage) {
    case Storage::U32:
        b.setU32(f.range, v);
        break;
    case Storage::Slot:
        b.setSlot(f.range, uint8_t(v));
        break;
    case Storage::Byte:
        b.setU8(f.range, uint8_t(v));
        break;
    case Storage::Bytes:
        break;
    }
}

// The index of `value`; the index of `otherwise` when no item shows `value`.
int indexOr(const FieldInfo &f, int64_t value, uint32_t otherwise)
{
    // The list is searched first because valuePosition() returns an index even for a value that is
    // no item. With a baud rate of 12345 that is not in the list, the result is the position of
    // 115200.
    for (const FieldValueName &v : f.values)
        if (v.value == value)
            return valuePosition(f, value);
    return valuePosition(f, otherwise);
}

uint32_t affixType(const FieldInfo &f, const ParameterBlock &b)
{
    return b.u32(info(f.affixType).range);
}

// A match anywhere in the text counts, so the host is also found with a scheme before it or a port
// behind it.
bool namesDefaultServer(const std::string &serverAddr)
{
    return serverAddr.find(DEFAULT_SERVER_HOST) != std::string::npos;
}

// Each case fills the member its kind uses and leaves the others at their defaults. A NumberItems
// box gets an index here, but store() reads its text, so the box's text has to be in the form
// values before a Set.
ControlValue shown(const FormControl &c, const ParameterBlock &b)
{
    const FieldInfo &f = info(c.field);
    ControlValue v;
    switch (c.kind) {
    case K::Choice:
        // A value that is no item gives an index outside the box's items,
        // which leaves it without a current item.
        v.index = valuePosition(f, shownNumber(f, b));
        break;
    case K::NumberItems:
        v.index = c.fallback ? indexOr(f, shownNumber(f, b), c.fallback)
                             : valuePosition(f, shownNumber(f, b));
        break;
    case K::Flag:
        v.checked = b.u8(f.range) != 0;
        break;
    case K::Number:
        // Widened to 64 bits before the multiplication: 50000000 units of 100 show as 5000000000,
        // which would wrap in 32 bits.
        v.text = QString::number(uint64_t(b.u32(f.range)) * c.scale);
        break;
    case K::Address:
        v.text = QString::fromStdString(ipv4ToText(b.u32(f.range)));
        break;
    case K::Text: {
        const std::string server = b.text(f.range);
        v.text = namesDefaultServer(server) ? QString::fromLatin1(DEFAULT_SERVER_ADDRESS)
                                            : QString::fromUtf8(server.data(), int(server.size()));
        break;
    }
    case K::Affix:
        // Affix texts are stored as Latin-1, so they are shown as Latin-1 too.
        v.text = QString::fromLatin1(
            QByteArray::fromStdString(affixToText(b.pointer(f.range.offset), affixType(f, b))));
        break;
    }
    return v;
}

// toUInt() fails on an empty text, a minus sign, letters and numbers beyond 32 bits, so these end
// in nullopt just as a number above `max` does, such as 65536 for the port.
std::optional<uint32_t> parsedNumber(const QString &text, uint32_t max)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (!ok || v > max)
        return std::nullopt;
    return v;
}

std::optional<uint32_t> parsedAddress(const QString &text, bool emptyIsZero)
{
    // An empty text is settled before the parser sees it, because its meaning depends on the
    // control: an empty gateway gives 0, an empty netmask is refused.
    if (text.isEmpty())
        return emptyIsZero ? std::optional<uint32_t>(0) : std::nullopt;
    return ipv4FromText(text.toStdString());
}

// Stores what control `c` holds into `image`; false when its text holds no
// valid value. An affix is written by the value its type field holds in
// `image`, so affixes are stored after the types.
bool store(const FormControl &c, const ControlValue &v, ParameterImage &image)
{
    const FieldInfo &f = info(c.field);
    switch (c.kind) {
    case K::Choice: {
        const uint32_t value = valueAtPosition(f, v.index);
        storeNumber(f, image, value);
        if (*c.alsoSets)
            storeNumber(info(c.alsoSets), image, value);
        return true;
    }
    case K::NumberItems:
        // A box text that shows a number; 0 when it shows none.
        storeNumber(f, image, v.text.toUInt());
        return true;
    case K::Flag:
        storeNumber(f, image, v.checked ? 1 : 0);
        return true;
    case K::Number: {
        const std::optional<uint32_t> n = parsedNumber(v.text, c.max);
        // The integer division drops the remainder: 250 microseconds are stored as 2 and show as
        // 200 when the form is next filled. A refused text stores nothing.
        if (n)
            storeNumber(f, image, *n / c.scale);
        return bool(n);
    }
    case K::Address: {
        const std::optional<uint32_t> a = parsedAddress(v.text, c.emptyIsZero);
        if (a)
            image.setU32(f.range, *a);
        return bool(a);
    }
    case K::Text:
        image.setText(f.range, v.text.toLatin1().toStdString());
        return true;
    case K::Affix: {
        const AffixField a = affixFromTextTavrin(v.text.toLatin1().toStdString(),
                                                 image.u32(info(f.affixType).range));
        image.setBytes(f.range, a.data(), a.size());
        return true;
    }
    }
    return true;
}

} // namespace

// Built at the first call and not changed afterwards, which lets formControl() and groupControls()
// hand out pointers into the vector.
const std::vector<FormControl> &formControls()
{
    static const std::vector<FormControl> table = buildControls();
    return table;
}

// `alsoSets` is not searched, so "tavrin_suffix_type" gives nullptr. greyedFields() can return
// that name, so a caller that looks its results up here must expect nullptr.
const FormControl *formControl(const QString &field)
{
    for (const FormControl &c : formControls())
        if (field == QLatin1String(c.field))
            return &c;
    return nullptr;
}

std::vector<const FormControl *> groupControls(FormGroup group)
{
    std::vector<const FormControl *> out;
    for (const FormControl &c : formControls())
        if (c.group == group)
            out.push_back(&c);
    return out;
}

FormValues formFromBlock(const ParameterBlock &b)
{
    FormValues form;
    for (const FormControl &c : formControls())
        form.insert(QLatin1String(c.field), shown(c, b));
    return form;
}

FormValues formFromImage(const ParameterImage &image)
{
    // Every byte the form shows is in the image; the extended options, which
    // the image does not hold, stay zero and are not shown.
    return formFromBlock(blockOf(image));
}

void storeParameterReply(ParameterImage &image, const ParameterBlock &block)
{
    image.copyFrom(block, field::network_group);
    // Has to follow the copy of the network group, which would put the host name back. shown()
    // makes the same replacement, so the image and the form agree on the server.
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

bool OutputControls::enables(OutputUse use) const
{
    switch (use) {
    case U::Any:
        return true;
    case U::Keyboard:
        return keyboard;
    case U::Serial:
        return serial;
    case U::Formats:
        return formats;
    case U::Affixes:
        return affixes;
    case U::Pulses:
        return pulses;
    }
    return true;
}

// An unknown index gives nullopt and not a result with every flag off, since that would grey all
// output-dependent controls. Index 1 turns on the serial settings, formats and affixes, and leaves
// the check boxes and pulse widths off.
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

// For index 5 only the pulse widths stay on among the dependent controls. The 14 others are greyed
// and give 15 names, because one box stands for two type fields.
std::vector<QString> greyedFields(int outputTypeIndex)
{
    std::vector<QString> out;
    const std::optional<OutputControls> enabled = outputControls(outputTypeIndex);
    if (!enabled)
        return out;
    for (const FormControl &c : formControls()) {
        if (enabled->enables(c.use))
            continue;
        out.push_back(QLatin1String(c.field));
        if (*c.alsoSets)
            out.push_back(QLatin1String(c.alsoSets));
    }
    return out;
}

GroupRequests groupRequests(FormGroup group, const FormValues &form, ParameterImage &image,
                            const QByteArray &name)
{
    // Values go into a copy first, so a refusal halfway through the group discards the ones
    // already stored and leaves `image` as it was.
    ParameterImage staged = image;
    const std::vector<const FormControl *> controls = groupControls(group);
    // The first pass stores everything but the affixes and the second the affixes, so each is
    // converted by the type just chosen in the form, not the old one. A control missing from the
    // form counts as a default ControlValue, so a missing port is refused as an empty text.
    for (bool affixes : {false, true})
        for (const FormControl *c : controls)
            if ((c->kind == K::Affix) == affixes &&
                !store(*c, form.value(QLatin1String(c->field)), staged))
                return {QLatin1String(c->field), {}};
    image = staged;

    GroupRequests out;
    if (group == G::Network) {
        ParameterBlock block;
        block.setBytes(field::network_group, image.pointer(0), field::network_group.width);
        const DISCOVER_DEV_T request = DISCOVER_DEV_T::make(name.toStdString(), block);
        out.commands.push_back(
            {CMD_SET_NETWORK, std::vector<uint8_t>(request.bytes.begin(), request.bytes.end())});
        return out;
    }
    // A slice also carries its unedited fields as the image holds them, so the image must come
    // from a read of this reader, or the Set would overwrite them.
    for (uint32_t id : writeOrder(group == G::Format ? WriteGroup::Format : WriteGroup::External))
        out.commands.push_back({id, image.sliceBytes(id)});
    return out;
}

// Copied in two pieces because the extended options lie between them and have no bytes in the
// image.
ParameterBlock blockOf(const ParameterImage &image)
{
    ParameterBlock block;
    for (const Field &f : {Field{0, field::extended_options.offset}, field::card_output_group})
        block.setBytes(f, image.pointer(f.offset), f.width);
    return block;
}

ParameterBlock afterCommands(ParameterBlock block, const std::vector<Command> &commands)
{
    for (const Command &c : commands)
        block.applySlice(c.cmdId, c.data.data(), c.data.size());
    return block;
}

// With 1 before, 2 sent and 3 in the reader, the field is listed as 1 → 3. A reader still at 1 was
// not changed by anyone else, and one already at 2 loses nothing to the Set, so neither is listed.
QStringList changedSince(const ParameterBlock &before, const ParameterBlock &sent,
                         const ParameterBlock &reader, const std::vector<Command> &commands)
{
    QStringList out;
    for (const FieldInfo &f : parameterFields()) {
        const uint32_t writer = writingCommand(f);
        if (std::none_of(commands.begin(), commands.end(),
                         [writer](const Command &c) { return c.cmdId == writer; }) ||
            ParameterImage::imageIndex(f.range.offset) < 0)
            continue;
        if (site::sameValue(f, before, reader) || site::sameValue(f, sent, reader))
            continue;
        out << QStringLiteral("%1: %2 → %3")
                   .arg(QLatin1String(f.name), QString::fromStdString(site::shownValue(f, before)),
                        QString::fromStdString(site::shownValue(f, reader)));
    }
    return out;
}
