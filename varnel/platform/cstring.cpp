#include "cstring.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    return CString(m_text.substr(0, size_t(count)));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (size_t(first) >= m_text.size())
        return CString();
    if (count < 0)
        return CString(m_text.substr(size_t(first)));
    return CString(m_text.substr(size_t(first), size_t(count)));
}

int CString::Find(LPCTSTR sub, int start) const
{
    if (!sub || start < 0 || size_t(start) > m_text.size())
        return -1;
    const size_t at = m_text.find(sub, size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::CompareNoCase(LPCTSTR other) const
{
    return strcasecmp(m_text.c_str(), other ? other : "");
}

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
    va_copy(probe, args);
    const int needed = vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (needed < 0) {
        m_text.clear();
        return;
    }
    std::vector<char> buffer(size_t(needed) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    m_text.assign(buffer.data(), size_t(needed));
}

LPTSTR CString::GetBuffer(int minLength)
{
    if (minLength < 0)
        minLength = 0;
    if (m_text.size() < size_t(minLength))
        m_text.resize(size_t(minLength), '\0');
    // Room for the terminator the caller may write at index minLength.
    m_text.reserve(m_text.size() + 1);
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_text.resize(strnlen(m_text.c_str(), m_text.size()));
    else if (size_t(newLength) <= m_text.size())
        m_text.resize(size_t(newLength));
}
