// Planning an address assignment for several readers: consecutive free
// addresses from a start address, the start, netmask and gateway checked as a
// reader's own network group is checked before a write, and the values each
// reader is then given. Plain logic over the address sense; no window.
#pragma once

#include "protocol/parameters.h"
#include "site/addresssense.h"
#include "site/fieldvalues.h"

#include <QList>
#include <QSet>
#include <cstdint>
#include <string>
#include <vector>

namespace site
{

struct AddressPlanRequest {
    uint32_t start = 0, netmask = 0, gateway = 0;
    int count = 0; // readers to address
    // The first of them: its network group as it holds it now and the
    // address it answers at.
    proto::ParameterBlock firstGroup;
    uint32_t firstAt = 0;
    QSet<uint32_t> listed; // every address a listed reader holds
    std::vector<HostAddress> host;
};

struct AddressPlanResult {
    // Why the plan cannot work (no network readers can live on); empty when it can.
    std::string problem;
    // Fewer than asked when the network runs out.
    QList<uint32_t> addresses;
    // The addresses are on no network of this computer, or their netmask
    // leaves this computer outside the readers' network: it could not reach
    // them there.
    bool offHostNetwork = false;
};

// The addresses for `request.count` readers, skipping every listed reader's
// address, the gateway and this computer's own addresses.
AddressPlanResult planAddressAssignment(const AddressPlanRequest &request);

// Addresses for `count` readers: consecutive from `start`, skipping every
// address in `taken`, never past the last host address of start's network
// under `netmask`. Fewer than `count` when the network runs out.
QList<uint32_t> planAddresses(uint32_t start, uint32_t netmask, int count,
                              const QSet<uint32_t> &taken);

// The values an address assignment sets on one reader: a static address, the
// netmask and the gateway.
std::vector<Assignment> addressAssignments(uint32_t ip, uint32_t netmask, uint32_t gateway);

} // namespace site
