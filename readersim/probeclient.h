// A small blocking client for the reader protocol: sends requests the way the
// tools do (header datagram, then data datagram) and waits for replies. The
// simulator benchmark counts round trips with it; it must not share an event
// loop with an in-process simulator, since it blocks. `readersim --search` and
// `--get` use site's client, as readerctl does.
#pragma once

#include "readersim/udpendpoint.h"

#include <cstdint>
#include <string>

namespace readersim
{

class ProbeClient
{
public:
    // Binds `localAddress`:0 (0: any address), broadcasts allowed.
    bool open(uint32_t localAddress, std::string &error);
    bool sendRequest(uint32_t to, uint16_t port, uint32_t cmdId, const uint8_t *data, size_t len,
                     std::string &error);
    // Waits at most `timeoutMs` for one datagram; false when none came.
    bool receive(UdpEndpoint::Datagram &d, int timeoutMs);

    UdpEndpoint &endpoint() { return endpoint_; }

private:
    UdpEndpoint endpoint_;
};

} // namespace readersim
