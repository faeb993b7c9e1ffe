// The running program's own file: its full path as the system reports it.
#pragma once

#include "varnel/platform/wintypes.h"

// Copies the program's path into `buffer` (cut to size − 1 characters and
// NUL-terminated) and returns its length; when cut, returns `size` and sets
// ERROR_INSUFFICIENT_BUFFER. Only the program itself (module nullptr) is known.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
#define GetModuleFileName GetModuleFileNameA

// Makes the program report another path as its own (tests place the files
// that live beside the program in a directory of their own); nullptr restores.
void AfxSetModuleFileName(LPCSTR path);
