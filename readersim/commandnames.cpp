/*
 * Looks ids up in the protocol's command tables; a request match wins over a reply match.
 */
#include "commandnames.h"

#include "commands.h"

namespace readersim
{

std::string commandName(uint32_t cmdId)
{
    if (const proto::CommandInfo *c = proto::findCommand(cmdId))
        return c->name;
    if (const proto::CommandInfo *c = proto::commandForReply(cmdId))
        return std::string("reply to ") + c->name;
    return "unknown";
}

uint16_t expectedPort(uint32_t cmdId)
{
    return proto::portOf(cmdId);
}

} // namespace readersim
