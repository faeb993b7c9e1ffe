/*
 * Checks a template's conversions and fills it by hand, without passing it to printf. Both
 * formatting calls describe their values as a string of kinds, choose between the text and the
 * fallback by Matches, and hand only a matching template to fill. Since fill does no checking of
 * its own, any conversion added to one walk must be added to the other.
 */
#include "varnel/formattemplate.h"

#include <cstdio>
#include <string>

bool FormatTemplate::Matches(const char *text, const char *kinds)
{
    if (!text || !kinds)
        return false;
    // Moves one letter per conversion: "%s:%d" uses up "sd", and "%%" uses none.
    const char *want = kinds;
    for (const char *p = text; *p; ++p) {
        if (*p != '%')
            continue;
        // At a lone '%' ending the text this lands on the terminator, which is rejected below
        // before the loop can step past it.
        ++p;
        if (*p == '%')
            continue;
        const bool integer = *p == 'd' || *p == 'i' || *p == 'u';
        const bool string = *p == 's';
        if (!integer && !string)
            return false; // anything else, including flags, widths and a lone '%'
        // Fails when there are more conversions than kinds, or when one side is an integer and the
        // other a text.
        if (*want == '\0' || (*want == 'd') != integer)
            return false;
        ++want;
    }
    // Leftover kinds fail too: "%d" does not match "dd".
    return *want == '\0';
}

namespace
{

// Formats a checked template: walks it once, writing each conversion's value.
std::string fill(const char *text, const char *string, int count, const int *values)
{
    std::string out;
    // Counts integers only, so a %s does not use up a value.
    int next = 0;
    for (const char *p = text; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case '%':
            out += '%';
            break;
        case 's':
            out += string ? string : "";
            break;
        case 'u': {
            const int v = next < count ? values[next] : 0;
            ++next;
            // The cast makes -1 print as 4294967295, as %u would.
            out += std::to_string(static_cast<unsigned>(v));
            break;
        }
        default: { // d, i
            const int v = next < count ? values[next] : 0;
            ++next;
            out += std::to_string(v);
            break;
        }
        }
    }
    return out;
}

std::string kindsFor(bool withText, int count)
{
    // The text kind always comes first, so a template with %s after a number does not match. A
    // count of 2 with text gives "sdd"; a negative count adds nothing.
    std::string kinds = withText ? "s" : "";
    kinds.append(size_t(count < 0 ? 0 : count), 'd');
    return kinds;
}

} // namespace

std::string FormatTemplate::FormatIntegers(const char *text, const char *fallback, int count,
                                           const int *values)
{
    const std::string kinds = kindsFor(false, count);
    const char *use = Matches(text, kinds.c_str()) ? text : fallback;
    // The fallback is checked as well, so a null or unsuitable one gives an empty string.
    if (!Matches(use, kinds.c_str()))
        return std::string();
    return fill(use, nullptr, count, values);
}

std::string FormatTemplate::FormatTextAndIntegers(const char *text, const char *fallback,
                                                  const char *string, int count, const int *values)
{
    const std::string kinds = kindsFor(true, count);
    const char *use = Matches(text, kinds.c_str()) ? text : fallback;
    if (!Matches(use, kinds.c_str()))
        return std::string();
    return fill(use, string, count, values);
}
