// Profile strings: reading and writing keys of INI files. Section and key
// names match without regard to case; writing creates the file when needed.
// A file beside a program whose folder cannot be written is read and written
// in the user's store instead (profilestore.h).
// Only a regular file of at most 64 KiB is read: for anything else (a folder,
// a pipe, a device, a larger file) a read gives the default and sets the last
// error (ERROR_BAD_FILE_TYPE, ERROR_FILE_TOO_LARGE; ERROR_FILE_NOT_FOUND when
// missing, ERROR_SUCCESS when read), and a write fails without touching it.
#pragma once

#include "varnel/platform/wintypes.h"

#include <string>

// Copies the value of `key` in `section` (or `defaultValue` when the file,
// the section or the key is missing) into `buffer`, cut to size − 1
// characters and NUL-terminated; returns the number of characters copied.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);
// The value of `key` as an integer: its leading decimal digits (with an
// optional sign); `defaultValue` when the key is missing, 0 when the value
// does not start with a number.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
// Sets `key` in `section` to `value`, adding the section or key when missing.
// Returns FALSE when the file cannot be written or a name or value would
// break the file's lines.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA

// The INI text rules behind the functions above, on file contents in memory.
namespace profile
{
// The value of the first `key` in the first `section`; false when missing.
bool Lookup(const std::string &content, const std::string &section, const std::string &key,
            std::string &value);
// `content` with `key` of `section` set to `value`.
std::string Update(const std::string &content, const std::string &section, const std::string &key,
                   const std::string &value);
// The leading integer of a value as the integer reader takes it.
int LeadingInteger(const std::string &value);
} // namespace profile
