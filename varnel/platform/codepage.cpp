/*
 * Converts between byte strings and UTF-16 as UTF-8, whichever of the two accepted code pages is
 * named. Both functions check their arguments, convert the whole input into a temporary and only
 * then compare its length with the output size, so a failed call or a size query leaves the output
 * buffer untouched. Failures return 0 and set the last error.
 */
#include "varnel/platform/codepage.h"

#include <QString>
#include <QTextCodec>
#include <cstring>

namespace
{

bool knownCodePage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_UTF8;
}

size_t wideStrLen(LPCWSTR s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength,
                        LPWSTR wide, int wideLength)
{
    if (!knownCodePage(codePage) || !multiByte || multiByteLength == 0 || multiByteLength < -1 ||
        wideLength < 0 || (wideLength > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int inLength = multiByteLength == -1 ? int(strlen(multiByte)) + 1 : multiByteLength;
    QTextCodec *codec = QTextCodec::codecForMib(106); // UTF-8
    // IgnoreHeader keeps a leading byte order mark as a character instead of dropping it; the
    // state also counts the invalid sequences tested below.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = codec->toUnicode(multiByte, inLength, &state);
    if ((flags & MB_ERR_INVALID_CHARS) && state.invalidChars > 0) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    // Counted in UTF-16 units, so one emoji of four UTF-8 bytes needs 2.
    const int needed = text.size();
    if (wideLength == 0)
        return needed;
    if (needed > wideLength) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(wide, text.utf16(), size_t(needed) * sizeof(WCHAR));
    return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteLength, LPCSTR, LPBOOL usedDefaultChar)
{
    if (!knownCodePage(codePage) || !wide || wideLength == 0 || wideLength < -1 ||
        multiByteLength < 0 || (multiByteLength > 0 && !multiByte)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (usedDefaultChar)
        *usedDefaultChar = FALSE; // every character has a UTF-8 form
    // With −1 the terminator is counted in: "ab" gives 3, and the output ends in its own NUL.
    const int inLength = wideLength == -1 ? int(wideStrLen(wide)) + 1 : wideLength;
    const QByteArray bytes = QString::fromUtf16(wide, inLength).toUtf8();
    const int needed = bytes.size();
    if (multiByteLength == 0)
        return needed;
    if (needed > multiByteLength) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    memcpy(multiByte, bytes.constData(), size_t(needed));
    return needed;
}
