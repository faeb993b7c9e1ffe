// Reading the small files beside the program, which anyone with access to its
// folder can replace: only a regular file is read, and only up to a limit, so a
// pipe, a device, a folder or a huge file never hangs the program or fills its
// memory. Plain POSIX.
#pragma once

#include <cstddef>
#include <string>

enum class FileRead {
    Ok,
    Missing,    // no such file
    NotRegular, // a folder, a pipe, a device or a socket
    TooLarge,   // more than the limit
    Unreadable, // there, but it cannot be opened or read
};

// Reads the whole file at `path` into `content` when it is a regular file of
// at most `limit` bytes; otherwise leaves `content` empty and says why.
FileRead ReadBoundedFile(const char *path, size_t limit, std::string &content);
