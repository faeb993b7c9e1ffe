// The commands of the reader configuration protocol, one row per request: its
// id, its name, the reader port it goes to, the data it carries (nothing, or a
// slice of the parameter block written with the block's own field offsets) and
// the pause varnel makes between its header and data datagrams. A reply carries
// the id of its request plus one. The tools, the simulator and the tests take
// every one of these facts from here.
#pragma once

#include "protocol/discovery.h"
#include "protocol/parameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace proto
{

// Reader side: search and set-network go to the search port, everything else
// to the command port. tavrin binds the search port, varnel the command port.
constexpr uint16_t SEARCH_PORT = 24582;
constexpr uint16_t COMMAND_PORT = 24680;

enum CmdId : uint32_t {
    CMD_GET_VERSION = 0,
    CMD_VERSION_REPLY = 1,
    CMD_SEARCH = 2,
    CMD_SEARCH_REPLY = 3,
    CMD_SET_OUTPUT_TYPE = 6,
    CMD_SET_CARD_INPUT_FORMAT = 8,
    CMD_SET_KEYBOARD = 10,
    CMD_SET_CODE_PREFIX = 12,
    CMD_SET_CODE_SUFFIX = 14,
    CMD_SET_FILL_LIGHT = 16,
    CMD_SET_WORK_MODE = 18,
    CMD_SET_HIDDEN_OPTION = 20,
    CMD_SET_BUZZER = 22,
    CMD_SET_CLOUD = 24,
    CMD_SET_WG_PULSE = 28,
    CMD_GET_PARAMETERS = 30,
    CMD_PARAMETERS_REPLY = 31,
    CMD_SET_NETWORK = 32,
    CMD_SET_UART = 38,
    CMD_SET_RESTART = 40,
    CMD_SET_CODE_OPTIONS = 42,
    CMD_SET_CARD_OUTPUT = 44,
};

constexpr uint32_t replyId(uint32_t requestId)
{
    return requestId + 1;
}

// Data length of the version reply.
constexpr uint32_t VERSION_REPLY_LEN = 64;
// Offset of the NUL-terminated version text inside the version reply.
constexpr uint32_t VERSION_TEXT_OFFSET = 16;
// Version text of the newer reader variant that offers the extended code options.
constexpr const char *CLIENT_VERSION_TEXT = "ver_client1_1.1";

// Kernel receive buffer of a tool's socket: room for the search replies of a
// thousand readers answering at once, with the kernel's per-datagram overhead.
constexpr int RECEIVE_BUFFER_BYTES = 4 * 1024 * 1024;

// Some readers lose a request's data when it follows the header too closely;
// varnel waits this long in between for the commands whose row asks for it.
constexpr int HEADER_DATA_PAUSE_MS = 10;

// What a request carries after its header.
enum class Payload : uint8_t {
    None,         // header only
    Slice,        // the bytes of `slice`, in the block's layout
    NameAndSlice, // a DISCOVER_DEV_T: the reader's 16-byte name, then `slice`
};

// Which write a set command belongs to: one of tavrin's three Set buttons, or
// the commands only varnel sends.
enum class WriteGroup : uint8_t {
    None, // not a set command
    Format,
    External,
    VarnelOnly,
    Network,
};

struct CommandInfo {
    uint32_t id;
    const char *name;
    uint16_t port;
    Payload data;
    Field slice; // {0, 0} when the request carries no block bytes
    int pauseMs; // varnel's wait between the header and the data datagram
    WriteGroup group;
    // Place in the order set commands go out, 1 first; 0 for a request that
    // writes nothing. A group's success shows in the acknowledgement of its
    // last command. Set network comes last, so that every other command still
    // reaches the reader at the address it was found at.
    uint8_t writeRank;

    constexpr uint32_t reply() const { return replyId(id); }
    constexpr size_t dataLen() const
    {
        return data == Payload::None
                   ? 0
                   : slice.width + (data == Payload::NameAndSlice ? DEVICE_NAME_LEN : 0);
    }
};

// Block bytes from the start of `first` to the end of `last`.
constexpr Field span(const Field &first, const Field &last)
{
    return Field{first.offset, last.end() - first.offset};
}

// Every request either tool sends, in id order. Ids 4, 26, 34 and 36 are sent
// by neither.
inline constexpr CommandInfo COMMANDS[] = {
    {CMD_GET_VERSION, "get version", COMMAND_PORT, Payload::None, {}, 0, WriteGroup::None, 0},
    {CMD_SEARCH, "search", SEARCH_PORT, Payload::None, {}, 0, WriteGroup::None, 0},
    {CMD_SET_OUTPUT_TYPE, "set output type", COMMAND_PORT, Payload::Slice, field::output_type,
     HEADER_DATA_PAUSE_MS, WriteGroup::Format, 1},
    {CMD_SET_CARD_INPUT_FORMAT, "set card input format", COMMAND_PORT, Payload::Slice,
     field::card_input_format, HEADER_DATA_PAUSE_MS, WriteGroup::Format, 2},
    {CMD_SET_KEYBOARD, "set keyboard line endings", COMMAND_PORT, Payload::Slice,
     span(field::usbhid_last_add_enter, field::keyboard_reserved), HEADER_DATA_PAUSE_MS,
     WriteGroup::Format, 3},
    {CMD_SET_CODE_PREFIX, "set code prefix", COMMAND_PORT, Payload::Slice,
     span(field::tavrin_prefix_type, field::tavrin_prefix), 0, WriteGroup::Format, 5},
    {CMD_SET_CODE_SUFFIX, "set code suffix", COMMAND_PORT, Payload::Slice,
     span(field::tavrin_suffix_type, field::tavrin_suffix), 0, WriteGroup::Format, 6},
    {CMD_SET_FILL_LIGHT, "set fill light", COMMAND_PORT, Payload::Slice,
     field::scan_code_fill_light, HEADER_DATA_PAUSE_MS, WriteGroup::External, 11},
    {CMD_SET_WORK_MODE, "set work mode", COMMAND_PORT, Payload::Slice, field::work_mode,
     HEADER_DATA_PAUSE_MS, WriteGroup::External, 10},
    {CMD_SET_HIDDEN_OPTION, "set hidden option", COMMAND_PORT, Payload::Slice, field::hidden_option,
     HEADER_DATA_PAUSE_MS, WriteGroup::VarnelOnly, 13},
    {CMD_SET_BUZZER, "set buzzer", COMMAND_PORT, Payload::Slice, field::buzzer,
     HEADER_DATA_PAUSE_MS, WriteGroup::External, 12},
    {CMD_SET_CLOUD, "set cloud server", COMMAND_PORT, Payload::Slice,
     span(field::cloud_provider, field::cloud_texts), 0, WriteGroup::VarnelOnly, 14},
    {CMD_SET_WG_PULSE, "set Wiegand pulses", COMMAND_PORT, Payload::Slice,
     span(field::wg_high_pulse, field::wg_low_pulse), HEADER_DATA_PAUSE_MS, WriteGroup::Format, 8},
    {CMD_GET_PARAMETERS, "get parameters", COMMAND_PORT, Payload::None, {}, 0, WriteGroup::None, 0},
    {CMD_SET_NETWORK, "set network", SEARCH_PORT, Payload::NameAndSlice, field::network_group, 0,
     WriteGroup::Network, 16},
    {CMD_SET_UART, "set serial line", COMMAND_PORT, Payload::Slice,
     span(field::uart_baudrate, field::uart_tavrin_format), HEADER_DATA_PAUSE_MS,
     WriteGroup::Format, 4},
    {CMD_SET_RESTART, "set restart interval", COMMAND_PORT, Payload::Slice, field::restart_interval,
     HEADER_DATA_PAUSE_MS, WriteGroup::External, 9},
    {CMD_SET_CODE_OPTIONS, "set extended code options", COMMAND_PORT, Payload::Slice,
     field::extended_options, HEADER_DATA_PAUSE_MS, WriteGroup::VarnelOnly, 15},
    {CMD_SET_CARD_OUTPUT, "set card output", COMMAND_PORT, Payload::Slice, field::card_output_group,
     0, WriteGroup::Format, 7},
};

// The row of request `id`; nullptr for an id no tool sends.
constexpr const CommandInfo *findCommand(uint32_t id)
{
    for (const CommandInfo &c : COMMANDS)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The reader port request `id` goes to; the command port for an id no tool sends.
constexpr uint16_t portOf(uint32_t id)
{
    const CommandInfo *c = findCommand(id);
    return c ? c->port : COMMAND_PORT;
}

// The row of the request that `replyId` answers; nullptr when it answers none.
constexpr const CommandInfo *commandForReply(uint32_t replyId)
{
    return replyId % 2 == 1 ? findCommand(replyId - 1) : nullptr;
}

// The last set command of `group` in the write order; 0 for an empty group.
// Its acknowledgement is the group's success.
constexpr uint32_t lastOfGroup(WriteGroup group)
{
    uint32_t id = 0;
    uint8_t rank = 0;
    for (const CommandInfo &c : COMMANDS)
        if (c.group == group && c.writeRank > rank) {
            rank = c.writeRank;
            id = c.id;
        }
    return id;
}

// Every set command in the order they go out when several are sent to one
// reader: the format group, the external group, the commands only varnel
// sends, and set network last.
const std::vector<uint32_t> &writeOrder();
// The set commands of one group, in that order.
std::vector<uint32_t> writeOrder(WriteGroup group);

// The block slice that a set command carries.
struct Slice {
    uint32_t cmdId;
    Field range;
};

// Every command whose data is a plain block slice (set network excepted: its
// data is a DISCOVER_DEV_T, the name followed by the network group), in id order.
const std::vector<Slice> &setCommandSlices();
// The slice of a set command; {0,0} when the id carries no block slice.
// For command 32 it is the network group (the data then starts with the name).
Field sliceOf(uint32_t cmdId);
bool isSetCommand(uint32_t cmdId);

} // namespace proto
