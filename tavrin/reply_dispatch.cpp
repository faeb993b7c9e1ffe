/*
 * Maps a reply to one action without keeping state; an id with no case of its own is ignored.
 */
#include "tavrin/reply_dispatch.h"

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/parameters.h"

using namespace proto;

ReplyAction dispatchReply(uint32_t cmdId, size_t dataLen, bool rowSelected)
{
    switch (cmdId) {
    case CMD_VERSION_REPLY: // accepted, not used
        return ReplyAction::Ignore;
    case CMD_SEARCH_REPLY:
        return dataLen == DISCOVER_DEV_LEN ? ReplyAction::SearchReply : ReplyAction::Ignore;
    // Only the reply to a group's last command reports the group as set. Case labels need
    // compile-time constants, so both helpers must stay constexpr.
    case replyId(lastOfGroup(WriteGroup::External)):
        return ReplyAction::ExternalSetOk;
    case replyId(lastOfGroup(WriteGroup::Format)):
        return ReplyAction::FormatSetOk;
    case CMD_PARAMETERS_REPLY:
        // A longer block passes too, unlike the search record, whose length must match exactly.
        return rowSelected && dataLen >= PARAMETER_BLOCK_LEN ? ReplyAction::ParameterReply
                                                             : ReplyAction::Ignore;
    case replyId(lastOfGroup(WriteGroup::Network)):
        return ReplyAction::NetworkSetOk;
    default:
        return ReplyAction::Ignore;
    }
}
