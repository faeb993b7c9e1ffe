#include "commands.h"

namespace proto
{

static_assert(findCommand(CMD_SET_NETWORK)->dataLen() == DISCOVER_DEV_LEN,
              "set network carries a whole DISCOVER_DEV_T");

const std::vector<Slice> &setCommandSlices()
{
    static const std::vector<Slice> slices = [] {
        std::vector<Slice> out;
        for (const CommandInfo &c : COMMANDS)
            if (c.data == Payload::Slice)
                out.push_back({c.id, c.slice});
        return out;
    }();
    return slices;
}

Field sliceOf(uint32_t cmdId)
{
    const CommandInfo *c = findCommand(cmdId);
    return c ? c->slice : Field{0, 0};
}

bool isSetCommand(uint32_t cmdId)
{
    return sliceOf(cmdId).width != 0;
}

} // namespace proto
