// Text conversions of the parameter fields: dotted IPv4 text, and the prefix
// and suffix (affix) fields in their hexadecimal or text form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace proto
{

// "a.b.c.d" from a host-order value (most significant byte = first octet).
std::string ipv4ToText(uint32_t ip);
// Strict dotted quad: four decimal numbers 0 to 255, 1 to 3 digits each, no
// blanks or signs. nullopt for anything else.
std::optional<uint32_t> ipv4FromText(const std::string &text);

// Value of a hexadecimal digit, -1 for any other character.
int hexValue(char c);

using AffixField = std::array<uint8_t, 32>;

// Affix type values: 0 the bytes are written as hexadecimal digit pairs; any
// other value means the bytes are the characters of a text.
constexpr uint32_t AFFIX_HEX = 0;
constexpr uint32_t AFFIX_TEXT = 1;

// Showing: the bytes up to the first NUL, as lower-case hex pairs (type 0) or
// as the raw text bytes (any other type).
std::string affixToText(const uint8_t *field, uint32_t type);

// tavrin's storing rule. Type 0: hexadecimal digit pairs, other characters
// skipped, an odd digit count makes the first digit a byte of its own; other
// types: the text bytes as given (the caller converts to Latin-1). The result
// fills the field whole when it has at most 32 bytes, else its first 31 bytes.
AffixField affixFromTextTavrin(const std::string &text, uint32_t type);

// varnel's storing rule. The text is taken to at most 31 bytes. Selection 0:
// read as whole hexadecimal pairs, at most 15 bytes, a trailing odd character
// ignored; a pair holding a character that is not a hexadecimal digit makes
// the result invalid (nullopt). Other selections: the text bytes themselves,
// cut so that no UTF-8 character is split.
std::optional<AffixField> affixFromTextVarnel(const std::string &text, uint32_t selection);

// Longest prefix of a UTF-8 text that is at most `maxBytes` long and does not
// end inside a multi-byte character.
std::string utf8Prefix(const std::string &text, size_t maxBytes);

} // namespace proto
