/*
 * Moves the slices of the parameter block in and out by command id, and maps block offsets onto
 * the shorter image. Both classes look a slice up with sliceOf, where width 0 means there is none.
 */
#include "parameters.h"

#include "commands.h"

#include <cstring>

namespace proto
{

ParameterBlock ParameterBlock::fromBytes(const uint8_t *p, size_t n)
{
    ParameterBlock b;
    if (p)
        std::memcpy(b.bytes_.data(), p, n < PARAMETER_BLOCK_LEN ? n : PARAMETER_BLOCK_LEN);
    return b;
}

std::vector<uint8_t> ParameterBlock::sliceBytes(uint32_t cmdId) const
{
    const Field f = sliceOf(cmdId);
    return f.width ? bytes(f) : std::vector<uint8_t>{};
}

bool ParameterBlock::applySlice(uint32_t cmdId, const uint8_t *p, size_t n)
{
    const Field f = sliceOf(cmdId);
    if (!f.width || !p)
        return false;
    // Set network carries the reader's name before the network group.
    if (cmdId == CMD_SET_NETWORK && n == findCommand(cmdId)->dataLen()) {
        // The 96-byte form loses its name here, which leaves the 80 bytes that the width test
        // below expects.
        p += DEVICE_NAME_LEN;
        n -= DEVICE_NAME_LEN;
    }
    if (n != f.width)
        return false;
    setBytes(f, p, n);
    return true;
}

long ParameterImage::imageIndex(size_t blockOffset)
{
    if (blockOffset < field::extended_options.offset)
        return long(blockOffset);
    if (blockOffset < field::card_output_group.offset)
        return -1;
    // Offset 648 becomes 540, and 719 becomes 611, the last byte of the image.
    if (blockOffset < PARAMETER_BLOCK_LEN)
        return long(blockOffset - field::extended_options.width);
    return -1;
}

void ParameterImage::copyFrom(const ParameterBlock &block, const Field &range)
{
    for (size_t off = range.offset; off < range.end() && off < PARAMETER_BLOCK_LEN; ++off)
        if (uint8_t *dst = pointer(off))
            *dst = *block.pointer(off);
}

std::vector<uint8_t> ParameterImage::sliceBytes(uint32_t cmdId) const
{
    // A slice inside the gap has a width, but bytes() returns nothing for it.
    const Field f = sliceOf(cmdId);
    return f.width ? bytes(f) : std::vector<uint8_t>{};
}

} // namespace proto
