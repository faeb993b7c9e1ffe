#include "readersim/requestassembler.h"

namespace readersim
{

using Outcome = RequestAssembler::Outcome;

const char *toString(Outcome o)
{
    switch (o) {
    case Outcome::Complete:
        return "complete";
    case Outcome::Pending:
        return "header, waiting for data";
    case Outcome::DataWithoutHeader:
        return "data without header, dropped";
    case Outcome::BadHeader:
        return "not a request header, dropped";
    case Outcome::BadLength:
        return "data length differs from the header, dropped";
    case Outcome::BadChecksum:
        return "bad checksum, dropped";
    }
    return "?";
}

static bool looksLikeHeader(const uint8_t *p, size_t n)
{
    return n >= proto::PACKAGE_HEADER_LEN && p &&
           proto::decodeHeader(p).syncCode == proto::SYNC_CODE;
}

static RequestAssembler::Result finish(const proto::MspSendCmd_t &h, const uint8_t *data,
                                       size_t len)
{
    RequestAssembler::Result r;
    if (proto::dataChecksum(data, len) != h.cmdData_checksum) {
        r.outcome = Outcome::BadChecksum;
        return r;
    }
    r.outcome = Outcome::Complete;
    r.request.header = h;
    if (len)
        r.request.data.assign(data, data + len);
    return r;
}

RequestAssembler::Result RequestAssembler::feed(const PeerKey &peer, const uint8_t *p, size_t n,
                                                int64_t nowMs)
{
    expire(nowMs);
    auto it = pending_.find(peer);
    if (it == pending_.end())
        return startRequest(peer, p, n, nowMs);

    const proto::MspSendCmd_t h = it->second.header;
    if (n == h.cmdData_len) {
        pending_.erase(it);
        return finish(h, p, n);
    }
    // Not the data this header waits for. When it is a header itself, the data
    // of the earlier request was lost: forget that one and start over.
    pending_.erase(it);
    if (looksLikeHeader(p, n)) {
        Result r = startRequest(peer, p, n, nowMs);
        r.replacedPending = true;
        return r;
    }
    Result r;
    r.outcome = Outcome::BadLength;
    return r;
}

RequestAssembler::Result RequestAssembler::startRequest(const PeerKey &peer, const uint8_t *p,
                                                        size_t n, int64_t nowMs)
{
    Result r;
    if (!looksLikeHeader(p, n)) {
        // Anything that is not a header, arriving while no header waits, is data
        // without a header (or noise): a reader drops it.
        r.outcome = Outcome::DataWithoutHeader;
        return r;
    }
    const proto::MspSendCmd_t h = proto::decodeHeader(p);
    if (h.cmdData_len > MAX_DATA_LEN) {
        r.outcome = Outcome::BadHeader;
        return r;
    }
    const size_t rest = n - proto::PACKAGE_HEADER_LEN;
    if (rest == 0 && h.cmdData_len > 0) {
        remember(peer, h, nowMs);
        r.outcome = Outcome::Pending;
        return r;
    }
    // Header-only request, or header and data in one datagram (as replies are
    // framed); both are accepted when the lengths agree.
    if (rest != h.cmdData_len) {
        r.outcome = Outcome::BadLength;
        return r;
    }
    return finish(h, p + proto::PACKAGE_HEADER_LEN, rest);
}

void RequestAssembler::expire(int64_t nowMs)
{
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (nowMs - it->second.since > PENDING_LIFETIME_MS || nowMs < it->second.since)
            it = pending_.erase(it);
        else
            ++it;
    }
}

void RequestAssembler::remember(const PeerKey &peer, const proto::MspSendCmd_t &h, int64_t nowMs)
{
    if (pending_.size() >= MAX_PENDING) {
        auto oldest = pending_.begin();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->second.since < oldest->second.since)
                oldest = it;
        pending_.erase(oldest);
    }
    pending_[peer] = Pending{h, nowMs};
}

} // namespace readersim
