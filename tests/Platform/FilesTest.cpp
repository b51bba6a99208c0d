/*
 * Checks the file helpers on a real file system: atomic writes, reads and the creation of private
 * folders. Each test works in a temporary folder of its own, which the fixture makes and removes.
 * The tests compare contents and permission bits, and list the folder to find temporary files left
 * behind. Failures are provoked through modes, a file-size limit and paths that are already taken,
 * and must leave the old file as it was.
 */
#include "Platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrove::platform;
namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so pattern becomes the path of the new
        // folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Removing entries needs write and search permission on the folder, so they are restored
        // first. Errors are dropped because cleaning up should not decide a test's result.
        fs::permissions(root_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }

    static unsigned modeOf(const fs::path& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        // Drops the file type and keeps the permission bits with setuid, setgid and sticky, so an
        // unexpected special bit fails the comparison too.
        return info.st_mode & 07777;
    }

    static std::vector<std::string> entriesOf(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
};

TEST_F(FilesTest, CreatesPrivateFileAndOnlyTheMissingFoldersPrivately)
{
    ::chmod(root_.c_str(), 0755);
    const fs::path target = root_ / "a" / "b" / "secret.json";
    // The explicit length of 13 keeps the zero byte and what follows it; without it the string
    // would end after "binary".
    const std::string bytes("binary\0bytes\n", 13);

    writeFileAtomically(target, bytes);

    EXPECT_EQ(readFile(target), bytes);
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(modeOf(root_ / "a"), 0700u);
    EXPECT_EQ(modeOf(root_ / "a" / "b"), 0700u);
    EXPECT_EQ(modeOf(root_), 0755u) << "an existing folder keeps its mode";
    EXPECT_EQ(entriesOf(root_ / "a" / "b"), std::vector<std::string>{"secret.json"});
}

TEST_F(FilesTest, ReplacesExistingFileWithExactlyTheRequestedModeWhateverTheUmask)
{
    const fs::path target = root_ / "settings";
    // Longer than the replacement, so that a write over the old bytes without cutting the file
    // would leave a visible tail.
    writeFileAtomically(target, "old and longer contents");
    ::chmod(target.c_str(), 0644);

    // This umask would turn the requested 0640 into 0600 if the mode were merely passed at
    // creation. It belongs to the whole process, so it is put back right after the write.
    const mode_t previous = ::umask(077);
    writeFileAtomically(target, "new", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ::umask(previous);

    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entriesOf(root_), std::vector<std::string>{"settings"});
}

TEST_F(FilesTest, KeepingAnExistingFileCreatesOnlyANewOne)
{
    const fs::path target = root_ / "export.csv";
    writeFileAtomically(target, "a,b\n", privateFileMode, true, ExistingFile::keep);
    EXPECT_EQ(readFile(target), "a,b\n");

    try {
        // With ExistingFile::keep a file in the way is an error rather than a silent success, and
        // the caller can tell it by file_exists.
        writeFileAtomically(target, "other", privateFileMode, true, ExistingFile::keep);
        ADD_FAILURE() << "an existing file was replaced";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readFile(target), "a,b\n");
    EXPECT_EQ(entriesOf(root_), std::vector<std::string>{"export.csv"}) << "no temporary file is left";
}

TEST_F(FilesTest, FailureLeavesTargetUntouchedAndNoTemporaryFile)
{
    const fs::path folderInTheWay = root_ / "taken";
    fs::create_directory(folderInTheWay);
    const fs::path target = root_ / "kept";
    writeFileAtomically(target, "original");

    struct Case {
        const char* name;
        fs::path path;
    };
    // One target cannot be replaced because it is a folder; the other cannot be created because
    // its parent is a regular file.
    const Case cases[] = {
        {"target is a folder", folderInTheWay},
        {"parent is a file", target / "child"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeFileAtomically(c.path, "replacement");
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            // The message must name the path but not quote the contents that were to be written.
            EXPECT_NE(std::string(error.what()).find(c.path.string()), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("replacement"), std::string::npos);
            EXPECT_TRUE(error.code());
        }
    }
    EXPECT_TRUE(fs::is_directory(folderInTheWay));
    EXPECT_TRUE(fs::is_empty(folderInTheWay));
    EXPECT_EQ(readFile(target), "original");
    EXPECT_EQ(entriesOf(root_), (std::vector<std::string>{"kept", "taken"}));
}

TEST_F(FilesTest, WriteErrorPartWayLeavesOldContentsAndNoTemporaryFile)
{
    const fs::path target = root_ / "state";
    writeFileAtomically(target, "old");

    // A file-size limit makes write() fail after some bytes went out, even for root.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // write() return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a flag so that the limit and the signal handler are back in place
    // before anything is checked.
    bool threw = false;
    try {
        writeFileAtomically(target, std::string(64 * 1024, 'x'));
    } catch (const FileError&) {
        threw = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(entriesOf(root_), std::vector<std::string>{"state"});
}

TEST_F(FilesTest, ReadOnlyFolderRefusesWithoutLeavingAnything)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = root_ / "locked";
    fs::create_directory(folder);
    writeFileAtomically(folder / "file", "old");
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 allows reading the folder but not adding entries. The file itself is writable, so
    // the refusal comes from the folder in which the replacement would have to appear.
    EXPECT_THROW(writeFileAtomically(folder / "file", "new"), FileError);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(readFile(folder / "file"), "old");
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"file"});
}

TEST_F(FilesTest, ReadFileTellsMissingFromUnreadable)
{
    EXPECT_EQ(readFile(root_ / "absent"), std::nullopt);
    EXPECT_EQ(readFile(root_ / "absent" / "deeper"), std::nullopt);
    // The same path before and after it is created: a missing file gives no value, an empty file
    // gives an empty string.
    EXPECT_EQ(readFile(root_ / "empty"), std::nullopt);
    writeFileAtomically(root_ / "empty", "");
    EXPECT_EQ(readFile(root_ / "empty"), "");
    // The folder exists but cannot be read as a file, so this is an error and not an absence.
    EXPECT_THROW(readFile(root_), FileError);
}

TEST_F(FilesTest, EnsurePrivateFolderCreatesMissingAndLeavesExisting)
{
    ::chmod(root_.c_str(), 0751);
    ensurePrivateFolder(root_ / "x" / "y");
    EXPECT_EQ(modeOf(root_ / "x"), 0700u);
    EXPECT_EQ(modeOf(root_ / "x" / "y"), 0700u);

    // 0751 is neither the private mode nor a common default, so a change made to the existing
    // folder would show.
    ensurePrivateFolder(root_);
    EXPECT_EQ(modeOf(root_), 0751u);

    writeFileAtomically(root_ / "file", "");
    // A regular file in the way is refused, both as the folder itself and as a parent of it.
    EXPECT_THROW(ensurePrivateFolder(root_ / "file"), FileError);
    EXPECT_THROW(ensurePrivateFolder(root_ / "file" / "sub"), FileError);
}

} // namespace
