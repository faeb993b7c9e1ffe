// The reader's 720-byte parameter block: one table of field offsets shared by
// both tools and the simulator, and tavrin's parameter image (the block without
// its extended-options group). The slice each command carries is in commands.h.
#pragma once

#include "bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proto
{

constexpr size_t PARAMETER_BLOCK_LEN = 720;
constexpr size_t NETWORK_GROUP_LEN = 80;
constexpr size_t AFFIX_LEN = 32;
constexpr size_t CLOUD_TEXT_LEN = 32;
constexpr size_t CLOUD_TEXT_COUNT = 6;

struct Field {
    size_t offset;
    size_t width;
    constexpr size_t end() const { return offset + width; }
};

// Field offsets and widths of the block.
namespace field
{
constexpr Field dhcp{0, 4};
constexpr Field ip{4, 4};
constexpr Field netmask{8, 4};
constexpr Field gateway{12, 4};
constexpr Field dns1{16, 4};
constexpr Field dns2{20, 4};
constexpr Field server_addr{24, 48};
constexpr Field server_port{72, 4};
constexpr Field http_language{76, 4};
constexpr Field reserved{80, 128};
constexpr Field cloud_provider{208, 4};
constexpr Field cloud_server{212, 4};
constexpr Field cloud_texts{216, 192};
constexpr Field output_type{408, 4};       // slot
constexpr Field card_input_format{412, 4}; // slot
constexpr Field usbhid_last_add_enter{416, 1};
constexpr Field usbhid_last_add_newline{417, 1};
constexpr Field keyboard_reserved{418, 2};
constexpr Field tavrin_prefix_type{420, 4};
constexpr Field tavrin_prefix{424, 32};
constexpr Field tavrin_suffix_type{456, 4};
constexpr Field tavrin_suffix{460, 32};
constexpr Field scan_code_fill_light{492, 4}; // slot
constexpr Field work_mode{496, 4};            // slot
constexpr Field hidden_option{500, 4};        // slot
constexpr Field buzzer{504, 4};               // slot
constexpr Field wg_high_pulse{508, 4};
constexpr Field wg_low_pulse{512, 4};
constexpr Field uart_baudrate{516, 4};
constexpr Field uart_databits{520, 4};
constexpr Field uart_stopbits{524, 4};
constexpr Field uart_parity{528, 4};
constexpr Field uart_tavrin_format{532, 4};
constexpr Field restart_interval{536, 4};
constexpr Field net_protocol{540, 1};
constexpr Field card_number_format{541, 1};
constexpr Field encrypt{542, 1};
constexpr Field usage_count{543, 1};
constexpr Field output_from_digit{544, 4};
constexpr Field work_mode_2{548, 4};
constexpr Field ntp_addr{552, 48};
constexpr Field backup_addr{600, 48};
constexpr Field uart_card_format{648, 4};
constexpr Field card_prefix_suffix_type{652, 4};
constexpr Field card_prefix{656, 32};
constexpr Field card_suffix{688, 32};

// Cloud text i (0 to 5).
constexpr Field cloud_text(size_t i)
{
    return Field{cloud_texts.offset + i * CLOUD_TEXT_LEN, CLOUD_TEXT_LEN};
}

// Groups.
constexpr Field network_group{0, NETWORK_GROUP_LEN};
constexpr Field extended_options{540, 108};
constexpr Field card_output_group{648, 72};
} // namespace field

static_assert(field::card_suffix.end() == PARAMETER_BLOCK_LEN, "the block is 720 bytes");
static_assert(field::cloud_texts.end() == field::output_type.offset, "cloud group is contiguous");

// Field accessors shared by the block and the image. `Storage` gives pointer(offset)
// for a block offset, or nullptr where the storage has no such byte.
template <class Storage> class FieldAccess
{
public:
    // True when every byte of the field is held here, contiguously.
    bool has(const Field &f) const
    {
        if (f.width == 0)
            return false;
        const uint8_t *first = self().pointer(f.offset);
        const uint8_t *last = self().pointer(f.end() - 1);
        return first && last && size_t(last - first) == f.width - 1;
    }

    uint32_t u32(const Field &f) const;
    void setU32(const Field &f, uint32_t v);
    uint8_t u8(const Field &f) const;
    void setU8(const Field &f, uint8_t v);
    // First byte of a slot, read as signed.
    int8_t slot(const Field &f) const { return int8_t(u8(f)); }
    // Writes only the first byte of a slot; its upper three bytes stay as they are.
    void setSlot(const Field &f, uint8_t v) { setU8(f, v); }

    // Text up to the first NUL, at most the field's width.
    std::string text(const Field &f) const;
    // Clears the field, then writes at most width-1 bytes so that a NUL always ends it.
    void setText(const Field &f, const std::string &s);

    std::vector<uint8_t> bytes(const Field &f) const;
    // Copies min(width, n) bytes; the rest of the field is left as it was.
    void setBytes(const Field &f, const uint8_t *p, size_t n);

private:
    const Storage &self() const { return static_cast<const Storage &>(*this); }
    Storage &self() { return static_cast<Storage &>(*this); }
};

class ParameterBlock : public FieldAccess<ParameterBlock>
{
public:
    ParameterBlock() { bytes_.fill(0); }
    // Takes the first 720 bytes of `p`; `n` shorter than that leaves the rest zero.
    static ParameterBlock fromBytes(const uint8_t *p, size_t n);

    const uint8_t *data() const { return bytes_.data(); }
    uint8_t *data() { return bytes_.data(); }
    static constexpr size_t size() { return PARAMETER_BLOCK_LEN; }

    const uint8_t *pointer(size_t offset) const
    {
        return offset < PARAMETER_BLOCK_LEN ? bytes_.data() + offset : nullptr;
    }
    uint8_t *pointer(size_t offset)
    {
        return offset < PARAMETER_BLOCK_LEN ? bytes_.data() + offset : nullptr;
    }

    // The bytes a set command carries from this block (command 32: the network group).
    std::vector<uint8_t> sliceBytes(uint32_t cmdId) const;
    // Applies a set command's data to its slice; false when the id or length is
    // wrong. Command 32 takes its 96-byte request data (name, then network group)
    // or the 80 bytes of the network group alone.
    bool applySlice(uint32_t cmdId, const uint8_t *p, size_t n);

    bool operator==(const ParameterBlock &o) const { return bytes_ == o.bytes_; }
    bool operator!=(const ParameterBlock &o) const { return !(*this == o); }

private:
    std::array<uint8_t, PARAMETER_BLOCK_LEN> bytes_;
};

// tavrin's copy of a reader's block: offsets 0 to 539 followed directly by
// offsets 648 to 719. Addressed by block offsets; the extended-options group
// (540 to 647) has no bytes here.
constexpr size_t PARAMETER_IMAGE_LEN = PARAMETER_BLOCK_LEN - field::extended_options.width;
static_assert(PARAMETER_IMAGE_LEN == 612, "the image is 540 + 72 bytes");

class ParameterImage : public FieldAccess<ParameterImage>
{
public:
    ParameterImage() { bytes_.fill(0); }

    const uint8_t *data() const { return bytes_.data(); }
    static constexpr size_t size() { return PARAMETER_IMAGE_LEN; }

    // Image index of a block offset, or -1 for the extended-options group and beyond.
    static long imageIndex(size_t blockOffset);

    const uint8_t *pointer(size_t offset) const
    {
        const long i = imageIndex(offset);
        return i < 0 ? nullptr : bytes_.data() + i;
    }
    uint8_t *pointer(size_t offset)
    {
        const long i = imageIndex(offset);
        return i < 0 ? nullptr : bytes_.data() + i;
    }

    // Copies the block bytes of `range` into the image (those the image holds).
    void copyFrom(const ParameterBlock &block, const Field &range);
    // The image's bytes of a set command's slice; empty for commands whose
    // slice the image does not hold (42) and for ids without a slice.
    std::vector<uint8_t> sliceBytes(uint32_t cmdId) const;

    bool operator==(const ParameterImage &o) const { return bytes_ == o.bytes_; }

private:
    std::array<uint8_t, PARAMETER_IMAGE_LEN> bytes_;
};

// ---- template implementation ------------------------------------------------

template <class S> uint32_t FieldAccess<S>::u32(const Field &f) const
{
    if (f.width < 4 || !has(f))
        return 0;
    return readLe32(self().pointer(f.offset));
}

template <class S> void FieldAccess<S>::setU32(const Field &f, uint32_t v)
{
    if (f.width < 4 || !has(f))
        return;
    writeLe32(self().pointer(f.offset), v);
}

template <class S> uint8_t FieldAccess<S>::u8(const Field &f) const
{
    const uint8_t *p = self().pointer(f.offset);
    return p ? *p : 0;
}

template <class S> void FieldAccess<S>::setU8(const Field &f, uint8_t v)
{
    if (uint8_t *p = self().pointer(f.offset))
        *p = v;
}

template <class S> std::string FieldAccess<S>::text(const Field &f) const
{
    if (!has(f))
        return {};
    const uint8_t *p = self().pointer(f.offset);
    size_t n = 0;
    while (n < f.width && p[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char *>(p), n);
}

template <class S> void FieldAccess<S>::setText(const Field &f, const std::string &s)
{
    if (!has(f) || f.width == 0)
        return;
    uint8_t *p = self().pointer(f.offset);
    for (size_t i = 0; i < f.width; ++i)
        p[i] = 0;
    const size_t n = s.size() < f.width - 1 ? s.size() : f.width - 1;
    for (size_t i = 0; i < n; ++i)
        p[i] = uint8_t(s[i]);
}

template <class S> std::vector<uint8_t> FieldAccess<S>::bytes(const Field &f) const
{
    if (!has(f))
        return {};
    const uint8_t *p = self().pointer(f.offset);
    return std::vector<uint8_t>(p, p + f.width);
}

template <class S> void FieldAccess<S>::setBytes(const Field &f, const uint8_t *src, size_t n)
{
    if (!has(f) || !src)
        return;
    uint8_t *p = self().pointer(f.offset);
    const size_t m = n < f.width ? n : f.width;
    for (size_t i = 0; i < m; ++i)
        p[i] = src[i];
}

} // namespace proto
