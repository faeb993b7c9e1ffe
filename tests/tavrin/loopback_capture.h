// Sees the UDP datagrams sent to one port on the loopback interface, without
// taking that port (the window under test holds it). A packet socket on "lo";
// needs root, which every test namespace has.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LoopbackCapture
{
public:
    explicit LoopbackCapture(uint16_t port) : port_(port)
    {
        fd_ = ::socket(AF_PACKET, SOCK_DGRAM, htons(ETH_P_IP));
        if (fd_ < 0)
            return;
        sockaddr_ll addr{};
        addr.sll_family = AF_PACKET;
        addr.sll_protocol = htons(ETH_P_IP);
        addr.sll_ifindex = int(if_nametoindex("lo"));
        if (::bind(fd_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackCapture()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    // UDP payloads sent to the port, in order, until `count` arrived or the time ran out.
    QList<QByteArray> take(int count, int timeoutMs = 3000)
    {
        QList<QByteArray> out;
        QElapsedTimer t;
        t.start();
        while (out.size() < count && t.elapsed() < timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            uint8_t buf[2048];
            sockaddr_ll from{};
            socklen_t len = sizeof from;
            const ssize_t n =
                ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            // Each loopback packet is seen once, on its way in.
            if (n < 28 || from.sll_pkttype == PACKET_OUTGOING || buf[9] != IPPROTO_UDP)
                continue;
            const size_t ihl = size_t(buf[0] & 0x0f) * 4;
            if (size_t(n) < ihl + 8 || ((buf[ihl + 2] << 8) | buf[ihl + 3]) != port_)
                continue;
            out << QByteArray(reinterpret_cast<const char *>(buf + ihl + 8), int(n - ihl - 8));
        }
        return out;
    }

private:
    int fd_ = -1;
    uint16_t port_;
};
