/*
 * Takes a reply only when accept finds the time window open and the source known; opened replaces
 * the time and networks of the search before.
 */
#include "protocol/searchwindow.h"

#include <utility>

namespace proto
{

void SearchWindow::opened(int64_t nowMs, std::vector<Network> networks)
{
    searched_ = true;
    openedAt_ = nowMs;
    networks_ = std::move(networks);
}

bool SearchWindow::isOpen(int64_t nowMs) const
{
    // A search at 1000 takes replies up to and including 6000; a time before the search is
    // refused.
    return searched_ && nowMs >= openedAt_ && nowMs - openedAt_ <= SEARCH_REPLY_WINDOW_MS;
}

bool SearchWindow::fromSearchedNetwork(uint32_t source) const
{
    if (networks_.empty())
        return true;
    // A source outside the netmask still passes if the search was sent straight to it.
    for (const Network &n : networks_)
        if ((source & n.netmask) == (n.ip & n.netmask) || source == n.destination)
            return true;
    return false;
}

bool SearchWindow::accept(int64_t nowMs, uint32_t source)
{
    if (isOpen(nowMs) && fromSearchedNetwork(source))
        return true;
    ++ignored_;
    return false;
}

uint64_t SearchWindow::takeIgnored()
{
    return std::exchange(ignored_, 0);
}

} // namespace proto
