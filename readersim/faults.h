// Deliberate misbehaviour on request, so that tests can see how a tool copes
// with a reader that drops, garbles, repeats or delays its replies.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace readersim
{

struct Faults {
    bool dropReplies = false;     // the request is acted on, the reply never sent
    bool corruptChecksum = false; // the reply's checksum byte is wrong
    bool answerTwice = false;     // the reply is sent twice
    int delayMs = 0;              // the reply leaves this late
    // Request ids the faults apply to; empty means every request.
    std::set<uint32_t> commands;

    bool any() const { return dropReplies || corruptChecksum || answerTwice || delayMs > 0; }
    bool appliesTo(uint32_t requestId) const
    {
        return commands.empty() || commands.count(requestId) != 0;
    }
};

struct ScheduledReply {
    int delayMs = 0;
    std::vector<uint8_t> bytes;
};

// What goes out for `reply`, the answer to request `requestId`, under `faults`.
std::vector<ScheduledReply> planReplies(const Faults &faults, uint32_t requestId,
                                        const std::vector<uint8_t> &reply);

} // namespace readersim
