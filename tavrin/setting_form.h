// The setting tab's form as plain values, and the mapping between those values
// and a reader's parameters: a parameter reply to form values and image bytes,
// and form values plus the image to the datagrams of each "Set" button. No
// widget is involved; the window only copies values in and out.
#pragma once

#include "protocol/commands.h"
#include "protocol/parameters.h"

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

// Every combo box of the form lists the values of its parameter field in
// the field table's order (protocol/fields.h): item i shows the value at i.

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

// Set network: one command 32 carrying the reader's name (16 bytes) and the
// network group. On success the image's network group is updated.
GroupRequests setNetworkRequests(const QByteArray &name, const NetworkForm &form,
                                 proto::ParameterImage &image);
// Set format: the format group of the command table's write order (6, 8, 10,
// 38, 12, 14, 44, 28), each the image's slice after the form's values are
// stored in it.
GroupRequests setFormatRequests(const FormatForm &form, proto::ParameterImage &image);
// Set external: the external group (40, 18, 16, 22).
GroupRequests setExternalRequests(const ExternalForm &form, proto::ParameterImage &image);
