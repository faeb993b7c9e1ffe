/*
 * Turns one reply into none, one or two scheduled sends; dropping overrides the other reply
 * faults.
 */
#include "readersim/faults.h"

#include "protocol/packet.h"

namespace readersim
{

std::vector<ScheduledReply> planReplies(const Faults &faults, uint32_t requestId,
                                        const std::string &reader,
                                        const std::vector<uint8_t> &reply)
{
    if (!faults.appliesTo(requestId, reader))
        return {ScheduledReply{0, reply}};
    if (faults.dropReplies)
        return {};
    ScheduledReply one{faults.delayMs > 0 ? faults.delayMs : 0, reply};
    // XOR with a nonzero value always changes the byte, 0x00 to 0x5A for example. Done before
    // doubling, so both copies carry it.
    if (faults.corruptChecksum && one.bytes.size() > proto::HDR_CHECKSUM)
        one.bytes[proto::HDR_CHECKSUM] = uint8_t(one.bytes[proto::HDR_CHECKSUM] ^ 0x5A);
    if (faults.answerTwice)
        return {one, one};
    return {one};
}

} // namespace readersim
