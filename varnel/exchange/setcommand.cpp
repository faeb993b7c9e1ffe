#include "setcommand.h"

#include "conversions.h"
#include "discovery.h"
#include "parameters.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace
{

using proto::Field;
namespace field = proto::field;

// Writes into a command's data at block offsets, relative to its slice start.
class SliceWriter
{
public:
    SliceWriter(SetCommand &cmd, size_t sliceStart, size_t len) : cmd_(cmd), start_(sliceStart)
    {
        cmd_.data.assign(len, 0);
    }
    void u8(const Field &f, int v) { at(f)[0] = uint8_t(v); }
    void u32(const Field &f, uint32_t v)
    {
        uint8_t *p = at(f);
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        p[3] = uint8_t(v >> 24);
    }
    void s32(const Field &f, int32_t v) { u32(f, uint32_t(v)); }
    // A text field: at most width - 1 bytes, never ending inside a character.
    void text(const Field &f, const std::string &s)
    {
        const std::string t = proto::utf8Prefix(s, f.width - 1);
        uint8_t *p = at(f);
        for (size_t i = 0; i < t.size(); ++i)
            p[i] = uint8_t(t[i]);
    }
    // An affix field in the form `selection` chooses; false when a hexadecimal
    // text holds something other than hex digits.
    bool affix(const Field &f, const std::string &s, int selection)
    {
        const auto bytes = proto::affixFromTextVarnel(s, uint32_t(selection));
        if (!bytes)
            return false;
        uint8_t *p = at(f);
        for (size_t i = 0; i < f.width; ++i)
            p[i] = (*bytes)[i];
        if (selection == 0) {
            const size_t decoded = std::min<size_t>(s.size(), 31) / 2;
            for (size_t i = 0; i < decoded; ++i) {
                char line[64];
                std::snprintf(line, sizeof line, "data[%d]:0x%02x\n", int(i), p[i]);
                cmd_.traces.push_back(line);
            }
        }
        return true;
    }

private:
    uint8_t *at(const Field &f) { return cmd_.data.data() + (f.offset - start_); }
    SetCommand &cmd_;
    size_t start_;
};

// Output type values 1 to 7 and 9 to 11: the list has no item for 8.
int outputTypeValue(int selection)
{
    return selection <= 6 ? selection + 1 : selection + 2;
}

} // namespace

const std::vector<uint32_t> &SetCommand::ids()
{
    static const std::vector<uint32_t> all{6,  8,  10, 12, 14, 16, 18, 20,
                                           22, 24, 28, 38, 40, 42, 44};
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
    const Field slice = proto::sliceOf(cmdId);
    SliceWriter w(c, slice.offset, slice.width);
    switch (cmdId) {
    case 6:
        w.u8(field::output_type, outputTypeValue(f.outputType));
        c.pauseMs = 10;
        break;
    case 8:
        w.u8(field::card_input_format, f.cardInputFormat + 1);
        c.pauseMs = 10;
        break;
    case 10:
        w.u8(field::usbhid_last_add_enter, f.addEnter);
        w.u8(field::usbhid_last_add_newline, f.addNewline);
        c.pauseMs = 10;
        break;
    case 12:
        w.s32(field::tavrin_prefix_type, f.codeAffixType);
        c.refused = !w.affix(field::tavrin_prefix, f.codePrefix, f.codeAffixType);
        break;
    case 14:
        w.s32(field::tavrin_suffix_type, f.codeAffixType);
        c.refused = !w.affix(field::tavrin_suffix, f.codeSuffix, f.codeAffixType);
        break;
    case 16:
        w.u8(field::scan_code_fill_light, f.light);
        c.pauseMs = 10;
        break;
    case 18:
        w.u8(field::work_mode, f.workMode);
        c.pauseMs = 10;
        break;
    case 20:
        w.u8(field::hidden_option, f.hiddenOption);
        c.pauseMs = 10;
        break;
    case 22:
        w.u8(field::buzzer, f.buzzer);
        c.pauseMs = 10;
        break;
    case 24:
        w.s32(field::cloud_provider, f.cloudProvider);
        w.u32(field::cloud_server, f.cloudServer);
        for (size_t i = 0; i < proto::CLOUD_TEXT_COUNT; ++i)
            w.text(field::cloud_text(i), f.cloudTexts[i]);
        break;
    case 28:
        w.s32(field::wg_high_pulse, f.wgHighPulse / 100);
        w.s32(field::wg_low_pulse, f.wgLowPulse / 100);
        c.pauseMs = 10;
        break;
    case 38:
        w.s32(field::uart_baudrate, textToInt(f.baudText));
        w.s32(field::uart_databits, textToInt(f.dataBitsText));
        w.s32(field::uart_stopbits, textToInt(f.stopBitsText));
        w.s32(field::uart_parity, f.parity);
        w.s32(field::uart_tavrin_format, f.codeFormat);
        c.pauseMs = 10;
        break;
    case 40:
        w.s32(field::restart_interval, f.restart);
        c.pauseMs = 10;
        break;
    case 42:
        w.u8(field::net_protocol, f.netProtocol);
        w.u8(field::card_number_format, f.cardNumberFormat);
        w.u8(field::encrypt, f.encrypt);
        w.u8(field::usage_count, f.usageCount);
        w.s32(field::output_from_digit, f.outputFromDigit);
        w.s32(field::work_mode_2, f.workMode2);
        w.text(field::ntp_addr, f.ntpAddr);
        w.text(field::backup_addr, f.backupAddr);
        c.pauseMs = 10;
        break;
    case 44:
        w.s32(field::uart_card_format, f.cardUartFormat);
        w.s32(field::card_prefix_suffix_type, f.cardAffixType);
        c.refused = !w.affix(field::card_prefix, f.cardPrefix, f.cardAffixType) ||
                    !w.affix(field::card_suffix, f.cardSuffix, f.cardAffixType);
        break;
    default:
        c.refused = true;
        c.data.clear();
        break;
    }
    return c;
}

std::vector<uint8_t> SetCommand::networkRecord(const FormValues &f, const std::string &name)
{
    SetCommand c;
    // The record is the name followed by block bytes 0 to 79.
    SliceWriter w(c, 0, proto::NETWORK_GROUP_LEN);
    w.s32(field::dhcp, f.netMode);
    w.u32(field::ip, f.ip);
    w.u32(field::netmask, f.netmask);
    w.u32(field::gateway, f.gateway);
    w.u32(field::dns1, f.dns1);
    w.u32(field::dns2, f.dns2);
    w.text(field::server_addr, f.serverAddr);
    w.s32(field::server_port, f.serverPort);
    w.s32(field::http_language, f.httpLanguage);
    proto::DISCOVER_DEV_T rec;
    rec.setName(name);
    for (size_t i = 0; i < proto::NETWORK_GROUP_LEN; ++i)
        rec.bytes[proto::DEVICE_NAME_LEN + i] = c.data[i];
    return std::vector<uint8_t>(rec.bytes.begin(), rec.bytes.end());
}
