/*
 * Checks the 96-byte record of a search reply both ways: decoded from received bytes, and built
 * from a name and a parameter block. The record is a 16-byte name followed by the first 80 bytes
 * of the block, so a field at block offset n sits at record byte 16 + n. Expected values are
 * literal, so that a mistake made alike in reading and writing still shows.
 */
#include "protocol/discovery.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

using namespace proto;

namespace
{

// A search reply's data: name "READER-01", static address 192.168.1.99/24,
// gateway 192.168.1.1, server "srv" port 8080.
const std::string searchReplyHex =
    std::string("5245414445522d3031 00000000000000") + // name, NUL-padded to 16
    "00000000 6301a8c0 00ffffff 0101a8c0" +            // dhcp, ip, netmask, gateway
    "08080808 00000000" +                              // dns1 8.8.8.8, dns2
    "737276" + std::string(90, '0') +                  // server_addr "srv"
    "901f0000 00000000";                               // server_port, http_language

} // namespace

TEST(DiscoverDev, DecodesNameAndAddress)
{
    const auto data = hexBytes(searchReplyHex);
    ASSERT_EQ(data.size(), 96u);
    const DISCOVER_DEV_T d = DISCOVER_DEV_T::fromBytes(data.data(), data.size());
    EXPECT_EQ(d.name(), "READER-01");
    EXPECT_EQ(d.ip(), 0xC0A80163u);
    EXPECT_EQ(std::vector<uint8_t>(d.networkGroup(), d.networkGroup() + 80),
              std::vector<uint8_t>(data.begin() + 16, data.end()));
    // Without a length the call takes the full 96 bytes, so the buffer must hold that many.
    EXPECT_EQ(DISCOVER_DEV_T::fromBytes(data.data()).bytes, d.bytes);
}

TEST(DiscoverDev, NameEndsAtFirstNulOrAfter16Bytes)
{
    auto data = hexBytes(searchReplyHex);
    const auto noNul = repeated(16, 'Z');
    std::copy(noNul.begin(), noNul.end(), data.begin());
    data[16] = 'X'; // first byte of the network group is not part of the name
    EXPECT_EQ(DISCOVER_DEV_T::fromBytes(data.data(), 96).name(), std::string(16, 'Z'));

    // Only five bytes are replaced and the Z's stay behind them, so reading past the NUL would
    // show.
    const auto embedded = hexBytes("4142 00 4344");
    std::copy(embedded.begin(), embedded.end(), data.begin());
    EXPECT_EQ(DISCOVER_DEV_T::fromBytes(data.data(), 96).name(), "AB");
    data[0] = 0;
    EXPECT_EQ(DISCOVER_DEV_T::fromBytes(data.data(), 96).name(), "");
}

TEST(DiscoverDev, ShortInputLeavesTheRestZero)
{
    const auto data = hexBytes(searchReplyHex);
    const DISCOVER_DEV_T d = DISCOVER_DEV_T::fromBytes(data.data(), 22);
    EXPECT_EQ(d.name(), "READER-01");
    // The 22 bytes end two bytes into the address at 20 to 23: 63 01 arrives, the rest stays zero,
    // giving 0x00000163.
    EXPECT_EQ(d.ip(), 0x00000163u);
    EXPECT_EQ(DISCOVER_DEV_T::fromBytes(nullptr, 96).bytes, DISCOVER_DEV_T().bytes);
}

TEST(DiscoverDev, BuiltForSetNetwork)
{
    ParameterBlock block;
    block.setU32(field::ip, 0x0A000001);
    block.setText(field::server_addr, "srv");
    DISCOVER_DEV_T d = DISCOVER_DEV_T::make("READER-01", block);
    EXPECT_EQ(std::vector<uint8_t>(d.bytes.begin(), d.bytes.begin() + 28),
              hexBytes("5245414445522d3031 00000000000000 00000000 0100000a 00000000"));
    // server_addr is at block offset 24, hence record byte 16 + 24 = 40.
    EXPECT_EQ(d.bytes[40], 's');
    EXPECT_EQ(DISCOVER_DEV_T::make("READER-01", block.data()).bytes, d.bytes);

    // A name longer than 16 bytes keeps its first 16, with no terminator.
    d.setName("ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(std::vector<uint8_t>(d.bytes.begin(), d.bytes.begin() + 17),
              hexBytes("4142434445464748494a4b4c4d4e4f50 00"));
    d.setIp(0xC0A80163);
    EXPECT_EQ(std::vector<uint8_t>(d.bytes.begin() + 20, d.bytes.begin() + 24),
              hexBytes("6301a8c0"));
}
