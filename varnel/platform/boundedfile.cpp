/*
 * Reads a regular file whole, up to a size limit, and tells why when it cannot. Type and size are
 * taken from the open descriptor rather than the path, so they describe the very file being read.
 */
#include "varnel/platform/boundedfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileRead ReadBoundedFile(const char *path, size_t limit, std::string &content)
{
    content.clear();
    // Not blocking: opening a pipe with no writer would otherwise wait for one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat st;
    FileRead result = FileRead::Ok;
    if (fstat(fd, &st) != 0)
        result = FileRead::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result = FileRead::NotRegular;
    else if (st.st_size < 0 || size_t(st.st_size) > limit)
        result = FileRead::TooLarge;
    if (result == FileRead::Ok) {
        content.reserve(size_t(st.st_size));
        char chunk[65536];
        for (;;) {
            // An interrupted read is retried, and 0 marks the end. The limit is tested before each
            // append, so content never exceeds it; a file of exactly the limit is accepted.
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = FileRead::Unreadable;
                break;
            }
            if (n == 0)
                break;
            // The file may have grown since fstat.
            if (content.size() + size_t(n) > limit) {
                result = FileRead::TooLarge;
                break;
            }
            content.append(chunk, size_t(n));
        }
    }
    close(fd);
    // Drops what was read before a failure, so callers never see a partial file.
    if (result != FileRead::Ok)
        content.clear();
    return result;
}
