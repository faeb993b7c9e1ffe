// The safe writer, the bounded reader and block files against real files,
// links, pipes and devices in a temporary folder.
#include "protocol/blockfile.h"
#include "protocol/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace proto;

namespace
{

// A temporary folder that lives as long as the object. Hand it on by reference: a copy would
// remove the same folder when it is destroyed.
class Folder
{
public:
    Folder()
    {
        // mkdtemp writes the chosen letters over the X's, so the template must be a writable array
        // and not a string literal.
        char name[] = "/tmp/files_test.XXXXXX";
        path_ = ::mkdtemp(name);
    }
    // Removes the links themselves and not what they point to, and takes pipes and folders along,
    // whatever the case has prepared.
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }
    // Every name in the folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        DIR *d = ::opendir(path_.c_str());
        while (dirent *e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        ::closedir(d);
        // readdir promises no order.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

// The mode is set by chmod afterwards because the mode of a newly created file depends on the
// umask. The unnamed stream is closed at the end of its statement, so the text is written out
// before the mode changes.
void put(const std::string &path, const std::string &text, mode_t mode = 0644)
{
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

std::string contents(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at the entry itself and does not follow a link. The mask drops the file type and keeps the
// permission bits, so the result compares directly with values such as 0640.
mode_t modeOf(const std::string &path)
{
    struct stat st {
    };
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// How the folder is prepared before "out" is written with its options.
struct WriteCase {
    const char *name;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes through the folder.
    void (*prepare)(const Folder &);
    bool replace;
    FileStatus status;
    const char *errorPart;   // the message names this
    std::string outAfter;    // contents of "out" afterwards ("" for none)
    std::string victimAfter; // contents of "victim" afterwards
};

const std::string NEW = "new bytes";

void nothing(const Folder &) {}
// Creates the file that the planted links point to. Its text must be the same after each case,
// which shows that nothing was written through a link.
void victim(const Folder &f)
{
    put(f / "victim", "victim");
}

class SafeWriter : public ::testing::TestWithParam<WriteCase>
{
};

// Runs the check and then the write on the same target and expects the same status from both. The
// check comes first, so it must leave no file behind: in the "new file" case, which does not allow
// replacing, the write would then report Exists instead of Ok.
TEST_P(SafeWriter, refusesWhatIsNotItsToReplace)
{
    const WriteCase &c = GetParam();
    Folder f;
    victim(f);
    c.prepare(f);
    // Taken after the preparation, so that links planted under names with ".out." are not counted
    // as leftovers of the writer.
    const auto prepared = f.names();
    WriteOptions options;
    options.replace = c.replace;
    // The name is compared as a std::string, since comparing two char pointers would compare
    // addresses. This one case needs a target whose parent folder does not exist.
    const std::string target =
        std::string(c.name) == std::string("missing folder") ? f / "no/such/out" : f / "out";
    const FileResult checked = checkOutputFile(target, options);
    const FileResult r = writeFileSafely(target, NEW.data(), NEW.size(), options);
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_EQ(checked.status, c.status) << checked.error;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    // The caller knows only the target's name, so a message must not mention the temporary one.
    EXPECT_EQ(r.error.find(".out."), std::string::npos) << "names the temporary file: " << r.error;
    struct stat st {
    };
    // Only a regular file is read back. Opening a pipe that has no writer would block, and reading
    // through a link would show the victim's text instead.
    if (::lstat((f / "out").c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        EXPECT_EQ(contents(f / "out"), c.outAfter);
    }
    EXPECT_EQ(contents(f / "victim"), c.victimAfter);
    // No temporary file is left behind.
    for (const std::string &n : f.names())
        if (std::find(prepared.begin(), prepared.end(), n) == prepared.end()) {
            // The target "out" may be new here; a name containing ".out." may not.
            EXPECT_EQ(n.find(".out."), std::string::npos) << n;
        }
}

// Each refusal of a special file is tried with replace set, so the refusal comes from the kind of
// file and not from the target merely existing. The message expected for the missing folder stops
// before the random letters of the folder's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeWriter,
    ::testing::Values(
        WriteCase{"new file", nothing, false, FileStatus::Ok, "", NEW, "victim"},
        WriteCase{"existing file kept", [](const Folder &f) { put(f / "out", "old"); }, false,
                  FileStatus::Exists, "/out exists already", "old", "victim"},
        WriteCase{"existing file replaced", [](const Folder &f) { put(f / "out", "old"); }, true,
                  FileStatus::Ok, "", NEW, "victim"},
        WriteCase{"link as target",
                  [](const Folder &f) { ::symlink((f / "victim").c_str(), (f / "out").c_str()); },
                  true, FileStatus::NotRegular, "symbolic link", "", "victim"},
        // The writer's temporary file is ".out." and six letters: links at that
        // name's fixed forms, where a writer with a predictable name would
        // write through them onto the victim.
        WriteCase{"links where a temporary file would be",
                  [](const Folder &f) {
                      for (const char *name : {".out.tmp", ".out.XXXXXX", ".out.", "out.tmp"})
                          ::symlink((f / "victim").c_str(), (f / name).c_str());
                  },
                  false, FileStatus::Ok, "", NEW, "victim"},
        WriteCase{"pipe", [](const Folder &f) { ::mkfifo((f / "out").c_str(), 0600); }, true,
                  FileStatus::NotRegular, "a pipe", "", "victim"},
        WriteCase{
            "device node",
            [](const Folder &f) { ::mknod((f / "out").c_str(), S_IFCHR | 0600, makedev(1, 3)); },
            true, FileStatus::NotRegular, "a device", "", "victim"},
        WriteCase{"folder", [](const Folder &f) { ::mkdir((f / "out").c_str(), 0700); }, true,
                  FileStatus::NotRegular, "a folder", "", "victim"},
        WriteCase{"missing folder", nothing, true, FileStatus::NoFolder,
                  "the folder /tmp/files_test", "", "victim"}),
    [](const ::testing::TestParamInfo<WriteCase> &info) {
        // Test names may hold only letters, digits and underscores, so "new file" becomes
        // "new_file". Case names must still differ after this replacement.
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(SafeWriterModes, newFileTakesTheModeAskedAndReplacedFileKeepsItsOwn)
{
    Folder f;
    // The umask belongs to the whole process and is fixed here so that the expected modes do not
    // depend on the shell that starts the tests. The checks use EXPECT and not ASSERT, so a
    // failure still reaches the line that restores it.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(writeFileSafely(f / "report", NEW.data(), NEW.size(), WriteOptions{}).ok());
    EXPECT_EQ(modeOf(f / "report"), mode_t(0644));
    ParameterBlock block;
    EXPECT_TRUE(saveBlockFile(f / "new.block", block, false).ok());
    EXPECT_EQ(modeOf(f / "new.block"), mode_t(0600));
    // 0640 differs from both modes given to new files above, 0644 and 0600, so a kept mode cannot
    // be mistaken for a default.
    put(f / "kept.block", "old", 0640);
    EXPECT_TRUE(saveBlockFile(f / "kept.block", block, true).ok());
    EXPECT_EQ(modeOf(f / "kept.block"), mode_t(0640));
    ::umask(mask);
}

struct ReadCase {
    const char *name;
    std::string (*prepare)(const Folder &); // returns the path to read
    // The largest size in bytes that is still accepted.
    size_t limit;
    FileStatus status;
    const char *errorPart;
};

class BoundedReader : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(BoundedReader, readsOnlyRegularFilesWithinTheLimit)
{
    const ReadCase &c = GetParam();
    Folder f;
    const std::string path = c.prepare(f);
    // Filled beforehand, so that a failing read which clears or overwrites the caller's buffer is
    // noticed.
    std::vector<uint8_t> bytes{1, 2, 3};
    // A pipe without a writer must not block: a hang fails the test by its time-out.
    const FileResult r = readFileBounded(path, c.limit, bytes);
    EXPECT_EQ(r.status, c.status) << r.error;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
    if (r.ok())
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    else
        EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3})) << "left as it was";
}

// The same ten digits pass with a limit of 10 and fail with 9, so the limit itself is allowed. The
// endless device must be refused for its kind: the expected status is NotRegular and not TooLarge.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedReader,
    ::testing::Values(ReadCase{"at the limit",
                               [](const Folder &f) {
                                   put(f / "in", "0123456789");
                                   return f / "in";
                               },
                               10, FileStatus::Ok, ""},
                      ReadCase{"over the limit",
                               [](const Folder &f) {
                                   put(f / "in", "0123456789");
                                   return f / "in";
                               },
                               9, FileStatus::TooLarge, "larger than 9 bytes"},
                      ReadCase{"pipe",
                               [](const Folder &f) {
                                   ::mkfifo((f / "in").c_str(), 0600);
                                   return f / "in";
                               },
                               100, FileStatus::NotRegular, "a pipe"},
                      ReadCase{"endless device",
                               [](const Folder &) { return std::string("/dev/zero"); }, 1 << 20,
                               FileStatus::NotRegular, "a device"},
                      ReadCase{"folder", [](const Folder &f) { return f.path(); }, 100,
                               FileStatus::NotRegular, "a folder"},
                      ReadCase{"missing", [](const Folder &f) { return f / "none"; }, 100,
                               FileStatus::Missing, "No such file"}),
    [](const ::testing::TestParamInfo<ReadCase> &info) {
        std::string n = info.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(BlockFiles, onlyExactly720BytesAreABlock)
{
    Folder f;
    ParameterBlock written;
    written.setU32(field::server_port, 8080);
    ASSERT_TRUE(saveBlockFile(f / "r.block", written, false).ok());
    ParameterBlock read;
    ASSERT_TRUE(loadBlockFile(f / "r.block", read).ok());
    EXPECT_EQ(read.u32(field::server_port), 8080u);

    // Shared by the three failing loads below. Had the 700 bytes of 'x' been copied in,
    // server_port at offset 72 would no longer be 0 at the end.
    ParameterBlock untouched;
    put(f / "short.block", std::string(700, 'x'));
    FileResult r = loadBlockFile(f / "short.block", untouched);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("exactly 720 bytes, this one 700"), std::string::npos) << r.error;
    put(f / "long.block", std::string(4000, 'x'));
    r = loadBlockFile(f / "long.block", untouched);
    EXPECT_NE(r.error.find("exactly 720 bytes, this one more"), std::string::npos) << r.error;
    EXPECT_EQ(untouched.u32(field::server_port), 0u);
    ::mkfifo((f / "pipe.block").c_str(), 0600);
    EXPECT_EQ(loadBlockFile(f / "pipe.block", untouched).status, FileStatus::NotRegular);
}

TEST(Shortened, cutsAtACharacterBoundary)
{
    // The limit counts bytes of the text; the three dots come on top, so a limit of 8 can give 11
    // bytes. In the last case the text has 5 bytes and a cut at 4 would split the last character,
    // so 3 bytes are kept.
    EXPECT_EQ(shortened("short", 10), "short");
    EXPECT_EQ(shortened(std::string(10'000'000, 'x'), 8), "xxxxxxxx...");
    // "é" is two bytes: a cut inside it goes back before it.
    EXPECT_EQ(shortened("abcé", 4), "abc...");
}

} // namespace
