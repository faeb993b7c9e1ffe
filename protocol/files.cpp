/*
 * Writes and reads whole files so that a failure leaves the target or the caller's buffer as it
 * was. A write passes the checks, goes to a temporary file in the target's own folder and takes
 * the final name only once its contents are complete. A read opens first, then judges the opened
 * descriptor, and stops once the limit is passed. System call failures come back as a FileResult
 * with the error text.
 */
#include "protocol/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace proto
{

namespace
{

FileResult failure(FileStatus status, const std::string &error)
{
    return FileResult{status, error};
}

std::string systemError(const std::string &what, int error)
{
    return what + ": " + std::strerror(error);
}

// The folder part of a path ("." for a bare name) and the name in it.
void splitPath(const std::string &path, std::string &folder, std::string &name)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        // "/a" gives "/" and "a"; "dir/" gives an empty name, which check refuses.
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

const char *kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string notRegular(const std::string &path, mode_t mode)
{
    return path + " is " + kindOf(mode) + ", not a regular file";
}

// The checks before a write; `mode` gets the mode a replaced file keeps.
FileResult check(const std::string &path, const WriteOptions &options, mode_t &mode)
{
    std::string folder, name;
    splitPath(path, folder, name);
    if (name.empty() || name == "." || name == "..")
        return failure(FileStatus::NotRegular, path + " names a folder, not a file");
    struct stat st {
    };
    // stat follows links, so the folder may be a link to a folder; the lstat below does not, so a
    // link at the file name itself is refused.
    if (::stat(folder.c_str(), &st) != 0)
        return failure(FileStatus::NoFolder,
                       "the folder " + folder + " does not exist: " + std::strerror(errno));
    if (!S_ISDIR(st.st_mode))
        return failure(FileStatus::NoFolder, folder + " is not a folder");
    // Only the folder needs write permission: the old file is replaced by rename, not opened.
    if (::access(folder.c_str(), W_OK) != 0)
        return failure(FileStatus::Failed, systemError("the folder " + folder, errno));
    // umask can only be read by setting it, so the second call puts the old mask back. The mask is
    // applied by hand because fchmod ignores it: a newMode of 0666 with a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = options.newMode & ~mask & 07777;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return failure(FileStatus::Failed, systemError(path, errno));
    }
    if (!S_ISREG(st.st_mode))
        return failure(FileStatus::NotRegular, notRegular(path, st.st_mode));
    if (!options.replace)
        return failure(FileStatus::Exists, path + " exists already");
    // 07777 drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
    mode = st.st_mode & 07777;
    return {};
}

bool writeAll(int fd, const uint8_t *p, size_t n)
{
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop continues from where it stopped.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

// Puts the written temporary file in place; without `replace` a file that
// appeared meanwhile is not replaced.
bool moveIntoPlace(const std::string &tmp, const std::string &path, bool replace)
{
    if (replace)
        return ::rename(tmp.c_str(), path.c_str()) == 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean that the file system or the kernel lacks the flag; any other, EEXIST
    // among them, is final and stays in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: a hard link fails as well when the
    // name is taken.
    if (::link(tmp.c_str(), path.c_str()) != 0)
        return false;
    ::unlink(tmp.c_str());
    return true;
}

} // namespace

FileResult checkOutputFile(const std::string &path, const WriteOptions &options)
{
    mode_t mode = 0;
    return check(path, options, mode);
}

FileResult writeFileSafely(const std::string &path, const void *data, size_t size,
                           const WriteOptions &options)
{
    mode_t mode = 0;
    FileResult checked = check(path, options, mode);
    if (!checked.ok())
        return checked;
    std::string folder, name;
    splitPath(path, folder, name);
    // A rename works only within one file system, hence the target's folder rather than a general
    // temporary one.
    const std::string pattern = folder + "/." + name + ".XXXXXX";
    // mkostemp overwrites the six X in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> tmpName(pattern.begin(), pattern.end());
    tmpName.push_back('\0');
    // mkstemp opens with O_CREAT | O_EXCL: a link in its place is never followed.
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(FileStatus::Failed,
                       systemError("cannot write in the folder " + folder, errno));
    const std::string tmp(tmpName.data());
    // mkostemp creates the file as 0600, so the mode is set here. fsync comes before the move, so
    // that the new name does not point at data that has not reached the disk.
    const bool written = writeAll(fd, static_cast<const uint8_t *>(data), size) &&
                         ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        return failure(FileStatus::Failed, systemError(path, written ? errno : writeError));
    }
    if (!moveIntoPlace(tmp, path, options.replace)) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        ::unlink(tmp.c_str());
        if (error == EEXIST)
            return failure(FileStatus::Exists, path + " exists already");
        return failure(FileStatus::Failed, systemError(path, error));
    }
    return {};
}

FileResult readFileBounded(const std::string &path, size_t limit, std::vector<uint8_t> &out)
{
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return failure(errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing
                                                           : FileStatus::Failed,
                       systemError(path, errno));
    struct stat st {
    };
    // Asking the descriptor, not the path, ties the answer to the file that is read.
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return failure(FileStatus::Failed, systemError(path, error));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(FileStatus::NotRegular, notRegular(path, st.st_mode));
    }
    const std::string tooLarge = path + " is larger than " + std::to_string(limit) + " bytes";
    if (uint64_t(st.st_size) > limit) {
        ::close(fd);
        return failure(FileStatus::TooLarge, tooLarge);
    }
    // The file may grow while it is read: never more than the limit.
    std::vector<uint8_t> bytes(size_t(st.st_size) + 1);
    size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                break;
            // With a limit of 100 and a file that reported 10 bytes, the buffer grows 11, 23, 47,
            // 95, 101. The 101st byte proves that the file is too large.
            bytes.resize(std::min(limit + 1, have * 2 + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failure(FileStatus::Failed, systemError(path, error));
        }
        if (n == 0)
            break;
        have += size_t(n);
    }
    ::close(fd);
    if (have > limit)
        return failure(FileStatus::TooLarge, tooLarge);
    bytes.resize(have);
    // Swapped only on success: after an error `out` is untouched.
    out.swap(bytes);
    return {};
}

std::string shortened(const std::string &text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t cut = max;
    // Back to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    // The dots come on top of `max`, so the result can be up to max + 3 bytes long.
    return text.substr(0, cut) + "...";
}

} // namespace proto
