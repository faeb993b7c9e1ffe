// Expected bytes are written in the tests as hex strings; these turn them into
// bytes. Blanks are ignored so that fields can be grouped for reading; any
// other character that is not a hex digit, or an odd digit, is a mistake in
// the test data and throws.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> hexBytes(const std::string &hex);
QByteArray hex(const char *text);

inline std::vector<uint8_t> repeated(size_t n, uint8_t v)
{
    return std::vector<uint8_t>(n, v);
}

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
