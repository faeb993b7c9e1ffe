#include "reply_dispatch.h"

#include "commands.h"
#include "discovery.h"
#include "parameters.h"
#include "setting_form.h"

using namespace proto;

namespace
{

template <size_t N> constexpr uint32_t lastOf(const uint32_t (&ids)[N])
{
    return ids[N - 1];
}

} // namespace

ReplyAction dispatchReply(uint32_t cmdId, size_t dataLen, bool rowSelected)
{
    switch (cmdId) {
    case CMD_VERSION_REPLY: // accepted, not used
        return ReplyAction::Ignore;
    case CMD_SEARCH_REPLY:
        return dataLen == DISCOVER_DEV_LEN ? ReplyAction::SearchReply : ReplyAction::Ignore;
    case replyId(lastOf(EXTERNAL_GROUP_COMMANDS)):
        return ReplyAction::ExternalSetOk;
    case replyId(lastOf(FORMAT_GROUP_COMMANDS)):
        return ReplyAction::FormatSetOk;
    case CMD_PARAMETERS_REPLY:
        return rowSelected && dataLen >= PARAMETER_BLOCK_LEN ? ReplyAction::ParameterReply
                                                             : ReplyAction::Ignore;
    case replyId(CMD_SET_NETWORK):
        return ReplyAction::NetworkSetOk;
    default:
        return ReplyAction::Ignore;
    }
}
