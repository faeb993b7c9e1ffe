// The user's own store for the profile files of a program that cannot write
// its own folder (installed system-wide): such files are read and written
// there instead, the way the platform redirects the writes of a program
// under a protected folder. In a writable program folder (a build tree, a
// copy in the user's home) nothing changes.
#pragma once

#include <string>

namespace profilestore
{

// Where one profile file is read and where it is written.
struct Location {
    std::string read;
    std::string write;
};

// What the choice rests on.
struct Facts {
    std::string programFolder; // folder of the running program
    bool programFolderWritable = true;
    std::string userStore;    // the user's folder for this program; empty when none is known
    bool inUserStore = false; // the file already has a copy there
};

// A file directly in a program folder that cannot be written is written to
// the user's store. It is read from there once it has a copy there, and until
// then from beside the program, so a file shipped with the program still
// counts and the first write starts from its content. Other files stay.
Location Choose(const std::string &fileName, const Facts &facts);

// Choose with this process's facts: the program folder from
// GetModuleFileName, its writability from access(2) (a read-only mount
// counts for root too) and the store $XDG_CONFIG_HOME/<program name>/,
// ~/.config/<program name>/ when that is unset or not absolute.
Location Locate(const std::string &fileName);

// Creates the missing folders above `path`, for the user alone; false when
// one cannot be made.
bool MakeParentFolders(const std::string &path);

} // namespace profilestore
