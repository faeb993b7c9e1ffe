// SearchWindow: which search replies a tool takes. A reply counts only while a
// search of the tool's own is recent and, where the tool knows the networks it
// searched, only from an address inside one of them (or from the address the
// search went to). Anyone on the network can send a reply; without this, made-up
// readers would fill the list without end. Refused replies are counted so the
// tool can say how many it ignored. Times are milliseconds on a steady clock.
#pragma once

#include <cstdint>
#include <vector>

namespace proto
{

// How long after a search its replies are taken.
constexpr int64_t SEARCH_REPLY_WINDOW_MS = 5000;

class SearchWindow
{
public:
    // One network a search went to: the local address and netmask it was
    // sent from, and the address it was sent to (host order).
    struct Network {
        uint32_t ip;
        uint32_t netmask;
        uint32_t destination;
    };

    // A search went out at `nowMs`. With no networks any source is taken.
    void opened(int64_t nowMs, std::vector<Network> networks = {});
    // True when a search reply from `source` (host order) arriving at `nowMs`
    // is taken; otherwise it is counted as ignored.
    bool accept(int64_t nowMs, uint32_t source);
    bool isOpen(int64_t nowMs) const;
    // The replies ignored since the last call; the count starts again at 0.
    uint64_t takeIgnored();

private:
    bool fromSearchedNetwork(uint32_t source) const;

    bool searched_ = false;
    int64_t openedAt_ = 0;
    std::vector<Network> networks_;
    uint64_t ignored_ = 0;
};

} // namespace proto
