#include "parameters.h"

#include "commands.h"

#include <cstring>

namespace proto
{

const std::vector<Slice> &setCommandSlices()
{
    static const std::vector<Slice> slices = {
        {CMD_SET_OUTPUT_TYPE, {408, 4}},  {CMD_SET_CARD_INPUT_FORMAT, {412, 4}},
        {CMD_SET_KEYBOARD, {416, 4}},     {CMD_SET_CODE_PREFIX, {420, 36}},
        {CMD_SET_CODE_SUFFIX, {456, 36}}, {CMD_SET_FILL_LIGHT, {492, 4}},
        {CMD_SET_WORK_MODE, {496, 4}},    {CMD_SET_HIDDEN_OPTION, {500, 4}},
        {CMD_SET_BUZZER, {504, 4}},       {CMD_SET_CLOUD, {208, 200}},
        {CMD_SET_WG_PULSE, {508, 8}},     {CMD_SET_UART, {516, 20}},
        {CMD_SET_RESTART, {536, 4}},      {CMD_SET_CODE_OPTIONS, {540, 108}},
        {CMD_SET_CARD_OUTPUT, {648, 72}},
    };
    return slices;
}

Field sliceOf(uint32_t cmdId)
{
    if (cmdId == CMD_SET_NETWORK)
        return field::network_group;
    for (const Slice &s : setCommandSlices())
        if (s.cmdId == cmdId)
            return s.range;
    return Field{0, 0};
}

bool isSetCommand(uint32_t cmdId)
{
    return sliceOf(cmdId).width != 0;
}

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
    if (cmdId == CMD_SET_NETWORK && n == 16 + NETWORK_GROUP_LEN) {
        p += 16;
        n -= 16;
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
