// Format templates from the text table (the sent-to text, the port line and
// the selected-reader text) are outside input: before one is used, its
// conversions are checked against the values it will be given. Plain C++.
#pragma once

#include <string>

class FormatTemplate
{
public:
    // True when `text` has exactly one conversion per letter of `kinds`, in
    // that order: 'd' takes %d, %i or %u (an integer), 's' takes %s (a text).
    // "%%" is a literal percent sign. Flags, widths, precisions, length
    // modifiers and every other conversion make the template unusable.
    static bool Matches(const char *text, const char *kinds);

    // `text` filled with the values when it matches, else `fallback` filled
    // with them; the fallback must match.
    static std::string FormatIntegers(const char *text, const char *fallback, int count,
                                      const int *values);
    static std::string FormatTextAndIntegers(const char *text, const char *fallback,
                                             const char *string, int count, const int *values);
};
