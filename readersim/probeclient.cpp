/*
 * Sends a framed request as one or two datagrams and blocks in poll for an answer; open must have
 * bound the socket first.
 */
#include "readersim/probeclient.h"

#include "protocol/packet.h"

#include <cerrno>
#include <poll.h>

namespace readersim
{

bool ProbeClient::open(uint32_t localAddress, std::string &error)
{
    return endpoint_.bindClient(localAddress, error);
}

bool ProbeClient::sendRequest(uint32_t to, uint16_t port, uint32_t cmdId, const uint8_t *data,
                              size_t len, std::string &error)
{
    const auto framed = proto::frameRequest(cmdId, data, len);
    if (!framed) {
        error = "data too long";
        return false;
    }
    if (!endpoint_.sendFrom(0, to, port, framed->header.data(), framed->header.size(), error))
        return false;
    // A request without data is complete after its header.
    return framed->data.empty() ||
           endpoint_.sendFrom(0, to, port, framed->data.data(), framed->data.size(), error);
}

bool ProbeClient::receive(UdpEndpoint::Datagram &d, int timeoutMs)
{
    // A datagram already waiting is returned at once, even with a zero timeout.
    if (endpoint_.receive(d))
        return true;
    pollfd p{endpoint_.fd(), POLLIN, 0};
    int r;
    // Only an interruption by a signal repeats the wait.
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && endpoint_.receive(d);
}

} // namespace readersim
