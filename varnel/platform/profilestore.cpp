/*
 * Works out where a profile file is read and written, and makes the folders a write needs. Locate
 * gathers the facts from the process, its environment and the file system, then hands them to
 * Choose, which decides from those facts alone. Nothing is cached, so each Locate call looks
 * again.
 */
#include "profilestore.h"

#include "module.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string folderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string programPath()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const DWORD n = GetModuleFileName(nullptr, buffer.data(), DWORD(buffer.size()));
    // A count that fills the buffer means the path was cut, so it is treated like a failure.
    if (n == 0 || n >= buffer.size())
        return std::string();
    return std::string(buffer.data(), n);
}

std::string homeFolder()
{
    const char *home = getenv("HOME");
    if (home && home[0] == '/')
        return home;
    // Reached when HOME is unset or relative; the user database is asked instead.
    struct passwd entry;
    struct passwd *found = nullptr;
    std::vector<char> text(16384);
    if (getpwuid_r(getuid(), &entry, text.data(), text.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

std::string configHome()
{
    const char *configured = getenv("XDG_CONFIG_HOME");
    if (configured && configured[0] == '/')
        return configured;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

} // namespace

namespace profilestore
{

Location Choose(const std::string &fileName, const Facts &facts)
{
    const Location unchanged{fileName, fileName};
    // Folders are compared as text, so a bare file name or another spelling of the same folder
    // stays unchanged.
    if (facts.programFolderWritable || facts.userStore.empty() || facts.programFolder.empty() ||
        folderOf(fileName) != facts.programFolder)
        return unchanged;
    const std::string stored = facts.userStore + "/" + nameOf(fileName);
    // With /opt/app/a.ini and the store /home/u/.config/app, writes go to
    // /home/u/.config/app/a.ini, and reads follow once that copy exists.
    return Location{facts.inUserStore ? stored : fileName, stored};
}

Location Locate(const std::string &fileName)
{
    Facts facts;
    const std::string program = programPath();
    facts.programFolder = folderOf(program);
    // An unknown program path gives an empty folder, which access rejects; Choose then returns the
    // name unchanged.
    facts.programFolderWritable = access(facts.programFolder.c_str(), W_OK) == 0;
    if (!facts.programFolderWritable) {
        const std::string home = configHome();
        if (!home.empty())
            facts.userStore = home + "/" + nameOf(program);
        facts.inUserStore = !facts.userStore.empty() &&
                            access((facts.userStore + "/" + nameOf(fileName)).c_str(), F_OK) == 0;
    }
    return Choose(fileName, facts);
}

bool MakeParentFolders(const std::string &path)
{
    const std::string folder = folderOf(path);
    if (folder.empty() || folder == "/")
        return true;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Parents come first: for /a/b/c.ini, /a is made before /a/b.
    if (!MakeParentFolders(folder))
        return false;
    // EEXIST counts as success because another process may make the folder after the stat above.
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace profilestore
