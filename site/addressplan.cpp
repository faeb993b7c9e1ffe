/*
 * Picks addresses for a row of readers and builds the field values each is given.
 * planAddressAssignment() first tests start, netmask and gateway on the first reader's block with
 * checkNetworkGroup(), and only then lets planAddresses() walk upwards past the taken addresses. A
 * failed test returns the problem with an empty address list.
 */
#include "site/addressplan.h"

#include "protocol/conversions.h"
#include "protocol/fields.h"

namespace site
{

AddressPlanResult planAddressAssignment(const AddressPlanRequest &r)
{
    AddressPlanResult out;
    proto::ParameterBlock now = r.firstGroup;
    proto::ParameterBlock wanted = now;
    wanted.setU32(proto::field::dhcp, 0);
    wanted.setU32(proto::field::ip, r.start);
    wanted.setU32(proto::field::netmask, r.netmask);
    wanted.setU32(proto::field::gateway, r.gateway);
    now.setU32(proto::field::ip, ~r.start); // so that the address counts as changed
    NetworkContext context;
    context.reachedAt = r.firstAt;
    context.host = r.host;
    context.force = true; // a move off this computer's networks is asked separately
    const NetworkCheck check = checkNetworkGroup(now, wanted, context);
    if (!check.ok()) {
        out.problem = check.problem;
        return out;
    }
    QSet<uint32_t> taken = r.listed;
    taken.insert(r.gateway);
    for (const HostAddress &h : r.host)
        taken.insert(h.address);
    out.addresses = planAddresses(r.start, r.netmask, r.count, taken);
    // Only a remark for the caller; the addresses are returned all the same.
    out.offHostNetwork = !reachableFromHost(r.start, r.netmask, r.host);
    return out;
}

QList<uint32_t> planAddresses(uint32_t start, uint32_t netmask, int count,
                              const QSet<uint32_t> &taken)
{
    QList<uint32_t> out;
    const uint32_t lastHost = (start | ~netmask) - (netmask == 0xffffffffu ? 0 : 1);
    for (uint64_t a = start; a <= lastHost && out.size() < count; ++a)
        if (!taken.contains(uint32_t(a)))
            out << uint32_t(a);
    return out;
}

std::vector<Assignment> addressAssignments(uint32_t ip, uint32_t netmask, uint32_t gateway)
{
    const auto assignment = [](const char *name, const std::string &text) {
        return Assignment{proto::findField(name), text};
    };
    return {assignment("dhcp", "0"), assignment("ip", proto::ipv4ToText(ip)),
            assignment("netmask", proto::ipv4ToText(netmask)),
            assignment("gateway", proto::ipv4ToText(gateway))};
}

} // namespace site
