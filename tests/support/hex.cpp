/*
 * Turns hex text into bytes: hexBytes pairs up the digits, and hex hands the same result on as a
 * QByteArray.
 */
#include "hex.h"

#include <stdexcept>

std::vector<uint8_t> hexBytes(const std::string &hex)
{
    std::vector<uint8_t> out;
    // The first digit of a pair waits here; -1 means none, since 0 is a digit.
    int high = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("bad hex in test data: " + hex);
        if (high < 0) {
            high = v;
        } else {
            // With 0 waiting, b gives 0x0B.
            out.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd hex in test data: " + hex);
    return out;
}

QByteArray hex(const char *text)
{
    const std::vector<uint8_t> b = hexBytes(text);
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}
