/*
 * Wraps one non-blocking IPv4 datagram socket whose packets carry their local address as control
 * data. bind() and bindClient() both go through open(), which closes an earlier socket, sets the
 * options and records the bound port. receive() reads the destination out of the control data, and
 * sendFrom() puts a chosen source address in the same way. Addresses and ports are in host order
 * here and are converted at the system calls. A closed endpoint has fd_ at -1, which the other
 * calls test first.
 */
#include "readersim/udpendpoint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace readersim
{

// Room for a burst of replies or requests from a thousand readers.
static constexpr int BUFFER_BYTES = 8 * 1024 * 1024;

UdpEndpoint::~UdpEndpoint()
{
    close();
}

void UdpEndpoint::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

bool UdpEndpoint::bind(uint16_t port, std::string &error)
{
    return open(0, port, error);
}

bool UdpEndpoint::bindClient(uint32_t address, std::string &error)
{
    return open(address, 0, error);
}

bool UdpEndpoint::open(uint32_t address, uint16_t port, std::string &error)
{
    close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // IP_PKTINFO makes the kernel attach the destination that receive() looks for; without
    // SO_BROADCAST a send to a broadcast address is refused.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // The forcing variants pass the system limit when we may; else take what we get.
    const int size = BUFFER_BYTES;
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);

    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0) {
        // The text is taken before close(), whose own system call may change errno.
        error = std::strerror(errno);
        close();
        return false;
    }
    // Asks for the port really bound, since port 0 lets the kernel pick one.
    socklen_t len = sizeof sa;
    ::getsockname(fd_, reinterpret_cast<sockaddr *>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    return true;
}

// Acts on the open socket only; a later bind() asks for the large buffer again.
void UdpEndpoint::setReceiveBuffer(int bytes)
{
    if (fd_ >= 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

bool UdpEndpoint::receive(Datagram &d)
{
    if (fd_ < 0)
        return false;
    // Larger than the biggest IPv4 UDP payload, 65507 bytes, so no datagram is cut short.
    uint8_t buf[65536];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    sockaddr_in from{};
    iovec iov{buf, sizeof buf};
    msghdr msg{};
    msg.msg_name = &from;
    msg.msg_namelen = sizeof from;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do {
        n = ::recvmsg(fd_, &msg, 0);
    } while (n < 0 && errno == EINTR);
    // An empty queue and a real error both end here. An empty datagram gives n == 0 and counts as
    // received.
    if (n < 0)
        return false;
    d.from = ntohl(from.sin_addr.s_addr);
    d.fromPort = ntohs(from.sin_port);
    // Reset because the caller may reuse `d`; both stay 0 if no IP_PKTINFO item came along.
    d.to = 0;
    d.ifindex = 0;
    for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            d.to = ntohl(info.ipi_addr.s_addr);
            d.ifindex = info.ipi_ifindex;
        }
    }
    d.bytes.assign(buf, buf + n);
    return true;
}

bool UdpEndpoint::sendFrom(uint32_t source, uint32_t to, uint16_t toPort, const uint8_t *p,
                           size_t n, std::string &error)
{
    if (fd_ < 0) {
        error = "socket not open";
        return false;
    }
    sockaddr_in dst{};
    dst.sin_family = AF_INET;
    dst.sin_addr.s_addr = htonl(to);
    dst.sin_port = htons(toPort);
    iovec iov{const_cast<uint8_t *>(p), n};
    msghdr msg{};
    msg.msg_name = &dst;
    msg.msg_namelen = sizeof dst;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // With source 0 no control data is attached and the kernel picks the address. Otherwise
    // ipi_spec_dst names the source, and the interface index stays 0, so the send is not tied to
    // an interface.
    if (source != 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_spec_dst.s_addr = htonl(source);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    ssize_t r;
    do {
        r = ::sendmsg(fd_, &msg, 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace readersim
