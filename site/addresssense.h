// Whether addresses make sense before anything is sent: a reader's own
// address, netmask and gateway, the server it reports to, and where a reader
// may move. A value that cannot work leaves the reader unreachable or on
// another host's address, so it is refused before the first request.
#pragma once

#include "protocol/fields.h"
#include "protocol/parameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace site
{

// One IPv4 address of this host with its netmask (host order).
struct HostAddress {
    uint32_t address = 0;
    uint32_t netmask = 0;
};

// This host's IPv4 addresses now, loopback included.
std::vector<HostAddress> hostAddresses();

// True when `ip` lies in the network of one of `host`'s addresses.
bool onHostNetwork(uint32_t ip, const std::vector<HostAddress> &host);

// True when a reader at `ip` with `netmask` and this host reach each other
// directly: some address of `host` has `ip` on its network and lies on the
// reader's network.
bool reachableFromHost(uint32_t ip, uint32_t netmask, const std::vector<HostAddress> &host);

// True for a netmask of ones followed by zeros.
bool contiguousNetmask(uint32_t netmask);

// Why `value` cannot be right for field `f` on any reader, or empty: a reader
// address that is 0.0.0.0, the limited broadcast, multicast or reserved; a
// netmask that is not contiguous or is /0, /31 or /32; a gateway of 0.0.0.0,
// broadcast or multicast. Other fields: always empty.
std::string addressValueProblem(const proto::FieldInfo &f, uint32_t value);

// Why `text` is neither a dotted IPv4 address nor a host name, or empty.
// Empty text (no server) is accepted.
std::string hostNameProblem(const std::string &text);

// Where the reader is and what this host is.
struct NetworkContext {
    uint32_t reachedAt = 0; // the address the reader answered at
    std::vector<HostAddress> host;
    bool force = false; // a move to a network this host has no address on is wanted
};

struct NetworkCheck {
    std::string problem;     // a value that cannot work: nothing may be sent
    bool needsForce = false; // `problem` says the new address is on no network of this host
    bool ok() const { return problem.empty(); }
};

// Checks the network group `after` that a write would leave on a reader that
// holds `before`. Whenever the group is sent: an address mode other than 0
// (static) or 1 (DHCP) is refused. When the address mode, address, netmask or
// gateway change, in either mode: the address a host address of its network
// (not its network or broadcast address; loopback only for a reader already
// reached at loopback, as simulated readers are), the netmask as above, the
// gateway inside that network and not the reader's own address, a new address
// not one of this host's. With a static address and unless forced
// (needsForce): a new address on a network this host has an address on, this
// host inside the reader's new network, and a reader reached through a
// router left with a gateway.
NetworkCheck checkNetworkGroup(const proto::ParameterBlock &before,
                               const proto::ParameterBlock &after, const NetworkContext &context);

// A plan's new address for one of its readers.
struct PlannedMove {
    int item = 0;    // which reader of the plan
    uint32_t to = 0; // its new address
};

struct MoveCheck {
    int item = -1; // the reader whose move is refused
    std::string problem;
    bool ok() const { return problem.empty(); }
};

// Checks a plan's moves against each other and against the readers known on
// the site (`known`: every address a discovery found held; `current[i]`: the
// address of the plan's reader i): no two readers given one address, and no
// reader moved onto an address that a known reader holds, itself excepted.
// A swap or a chain of moves therefore has to go through free addresses, one
// run at a time.
MoveCheck checkMoves(const std::vector<uint32_t> &current, const std::vector<PlannedMove> &moves,
                     const std::vector<uint32_t> &known);

} // namespace site
