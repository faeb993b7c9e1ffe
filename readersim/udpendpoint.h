// One UDP socket bound to the any-address that learns where each datagram was
// sent (IP_PKTINFO) and can choose the source address of what it sends, so one
// socket per port serves any number of readers, each answering from its own
// address. Plain POSIX; the simulator watches fd() from its event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace readersim
{

class UdpEndpoint
{
public:
    struct Datagram {
        uint32_t from = 0; // host order
        uint16_t fromPort = 0;
        uint32_t to = 0; // destination address of the datagram (may be a broadcast)
        int ifindex = 0;
        std::vector<uint8_t> bytes;
    };

    UdpEndpoint() = default;
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint &) = delete;
    UdpEndpoint &operator=(const UdpEndpoint &) = delete;

    // Binds 0.0.0.0:port (0 picks a free port), non-blocking, with a receive
    // buffer large enough for a burst of requests. No address sharing: a port
    // already held by a tool makes this fail with its error text.
    bool bind(uint16_t port, std::string &error);
    // Binds `address`:0, for a client that sends requests and reads replies.
    bool bindClient(uint32_t address, std::string &error);
    void close();

    // Sets the receive buffer as an unprivileged program gets it (capped by
    // the system limit), e.g. to see what a default-sized buffer loses.
    void setReceiveBuffer(int bytes);

    int fd() const { return fd_; }
    uint16_t port() const { return port_; }

    // Reads one pending datagram; false when none is pending.
    bool receive(Datagram &d);
    // Sends from `source` (0: the kernel chooses) to `to`:`toPort`.
    bool sendFrom(uint32_t source, uint32_t to, uint16_t toPort, const uint8_t *p, size_t n,
                  std::string &error);

private:
    bool open(uint32_t address, uint16_t port, std::string &error);

    int fd_ = -1;
    uint16_t port_ = 0;
};

} // namespace readersim
