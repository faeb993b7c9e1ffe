/*
 * Looks for the program's path in three places, in order: the override, the kernel's link to the
 * running executable, and the toolkit.
 */
#include "varnel/platform/module.h"

#include <QCoreApplication>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

std::string &overridePath()
{
    static std::string path;
    return path;
}

std::string programPath()
{
    // An empty override counts as none, which is how nullptr restores the real path.
    if (!overridePath().empty())
        return overridePath();
    char buffer[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    // readlink adds no terminating NUL, so the string is built from the returned length.
    if (n > 0)
        return std::string(buffer, size_t(n));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath().toStdString();
    return std::string();
}

} // namespace

void AfxSetModuleFileName(LPCSTR path)
{
    overridePath() = path ? path : "";
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    if (module != nullptr || !buffer || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string path = programPath();
    // The NUL needs room too: a 10-character path fits in size 11, while size 10 gets 9 characters
    // and returns 10.
    if (path.size() >= size) {
        memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return DWORD(path.size());
}
