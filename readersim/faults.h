// Deliberate misbehaviour on request, so that tests can see how a tool copes
// with a reader that drops, garbles, repeats or delays its replies.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace readersim
{

struct Faults {
    bool dropReplies = false;     // the request is acted on, the reply never sent
    bool corruptChecksum = false; // the reply's checksum byte is wrong
    bool answerTwice = false;     // the reply is sent twice
    int delayMs = 0;              // the reply leaves this late
    // A set command is acknowledged as usual but its data is not stored.
    bool ackWithoutApplying = false;
    // A set command is stored, and these bytes of the block (offset, value)
    // are changed with it, inside or outside the command's slice: a reader
    // that changes more than it was sent.
    std::vector<std::pair<size_t, uint8_t>> alsoWrite;
    // Request ids the faults apply to; empty means every request.
    std::set<uint32_t> commands;
    // Names of the readers that misbehave; empty means every reader.
    std::set<std::string> readers;

    bool any() const
    {
        return dropReplies || corruptChecksum || answerTwice || delayMs > 0 || ackWithoutApplying ||
               !alsoWrite.empty();
    }
    bool appliesTo(uint32_t requestId, const std::string &reader) const
    {
        return (commands.empty() || commands.count(requestId) != 0) &&
               (readers.empty() || readers.count(reader) != 0);
    }
};

struct ScheduledReply {
    int delayMs = 0;
    std::vector<uint8_t> bytes;
};

// What goes out for `reply`, the answer of `reader` to request `requestId`,
// under `faults`.
std::vector<ScheduledReply> planReplies(const Faults &faults, uint32_t requestId,
                                        const std::string &reader,
                                        const std::vector<uint8_t> &reply);

} // namespace readersim
