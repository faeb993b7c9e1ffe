#include "varnel/exchange/formcontrols.h"

#include "varnel/resource.h"

namespace
{

using F = FormValues;
using S = ShownParameters;

FormControl selection(int id, int F::*form, int S::*shown)
{
    FormControl c{id, ControlKind::Selection};
    c.formNumber = form;
    c.shownNumber = shown;
    return c;
}

// A selection that only a reader of the newer variant fills.
FormControl newerSelection(int id, int F::*form, std::optional<int> S::*shown)
{
    FormControl c{id, ControlKind::Selection};
    c.formNumber = form;
    c.shownOptionalNumber = shown;
    return c;
}

FormControl serial(int id, std::string F::*form, std::optional<int> S::*shown)
{
    FormControl c{id, ControlKind::SerialText};
    c.formText = form;
    c.shownOptionalNumber = shown;
    return c;
}

FormControl address(int id, uint32_t F::*form, uint32_t S::*shown)
{
    FormControl c{id, ControlKind::Address};
    c.formAddress = form;
    c.shownAddress = shown;
    return c;
}

FormControl text(int id, std::string F::*form, std::string S::*shown)
{
    FormControl c{id, ControlKind::Text};
    c.formText = form;
    c.shownText = shown;
    return c;
}

FormControl newerText(int id, std::string F::*form, std::optional<std::string> S::*shown)
{
    FormControl c{id, ControlKind::Text};
    c.formText = form;
    c.shownOptionalText = shown;
    return c;
}

FormControl integer(int id, int F::*form, int S::*shown)
{
    FormControl c{id, ControlKind::DialogInteger};
    c.formNumber = form;
    c.shownNumber = shown;
    return c;
}

FormControl cloudText(int id, int index)
{
    FormControl c{id, ControlKind::Text};
    c.cloudText = index;
    return c;
}

} // namespace

const std::vector<FormControl> &formControls()
{
    static const std::vector<FormControl> table = {
        address(IDC_IP, &F::ip, &S::ip),
        address(IDC_NETMASK, &F::netmask, &S::netmask),
        address(IDC_GATEWAY, &F::gateway, &S::gateway),
        address(IDC_DNS1, &F::dns1, &S::dns1),
        address(IDC_DNS2, &F::dns2, &S::dns2),
        text(IDC_SERVER_ADDR, &F::serverAddr, &S::serverAddr),
        integer(IDC_SERVER_PORT, &F::serverPort, &S::serverPort),
        selection(IDC_HTTP_LANGUAGE, &F::httpLanguage, &S::httpLanguage),
        selection(IDC_NET_MODE, &F::netMode, &S::netMode),
        selection(IDC_LIGHT, &F::light, &S::light),
        selection(IDC_ENTER, &F::addEnter, &S::addEnter),
        selection(IDC_NEWLINE, &F::addNewline, &S::addNewline),
        selection(IDC_BUZZER, &F::buzzer, &S::buzzer),
        selection(IDC_HIDDEN_OPTION, &F::hiddenOption, &S::hiddenOption),
        selection(IDC_CLOUD_PROVIDER, &F::cloudProvider, &S::cloudProvider),
        selection(IDC_WORK_MODE, &F::workMode, &S::workMode),
        selection(IDC_OUTPUT_TYPE, &F::outputType, &S::outputType),
        selection(IDC_CARD_INPUT, &F::cardInputFormat, &S::cardInputFormat),
        selection(IDC_PARITY, &F::parity, &S::parity),
        selection(IDC_CODE_FORMAT, &F::codeFormat, &S::codeFormat),
        selection(IDC_CODE_AFFIX_TYPE, &F::codeAffixType, &S::codeAffixType),
        selection(IDC_NET_PROTOCOL, &F::netProtocol, &S::netProtocol),
        selection(IDC_OUTPUT_FROM_DIGIT, &F::outputFromDigit, &S::outputFromDigit),
        selection(IDC_CARD_FORMAT, &F::cardUartFormat, &S::cardUartFormat),
        selection(IDC_CARD_AFFIX_TYPE, &F::cardAffixType, &S::cardAffixType),
        text(IDC_CARD_PREFIX, &F::cardPrefix, &S::cardPrefix),
        text(IDC_CARD_SUFFIX, &F::cardSuffix, &S::cardSuffix),
        text(IDC_CODE_PREFIX, &F::codePrefix, &S::codePrefix),
        text(IDC_CODE_SUFFIX, &F::codeSuffix, &S::codeSuffix),
        integer(IDC_LOW_PULSE, &F::wgLowPulse, &S::wgLowPulse),
        integer(IDC_HIGH_PULSE, &F::wgHighPulse, &S::wgHighPulse),
        cloudText(IDC_CLOUD_TEXT1, 0),
        cloudText(IDC_CLOUD_TEXT2, 1),
        cloudText(IDC_CLOUD_TEXT3, 2),
        cloudText(IDC_CLOUD_TEXT4, 3),
        cloudText(IDC_CLOUD_TEXT5, 4),
        cloudText(IDC_CLOUD_TEXT6, 5),
        newerSelection(IDC_CARD_NUMBER_FORMAT, &F::cardNumberFormat, &S::cardNumberFormat),
        newerSelection(IDC_ENCRYPT, &F::encrypt, &S::encrypt),
        newerSelection(IDC_USAGE_COUNT, &F::usageCount, &S::usageCount),
        newerSelection(IDC_WORK_MODE2, &F::workMode2, &S::workMode2),
        newerText(IDC_NTP_ADDR, &F::ntpAddr, &S::ntpAddr),
        newerText(IDC_BACKUP_ADDR, &F::backupAddr, &S::backupAddr),
        address(IDC_CLOUD_SERVER, &F::cloudServer, &S::cloudServer),
        serial(IDC_BAUD_RATE, &F::baudText, &S::baud),
        serial(IDC_DATA_BITS, &F::dataBitsText, &S::dataBits),
        serial(IDC_STOP_BITS, &F::stopBitsText, &S::stopBits),
        selection(IDC_RESTART, &F::restart, &S::restart),
    };
    return table;
}
