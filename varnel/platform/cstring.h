// CString: the class library's text string. Texts are bytes of the system's
// ANSI code page (UTF-8 on this platform), as window texts and files hold them.
#pragma once

#include "varnel/platform/wintypes.h"

#include <cstdarg>
#include <string>

// Keeps the text in one std::string and takes C strings alongside, reading a null pointer as an
// empty text. The LPCTSTR conversion and GetString() hand out a pointer into that string, valid
// only until the text changes or the object goes. Changes happen in place, while operator+ builds
// a new string.
class CString
{
public:
    CString() = default;
    CString(LPCTSTR text) : m_text(text ? text : "") {}
    // Takes exactly `length` bytes without looking for a NUL, so that many must be readable; a NUL
    // among them becomes part of the text.
    CString(LPCTSTR text, int length) : m_text(text ? std::string(text, size_t(length)) : "") {}
    CString(const std::string &text) : m_text(text) {}

    // Counts bytes, not characters: "é" has length 2.
    int GetLength() const { return int(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator LPCTSTR() const { return m_text.c_str(); }
    LPCTSTR GetString() const { return m_text.c_str(); }
    const std::string &str() const { return m_text; }

    // printf-style formatting; the result replaces the string's content.
    void Format(LPCTSTR format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void FormatV(LPCTSTR format, va_list args);

    CString &operator=(LPCTSTR text)
    {
        m_text = text ? text : "";
        return *this;
    }
    CString &operator+=(const CString &s)
    {
        m_text += s.m_text;
        return *this;
    }
    CString &operator+=(LPCTSTR s)
    {
        m_text += s ? s : "";
        return *this;
    }
    CString &operator+=(TCHAR c)
    {
        m_text += c;
        return *this;
    }
    friend CString operator+(const CString &a, const CString &b)
    {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString &a, LPCTSTR b)
    {
        return CString(a.m_text + (b ? b : ""));
    }
    friend CString operator+(LPCTSTR a, const CString &b)
    {
        return CString((a ? a : "") + b.m_text);
    }
    friend bool operator==(const CString &a, const CString &b)
    {
        return a.m_text == b.m_text;
    }
    // Without this overload a comparison with a literal would be ambiguous: the literal could turn
    // into a CString, or the CString into a pointer.
    friend bool operator==(const CString &a, LPCTSTR b)
    {
        return a.m_text == (b ? b : "");
    }
    friend bool operator!=(const CString &a, const CString &b)
    {
        return !(a == b);
    }
    friend bool operator!=(const CString &a, LPCTSTR b)
    {
        return !(a == b);
    }

private:
    std::string m_text;
};
