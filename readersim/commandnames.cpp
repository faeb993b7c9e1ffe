#include "commandnames.h"

#include "commands.h"

namespace readersim
{

static const char *requestName(uint32_t id)
{
    using namespace proto;
    switch (id) {
    case CMD_GET_VERSION:
        return "get version";
    case CMD_SEARCH:
        return "search";
    case CMD_SET_OUTPUT_TYPE:
        return "set output type";
    case CMD_SET_CARD_INPUT_FORMAT:
        return "set card input format";
    case CMD_SET_KEYBOARD:
        return "set keyboard line endings";
    case CMD_SET_CODE_PREFIX:
        return "set code prefix";
    case CMD_SET_CODE_SUFFIX:
        return "set code suffix";
    case CMD_SET_FILL_LIGHT:
        return "set fill light";
    case CMD_SET_WORK_MODE:
        return "set work mode";
    case CMD_SET_HIDDEN_OPTION:
        return "set hidden option";
    case CMD_SET_BUZZER:
        return "set buzzer";
    case CMD_SET_CLOUD:
        return "set cloud server";
    case CMD_SET_WG_PULSE:
        return "set Wiegand pulses";
    case CMD_GET_PARAMETERS:
        return "get parameters";
    case CMD_SET_NETWORK:
        return "set network";
    case CMD_SET_UART:
        return "set serial line";
    case CMD_SET_RESTART:
        return "set restart interval";
    case CMD_SET_CODE_OPTIONS:
        return "set extended code options";
    case CMD_SET_CARD_OUTPUT:
        return "set card output";
    default:
        return nullptr;
    }
}

std::string commandName(uint32_t cmdId)
{
    if (const char *n = requestName(cmdId))
        return n;
    if (cmdId % 2 == 1)
        if (const char *n = requestName(cmdId - 1))
            return std::string("reply to ") + n;
    return "unknown";
}

uint16_t expectedPort(uint32_t cmdId)
{
    return cmdId == proto::CMD_SEARCH || cmdId == proto::CMD_SET_NETWORK ? proto::SEARCH_PORT
                                                                         : proto::COMMAND_PORT;
}

} // namespace readersim
