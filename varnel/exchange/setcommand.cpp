#include "varnel/exchange/setcommand.h"

#include "protocol/commands.h"
#include "protocol/conversions.h"
#include "protocol/discovery.h"
#include "protocol/fields.h"
#include "protocol/parameters.h"
#include "varnel/exchange/shownparameters.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace
{

using proto::Field;
using proto::ParameterBlock;
namespace field = proto::field;

// A prefix or suffix as written from the form: whether its text was valid and
// the debugger lines its hexadecimal bytes make. Only the command that carries
// it reports them.
struct AffixWrite {
    Field field{};
    bool valid = false;
    std::vector<std::string> traces;
};

// The whole form written into one block, with 0 in every byte it does not
// supply; each Set command sends its own slice of it.
struct FormBlock {
    ParameterBlock block;
    std::vector<AffixWrite> affixes; // in block order
};

// A text field: at most width - 1 bytes, never ending inside a character.
void setText(ParameterBlock &b, const Field &f, const std::string &s)
{
    b.setText(f, proto::utf8Prefix(s, f.width - 1));
}

void setInt(ParameterBlock &b, const Field &f, int32_t v)
{
    b.setU32(f, uint32_t(v));
}

// An affix field in the form `selection` chooses; not valid when a hexadecimal
// text holds something other than hex digits.
void setAffix(FormBlock &out, const Field &f, const std::string &s, int selection)
{
    AffixWrite w;
    w.field = f;
    const auto bytes = proto::affixFromTextVarnel(s, uint32_t(selection));
    w.valid = bytes.has_value();
    if (w.valid) {
        out.block.setBytes(f, bytes->data(), bytes->size());
        const size_t decoded = selection == 0 ? std::min<size_t>(s.size(), 31) / 2 : 0;
        for (size_t i = 0; i < decoded; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "data[%d]:0x%02x\n", int(i), (*bytes)[i]);
            w.traces.push_back(line);
        }
    }
    out.affixes.push_back(std::move(w));
}

// Output type values 1 to 7 and 9 to 11: the list has no item for 8.
int outputTypeValue(int selection)
{
    const std::vector<uint32_t> &offered = ShownParameters::outputTypes();
    if (selection >= 0 && size_t(selection) < offered.size())
        return int(offered[size_t(selection)]);
    return selection <= 6 ? selection + 1 : selection + 2;
}

void setNetworkGroup(ParameterBlock &b, const FormValues &f)
{
    setInt(b, field::dhcp, f.netMode);
    b.setU32(field::ip, f.ip);
    b.setU32(field::netmask, f.netmask);
    b.setU32(field::gateway, f.gateway);
    b.setU32(field::dns1, f.dns1);
    b.setU32(field::dns2, f.dns2);
    setText(b, field::server_addr, f.serverAddr);
    setInt(b, field::server_port, f.serverPort);
    setInt(b, field::http_language, f.httpLanguage);
}

void setCloudGroup(ParameterBlock &b, const FormValues &f)
{
    setInt(b, field::cloud_provider, f.cloudProvider);
    b.setU32(field::cloud_server, f.cloudServer);
    for (size_t i = 0; i < proto::CLOUD_TEXT_COUNT; ++i)
        setText(b, field::cloud_text(i), f.cloudTexts[i]);
}

// Output type to restart interval: the drop-down selections and the serial texts.
void setFormatsAndExternal(ParameterBlock &b, const FormValues &f)
{
    b.setU8(field::output_type, uint8_t(outputTypeValue(f.outputType)));
    b.setU8(field::card_input_format,
            uint8_t(proto::valueAtPosition(*proto::findField(field::card_input_format),
                                           f.cardInputFormat)));
    b.setU8(field::usbhid_last_add_enter, uint8_t(f.addEnter));
    b.setU8(field::usbhid_last_add_newline, uint8_t(f.addNewline));
    setInt(b, field::tavrin_prefix_type, f.codeAffixType);
    setInt(b, field::tavrin_suffix_type, f.codeAffixType);
    b.setU8(field::scan_code_fill_light, uint8_t(f.light));
    b.setU8(field::work_mode, uint8_t(f.workMode));
    b.setU8(field::hidden_option, uint8_t(f.hiddenOption));
    b.setU8(field::buzzer, uint8_t(f.buzzer));
    setInt(b, field::wg_high_pulse, f.wgHighPulse / 100);
    setInt(b, field::wg_low_pulse, f.wgLowPulse / 100);
    setInt(b, field::uart_baudrate, SetCommand::textToInt(f.baudText));
    setInt(b, field::uart_databits, SetCommand::textToInt(f.dataBitsText));
    setInt(b, field::uart_stopbits, SetCommand::textToInt(f.stopBitsText));
    setInt(b, field::uart_parity, f.parity);
    setInt(b, field::uart_tavrin_format, f.codeFormat);
    setInt(b, field::restart_interval, f.restart);
}

void setCodeOptions(ParameterBlock &b, const FormValues &f)
{
    b.setU8(field::net_protocol, uint8_t(f.netProtocol));
    b.setU8(field::card_number_format, uint8_t(f.cardNumberFormat));
    b.setU8(field::encrypt, uint8_t(f.encrypt));
    b.setU8(field::usage_count, uint8_t(f.usageCount));
    setInt(b, field::output_from_digit, f.outputFromDigit);
    setInt(b, field::work_mode_2, f.workMode2);
    setText(b, field::ntp_addr, f.ntpAddr);
    setText(b, field::backup_addr, f.backupAddr);
}

FormBlock formBlock(const FormValues &f)
{
    FormBlock out;
    setNetworkGroup(out.block, f);
    setCloudGroup(out.block, f);
    setFormatsAndExternal(out.block, f);
    setCodeOptions(out.block, f);
    setInt(out.block, field::uart_card_format, f.cardUartFormat);
    setInt(out.block, field::card_prefix_suffix_type, f.cardAffixType);
    setAffix(out, field::tavrin_prefix, f.codePrefix, f.codeAffixType);
    setAffix(out, field::tavrin_suffix, f.codeSuffix, f.codeAffixType);
    setAffix(out, field::card_prefix, f.cardPrefix, f.cardAffixType);
    setAffix(out, field::card_suffix, f.cardSuffix, f.cardAffixType);
    return out;
}

bool inside(const Field &f, const Field &range)
{
    return f.offset >= range.offset && f.end() <= range.end();
}

} // namespace

const std::vector<uint32_t> &SetCommand::ids()
{
    static const std::vector<uint32_t> all = [] {
        std::vector<uint32_t> out;
        for (const proto::Slice &s : proto::setCommandSlices())
            out.push_back(s.cmdId);
        return out;
    }();
    return all;
}

int32_t SetCommand::textToInt(const std::string &text)
{
    const std::string t = text.substr(0, 31);
    size_t i = 0;
    while (i < t.size() && std::isspace(uint8_t(t[i])))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    int64_t v = 0;
    for (; i < t.size() && std::isdigit(uint8_t(t[i])); ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

SetCommand SetCommand::build(uint32_t cmdId, const FormValues &f)
{
    SetCommand c;
    c.cmdId = cmdId;
    const proto::CommandInfo *command = proto::findCommand(cmdId);
    if (!command || command->data != proto::Payload::Slice) {
        c.refused = true;
        return c;
    }
    const FormBlock form = formBlock(f);
    c.data = form.block.sliceBytes(cmdId);
    c.pauseMs = command->pauseMs;
    // The first invalid affix of the slice stops the command; affixes before it
    // have made their debugger lines already.
    for (const AffixWrite &a : form.affixes) {
        if (!inside(a.field, command->slice))
            continue;
        if (!a.valid) {
            c.refused = true;
            break;
        }
        c.traces.insert(c.traces.end(), a.traces.begin(), a.traces.end());
    }
    return c;
}

std::vector<uint8_t> SetCommand::networkRecord(const FormValues &f, const std::string &name)
{
    ParameterBlock group;
    setNetworkGroup(group, f);
    const proto::DISCOVER_DEV_T rec = proto::DISCOVER_DEV_T::make(name, group);
    return std::vector<uint8_t>(rec.bytes.begin(), rec.bytes.end());
}
