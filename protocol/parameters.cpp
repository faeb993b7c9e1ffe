#include "protocol/parameters.h"

#include "protocol/commands.h"

#include <cstring>

namespace proto
{

namespace
{

// A reply's block starts right after the 17-byte header, so it is never
// aligned; the copy goes in unaligned 16-byte moves, which cost the same at
// any address (the compiler's inline string copy slows down on such a source).
typedef uint8_t Chunk __attribute__((vector_size(16)));

#if defined(__GNUC__) && !defined(__clang__)
// Kept as the loop it is: GCC would turn it back into the string copy.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
void copyChunks(uint8_t *to, const uint8_t *from, size_t chunks)
{
    for (size_t i = 0; i < chunks; ++i) {
        Chunk c;
        std::memcpy(&c, from + i * sizeof c, sizeof c);
        std::memcpy(to + i * sizeof c, &c, sizeof c);
    }
}

} // namespace

ParameterBlock ParameterBlock::fromBytes(const uint8_t *p, size_t n)
{
    // Each byte written once: the received ones copied, only the missing tail zeroed.
    ParameterBlock b(Uninitialised{});
    const size_t copied = p ? (n < PARAMETER_BLOCK_LEN ? n : PARAMETER_BLOCK_LEN) : 0;
    static_assert(PARAMETER_BLOCK_LEN % sizeof(Chunk) == 0, "the block is whole chunks");
    if (copied == PARAMETER_BLOCK_LEN)
        copyChunks(b.bytes_.data(), p, PARAMETER_BLOCK_LEN / sizeof(Chunk));
    else if (copied)
        std::memcpy(b.bytes_.data(), p, copied);
    std::memset(b.bytes_.data() + copied, 0, PARAMETER_BLOCK_LEN - copied);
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
    const Field f = sliceOf(cmdId);
    return f.width ? bytes(f) : std::vector<uint8_t>{};
}

} // namespace proto
