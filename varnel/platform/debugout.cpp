#include "varnel/platform/debugout.h"

#include <cstring>

Q_LOGGING_CATEGORY(lcDebugOutput, "varnel.debugoutput", QtInfoMsg)

void OutputDebugStringA(LPCSTR text)
{
    if (!text || !lcDebugOutput().isDebugEnabled())
        return;
    size_t n = strlen(text);
    // The messages carry their own line ends; the log adds one.
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        --n;
    qCDebug(lcDebugOutput).noquote() << QString::fromUtf8(text, int(n));
}

BOOL IsDebuggerPresent()
{
    return lcDebugOutput().isDebugEnabled() ? TRUE : FALSE;
}
