/*
 * Converts parameter values between their stored form and the text people read or type. IPv4
 * parsing returns nullopt for bad text, whereas the two affix writers differ: one skips characters
 * that are not hex digits, the other refuses them. Both start from a zeroed 32-byte field, so
 * unused bytes read as the terminator at which the showing function stops.
 */
#include "conversions.h"

#include "parameters.h"

namespace proto
{

std::string ipv4ToText(uint32_t ip)
{
    return std::to_string((ip >> 24) & 0xFF) + '.' + std::to_string((ip >> 16) & 0xFF) + '.' +
           std::to_string((ip >> 8) & 0xFF) + '.' + std::to_string(ip & 0xFF);
}

std::optional<uint32_t> ipv4FromText(const std::string &text)
{
    uint32_t value = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        size_t digits = 0;
        uint32_t octet = 0;
        // Up to four digits are read so that a fourth one is seen and refused below; octet thus
        // peaks at 9999 and cannot overflow. Leading zeros stay decimal, so "010" is 10.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            octet = octet * 10 + uint32_t(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || octet > 255)
            return std::nullopt;
        value = (value << 8) | octet;
    }
    if (pos != text.size())
        return std::nullopt;
    return value;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace
{

AffixField fillField(const std::string &bytes)
{
    AffixField f{};
    // 33 bytes give n = 31, leaving f[31] as a zero terminator; exactly 32 leave none.
    const size_t n = bytes.size() <= f.size() ? bytes.size() : f.size() - 1;
    for (size_t i = 0; i < n; ++i)
        f[i] = uint8_t(bytes[i]);
    return f;
}

} // namespace

std::string affixToText(const uint8_t *field, uint32_t type)
{
    static const char digits[] = "0123456789abcdef";
    size_t n = 0;
    // A full field has no NUL, so the bound of 32 ends the scan.
    while (n < 32 && field[n] != 0)
        ++n;
    if (type != AFFIX_HEX)
        return std::string(reinterpret_cast<const char *>(field), n);
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out += digits[field[i] >> 4];
        out += digits[field[i] & 0xF];
    }
    return out;
}

AffixField affixFromTextTavrin(const std::string &text, uint32_t type)
{
    if (type != AFFIX_HEX)
        return fillField(text);
    std::string nibbles;
    for (char c : text)
        if (hexValue(c) >= 0)
            nibbles += char(hexValue(c));
    std::string bytes;
    size_t i = 0;
    // "ABC" becomes the bytes 0x0A and 0xBC.
    if (nibbles.size() % 2 == 1) {
        bytes += nibbles[0];
        i = 1;
    }
    for (; i + 1 < nibbles.size(); i += 2)
        bytes += char((nibbles[i] << 4) | nibbles[i + 1]);
    return fillField(bytes);
}

std::optional<AffixField> affixFromTextVarnel(const std::string &text, uint32_t selection)
{
    AffixField f{};
    if (selection != 0) {
        // The text is in the ANSI code page (UTF-8 here); a character that does
        // not fit whole is left out rather than sent half.
        const std::string t = utf8Prefix(text, AFFIX_LEN - 1);
        for (size_t i = 0; i < t.size(); ++i)
            f[i] = uint8_t(t[i]);
        return f;
    }
    const std::string t = text.substr(0, AFFIX_LEN - 1);
    // Only whole pairs are decoded; a trailing odd character is never looked at.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        const int hi = hexValue(t[i]);
        const int lo = hexValue(t[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        f[i / 2] = uint8_t((hi << 4) | lo);
    }
    return f;
}

std::string utf8Prefix(const std::string &text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[n] is the first byte cut off and exists, as the text is longer than maxBytes. For the
    // bytes 61 C3 A9 and a limit of 2, A9 moves n back to 1 and only 61 is kept.
    size_t n = maxBytes;
    // Step back over continuation bytes to the start of the cut character.
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

} // namespace proto
