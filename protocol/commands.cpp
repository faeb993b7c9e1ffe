/*
 * Derives the write order, the slice list and the set-command test from the COMMANDS table; the
 * two static lists are built on first use and then shared by reference.
 */
#include "protocol/commands.h"

#include <algorithm>

namespace proto
{

static_assert(findCommand(CMD_SET_NETWORK)->dataLen() == DISCOVER_DEV_LEN,
              "set network carries a whole DISCOVER_DEV_T");

const std::vector<uint32_t> &writeOrder()
{
    static const std::vector<uint32_t> order = [] {
        std::vector<const CommandInfo *> rows;
        for (const CommandInfo &c : COMMANDS)
            if (c.writeRank != 0)
                rows.push_back(&c);
        // Rank overrides the table's id order: restart (id 40, rank 9) goes before work mode (id
        // 18, rank 10). Ranks must differ, since std::sort leaves ties in no fixed order.
        std::sort(rows.begin(), rows.end(), [](const CommandInfo *a, const CommandInfo *b) {
            return a->writeRank < b->writeRank;
        });
        std::vector<uint32_t> ids;
        for (const CommandInfo *c : rows)
            ids.push_back(c->id);
        return ids;
    }();
    return order;
}

std::vector<uint32_t> writeOrder(WriteGroup group)
{
    std::vector<uint32_t> ids;
    // These ids come from COMMANDS itself, so findCommand cannot return null here.
    for (uint32_t id : writeOrder())
        if (findCommand(id)->group == group)
            ids.push_back(id);
    return ids;
}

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
    // True for command 32 too, though setCommandSlices leaves it out.
    return sliceOf(cmdId).width != 0;
}

} // namespace proto
