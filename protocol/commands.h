// Command ids and ports of the reader configuration protocol. A reply carries
// the id of its request plus one.
#pragma once

#include <cstdint>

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

} // namespace proto
