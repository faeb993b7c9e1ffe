// The setting tab's form as plain values, and the mapping between those values
// and a reader's parameters: a parameter reply to form values and image bytes,
// and form values plus the image to the datagrams of each "Set" button. No
// widget is involved; the window only copies values in and out.
#pragma once

#include "commands.h"
#include "parameters.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Network group, as the form holds it.
struct NetworkForm {
    int dhcp = 0;
    QString ip, netmask, gateway, dns1, dns2;
    QString server_addr, server_port;
    int http_language = 0;
};

// Format group.
struct FormatForm {
    int output_type = 0;
    int card_input_format = 0;
    bool last_add_enter = false;
    bool last_add_newline = false;
    QString uart_baudrate, uart_databits, uart_stopbits; // texts of the combo boxes' items
    int uart_parity = 0;
    int uart_tavrin_format = 0;
    int tavrin_prefix_suffix_type = 0;
    QString tavrin_prefix, tavrin_suffix;
    int uart_card_format = 0;
    int card_prefix_suffix_type = 0;
    QString card_prefix, card_suffix;
    QString wg_low_pulse, wg_high_pulse;
};

// External group.
struct ExternalForm {
    int restart_interval = 0;
    int work_mode = 0;
    int scan_code_fill_light = 0;
    int buzzer = 0;
};

// Combo box indexes set from a reply. An index outside a box's items leaves the
// box with no current item.
struct FormatIndexes {
    int output_type = 0, card_input_format = 0;
    int uart_baudrate = 0, uart_databits = 0, uart_stopbits = 0, uart_parity = 0;
    int uart_tavrin_format = 0;
};

// Everything a parameter reply shows.
struct SettingForm {
    NetworkForm network;
    // The combo boxes a reply sets by index (output type, card input format and
    // the serial settings) are in `indexes` only; `format` holds the rest.
    FormatForm format;
    FormatIndexes indexes;
    ExternalForm external;
};

// Serial bit rates offered, in the order of the baud rate box's items.
const std::vector<uint32_t> &baudRates();

// Form values for a parameter block, with the default server host replaced.
SettingForm formFromBlock(const proto::ParameterBlock &block);
// Form values for a reader's image, mapped as a parameter reply is: what the
// form showed for that reader after its last read and the Sets since.
SettingForm formFromImage(const proto::ParameterImage &image);

// Stores a parameter reply into a reader's image: everything the image holds
// except the cloud group (80 to 407), which keeps its bytes; a server address
// naming the default server host becomes the default server address.
void storeParameterReply(proto::ParameterImage &image, const proto::ParameterBlock &block);

// Which output-dependent control sets the output type at `index` enables; the
// others are disabled. nullopt (no change) for an index that is no output type.
struct OutputControls {
    bool keyboard = false; // the two "last add" check boxes
    bool serial = false;   // baud rate, data bits, stop bits, parity
    bool formats = false;  // code and card output formats
    bool affixes = false;  // both affix types and the four affix texts
    bool pulses = false;   // the two Wiegand pulse widths
};
std::optional<OutputControls> outputControls(int outputTypeIndex);

// A request ready for the wire: command id and data.
struct Command {
    uint32_t cmdId;
    std::vector<uint8_t> data;
};

// The field of a group whose text holds no valid value.
enum class FormField {
    None,
    Ip,
    Netmask,
    Gateway,
    Dns1,
    Dns2,
    ServerPort,
    LowPulse,
    HighPulse,
};

// A group's requests in sending order, or the first field that stopped them.
struct GroupRequests {
    FormField invalid = FormField::None;
    std::vector<Command> commands;
};

// The commands the format and external "Set" buttons send, in sending order.
// A group's success line comes from the acknowledgement of its last command.
constexpr uint32_t FORMAT_GROUP_COMMANDS[] = {
    proto::CMD_SET_OUTPUT_TYPE, proto::CMD_SET_CARD_INPUT_FORMAT, proto::CMD_SET_KEYBOARD,
    proto::CMD_SET_UART,        proto::CMD_SET_CODE_PREFIX,       proto::CMD_SET_CODE_SUFFIX,
    proto::CMD_SET_CARD_OUTPUT, proto::CMD_SET_WG_PULSE};
constexpr uint32_t EXTERNAL_GROUP_COMMANDS[] = {proto::CMD_SET_RESTART, proto::CMD_SET_WORK_MODE,
                                                proto::CMD_SET_FILL_LIGHT, proto::CMD_SET_BUZZER};

// Set network: one command 32 carrying the reader's name (16 bytes) and the
// network group. On success the image's network group is updated.
GroupRequests setNetworkRequests(const QByteArray &name, const NetworkForm &form,
                                 proto::ParameterImage &image);
// Set format: commands 6, 8, 10, 38, 12, 14, 44, 28, each the image's slice
// after the form's values are stored in it.
GroupRequests setFormatRequests(const FormatForm &form, proto::ParameterImage &image);
// Set external: commands 40, 18, 16, 22.
GroupRequests setExternalRequests(const ExternalForm &form, proto::ParameterImage &image);
