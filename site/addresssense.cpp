/*
 * Judges whether addresses make sense for a reader before they are written. addressValueProblem()
 * looks at one value alone; checkNetworkGroup() builds on it to compare a block before and after
 * an edit, in the light of this computer's own addresses. checkMoves() looks for clashes across
 * several readers. Problems come back as text, empty when there is none. In checkNetworkGroup()
 * needsForce marks those that context.force lets through, and the others are refused whatever it
 * says. Only hostAddresses() asks the system; the rest works on its arguments.
 */
#include "site/addresssense.h"

#include "protocol/conversions.h"

#include <QNetworkAddressEntry>
#include <QNetworkInterface>

#include <algorithm>
#include <cctype>

namespace site
{

using proto::ParameterBlock;

namespace
{

// A table entry is matched by the bytes it covers, offset and width, not by its name.
bool is(const proto::FieldInfo &f, const proto::Field &field)
{
    return f.range.offset == field.offset && f.range.width == field.width;
}

std::string text(uint32_t a)
{
    return proto::ipv4ToText(a);
}

bool multicast(uint32_t a)
{
    return (a >> 28) == 0xE;
}

bool reserved(uint32_t a)
{
    return (a >> 28) == 0xF;
}

bool loopback(uint32_t a)
{
    return (a >> 24) == 127;
}

int prefixLength(uint32_t netmask)
{
    int n = 0;
    for (uint32_t m = netmask; m & 0x80000000u; m <<= 1)
        ++n;
    return n;
}

} // namespace

std::vector<HostAddress> hostAddresses()
{
    std::vector<HostAddress> out;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            bool v4 = false;
            // The flag decides, not the value: toIPv4Address() returns 0 for an address that is
            // not IPv4.
            const uint32_t a = e.ip().toIPv4Address(&v4);
            if (v4)
                out.push_back({a, e.netmask().toIPv4Address()});
        }
    }
    return out;
}

bool onHostNetwork(uint32_t ip, const std::vector<HostAddress> &host)
{
    return std::any_of(host.begin(), host.end(), [ip](const HostAddress &h) {
        return (h.address & h.netmask) == (ip & h.netmask);
    });
}

bool contiguousNetmask(uint32_t netmask)
{
    return (~netmask & (~netmask + 1)) == 0;
}

// A loopback address passes here, since judging it takes the address the reader is reached at;
// checkNetworkGroup() does that. A field other than these three gives no problem.
std::string addressValueProblem(const proto::FieldInfo &f, uint32_t value)
{
    if (is(f, proto::field::ip)) {
        if (value == 0)
            return "0.0.0.0 is no reader address";
        if (value == 0xFFFFFFFFu)
            return "255.255.255.255 is the broadcast address, no reader address";
        if (multicast(value))
            return text(value) + " is a multicast address, no reader address";
        if (reserved(value))
            return text(value) + " is a reserved address, no reader address";
    } else if (is(f, proto::field::netmask)) {
        if (!contiguousNetmask(value))
            return text(value) + " is no netmask: its ones are not contiguous";
        const int bits = prefixLength(value);
        // /30 is the narrowest mask accepted: it leaves two hosts, one for the reader and one for
        // the gateway.
        if (bits == 0 || bits >= 31)
            return text(value) + " (/" + std::to_string(bits) +
                   ") leaves no room for a reader and its gateway";
    } else if (is(f, proto::field::gateway)) {
        if (value == 0)
            return "0.0.0.0 is no gateway";
        if (value == 0xFFFFFFFFu || multicast(value) || reserved(value))
            return text(value) + " cannot be a gateway";
    }
    return {};
}

std::string hostNameProblem(const std::string &name)
{
    if (name.empty() || proto::ipv4FromText(name))
        return {};
    const std::string why = "\"" + name + "\" is neither an IPv4 address nor a host name";
    if (name.size() > 253)
        return why;
    bool allDigits = true;
    size_t start = 0;
    // The <= lets the loop see the empty label after a trailing dot: for "a." the size is 2 and
    // start reaches 2, so the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string label = name.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return why;
        for (char c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return why;
            if (!std::isdigit(static_cast<unsigned char>(c)))
                allDigits = false;
        }
        start = end + 1;
    }
    // All digits and dots but not an address: 192.0.2.300.
    return allDigits ? why : std::string();
}

bool reachableFromHost(uint32_t ip, uint32_t netmask, const std::vector<HostAddress> &host)
{
    return std::any_of(host.begin(), host.end(), [&](const HostAddress &h) {
        return (h.address & h.netmask) == (ip & h.netmask) &&
               (h.address & netmask) == (ip & netmask);
    });
}

NetworkCheck checkNetworkGroup(const ParameterBlock &before, const ParameterBlock &after,
                               const NetworkContext &context)
{
    using namespace proto;
    NetworkCheck c;
    const Field group = field::network_group;
    if (std::equal(before.data() + group.offset, before.data() + group.end(),
                   after.data() + group.offset))
        return c; // the group is not sent
    // The group goes out whole, so a mode no reader knows is never sent,
    // whether it is new or came with the block.
    const uint32_t mode = after.u32(field::dhcp);
    if (mode != 0 && mode != 1) {
        c.problem = "dhcp: " + std::to_string(mode) + " is no address mode (0 static, 1 DHCP)";
        return c;
    }
    // The group can differ in bytes outside these four values. Such an edit is not held up by the
    // addresses the block already had.
    const bool moved = before.u32(field::dhcp) != mode ||
                       before.u32(field::ip) != after.u32(field::ip) ||
                       before.u32(field::netmask) != after.u32(field::netmask) ||
                       before.u32(field::gateway) != after.u32(field::gateway);
    if (!moved)
        return c;
    // With DHCP on the static address, netmask and gateway still go out, and
    // are what the reader falls back on: they are checked all the same.
    const uint32_t ip = after.u32(field::ip);
    const uint32_t mask = after.u32(field::netmask);
    const uint32_t gateway = after.u32(field::gateway);
    for (const char *name : {"ip", "netmask"}) {
        const FieldInfo &f = *findField(name);
        const std::string why = addressValueProblem(f, after.u32(f.range));
        if (!why.empty()) {
            c.problem = std::string(name) + ": " + why;
            return c;
        }
    }
    // Loopback is accepted only for a reader that is itself reached through loopback.
    if (loopback(ip) && !loopback(context.reachedAt)) {
        c.problem = "ip: " + text(ip) + " is a loopback address, no reader address";
        return c;
    }
    // The mask has passed as contiguous and between /1 and /30, so network and broadcast differ
    // and hosts lie between them.
    const uint32_t network = ip & mask;
    const uint32_t broadcast = network | ~mask;
    const std::string cidr = text(network) + "/" + std::to_string(prefixLength(mask));
    if (ip == network || ip == broadcast) {
        c.problem = "ip: " + text(ip) + " is the " + (ip == network ? "network" : "broadcast") +
                    " address of " + cidr;
        return c;
    }
    const bool gatewayChanged = before.u32(field::gateway) != gateway;
    // A gateway that was 0 and stays 0 is left alone here; changing one to 0 is refused by
    // addressValueProblem().
    if (gateway != 0 || gatewayChanged) {
        const std::string why = addressValueProblem(*findField("gateway"), gateway);
        if (!why.empty()) {
            c.problem = "gateway: " + why;
            return c;
        }
        if ((gateway & mask) != network || gateway == network || gateway == broadcast) {
            c.problem =
                "gateway: " + text(gateway) + " is not a host of the reader's network " + cidr;
            return c;
        }
        if (gateway == ip) {
            c.problem = "ip: " + text(ip) + " is the gateway's address";
            return c;
        }
    }
    // An address the block already has, or the reader already answers at, is no new claim, so
    // finding it among this computer's addresses is not a clash.
    const bool newAddress = ip != before.u32(field::ip) && ip != context.reachedAt;
    if (newAddress) {
        for (const HostAddress &h : context.host) {
            if (h.address == ip) {
                c.problem = "ip: " + text(ip) + " is an address of this computer";
                return c;
            }
        }
    }
    // Where a DHCP reader ends up is the DHCP server's choice.
    if (mode == 1 || context.force)
        return c;
    // From here on the problems are about reach and not about validity, so each of them sets
    // needsForce.
    if (newAddress && !site::onHostNetwork(ip, context.host)) {
        c.needsForce = true;
        c.problem = "ip: " + text(ip) +
                    " is on no network of this computer, which could not reach the reader there";
        return c;
    }
    // This computer must stay inside the reader's network, or, for a reader
    // reached through a router, the reader must keep a gateway to answer by.
    const bool routed = !site::onHostNetwork(context.reachedAt, context.host);
    if (routed) {
        // Only an unchanged 0 gets this far, as a change to 0 was refused above.
        if (gateway == 0) {
            c.needsForce = true;
            c.problem = "gateway: the reader is reached through a router, and without a gateway "
                        "it could not answer this computer";
        }
    } else if (!reachableFromHost(ip, mask, context.host)) {
        c.needsForce = true;
        c.problem = "netmask: the reader's network " + cidr +
                    " leaves out every address of this computer, which could not reach the "
                    "reader there";
    }
    return c;
}

MoveCheck checkMoves(const std::vector<uint32_t> &current, const std::vector<PlannedMove> &moves,
                     const std::vector<uint32_t> &known)
{
    MoveCheck c;
    for (size_t i = 0; i < moves.size(); ++i) {
        const PlannedMove &m = moves[i];
        // Set before the tests, so that a problem is returned with the move it was found at; when
        // all moves pass, item ends as -1.
        c.item = m.item;
        // Looking at earlier moves is enough, as a clashing pair is met at its second member. This
        // comes before the test for an unchanged address, so a reader that stays put still clashes
        // with another one moved onto it.
        for (size_t j = 0; j < i; ++j)
            if (moves[j].to == m.to) {
                c.problem = text(m.to) + " is given to two readers";
                return c;
            }
        // `current` is indexed by the move's item, not by its place in `moves`; at() throws when
        // the item is out of range.
        if (m.to == current.at(size_t(m.item)))
            continue;
        // In a swap of .10 and .11 with both in `known`, the first move already fails, because .11
        // still counts as held.
        if (std::find(known.begin(), known.end(), m.to) != known.end()) {
            c.problem = text(m.to) +
                        " is held by another reader; a swap or a chain of moves goes through a "
                        "free address, one run at a time";
            return c;
        }
    }
    c.item = -1;
    return c;
}

} // namespace site
