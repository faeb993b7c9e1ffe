// Pairs a request's header datagram with the data datagram that follows it from
// the same sender. Tools send a request as a 17-byte header, then (when there is
// data) the data as a second datagram; a reader has to put the two together.
#pragma once

#include "protocol/packet.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace readersim
{

// Who sent a datagram and where it went: pairing is per sender and per
// destination, so that two tools talking to two readers never mix their halves.
struct PeerKey {
    uint32_t from = 0;
    uint16_t fromPort = 0;
    uint32_t to = 0;
    uint16_t toPort = 0;

    bool operator<(const PeerKey &o) const
    {
        return std::tie(from, fromPort, to, toPort) < std::tie(o.from, o.fromPort, o.to, o.toPort);
    }
};

// A whole request: its header and exactly `header.cmdData_len` data bytes whose
// checksum matched.
struct Request {
    proto::MspSendCmd_t header;
    std::vector<uint8_t> data;
};

class RequestAssembler
{
public:
    enum class Outcome {
        Complete, // `request` holds a whole request
        Pending,  // a header that waits for its data
        DataWithoutHeader,
        BadHeader, // short, wrong sync word, or a data length no command has
        BadLength, // data datagram whose length differs from the header's
        BadChecksum,
    };

    struct Result {
        Outcome outcome = Outcome::BadHeader;
        Request request;
        // A header that was waiting and got replaced by a new header.
        bool replacedPending = false;
    };

    // Largest data length a header may announce; longer ones are refused at once.
    static constexpr uint32_t MAX_DATA_LEN = proto::MAX_SEND_DATA_LEN;
    // Headers older than this are forgotten when their data never came.
    static constexpr int64_t PENDING_LIFETIME_MS = 5000;
    // Senders remembered at once; the oldest is forgotten beyond this.
    static constexpr size_t MAX_PENDING = 4096;

    // Feeds one datagram. `nowMs` is any monotonic clock in milliseconds.
    Result feed(const PeerKey &peer, const uint8_t *p, size_t n, int64_t nowMs);

    size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        proto::MspSendCmd_t header;
        int64_t since = 0;
    };

    Result startRequest(const PeerKey &peer, const uint8_t *p, size_t n, int64_t nowMs);
    void expire(int64_t nowMs);
    void remember(const PeerKey &peer, const proto::MspSendCmd_t &h, int64_t nowMs);

    std::map<PeerKey, Pending> pending_;
};

const char *toString(RequestAssembler::Outcome o);

} // namespace readersim
