#include "protocol/commands.h"
#include "protocol/parameters.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace proto;

// The command table is the one place the tools, the simulator and the tests
// read a command's slice from; a slip in one row (a span ending at the wrong
// field, two rows over the same bytes) would make both tools and the simulator
// agree on wrong bytes, so the rows are checked against each other here.

TEST(CommandTable, IdsAreEvenAscendingAndUnique)
{
    uint32_t previous = 0;
    for (const CommandInfo &c : COMMANDS) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.id % 2, 0u);
        if (&c != &COMMANDS[0]) {
            EXPECT_GT(c.id, previous);
        }
        previous = c.id;
        EXPECT_EQ(findCommand(c.id), &c);
        EXPECT_EQ(commandForReply(c.reply()), &c);
    }
    for (uint32_t id : {4u, 26u, 34u, 36u, 46u})
        EXPECT_EQ(findCommand(id), nullptr) << id;
    for (uint32_t id : {0u, 2u, 27u, 35u})
        EXPECT_EQ(commandForReply(id), nullptr) << id;
}

TEST(CommandTable, SlicesCoverTheBlockOnceExceptTheReservedBytes)
{
    std::vector<int> writers(PARAMETER_BLOCK_LEN, 0);
    for (const CommandInfo &c : COMMANDS) {
        SCOPED_TRACE(c.id);
        if (c.data == Payload::None) {
            EXPECT_EQ(c.slice.width, 0u);
            EXPECT_EQ(c.dataLen(), 0u);
            EXPECT_EQ(c.pauseMs, 0);
            continue;
        }
        ASSERT_GT(c.slice.width, 0u);
        ASSERT_LE(c.slice.end(), PARAMETER_BLOCK_LEN);
        for (size_t i = c.slice.offset; i < c.slice.end(); ++i)
            ++writers[i];
    }
    for (size_t i = 0; i < PARAMETER_BLOCK_LEN; ++i) {
        const bool reserved = i >= field::reserved.offset && i < field::reserved.end();
        ASSERT_EQ(writers[i], reserved ? 0 : 1) << "byte " << i;
    }
}

// A set command without a place in the write order would never be sent by a
// planned write, and its own verification could not notice.
TEST(CommandTable, EverySetCommandHasOnePlaceInTheWriteOrder)
{
    std::vector<uint32_t> ranked(std::size(COMMANDS) + 1, 0);
    size_t setCommands = 0;
    for (const CommandInfo &c : COMMANDS) {
        SCOPED_TRACE(c.id);
        const bool writes = c.data != Payload::None;
        setCommands += writes;
        EXPECT_EQ(c.writeRank != 0, writes);
        EXPECT_EQ(c.group != WriteGroup::None, writes);
        ASSERT_LT(c.writeRank, ranked.size());
        if (writes) {
            EXPECT_EQ(ranked[c.writeRank], 0u) << "rank shared with " << ranked[c.writeRank];
            ranked[c.writeRank] = c.id;
        }
    }
    EXPECT_EQ(writeOrder().size(), setCommands);
    EXPECT_EQ(writeOrder(), (std::vector<uint32_t>{6, 8, 10, 38, 12, 14, 44, 28, 40, 18, 16, 22, 20,
                                                   24, 42, 32}));
    EXPECT_EQ(writeOrder(WriteGroup::Format),
              (std::vector<uint32_t>{6, 8, 10, 38, 12, 14, 44, 28}));
    EXPECT_EQ(writeOrder(WriteGroup::External), (std::vector<uint32_t>{40, 18, 16, 22}));
    EXPECT_EQ(writeOrder(WriteGroup::VarnelOnly), (std::vector<uint32_t>{20, 24, 42}));
    EXPECT_EQ(writeOrder(WriteGroup::Network), (std::vector<uint32_t>{32}));
    EXPECT_EQ(lastOfGroup(WriteGroup::Format), 28u);
    EXPECT_EQ(lastOfGroup(WriteGroup::External), 22u);
    EXPECT_EQ(lastOfGroup(WriteGroup::Network), 32u);
    EXPECT_EQ(lastOfGroup(WriteGroup::None), 0u);
}
