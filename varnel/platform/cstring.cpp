/*
 * Formats in two passes of vsnprintf, one to measure and one to write, so a result of any length
 * fits its buffer.
 */
#include "varnel/platform/cstring.h"

#include <cstdio>
#include <vector>

void CString::Format(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args)
{
    va_list probe;
    // The measuring pass uses up its va_list, hence the copy.
    va_copy(probe, args);
    const int needed = vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed < 0) {
        m_text.clear();
        return;
    }
    // Arguments may point into m_text, so it is replaced only after formatting.
    std::vector<char> buffer(size_t(needed) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), size_t(needed));
}
