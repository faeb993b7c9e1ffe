// Debugger output: OutputDebugStringA writes to the logging category
// "varnel.debugoutput", whose debug messages are off unless enabled, e.g.
// QT_LOGGING_RULES="varnel.debugoutput.debug=true".
#pragma once

#include "varnel/platform/wintypes.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDebugOutput)

void OutputDebugStringA(LPCSTR text);
// Whether debugger output is read: TRUE while the category's debug messages
// are enabled, so that a caller can skip making lines nobody sees.
BOOL IsDebuggerPresent();
#define OutputDebugString OutputDebugStringA
