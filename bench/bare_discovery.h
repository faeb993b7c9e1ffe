// The floor of a discovery burst: a bare client with plain sockets that sends
// the same search as a tool, from the tool's port, and only counts the
// distinct reader names that answer. A tool's discovery time is quoted
// against this, measured in the same run and the same namespaces.
#pragma once

#include "protocol/commands.h"
#include "protocol/discovery.h"
#include "protocol/packet.h"

#include <QElapsedTimer>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace bare_discovery
{

struct Result {
    int names = 0;       // distinct readers that answered
    double msToLast = 0; // from the search to the last new name
    bool bound = false;  // false: the port was taken, nothing measured
    int bufferBytes = 0; // the receive buffer the kernel granted
};

// How the receive buffer is asked for, so that the floor follows the tool it
// is the floor of: tavrin forces its size past the kernel's limit for
// unprivileged sockets where it may (SO_RCVBUFFORCE); varnel's dialog asks
// with SO_RCVBUF only, which the kernel caps at net.core.rmem_max.
enum class BufferRule { Forced, Capped };

// Sends one search to `broadcast` (host order) port 24582 from `localPort`,
// with a receive buffer of `receiveBuffer` bytes asked for by `rule`, and reads
// until `expected` names came or nothing new came for `quietMs`.
inline Result search(uint32_t broadcast, uint16_t localPort, int expected, int receiveBuffer,
                     BufferRule rule, int quietMs = 2000)
{
    Result r;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return r;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    if (rule == BufferRule::Capped ||
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &receiveBuffer, sizeof receiveBuffer) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // The kernel reports twice the size asked for (its bookkeeping), as it does
    // to the tools.
    socklen_t len = sizeof r.bufferBytes;
    ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &r.bufferBytes, &len);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(localPort);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        ::close(fd);
        return r;
    }
    r.bound = true;

    const proto::HeaderBytes search =
        proto::encodeHeader(proto::buildHeader(proto::CMD_SEARCH, nullptr, 0));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(proto::SEARCH_PORT);
    to.sin_addr.s_addr = htonl(broadcast);
    QElapsedTimer clock;
    clock.start();
    ::sendto(fd, search.data(), search.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);

    std::set<std::string> names;
    std::vector<uint8_t> buffer(65536);
    qint64 lastNewNs = 0;
    while (int(names.size()) < expected) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            continue;
        const proto::Received got = proto::validateTavrin(buffer.data(), size_t(n));
        if (got.status != proto::RecvStatus::Ok || got.header.cmdId != proto::CMD_SEARCH_REPLY ||
            got.dataLen != proto::DISCOVER_DEV_LEN)
            continue;
        if (names.insert(proto::DISCOVER_DEV_T::fromBytes(got.data, got.dataLen).name()).second)
            lastNewNs = clock.nsecsElapsed();
    }
    ::close(fd);
    r.names = int(names.size());
    r.msToLast = lastNewNs / 1e6;
    return r;
}

// The directed broadcast address of the first running IPv4 network that is
// not loopback (where tavrin's search goes in the benchmark's namespace), or 0.
inline uint32_t firstBroadcast()
{
    for (const QNetworkInterface &nif : QNetworkInterface::allInterfaces()) {
        const auto flags = nif.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &e : nif.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.broadcast().toIPv4Address();
    }
    return 0;
}

// Min, median and max of `v`; all zero when `v` is empty.
struct Spread {
    double min, median, max;
};
inline Spread spread(std::vector<double> v)
{
    if (v.empty())
        return {0, 0, 0};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

// A tool's time is compared with the floor's only when both heard every
// reader: a run that lost replies ends sooner and would look faster.
inline bool comparable(int toolReaders, int floorReaders, int expected)
{
    return toolReaders == expected && floorReaders == expected;
}

} // namespace bare_discovery
