/*
 * Builds the table that ties each form control to its block field and the conversion between them,
 * once, at the first call of formControls(); later calls hand out the same read-only rows. Most
 * rows are written out in place, while two small helpers fill in the members that lie far down the
 * row, and a loop adds the cloud texts at the end. The rows' order is part of the data, because
 * code that walks the table handles the controls in that order.
 */
#include "varnel/exchange/formcontrols.h"

#include "protocol/fields.h"
#include "varnel/resource.h"

namespace varnelform
{
namespace
{

namespace field = proto::field;
using K = ControlKind;
using C = Conversion;

// Takes the row by value, so it flags and returns a copy. Setting the member by name keeps the row
// itself down to its first four values.
FormControl newer(FormControl c)
{
    c.newerOnly = true;
    return c;
}

// Keeps two sources for the affix type, since they can disagree: `type` tells how the bytes in a
// block are held, `typeControl` how the text now in the form is to be written. With a code prefix
// type of 0 and a suffix type of 1 in the block, the one list stands for the prefix's 0, yet the
// suffix's bytes still go by 1.
FormControl affix(int id, const proto::Field &f, const proto::Field &type, int typeControl)
{
    FormControl c{id, K::Text, f, C::Affix};
    c.affixType = type;
    c.affixTypeControl = typeControl;
    return c;
}

} // namespace

// The vector lives until the program ends and is never changed after it is built, so references to
// its rows stay valid.
const std::vector<FormControl> &formControls()
{
    static const std::vector<FormControl> table = [] {
        // Values are matched to the members of FormControl by position, and members left out keep
        // their defaults. The code affix type row therefore spells out `false` for newerOnly just
        // to reach alsoSets.
        std::vector<FormControl> t = {
            {IDC_IP, K::Address, field::ip, C::Address},
            {IDC_NETMASK, K::Address, field::netmask, C::Address},
            {IDC_GATEWAY, K::Address, field::gateway, C::Address},
            {IDC_DNS1, K::Address, field::dns1, C::Address},
            {IDC_DNS2, K::Address, field::dns2, C::Address},
            {IDC_SERVER_ADDR, K::Text, field::server_addr, C::Text},
            {IDC_SERVER_PORT, K::DialogInteger, field::server_port, C::Int32},
            {IDC_HTTP_LANGUAGE, K::Selection, field::http_language, C::Int32},
            {IDC_NET_MODE, K::Selection, field::dhcp, C::Int32},
            {IDC_LIGHT, K::Selection, field::scan_code_fill_light, C::SignedByte},
            {IDC_ENTER, K::Selection, field::usbhid_last_add_enter, C::SignedByte},
            {IDC_NEWLINE, K::Selection, field::usbhid_last_add_newline, C::SignedByte},
            {IDC_BUZZER, K::Selection, field::buzzer, C::SignedByte},
            {IDC_HIDDEN_OPTION, K::Selection, field::hidden_option, C::SignedByte},
            {IDC_CLOUD_PROVIDER, K::Selection, field::cloud_provider, C::Int32},
            {IDC_WORK_MODE, K::Selection, field::work_mode, C::SignedByte},
            {IDC_OUTPUT_TYPE, K::Selection, field::output_type, C::OutputType},
            {IDC_CARD_INPUT, K::Selection, field::card_input_format, C::CardInput},
            {IDC_PARITY, K::Selection, field::uart_parity, C::Int32},
            {IDC_CODE_FORMAT, K::Selection, field::uart_tavrin_format, C::Int32},
            {IDC_CODE_AFFIX_TYPE, K::Selection, field::tavrin_prefix_type, C::Int32, false,
             field::tavrin_suffix_type},
            {IDC_NET_PROTOCOL, K::Selection, field::net_protocol, C::Byte},
            {IDC_OUTPUT_FROM_DIGIT, K::Selection, field::output_from_digit, C::Int32},
            {IDC_CARD_FORMAT, K::Selection, field::uart_card_format, C::Int32},
            {IDC_CARD_AFFIX_TYPE, K::Selection, field::card_prefix_suffix_type, C::Int32},
            // Affixes in block order: a Set command's first invalid one stops it.
            affix(IDC_CODE_PREFIX, field::tavrin_prefix, field::tavrin_prefix_type,
                  IDC_CODE_AFFIX_TYPE),
            affix(IDC_CODE_SUFFIX, field::tavrin_suffix, field::tavrin_suffix_type,
                  IDC_CODE_AFFIX_TYPE),
            affix(IDC_CARD_PREFIX, field::card_prefix, field::card_prefix_suffix_type,
                  IDC_CARD_AFFIX_TYPE),
            affix(IDC_CARD_SUFFIX, field::card_suffix, field::card_prefix_suffix_type,
                  IDC_CARD_AFFIX_TYPE),
            {IDC_LOW_PULSE, K::DialogInteger, field::wg_low_pulse, C::Pulse},
            {IDC_HIGH_PULSE, K::DialogInteger, field::wg_high_pulse, C::Pulse},
            newer({IDC_CARD_NUMBER_FORMAT, K::Selection, field::card_number_format, C::Byte}),
            newer({IDC_ENCRYPT, K::Selection, field::encrypt, C::Byte}),
            newer({IDC_USAGE_COUNT, K::Selection, field::usage_count, C::Byte}),
            newer({IDC_WORK_MODE2, K::Selection, field::work_mode_2, C::Int32}),
            newer({IDC_NTP_ADDR, K::Text, field::ntp_addr, C::Text}),
            newer({IDC_BACKUP_ADDR, K::Text, field::backup_addr, C::Text}),
            {IDC_CLOUD_SERVER, K::Address, field::cloud_server, C::Address},
            {IDC_BAUD_RATE, K::SerialText, field::uart_baudrate, C::Serial},
            {IDC_DATA_BITS, K::SerialText, field::uart_databits, C::Serial},
            {IDC_STOP_BITS, K::SerialText, field::uart_stopbits, C::Serial},
            {IDC_RESTART, K::Selection, field::restart_interval, C::Int32},
        };
        // Position i holds the control for cloud text i, so index 0 pairs IDC_CLOUD_TEXT1 with
        // field::cloud_text(0). The array needs at least CLOUD_TEXT_COUNT ids, or the loop reads
        // past its end.
        const int cloudTexts[] = {IDC_CLOUD_TEXT1, IDC_CLOUD_TEXT2, IDC_CLOUD_TEXT3,
                                  IDC_CLOUD_TEXT4, IDC_CLOUD_TEXT5, IDC_CLOUD_TEXT6};
        for (size_t i = 0; i < proto::CLOUD_TEXT_COUNT; ++i)
            t.push_back({cloudTexts[i], K::Text, field::cloud_text(i), C::Text});
        return t;
    }();
    return table;
}

} // namespace varnelform
