// DISCOVER_DEV_T: the data of a search reply and of the set-network request: a
// 16-byte reader name followed by the 80-byte network group of the block.
#pragma once

#include "parameters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace proto
{

constexpr size_t DISCOVER_DEV_LEN = 96;
constexpr size_t DEVICE_NAME_LEN = 16;
// Offset of the reader's IPv4 address inside the record (the network group's `ip`).
constexpr size_t DISCOVER_IP_OFFSET = DEVICE_NAME_LEN + field::ip.offset;

struct DISCOVER_DEV_T {
    std::array<uint8_t, DISCOVER_DEV_LEN> bytes{};

    // Takes exactly 96 bytes; nullopt-free by design: callers check the length first.
    static DISCOVER_DEV_T fromBytes(const uint8_t *p)
    {
        DISCOVER_DEV_T d;
        for (size_t i = 0; i < DISCOVER_DEV_LEN; ++i)
            d.bytes[i] = p[i];
        return d;
    }
    // Takes at most 96 of the `n` bytes at `p`; bytes not received stay zero.
    static DISCOVER_DEV_T fromBytes(const uint8_t *p, size_t n);
    // Builds a record from a name (cut to 16 bytes) and a block's network group.
    static DISCOVER_DEV_T make(const std::string &name, const ParameterBlock &block);
    // The same from the 80 network-group bytes at `group` (for example a parameter image's).
    static DISCOVER_DEV_T make(const std::string &name, const uint8_t *group);

    // Name bytes up to the first NUL, at most 16.
    std::string name() const;
    // Writes the name NUL-padded; a 16-byte name has no terminator.
    void setName(const std::string &name);
    // IPv4 address in host order (most significant byte = first octet).
    uint32_t ip() const;
    void setIp(uint32_t ip);
    // The network group as block bytes 0 to 79.
    const uint8_t *networkGroup() const { return bytes.data() + DEVICE_NAME_LEN; }
};

} // namespace proto
