// Code-page conversion between byte strings and UTF-16. The system's ANSI
// code page is UTF-8 on this platform, so CP_ACP and CP_UTF8 convert alike.
#pragma once

#include "varnel/platform/wintypes.h"

#define CP_ACP 0
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x00000008

// Both return the number of units written, or with a zero output size the
// number needed; a length of −1 means the input is NUL-terminated and the
// terminator is converted too. 0 means failure (see GetLastError).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength,
                        LPWSTR wide, int wideLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte,
                        int multiByteLength, LPCSTR defaultChar, LPBOOL usedDefaultChar);
