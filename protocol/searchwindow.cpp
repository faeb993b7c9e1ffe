#include "searchwindow.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/time.h>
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
    return searched_ && nowMs >= openedAt_ && nowMs - openedAt_ <= SEARCH_REPLY_WINDOW_MS;
}

bool SearchWindow::fromSearchedNetwork(uint32_t source) const
{
    if (networks_.empty())
        return true;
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

void noteArrivals(int fd)
{
    // The first query switches the socket's arrival stamps on (and fails: no
    // datagram yet). SO_TIMESTAMP would not do: its stamps go to recvmsg only.
    timeval unused{};
    ioctl(fd, SIOCGSTAMP, &unused);
}

int64_t lastArrivalAgeMs(int fd)
{
    timeval arrived{}, now{};
    if (fd < 0 || ioctl(fd, SIOCGSTAMP, &arrived) != 0 || gettimeofday(&now, nullptr) != 0)
        return 0;
    const int64_t age = (int64_t(now.tv_sec) - arrived.tv_sec) * 1000 +
                        (int64_t(now.tv_usec) - arrived.tv_usec) / 1000;
    // A clock set back meanwhile gives no age rather than a wrong one.
    return age > 0 ? age : 0;
}

} // namespace proto
