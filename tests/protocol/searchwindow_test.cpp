/*
 * Checks when a search window lets a reply in, by the time since the last search and by the
 * sender's address. Each test drives one window with made-up millisecond times, so nothing sleeps.
 * Refused replies add to a count that takeIgnored() hands over and clears, so its first call
 * reports what the accept() calls before it turned away.
 */
#include "protocol/searchwindow.h"

#include <gtest/gtest.h>

using namespace proto;

namespace
{

// 192.168.1.10/24 searched through 192.168.1.255, 10.0.0.5/8 through 10.255.255.255.
const std::vector<SearchWindow::Network> twoNetworks = {
    {0xC0A8010Au, 0xFFFFFF00u, 0xC0A801FFu},
    {0x0A000005u, 0xFF000000u, 0x0AFFFFFFu},
};

} // namespace

TEST(SearchWindow, NothingTakenBeforeAnySearch)
{
    SearchWindow w;
    EXPECT_FALSE(w.isOpen(0));
    EXPECT_FALSE(w.accept(0, 0xC0A80163u));
    EXPECT_FALSE(w.accept(100000, 0xC0A80163u));
    EXPECT_EQ(w.takeIgnored(), 2u);
    EXPECT_EQ(w.takeIgnored(), 0u);
}

TEST(SearchWindow, TakesRepliesForAFewSecondsAfterASearch)
{
    SearchWindow w;
    w.opened(1000);
    EXPECT_TRUE(w.accept(1000, 1));
    // The limit itself still counts as inside; one millisecond more, on the next line, is outside.
    EXPECT_TRUE(w.accept(1000 + SEARCH_REPLY_WINDOW_MS, 1));
    EXPECT_FALSE(w.accept(1001 + SEARCH_REPLY_WINDOW_MS, 1));
    // A clock that went back is not a recent search either.
    EXPECT_FALSE(w.accept(999, 1));
    EXPECT_EQ(w.takeIgnored(), 2u);
    // A new search opens the window again.
    w.opened(50000);
    EXPECT_TRUE(w.accept(50001, 1));
    EXPECT_EQ(w.takeIgnored(), 0u);
}

TEST(SearchWindow, TakesOnlyTheSearchedNetworks)
{
    SearchWindow w;
    w.opened(0, twoNetworks);
    struct Case {
        uint32_t source;
        bool taken;
    } cases[] = {
        {0xC0A80163u, true},  // 192.168.1.99
        {0xC0A801FFu, true},  // the broadcast address the search went to
        {0x0A7F0001u, true},  // 10.127.0.1
        {0xC0A80263u, false}, // 192.168.2.99: next network
        {0x7F000001u, false}, // loopback
        {0x00000000u, false},
    };
    // Counted from the table, 3 here, so a new row keeps the total right.
    uint64_t refused = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(w.accept(10, c.source), c.taken) << std::hex << c.source;
        refused += c.taken ? 0 : 1;
    }
    EXPECT_EQ(w.takeIgnored(), refused);
}

TEST(SearchWindow, HostNetworkTakesOnlyItsOwnAddress)
{
    SearchWindow w;
    // With a full mask, even the neighbouring address is another network.
    w.opened(0, {{0xC0A8010Au, 0xFFFFFFFFu, 0xC0A8010Au}});
    EXPECT_TRUE(w.accept(1, 0xC0A8010Au));
    EXPECT_FALSE(w.accept(1, 0xC0A8010Bu));
}
