#include "varnel/platform/profile.h"

#include "protocol/files.h"
#include "varnel/platform/profilestore.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string trim(const std::string &s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

bool sameName(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Walks the lines of `content` in place, without copying the file into a list
// of lines: `line(begin, length)` for each, a carriage return before the line
// feed left out; a walk stops when `line` returns false.
template <class F> void forEachLine(const std::string &content, F line)
{
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        size_t length = end - start;
        if (length > 0 && content[start + length - 1] == '\r')
            --length;
        if (!line(start, length))
            return;
        start = end + 1;
    }
}

// The section name of a "[name]" line; false for other lines.
bool sectionOf(const std::string &line, std::string &name)
{
    const std::string t = trim(line);
    if (t.empty() || t[0] != '[')
        return false;
    const size_t close = t.find(']');
    name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

// The key and value of a "key=value" line; false for comments and other lines.
bool entryOf(const std::string &line, std::string &key, std::string &value)
{
    const std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[')
        return false;
    const size_t eq = t.find('=');
    if (eq == std::string::npos)
        return false;
    key = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// The largest config.ini read: a few keys need a few hundred bytes; anything
// far larger is not a file this program wrote.
const size_t PROFILE_LIMIT = 64 * 1024;

// Reads an INI file within bounds; on failure sets the last error: file not
// found, or a bad file type (a folder, pipe or device), or too large.
bool readFile(const char *path, std::string &content)
{
    std::vector<uint8_t> bytes;
    switch (proto::readFileBounded(path, PROFILE_LIMIT, bytes).status) {
    case proto::FileStatus::Ok:
        content.assign(bytes.begin(), bytes.end());
        return true;
    case proto::FileStatus::Missing:
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    case proto::FileStatus::NotRegular:
        SetLastError(ERROR_BAD_FILE_TYPE);
        return false;
    case proto::FileStatus::TooLarge:
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    default:
        break;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

bool breaksLines(const char *s)
{
    return strchr(s, '\n') || strchr(s, '\r');
}

} // namespace

namespace profile
{

bool Lookup(const std::string &content, const std::string &section, const std::string &key,
            std::string &value)
{
    bool inSection = false;
    bool seenSection = false;
    bool found = false;
    forEachLine(content, [&](size_t begin, size_t length) {
        const std::string line = content.substr(begin, length);
        std::string name;
        if (sectionOf(line, name)) {
            // Only the first section of that name counts.
            if (inSection)
                return false;
            inSection = !seenSection && sameName(name, section);
            seenSection = seenSection || inSection;
            return true;
        }
        std::string k, v;
        if (inSection && entryOf(line, k, v) && sameName(k, key)) {
            value = v;
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

std::string Update(const std::string &content, const std::string &section, const std::string &key,
                   const std::string &value)
{
    const char *eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string entry = key + "=" + value;

    // One walk finds where the entry goes: the line of the key in the first
    // section of that name, or else after that section's last non-blank line.
    struct Line {
        size_t begin = 0, length = 0;
    };
    enum { Before, Inside, After } where = Before;
    bool replace = false;
    Line at; // the key's line, or the line the entry follows
    forEachLine(content, [&](size_t begin, size_t length) {
        const std::string line = content.substr(begin, length);
        std::string name;
        if (sectionOf(line, name)) {
            if (where == Inside) {
                where = After;
                return false;
            }
            if (sameName(name, section)) {
                where = Inside;
                at = {begin, length};
            }
            return true;
        }
        if (where != Inside)
            return true;
        std::string k, v;
        if (entryOf(line, k, v) && sameName(k, key)) {
            replace = true;
            at = {begin, length};
            return false;
        }
        if (!trim(line).empty())
            at = {begin, length};
        return true;
    });

    // Every line is written back with the file's own line end, as read.
    std::string out;
    out.reserve(content.size() + entry.size() + section.size() + 8);
    bool inserted = false;
    forEachLine(content, [&](size_t begin, size_t length) {
        if (replace && begin == at.begin) {
            out += entry;
        } else {
            out.append(content, begin, length);
        }
        out += eol;
        if (!replace && where != Before && begin == at.begin && !inserted) {
            out += entry;
            out += eol;
            inserted = true;
        }
        return true;
    });
    if (where == Before) {
        out += "[" + section + "]";
        out += eol;
        out += entry;
        out += eol;
    }
    return out;
}

int LeadingInteger(const std::string &value)
{
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long n = 0;
    while (i < value.size() && isdigit(static_cast<unsigned char>(value[i]))) {
        if (n <= INT_MAX)
            n = n * 10 + (value[i] - '0');
        ++i;
    }
    if (n > INT_MAX)
        n = INT_MAX;
    return int(negative ? -n : n);
}

} // namespace profile

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = '\0';
    if (!section || !key || !fileName)
        return 0;
    std::string content, value;
    SetLastError(ERROR_SUCCESS);
    if (!(readFile(profilestore::Locate(fileName).read.c_str(), content) &&
          profile::Lookup(content, section, key, value)))
        value = trim(defaultValue ? defaultValue : "");
    const size_t n = value.size() < size - 1 ? value.size() : size - 1;
    memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return UINT(defaultValue);
    std::string content, value;
    SetLastError(ERROR_SUCCESS);
    if (!(readFile(profilestore::Locate(fileName).read.c_str(), content) &&
          profile::Lookup(content, section, key, value)))
        return UINT(defaultValue);
    return UINT(profile::LeadingInteger(value));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // Removing keys or sections is not offered here.
    if (!section || !key || !value || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (breaksLines(section) || breaksLines(key) || breaksLines(value) || strchr(section, ']') ||
        strchr(key, '=') || trim(key).empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A program folder that cannot be written keeps its files in the user's store.
    const profilestore::Location where = profilestore::Locate(fileName);
    if (where.write != fileName)
        profilestore::MakeParentFolders(where.write);
    // A file that cannot be read as a profile is not replaced: it may be a
    // pipe or a device, or hold what is not ours to cut.
    std::string content;
    if (!readFile(where.read.c_str(), content) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    const std::string updated = profile::Update(content, section, key, value);
    const int fd =
        open(where.write.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool written = ftruncate(fd, 0) == 0;
    for (size_t done = 0; written && done < updated.size();) {
        const ssize_t n = write(fd, updated.data() + done, updated.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? size_t(n) : 0;
    }
    const bool closed = close(fd) == 0;
    if (!(written && closed)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
