/*
 * Builds and reads the 96-byte discovery record, whose name and network group sit back to back in
 * one zero-initialised array. Whatever a short input or a null pointer does not supply therefore
 * stays zero.
 */
#include "protocol/discovery.h"

#include "protocol/bytes.h"

#include <algorithm>

namespace proto
{

static_assert(DEVICE_NAME_LEN + NETWORK_GROUP_LEN == DISCOVER_DEV_LEN, "the record is 96 bytes");

DISCOVER_DEV_T DISCOVER_DEV_T::fromBytes(const uint8_t *p, size_t n)
{
    DISCOVER_DEV_T d;
    const size_t m = p ? std::min(n, DISCOVER_DEV_LEN) : 0;
    for (size_t i = 0; i < m; ++i)
        d.bytes[i] = p[i];
    return d;
}

DISCOVER_DEV_T DISCOVER_DEV_T::make(const std::string &name, const ParameterBlock &block)
{
    // Works because the network group is the start of the block, so its first 80 bytes are copied.
    return make(name, block.data());
}

DISCOVER_DEV_T DISCOVER_DEV_T::make(const std::string &name, const uint8_t *group)
{
    DISCOVER_DEV_T d;
    d.setName(name);
    for (size_t i = 0; group && i < NETWORK_GROUP_LEN; ++i)
        d.bytes[DEVICE_NAME_LEN + i] = group[i];
    return d;
}

std::string DISCOVER_DEV_T::name() const
{
    size_t n = 0;
    while (n < DEVICE_NAME_LEN && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char *>(bytes.data()), n);
}

void DISCOVER_DEV_T::setName(const std::string &name)
{
    // All 16 bytes are written, so a shorter name leaves no rest of a longer one.
    for (size_t i = 0; i < DEVICE_NAME_LEN; ++i)
        bytes[i] = i < name.size() ? uint8_t(name[i]) : 0;
}

uint32_t DISCOVER_DEV_T::ip() const
{
    return readLe32(bytes.data() + DISCOVER_IP_OFFSET);
}

void DISCOVER_DEV_T::setIp(uint32_t ip)
{
    writeLe32(bytes.data() + DISCOVER_IP_OFFSET, ip);
}

} // namespace proto
