#include "varnel/exchange/shownparameters.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"

#include <algorithm>
#include <cctype>

namespace field = proto::field;

const std::vector<uint32_t> &ShownParameters::outputTypes()
{
    static const std::vector<uint32_t> offered = [] {
        std::vector<uint32_t> out;
        for (const proto::FieldValueName &v : proto::findField(field::output_type)->values)
            if (std::string(v.name) != "RS485")
                out.push_back(v.value);
        return out;
    }();
    return offered;
}

int ShownParameters::outputTypeSelection(int value)
{
    const std::vector<uint32_t> &offered = outputTypes();
    const auto at = std::find(offered.begin(), offered.end(), uint32_t(value));
    if (value >= 0 && at != offered.end())
        return int(at - offered.begin());
    return value <= 7 ? value - 1 : value - 2;
}

int ShownParameters::findPrefix(const std::vector<std::string> &items, const std::string &prefix)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string &item = items[i];
        if (item.size() < prefix.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < prefix.size() && same; ++k)
            same = std::tolower(uint8_t(item[k])) == std::tolower(uint8_t(prefix[k]));
        if (same)
            return int(i);
    }
    return -1;
}

ShownParameters ShownParameters::fromBlock(const proto::ParameterBlock &b, int clientVersion,
                                           const SerialItems &items)
{
    ShownParameters s;
    const auto index = [&](const proto::Field &f) { return int(int32_t(b.u32(f))); };

    s.ip = b.u32(field::ip);
    s.netmask = b.u32(field::netmask);
    s.gateway = b.u32(field::gateway);
    s.dns1 = b.u32(field::dns1);
    s.dns2 = b.u32(field::dns2);
    s.serverAddr = b.text(field::server_addr);
    s.serverPort = int32_t(b.u32(field::server_port));
    s.httpLanguage = index(field::http_language);
    s.netMode = index(field::dhcp);
    s.light = b.slot(field::scan_code_fill_light);
    s.addEnter = int8_t(b.u8(field::usbhid_last_add_enter));
    s.addNewline = int8_t(b.u8(field::usbhid_last_add_newline));
    s.buzzer = b.slot(field::buzzer);
    s.hiddenOption = b.slot(field::hidden_option);
    s.cloudProvider = index(field::cloud_provider);
    s.workMode = b.slot(field::work_mode);
    s.outputType = outputTypeSelection(b.slot(field::output_type));
    s.cardInputFormat = proto::valuePosition(*proto::findField(field::card_input_format),
                                             b.slot(field::card_input_format));
    s.parity = index(field::uart_parity);
    s.codeFormat = index(field::uart_tavrin_format);
    s.codeAffixType = index(field::tavrin_prefix_type);
    s.netProtocol = b.u8(field::net_protocol);
    s.outputFromDigit = index(field::output_from_digit);
    s.cardUartFormat = index(field::uart_card_format);
    s.cardAffixType = index(field::card_prefix_suffix_type);
    const uint32_t cardType = b.u32(field::card_prefix_suffix_type);
    s.cardPrefix = proto::affixToText(b.pointer(field::card_prefix.offset), cardType);
    s.cardSuffix = proto::affixToText(b.pointer(field::card_suffix.offset), cardType);
    s.codePrefix = proto::affixToText(b.pointer(field::tavrin_prefix.offset),
                                      b.u32(field::tavrin_prefix_type));
    s.codeSuffix = proto::affixToText(b.pointer(field::tavrin_suffix.offset),
                                      b.u32(field::tavrin_suffix_type));
    s.wgLowPulse = int32_t(b.u32(field::wg_low_pulse) * 100u);
    s.wgHighPulse = int32_t(b.u32(field::wg_high_pulse) * 100u);
    for (size_t i = 0; i < proto::CLOUD_TEXT_COUNT; ++i)
        s.cloudTexts[i] = b.text(field::cloud_text(i));

    if (clientVersion == 1) {
        s.cardNumberFormat = b.u8(field::card_number_format);
        s.encrypt = b.u8(field::encrypt);
        s.usageCount = b.u8(field::usage_count);
        s.workMode2 = index(field::work_mode_2);
        s.ntpAddr = b.text(field::ntp_addr);
        s.backupAddr = b.text(field::backup_addr);
    }

    s.cloudServer = b.u32(field::cloud_server);
    const auto select = [](const std::vector<std::string> &list, uint32_t value) {
        // Written the way the value is shown: a signed decimal number.
        const int i = findPrefix(list, std::to_string(int32_t(value)));
        return i < 0 ? std::nullopt : std::optional<int>(i);
    };
    s.baud = select(items.baud, b.u32(field::uart_baudrate));
    s.dataBits = select(items.dataBits, b.u32(field::uart_databits));
    s.stopBits = select(items.stopBits, b.u32(field::uart_stopbits));
    s.restart = index(field::restart_interval);
    return s;
}
