#include "protocol/conversions.h"
#include "protocol/parameters.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

using namespace proto;

namespace
{

std::vector<uint8_t> bytesOf(const AffixField &f)
{
    return std::vector<uint8_t>(f.begin(), f.end());
}

// The 32-byte field holding `hex`, NUL-padded.
std::vector<uint8_t> field32(const std::string &hex)
{
    auto v = hexBytes(hex);
    v.resize(32, 0);
    return v;
}

std::vector<uint8_t> textField32(const std::string &text)
{
    std::vector<uint8_t> v(text.begin(), text.end());
    v.resize(32, 0);
    return v;
}

} // namespace

TEST(Ipv4, TextBothWays)
{
    struct {
        const char *text;
        uint32_t value;
    } const cases[] = {
        {"10.0.0.1", 0x0A000001}, {"192.168.1.99", 0xC0A80163},
        {"0.0.0.0", 0},           {"255.255.255.255", 0xFFFFFFFF},
        {"1.2.3.4", 0x01020304},  {"172.16.254.10", 0xAC10FE0A},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ipv4FromText(c.text), c.value) << c.text;
        EXPECT_EQ(ipv4ToText(c.value), c.text);
    }
}

TEST(Ipv4, StoredWithTheLastOctetFirst)
{
    ParameterBlock b;
    b.setU32(field::ip, ipv4FromText("10.0.0.1").value_or(0));
    b.setU32(field::gateway, ipv4FromText("192.168.1.99").value_or(0));
    EXPECT_EQ(std::vector<uint8_t>(b.data() + 4, b.data() + 8), hexBytes("0100000a"));
    EXPECT_EQ(std::vector<uint8_t>(b.data() + 12, b.data() + 16), hexBytes("6301a8c0"));
}

TEST(Ipv4, InvalidTextsAreRefused)
{
    for (const char *text :
         {"192.168.1.300",   "256.0.0.0",  "1.2.3",      "1.2.3.4.5",    "",         " ",
          "   .   .   .   ", " 1.2.3.4",   "1.2.3.4 ",   "1. 2.3.4",     "1..3.4",   "1.2.3.",
          ".1.2.3",          "a.b.c.d",    "1.2.3.4a",   "reader.local", "+1.2.3.4", "1.2.3.-4",
          "0x1.2.3.4",       "1234.1.1.1", "0001.1.1.1", "1,2,3,4"})
        EXPECT_FALSE(ipv4FromText(text)) << '"' << text << '"';
    EXPECT_FALSE(ipv4FromText(std::string("1.2.3.4\0", 8)));
}

TEST(Affix, ShownAsHexPairsOrText)
{
    const auto crlf = field32("0d0a");
    EXPECT_EQ(affixToText(crlf.data(), AFFIX_HEX), "0d0a");
    const auto high = field32("ff7f80 00 41"); // stops at the first NUL
    EXPECT_EQ(affixToText(high.data(), AFFIX_HEX), "ff7f80");
    const auto text = textField32("ID:");
    EXPECT_EQ(affixToText(text.data(), AFFIX_TEXT), "ID:");
    EXPECT_EQ(affixToText(text.data(), 7), "ID:");
    // A field with no NUL is read to its end and no further.
    const auto full = repeated(32, 0xAB) + repeated(1, 0xCD);
    std::string abs;
    for (int i = 0; i < 32; ++i)
        abs += "ab";
    EXPECT_EQ(affixToText(full.data(), AFFIX_HEX), abs);
    EXPECT_EQ(affixToText(full.data(), AFFIX_TEXT), std::string(32, '\xAB'));
}

// tavrin: hex text to bytes skipping what is not a hex digit, an odd digit
// count making the first digit a byte of its own; then the field gets the
// result whole when it fits in 32 bytes, else its first 31 bytes.
TEST(Affix, TavrinStoring)
{
    struct {
        const char *name;
        std::string text;
        uint32_t type;
        std::vector<uint8_t> field;
    } const cases[] = {
        {"crlf", "0d0a", AFFIX_HEX, field32("0d0a")},
        {"upper_case", "0A1B", AFFIX_HEX, field32("0a1b")},
        {"odd_digits", "ABC", AFFIX_HEX, field32("0abc")},
        {"single_digit", "7", AFFIX_HEX, field32("07")},
        {"separators_skipped", "0d 0a", AFFIX_HEX, field32("0d0a")},
        {"junk_skipped", "zz0d-0a!", AFFIX_HEX, field32("0d0a")},
        {"nothing_hex", "xyz", AFFIX_HEX, field32("")},
        {"empty", "", AFFIX_HEX, field32("")},
        {"32_bytes_hex", std::string(64, 'e'), AFFIX_HEX, repeated(32, 0xEE)},
        {"33_bytes_hex", std::string(66, 'e'), AFFIX_HEX, repeated(31, 0xEE) + repeated(1, 0)},
        {"ascii", "0A1B", AFFIX_TEXT, textField32("0A1B")},
        {"31_chars", std::string(31, 'p'), AFFIX_TEXT, textField32(std::string(31, 'p'))},
        {"32_chars", std::string(32, 'p'), AFFIX_TEXT, repeated(32, 'p')},
        {"33_chars", std::string(33, 'p'), AFFIX_TEXT, textField32(std::string(31, 'p'))},
        {"latin1", "\xE9t\xE9", AFFIX_TEXT, hexBytes("e974e9") + repeated(29, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bytesOf(affixFromTextTavrin(c.text, c.type)), c.field) << c.name;

    // What is stored is shown again as it was entered.
    EXPECT_EQ(affixToText(affixFromTextTavrin("0d0a", AFFIX_HEX).data(), AFFIX_HEX), "0d0a");
}

// varnel: at most 31 characters; hex form decodes whole pairs only (at most 15
// bytes, a trailing odd character ignored) and refuses a pair that is not hex.
TEST(Affix, VarnelStoring)
{
    struct {
        const char *name;
        std::string text;
        uint32_t selection;
        std::vector<uint8_t> field;
    } const cases[] = {
        {"crlf", "0d0a", 0, field32("0d0a")},
        {"pairs", "0A1B", 0, field32("0a1b")},
        {"odd_digit_ignored", "ABC", 0, field32("ab")},
        {"odd_non_hex_ignored", "ABZ", 0, field32("ab")},
        {"single_digit", "7", 0, field32("")},
        {"empty", "", 0, field32("")},
        {"31_digits", std::string(31, 'c'), 0, repeated(15, 0xCC) + repeated(17, 0)},
        {"40_digits", std::string(40, 'c'), 0, repeated(15, 0xCC) + repeated(17, 0)},
        {"non_hex_beyond_31", std::string(31, 'c') + "zz", 0, repeated(15, 0xCC) + repeated(17, 0)},
        {"ascii", "0A1B", 1, textField32("0A1B")},
        {"other_selection_is_text", "ab", 5, textField32("ab")},
        {"31_chars", std::string(31, 'q'), 1, textField32(std::string(31, 'q'))},
        {"32_chars", std::string(32, 'q'), 1, textField32(std::string(31, 'q'))},
        {"33_chars", std::string(33, 'q'), 1, textField32(std::string(31, 'q'))},
        // A two-byte character at bytes 30 and 31 does not fit: left out whole.
        {"utf8_not_split", std::string(30, 'u') + "\xC3\xA9", 1, textField32(std::string(30, 'u'))},
        {"utf8_fits", std::string(29, 'u') + "\xC3\xA9", 1,
         textField32(std::string(29, 'u') + "\xC3\xA9")},
    };
    for (const auto &c : cases) {
        const auto f = affixFromTextVarnel(c.text, c.selection);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(bytesOf(*f), c.field) << c.name;
    }
    for (const char *text : {"0g", "0d0x", "0d 0a", "zz", "0d:0a", "\xC3\xA9"})
        EXPECT_FALSE(affixFromTextVarnel(text, 0)) << text;
    // The same texts are fine as text.
    EXPECT_TRUE(affixFromTextVarnel("0d:0a", 1));
}

TEST(Utf8Prefix, CutsOnlyBetweenCharacters)
{
    EXPECT_EQ(utf8Prefix("abc", 31), "abc");
    EXPECT_EQ(utf8Prefix("abc", 2), "ab");
    EXPECT_EQ(utf8Prefix("a\xC3\xA9", 2), "a");
    EXPECT_EQ(utf8Prefix("a\xC3\xA9", 3), "a\xC3\xA9");
    EXPECT_EQ(utf8Prefix("\xE4\xB8\xAD\xE6\x96\x87", 5), "\xE4\xB8\xAD");
    EXPECT_EQ(utf8Prefix("\xF0\x9F\x98\x80z", 3), "");
    EXPECT_EQ(utf8Prefix("", 0), "");
}
