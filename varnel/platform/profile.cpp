#include "varnel/platform/profile.h"

#include "varnel/platform/profilestore.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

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

std::vector<std::string> splitLines(const std::string &content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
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

bool readFile(const char *path, std::string &content)
{
    content.clear();
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        content.append(chunk, n);
    fclose(f);
    return true;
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
    for (const std::string &line : splitLines(content)) {
        std::string name;
        if (sectionOf(line, name)) {
            // Only the first section of that name counts.
            if (inSection)
                return false;
            inSection = !seenSection && sameName(name, section);
            seenSection = seenSection || inSection;
            continue;
        }
        std::string k, v;
        if (inSection && entryOf(line, k, v) && sameName(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

std::string Update(const std::string &content, const std::string &section, const std::string &key,
                   const std::string &value)
{
    const char *eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::string> lines = splitLines(content);
    const std::string entry = key + "=" + value;

    long sectionLine = -1;
    long lastInSection = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (sectionOf(lines[i], name)) {
            if (sectionLine >= 0)
                break;
            if (sameName(name, section)) {
                sectionLine = long(i);
                lastInSection = long(i);
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        std::string k, v;
        if (entryOf(lines[i], k, v) && sameName(k, key)) {
            lines[i] = entry;
            sectionLine = -2; // done
            break;
        }
        if (!trim(lines[i]).empty())
            lastInSection = long(i);
    }
    if (sectionLine >= 0) {
        lines.insert(lines.begin() + lastInSection + 1, entry);
    } else if (sectionLine == -1) {
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::string out;
    for (const std::string &line : lines) {
        out += line;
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
    std::string content;
    readFile(where.read.c_str(), content);
    const std::string updated = profile::Update(content, section, key, value);
    FILE *f = fopen(where.write.c_str(), "wb");
    if (!f) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const bool written = fwrite(updated.data(), 1, updated.size(), f) == updated.size();
    const bool closed = fclose(f) == 0;
    if (!(written && closed)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
