/*
 * Checks how requests and replies are framed and how two validators judge a received datagram. A
 * packet starts with a 17-byte header: four little-endian 32-bit words for sync, aux, command id
 * and data length, then one checksum byte that covers the data alone. frameRequest keeps header
 * and data apart, while frameReply joins them into one datagram, which the validators take as
 * input. They return a status and, if it is Ok, the decoded header and a pointer to the data
 * inside the caller's buffer.
 */
#include "protocol/commands.h"
#include "protocol/packet.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

using namespace proto;

namespace
{

uint8_t checksumOf(const std::vector<uint8_t> &v)
{
    return dataChecksum(v.data(), v.size());
}

} // namespace

// The checksum is the inverted low byte of the sum. For "abc", 0x61 + 0x62 + 0x63 = 0x126, the low
// byte is 0x26 and its inverse 0xD9. No data sums to 0 and therefore gives 0xFF.
TEST(Checksum, KnownAnswers)
{
    EXPECT_EQ(checksumOf({}), 0xFF);
    EXPECT_EQ(checksumOf(hexBytes("616263")), 0xD9); // "abc"
    EXPECT_EQ(checksumOf(repeated(256, 1)), 0xFF);   // the sum wraps to 0
    EXPECT_EQ(checksumOf(hexBytes("ff")), 0x00);
    EXPECT_EQ(checksumOf(hexBytes("80 80 01")), 0xFE);
    EXPECT_EQ(dataChecksum(nullptr, 0), 0xFF);
}

TEST(Framing, HeaderOnlyRequestIsOneDatagramOf17Bytes)
{
    const auto r = frameRequest(CMD_SEARCH, nullptr, 0);
    ASSERT_TRUE(r);
    const std::vector<uint8_t> header(r->header.begin(), r->header.end());
    EXPECT_EQ(header, hexBytes("58585858 00000000 02000000 00000000 ff"));
    EXPECT_TRUE(r->data.empty());
}

TEST(Framing, RequestWithDataIsHeaderThenData)
{
    const auto data = hexBytes("01000000");
    const auto r = frameRequest(CMD_SET_OUTPUT_TYPE, data.data(), data.size());
    ASSERT_TRUE(r);
    const std::vector<uint8_t> header(r->header.begin(), r->header.end());
    EXPECT_EQ(header, hexBytes("58585858 00000000 06000000 04000000 fe"));
    EXPECT_EQ(r->data, hexBytes("01000000"));
}

TEST(Framing, AuxWordAndLengthAreLittleEndian)
{
    // 300 is 0x012C, sent as 2c 01 00 00. The length needs two bytes, and the aux word and id have
    // four different bytes each, so a wrong byte order shows.
    const auto data = repeated(300, 0);
    const auto r = frameRequest(0x01020304, data.data(), data.size(), 0xA1B2C3D4);
    ASSERT_TRUE(r);
    const std::vector<uint8_t> header(r->header.begin(), r->header.end());
    EXPECT_EQ(header, hexBytes("58585858 d4c3b2a1 04030201 2c010000 ff"));
}

TEST(Framing, DataOver1024BytesIsRefused)
{
    // One buffer serves both sides of the limit. The accepted length, 1024 or 0x0400, appears as
    // 00 04 in header bytes 12 and 13.
    const auto big = repeated(1025, 0x55);
    EXPECT_FALSE(frameRequest(CMD_SET_CLOUD, big.data(), 1025));
    const auto r = frameRequest(CMD_SET_CLOUD, big.data(), 1024);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data.size(), 1024u);
    EXPECT_EQ(r->header[12], 0x00);
    EXPECT_EQ(r->header[13], 0x04);
}

TEST(Framing, ReplyIsHeaderAndDataInOneDatagram)
{
    const auto data = hexBytes("616263");
    EXPECT_EQ(frameReply(replyId(CMD_SET_BUZZER), data.data(), data.size(), 7),
              hexBytes("58585858 07000000 17000000 03000000 d9 616263"));
}

TEST(Framing, HeaderDecodesItsOwnFields)
{
    const auto b = hexBytes("58585858 d4c3b2a1 1f000000 d0020000 5a");
    // decodeHeader gets no length, so the caller must make sure that 17 bytes are there. It only
    // splits fields: the checksum 5a is handed back as it came, with no data to compare it to.
    const MspSendCmd_t h = decodeHeader(b.data());
    EXPECT_EQ(h.syncCode, 0x58585858u);
    EXPECT_EQ(h.cmdAux, 0xA1B2C3D4u);
    EXPECT_EQ(h.cmdId, 31u);
    EXPECT_EQ(h.cmdData_len, 720u);
    EXPECT_EQ(h.cmdData_checksum, 0x5A);
}

// One received datagram, and what each tool makes of it. tavrin tests length and
// checksum (also for no data) but not the sync word; varnel tests the sync word
// and the checksum only when there is data. Both drop a declared length that
// runs past the datagram instead of reading beyond it.
struct ValidationCase {
    const char *name;
    // The huge lengths guard the bounds test against wrapping: in 32 bits, 17 + 0xFFFFFFFF is 16,
    // which would seem to fit. Comparing the length with the bytes left after the header avoids
    // that.
    const char *hex;
    RecvStatus tavrin;
    RecvStatus varnel;
};

class Validation : public ::testing::TestWithParam<ValidationCase>
{
};

// The table also fixes the order of the tests. A short datagram is Short whatever its sync word,
// and with both sync and length wrong varnel reports BadSync, so it looks at the sync word first.
TEST_P(Validation, EachToolsRules)
{
    const ValidationCase &c = GetParam();
    const auto dgram = hexBytes(c.hex);
    const Received t = validateTavrin(dgram.data(), dgram.size());
    const Received v = validateVarnel(dgram.data(), dgram.size());
    EXPECT_EQ(t.status, c.tavrin) << "tavrin: " << toString(t.status);
    EXPECT_EQ(v.status, c.varnel) << "varnel: " << toString(v.status);
    // The results point into dgram, which must therefore outlive them.
    for (const Received *r : {&t, &v}) {
        if (r->status != RecvStatus::Ok)
            continue;
        // Only the declared data is handed on, and it lies inside the datagram.
        EXPECT_EQ(r->data, dgram.data() + 17);
        EXPECT_EQ(r->dataLen, r->header.cmdData_len);
        // Bytes after the declared data are allowed, so this is no equality: that case declares 1
        // byte in a datagram of 19, and 17 + 1 is 18.
        EXPECT_LE(17 + r->dataLen, dgram.size());
    }
}

// clang-format off
const ValidationCase validationCases[] = {
    {"empty", "", RecvStatus::Short, RecvStatus::Short},
    {"sixteen_bytes", "58585858 00000000 03000000 00000000", RecvStatus::Short, RecvStatus::Short},
    {"header_only", "58585858 00000000 03000000 00000000 ff", RecvStatus::Ok, RecvStatus::Ok},
    {"no_data_checksum_not_ff", "58585858 00000000 03000000 00000000 00",
     RecvStatus::BadChecksum, RecvStatus::Ok},
    {"data_good_checksum", "58585858 09000000 07000000 03000000 d9 616263",
     RecvStatus::Ok, RecvStatus::Ok},
    {"data_bad_checksum", "58585858 00000000 07000000 03000000 d8 616263",
     RecvStatus::BadChecksum, RecvStatus::BadChecksum},
    {"bytes_after_declared_data", "58585858 00000000 07000000 01000000 fe 01 ff",
     RecvStatus::Ok, RecvStatus::Ok},
    {"length_one_past_end", "58585858 00000000 07000000 04000000 d9 616263",
     RecvStatus::BadLength, RecvStatus::BadLength},
    {"length_ffffffff", "58585858 00000000 07000000 ffffffff d9 616263",
     RecvStatus::BadLength, RecvStatus::BadLength},
    {"length_ffffffff_header_only", "58585858 00000000 07000000 ffffffff ff",
     RecvStatus::BadLength, RecvStatus::BadLength},
    {"length_80000000", "58585858 00000000 07000000 00000080 ff 00",
     RecvStatus::BadLength, RecvStatus::BadLength},
    {"wrong_sync_good_checksum", "58585859 00000000 07000000 03000000 d9 616263",
     RecvStatus::Ok, RecvStatus::BadSync},
    {"wrong_sync_header_only", "00000000 00000000 03000000 00000000 ff",
     RecvStatus::Ok, RecvStatus::BadSync},
    {"wrong_sync_bad_length", "59585858 00000000 07000000 10000000 ff",
     RecvStatus::BadLength, RecvStatus::BadSync},
    {"short_wrong_sync", "00000000 00000000", RecvStatus::Short, RecvStatus::Short},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Datagrams, Validation, ::testing::ValuesIn(validationCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Validation, ParameterReplyHandsOnHeaderAndData)
{
    std::vector<uint8_t> block(720);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 7);
    const auto dgram = frameReply(CMD_PARAMETERS_REPLY, block.data(), block.size(), 0x11223344);
    // 17 header bytes and the 720 of the block.
    ASSERT_EQ(dgram.size(), 737u);
    for (const Received &r :
         {validateTavrin(dgram.data(), dgram.size()), validateVarnel(dgram.data(), dgram.size())}) {
        ASSERT_EQ(r.status, RecvStatus::Ok);
        EXPECT_EQ(r.header.cmdId, 31u);
        EXPECT_EQ(r.header.cmdAux, 0x11223344u);
        EXPECT_EQ(std::vector<uint8_t>(r.data, r.data + r.dataLen), block);
    }
    // A single flipped data bit is caught by both.
    auto bad = dgram;
    // Block byte 400 is 2800 mod 256 = 0xF0 and becomes 0xE0. The sum falls by 16, which a
    // one-byte checksum cannot miss.
    bad[17 + 400] ^= 0x10;
    EXPECT_EQ(validateTavrin(bad.data(), bad.size()).status, RecvStatus::BadChecksum);
    EXPECT_EQ(validateVarnel(bad.data(), bad.size()).status, RecvStatus::BadChecksum);
}

// The second call claims 17 bytes, enough for a header, so the null pointer itself must be tested
// and not just the length.
TEST(Validation, NullBufferIsShort)
{
    EXPECT_EQ(validateTavrin(nullptr, 0).status, RecvStatus::Short);
    EXPECT_EQ(validateVarnel(nullptr, 17).status, RecvStatus::Short);
}
