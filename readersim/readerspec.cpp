/*
 * Turns reader specs from text into names, addresses and netmasks, one at a time or as a numbered
 * range. Both ways get their mask from netmaskOf, and both report failure through an empty result
 * with the reason in `error`.
 */
#include "readersim/readerspec.h"

#include "protocol/conversions.h"
#include "protocol/discovery.h"

#include <cstdio>

namespace readersim
{

uint32_t netmaskOf(int prefix)
{
    // For /8, 0xFFFFFFFF shifted right by 8 is 0x00FFFFFF, and inverting it gives 0xFF000000. The
    // ends are handled apart because a shift by 32 is undefined.
    return prefix <= 0 ? 0 : prefix >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
}

static std::optional<int> parsePrefix(const std::string &s)
{
    // Two digits at most also keep the sum below from overflowing.
    if (s.empty() || s.size() > 2)
        return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < 1 || v > 32)
        return std::nullopt;
    return v;
}

std::optional<ReaderSpec> parseReaderSpec(const std::string &text, std::string &error)
{
    // The last @ separates, so a name may contain one itself.
    const size_t at = text.rfind('@');
    if (at == std::string::npos) {
        error = "\"" + text + "\": expected NAME@ADDRESS[/PREFIX]";
        return std::nullopt;
    }
    ReaderSpec spec;
    spec.name = text.substr(0, at);
    if (spec.name.empty() || spec.name.size() > proto::DEVICE_NAME_LEN) {
        error = "\"" + text + "\": a reader name has 1 to 16 bytes";
        return std::nullopt;
    }
    std::string addr = text.substr(at + 1);
    int prefix = DEFAULT_PREFIX;
    const size_t slash = addr.find('/');
    if (slash != std::string::npos) {
        const auto p = parsePrefix(addr.substr(slash + 1));
        if (!p) {
            error = "\"" + text + "\": the prefix length is 1 to 32";
            return std::nullopt;
        }
        prefix = *p;
        addr.resize(slash);
    }
    const auto ip = proto::ipv4FromText(addr);
    if (!ip || *ip == 0) {
        error = "\"" + text + "\": \"" + addr + "\" is not an IPv4 address";
        return std::nullopt;
    }
    spec.ip = *ip;
    spec.netmask = netmaskOf(prefix);
    return spec;
}

std::vector<ReaderSpec> readerRange(unsigned count, uint32_t first, int prefix, std::string &error)
{
    std::vector<ReaderSpec> out;
    if (count == 0 || count > 99999) {
        error = "the reader count is 1 to 99999";
        return out;
    }
    if (uint64_t(first) + count - 1 > 0xFFFFFFFEull) {
        error = "the addresses of so many readers run past the address space";
        return out;
    }
    for (unsigned i = 0; i < count; ++i) {
        // Four digits are a minimum: the longest name, SIM-99999, needs 10 bytes with its NUL.
        char name[17];
        std::snprintf(name, sizeof name, "SIM-%04u", i + 1);
        out.push_back(ReaderSpec{name, first + i, netmaskOf(prefix)});
    }
    return out;
}

} // namespace readersim
