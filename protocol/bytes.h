// Little-endian reads and writes at explicit offsets. Every wire record in this
// tree is encoded and decoded through these, never by casting structs over buffers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace proto
{

inline uint32_t readLe32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void writeLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

} // namespace proto
