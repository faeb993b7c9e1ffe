/*
 * Checks the 720-byte parameter block, the slices of it that set commands carry, and the 612-byte
 * image that lacks block bytes 540 to 647. The tables repeat offsets and widths as literal
 * numbers, so a slip in the library's own definitions is not copied into the expectation. Slices
 * are taken out with sliceBytes and put back with applySlice; the image is filled from a block by
 * copyFrom and then addressed by the same block offsets. A patterned block serves as input
 * wherever the question is which bytes moved.
 */
#include "protocol/commands.h"
#include "protocol/parameters.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

#include <map>

using namespace proto;

namespace
{

// Pairs the library's definition of a field with the place the test expects. The entries must
// cover the block without gap or overlap, so a new field has to be cut out of an existing one here
// as well.
struct NamedField {
    const char *name;
    Field field;
    size_t offset; // as the readers lay the block out
    size_t width;
};

// clang-format off
const NamedField blockFields[] = {
    {"dhcp", field::dhcp, 0, 4},
    {"ip", field::ip, 4, 4},
    {"netmask", field::netmask, 8, 4},
    {"gateway", field::gateway, 12, 4},
    {"dns1", field::dns1, 16, 4},
    {"dns2", field::dns2, 20, 4},
    {"server_addr", field::server_addr, 24, 48},
    {"server_port", field::server_port, 72, 4},
    {"http_language", field::http_language, 76, 4},
    {"reserved", field::reserved, 80, 128},
    {"cloud_provider", field::cloud_provider, 208, 4},
    {"cloud_server", field::cloud_server, 212, 4},
    {"cloud_text1", field::cloud_text(0), 216, 32},
    {"cloud_text2", field::cloud_text(1), 248, 32},
    {"cloud_text3", field::cloud_text(2), 280, 32},
    {"cloud_text4", field::cloud_text(3), 312, 32},
    {"cloud_text5", field::cloud_text(4), 344, 32},
    {"cloud_text6", field::cloud_text(5), 376, 32},
    {"output_type", field::output_type, 408, 4},
    {"card_input_format", field::card_input_format, 412, 4},
    {"usbhid_last_add_enter", field::usbhid_last_add_enter, 416, 1},
    {"usbhid_last_add_newline", field::usbhid_last_add_newline, 417, 1},
    {"keyboard_reserved", field::keyboard_reserved, 418, 2},
    {"tavrin_prefix_type", field::tavrin_prefix_type, 420, 4},
    {"tavrin_prefix", field::tavrin_prefix, 424, 32},
    {"tavrin_suffix_type", field::tavrin_suffix_type, 456, 4},
    {"tavrin_suffix", field::tavrin_suffix, 460, 32},
    {"scan_code_fill_light", field::scan_code_fill_light, 492, 4},
    {"work_mode", field::work_mode, 496, 4},
    {"hidden_option", field::hidden_option, 500, 4},
    {"buzzer", field::buzzer, 504, 4},
    {"wg_high_pulse", field::wg_high_pulse, 508, 4},
    {"wg_low_pulse", field::wg_low_pulse, 512, 4},
    {"uart_baudrate", field::uart_baudrate, 516, 4},
    {"uart_databits", field::uart_databits, 520, 4},
    {"uart_stopbits", field::uart_stopbits, 524, 4},
    {"uart_parity", field::uart_parity, 528, 4},
    {"uart_tavrin_format", field::uart_tavrin_format, 532, 4},
    {"restart_interval", field::restart_interval, 536, 4},
    {"net_protocol", field::net_protocol, 540, 1},
    {"card_number_format", field::card_number_format, 541, 1},
    {"encrypt", field::encrypt, 542, 1},
    {"usage_count", field::usage_count, 543, 1},
    {"output_from_digit", field::output_from_digit, 544, 4},
    {"work_mode_2", field::work_mode_2, 548, 4},
    {"ntp_addr", field::ntp_addr, 552, 48},
    {"backup_addr", field::backup_addr, 600, 48},
    {"uart_card_format", field::uart_card_format, 648, 4},
    {"card_prefix_suffix_type", field::card_prefix_suffix_type, 652, 4},
    {"card_prefix", field::card_prefix, 656, 32},
    {"card_suffix", field::card_suffix, 688, 32},
};

// Set command -> first and last block byte of the data it carries.
struct CommandSlice {
    uint32_t cmdId;
    size_t first;
    // Inclusive: command 6 carries 411 - 408 + 1 = 4 bytes.
    size_t last;
};
// CMD_SET_NETWORK is left out because its request data has a name in front; it has its own test.
// With its bytes 0 to 79 added, these slices cover the block except for bytes 80 to 207, which no
// set command carries.
const CommandSlice commandSlices[] = {
    {6, 408, 411},  {8, 412, 415},  {10, 416, 419}, {12, 420, 455}, {14, 456, 491},
    {16, 492, 495}, {18, 496, 499}, {20, 500, 503}, {22, 504, 507}, {24, 208, 407},
    {28, 508, 515}, {38, 516, 535}, {40, 536, 539}, {42, 540, 647}, {44, 648, 719},
};
// clang-format on

// A block whose byte i is distinct from its neighbours, to show which bytes moved.
ParameterBlock patternedBlock()
{
    ParameterBlock b;
    // Values run from 1 to 251 and start again, so byte 250 holds 251 and byte 251 holds 1. No
    // byte is zero, which keeps a copied byte apart from a cleared one, and the period of 251 does
    // not line up with the field widths.
    for (size_t i = 0; i < b.size(); ++i)
        b.data()[i] = uint8_t(i % 251 + 1);
    return b;
}

// Both ends are inclusive, as in the command table, hence the + 1: 4 and 7 give four bytes.
std::vector<uint8_t> blockRange(const ParameterBlock &b, size_t first, size_t last)
{
    return std::vector<uint8_t>(b.data() + first, b.data() + last + 1);
}

} // namespace

TEST(ParameterBlock, EveryFieldLandsAtItsOffset)
{
    // Write each field through the table with its own byte value; build the
    // expected block from the literal offsets alone; compare byte by byte.
    ParameterBlock block;
    std::vector<uint8_t> expected(720, 0);
    // The fill value of the field that claimed each byte, or -1 while it is free. This finds
    // overlaps during the loop and gaps after it.
    std::vector<int> owner(720, -1);
    // Starts at 1 because 0 means a byte nobody has written. Each field gets its own value, so a
    // write that lands in a neighbour shows in the final comparison.
    uint8_t value = 1;
    for (const NamedField &f : blockFields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.field.offset, f.offset);
        EXPECT_EQ(f.field.width, f.width);
        ASSERT_TRUE(block.has(f.field));
        const std::vector<uint8_t> fill(f.width, value);
        block.setBytes(f.field, fill.data(), fill.size());
        for (size_t i = f.offset; i < f.offset + f.width; ++i) {
            EXPECT_EQ(owner[i], -1) << "byte " << i << " in two fields";
            owner[i] = value;
            expected[i] = value;
        }
        ++value;
    }
    for (size_t i = 0; i < 720; ++i)
        EXPECT_NE(owner[i], -1) << "byte " << i << " belongs to no field";
    EXPECT_EQ(std::vector<uint8_t>(block.data(), block.data() + 720), expected);
}

TEST(ParameterBlock, NumbersAndSlotsAreLittleEndianInPlace)
{
    ParameterBlock b;
    b.setU32(field::ip, 0x0A000001); // 10.0.0.1
    b.setU32(field::server_port, 24680);
    b.setU32(field::uart_baudrate, 115200);
    b.setU8(field::net_protocol, 2);
    EXPECT_EQ(blockRange(b, 4, 7), hexBytes("0100000a"));
    // 24680 is 0x6068, so the low byte 68 comes first; likewise 115200 is 0x0001C200.
    EXPECT_EQ(blockRange(b, 72, 75), hexBytes("68600000"));
    EXPECT_EQ(blockRange(b, 516, 519), hexBytes("00c20100"));
    EXPECT_EQ(blockRange(b, 540, 540), hexBytes("02"));

    // A slot's value is its first byte; writing it leaves the other three as
    // they were, since those go back to the reader unchanged.
    const auto slot = hexBytes("07 aa bb cc");
    b.setBytes(field::output_type, slot.data(), slot.size());
    EXPECT_EQ(b.slot(field::output_type), 7);
    b.setSlot(field::output_type, 10);
    EXPECT_EQ(blockRange(b, 408, 411), hexBytes("0a aabbcc"));
    // The slot's byte is read as a signed number, so 0xFF comes back as -1 and not as 255.
    b.setSlot(field::work_mode, 0xFF);
    EXPECT_EQ(b.slot(field::work_mode), -1);
}

TEST(ParameterBlock, TextFields)
{
    // Starting from a patterned block shows that the whole field is cleared: without that, old
    // bytes would follow the 14 characters instead of 34 zeros.
    ParameterBlock b = patternedBlock();
    // Cleared, then at most 47 bytes so that a NUL always ends it.
    b.setText(field::server_addr, "reader.example");
    EXPECT_EQ(blockRange(b, 24, 71), hexBytes("7265616465722e6578616d706c65") + repeated(34, 0));
    EXPECT_EQ(b.text(field::server_addr), "reader.example");
    b.setText(field::server_addr, std::string(60, 'x'));
    EXPECT_EQ(blockRange(b, 24, 71), repeated(47, 'x') + repeated(1, 0));
    // The pattern puts 72 + 1 = 73, or 0x49, at byte 72.
    EXPECT_EQ(blockRange(b, 72, 72), hexBytes("49")); // the next field is untouched

    // A text that fills its field has no terminator; reading stops at the field's end.
    const auto full = repeated(48, 'n');
    // setBytes writes the bytes as given and adds no terminator, unlike setText, so it can fill
    // all 48.
    b.setBytes(field::ntp_addr, full.data(), full.size());
    EXPECT_EQ(b.text(field::ntp_addr), std::string(48, 'n'));
}

TEST(ParameterBlock, FromBytesTakesAtMostTheBlock)
{
    std::vector<uint8_t> reply(800, 0xEE);
    reply[0] = 1;
    // The last byte that still belongs to the block; the 80 bytes after it must be dropped.
    reply[719] = 0x42;
    const ParameterBlock b = ParameterBlock::fromBytes(reply.data(), reply.size());
    EXPECT_EQ(b.u32(field::dhcp), 0xEEEEEE01u);
    EXPECT_EQ(b.u8(Field{719, 1}), 0x42);

    const ParameterBlock shortBlock = ParameterBlock::fromBytes(reply.data(), 10);
    // Ten bytes of input reach offset 9, so of the netmask at 8 to 11 only the first two bytes
    // arrive and the others stay zero.
    EXPECT_EQ(blockRange(shortBlock, 8, 11), hexBytes("eeee0000"));
    EXPECT_EQ(ParameterBlock::fromBytes(nullptr, 720), ParameterBlock());
}

TEST(ParameterBlock, EachSetCommandCarriesItsSlice)
{
    const ParameterBlock b = patternedBlock();
    std::map<uint32_t, bool> seen;
    for (const CommandSlice &c : commandSlices) {
        SCOPED_TRACE(c.cmdId);
        const size_t len = c.last - c.first + 1;
        EXPECT_TRUE(isSetCommand(c.cmdId));
        EXPECT_EQ(sliceOf(c.cmdId).offset, c.first);
        EXPECT_EQ(sliceOf(c.cmdId).width, len);
        EXPECT_EQ(b.sliceBytes(c.cmdId), blockRange(b, c.first, c.last));

        // Applying the slice to an empty block changes exactly those bytes.
        ParameterBlock target;
        const auto data = b.sliceBytes(c.cmdId);
        EXPECT_TRUE(target.applySlice(c.cmdId, data.data(), data.size()));
        for (size_t i = 0; i < 720; ++i) {
            const bool inside = i >= c.first && i <= c.last;
            // The pattern has no zeros, so a byte missing inside the slice is noticed as surely as
            // one changed outside it.
            ASSERT_EQ(target.data()[i], inside ? b.data()[i] : 0) << "byte " << i;
        }
        // Data one byte shorter than the slice is refused instead of being applied in part.
        EXPECT_FALSE(target.applySlice(c.cmdId, data.data(), data.size() - 1));
        seen[c.cmdId] = true;
    }
    // The list the library exposes names exactly these commands.
    EXPECT_EQ(setCommandSlices().size(), std::size(commandSlices));
    // An id missing from the table is inserted as false by the map and fails here. The size check
    // before it catches a command that the library lacks.
    for (const Slice &s : setCommandSlices())
        EXPECT_TRUE(seen[s.cmdId]) << s.cmdId;

    for (uint32_t id : {0u, 1u, 2u, 3u, 4u, 7u, 26u, 30u, 31u, 34u, 36u, 46u})
        EXPECT_FALSE(isSetCommand(id)) << id;
}

// The two directions differ for this command. sliceBytes gives just the 80 block bytes, whereas
// applySlice expects the complete request data of 96 bytes and skips the name, so the output of
// one cannot be fed straight to the other.
TEST(ParameterBlock, SetNetworkCarriesNameThenNetworkGroup)
{
    const ParameterBlock b = patternedBlock();
    EXPECT_EQ(sliceOf(CMD_SET_NETWORK).offset, 0u);
    EXPECT_EQ(sliceOf(CMD_SET_NETWORK).width, 80u);
    EXPECT_EQ(b.sliceBytes(CMD_SET_NETWORK), blockRange(b, 0, 79));

    // The request data is 96 bytes: the name, then block bytes 0 to 79.
    const auto request = repeated(16, 'N') + blockRange(b, 0, 79);
    ParameterBlock target;
    EXPECT_TRUE(target.applySlice(CMD_SET_NETWORK, request.data(), request.size()));
    // Had the name been applied too, the block would begin with sixteen N's and the rest would be
    // shifted by 16.
    EXPECT_EQ(blockRange(target, 0, 79), blockRange(b, 0, 79));
    EXPECT_EQ(blockRange(target, 80, 719), repeated(640, 0));
    EXPECT_FALSE(target.applySlice(CMD_SET_NETWORK, request.data(), 95));
}

TEST(ParameterImage, HoldsTheBlockWithoutTheExtendedOptions)
{
    // 720 block bytes less the 108 from 540 to 647.
    EXPECT_EQ(ParameterImage::size(), 612u);
    // clang-format off
    const std::pair<size_t, long> mapping[] = {
        {0, 0}, {539, 539}, {540, -1}, {600, -1}, {647, -1},
        {648, 540}, {719, 611}, {720, -1}, {100000, -1},
    };
    // clang-format on
    for (const auto &m : mapping)
        EXPECT_EQ(ParameterImage::imageIndex(m.first), m.second) << m.first;

    const ParameterBlock b = patternedBlock();
    ParameterImage image;
    // A range may span the gap: its missing bytes are skipped and the others land on both sides.
    image.copyFrom(b, Field{0, 720});
    EXPECT_EQ(std::vector<uint8_t>(image.data(), image.data() + 612),
              blockRange(b, 0, 539) + blockRange(b, 648, 719));

    // Fields are addressed by block offsets, on both sides of the gap.
    EXPECT_EQ(image.u32(field::restart_interval), b.u32(field::restart_interval));
    // This field is at block offset 652 and so at image byte 544, which checks the shift for a
    // number behind the gap.
    EXPECT_EQ(image.u32(field::card_prefix_suffix_type), b.u32(field::card_prefix_suffix_type));
    EXPECT_FALSE(image.has(field::ntp_addr));
    // Bytes 536 to 539 are held but 540 to 543 are not; a field counts as present only if the
    // image holds all of it.
    EXPECT_FALSE(image.has(Field{536, 8})); // runs into the gap
    EXPECT_EQ(image.u32(field::work_mode_2), 0u);
    EXPECT_EQ(image.text(field::backup_addr), "");
    // The block offset here is 544. Used unshifted as an image index, it would overwrite
    // card_prefix_suffix_type.
    image.setU32(field::output_from_digit, 5); // no bytes there: nothing moves
    image.setText(field::ntp_addr, "ntp");
    EXPECT_EQ(std::vector<uint8_t>(image.data(), image.data() + 612),
              blockRange(b, 0, 539) + blockRange(b, 648, 719));
}

TEST(ParameterImage, SendsEachSliceItHolds)
{
    const ParameterBlock b = patternedBlock();
    ParameterImage image;
    image.copyFrom(b, Field{0, 720});
    for (const CommandSlice &c : commandSlices) {
        SCOPED_TRACE(c.cmdId);
        // This command's slice lies wholly in the gap, so there is nothing to send and the result
        // is empty.
        if (c.cmdId == CMD_SET_CODE_OPTIONS)
            EXPECT_TRUE(image.sliceBytes(c.cmdId).empty());
        else
            EXPECT_EQ(image.sliceBytes(c.cmdId), blockRange(b, c.first, c.last));
    }
    EXPECT_EQ(image.sliceBytes(CMD_SET_NETWORK), blockRange(b, 0, 79));
    // Empty also for a command that sets nothing, so a caller cannot tell the two cases apart by
    // the result alone.
    EXPECT_TRUE(image.sliceBytes(CMD_GET_PARAMETERS).empty());
}

TEST(ParameterImage, NeverReadReaderSendsZerosItDoesNotSupply)
{
    // Only the slot values are written; the upper slot bytes and bytes 418, 419
    // go out as the image holds them: zero for a reader never read.
    ParameterImage image;
    image.setSlot(field::output_type, 3);
    image.setU8(field::usbhid_last_add_enter, 1);
    EXPECT_EQ(image.sliceBytes(CMD_SET_OUTPUT_TYPE), hexBytes("03000000"));
    EXPECT_EQ(image.sliceBytes(CMD_SET_KEYBOARD), hexBytes("01000000"));

    // After a reply, the same writes keep what the reader sent there.
    ParameterBlock reply;
    const auto slot = hexBytes("01 11 22 33");
    const auto keys = hexBytes("00 00 44 55");
    reply.setBytes(field::output_type, slot.data(), 4);
    // One four-byte write covers both keyboard options and the two reserved bytes behind them, the
    // same range that CMD_SET_KEYBOARD carries.
    reply.setBytes(Field{416, 4}, keys.data(), 4);
    // The copy overwrites the values set earlier, so changes have to be made again after a reply
    // has been taken over, as the next two lines do.
    image.copyFrom(reply, Field{0, 720});
    image.setSlot(field::output_type, 3);
    image.setU8(field::usbhid_last_add_enter, 1);
    // Only the first byte changes, from 01 to 03; 11 22 33 are the reply's.
    EXPECT_EQ(image.sliceBytes(CMD_SET_OUTPUT_TYPE), hexBytes("03112233"));
    EXPECT_EQ(image.sliceBytes(CMD_SET_KEYBOARD), hexBytes("01004455"));
}
