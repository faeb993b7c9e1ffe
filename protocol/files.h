// Files that users keep and files they give us. Every output file (backups,
// reports, exports, simulator state) is written through writeFileSafely and
// every input file (plans, blocks) is read through readFileBounded, so that a
// link, a pipe, a device or a huge file is handled the same way everywhere.
// Plain POSIX, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace proto
{

enum class FileStatus {
    Ok,
    Exists,     // the target is a regular file and replacing it was not asked for
    NotRegular, // the target or the input is a link, a folder, a pipe, a device...
    NoFolder,   // the folder of the target does not exist or is no folder
    Missing,    // the input does not exist
    TooLarge,   // the input is larger than the limit
    Failed,     // any other error of the system (permission, disk full...)
};

struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error; // names the path (or its folder) and the reason; empty when ok
    bool ok() const { return status == FileStatus::Ok; }
};

struct WriteOptions {
    // Replace a regular file that exists; otherwise it is refused (Exists).
    bool replace = false;
    // Permissions of a new file, before the umask; a replaced file keeps its own.
    mode_t newMode = 0666;
};

// Whether `path` could be written with `options` now: the checks
// writeFileSafely makes before it writes, for callers that must know before
// they start work whose result goes there.
FileResult checkOutputFile(const std::string &path, const WriteOptions &options);

// Writes `size` bytes whole or not at all: a temporary file is created
// exclusively beside the target (no link followed), written, flushed and
// renamed over the target. A target that is not a regular file is refused,
// and so is one that exists when `replace` is not set, even if it appears
// while writing.
FileResult writeFileSafely(const std::string &path, const void *data, size_t size,
                           const WriteOptions &options);

// Reads a regular file of at most `limit` bytes into `out`. Pipes, devices and
// folders are refused without blocking; a larger file is refused (TooLarge)
// without reading it whole.
FileResult readFileBounded(const std::string &path, size_t limit, std::vector<uint8_t> &out);

// `text` cut to at most `max` bytes (at a UTF-8 character boundary) with
// "..." when cut, for quoting outside input in a message.
std::string shortened(const std::string &text, size_t max = 40);

} // namespace proto
