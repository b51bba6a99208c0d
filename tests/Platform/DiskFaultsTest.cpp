/*
 * Checks that an atomic file write leaves either the old file or the new one, whatever interrupts
 * it. The first test inflicts faults on a small disk one by one, expects the write to throw with
 * the fault's cause, then repairs the disk and looks for the old contents. The second kills a
 * writer at points chosen by a seed and uses the round number stored in the file to tell which
 * write survived.
 */
#include "Platform/Files.h"
#include "tests/support/DiskFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using namespace kestrove::platform;
using kestrove::test::SmallDisk;
namespace fs = std::filesystem;

namespace {

// Skips ".padding", so that what is left shows whether a failed write forgot a temporary file.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != ".padding") names.push_back(entry.path().filename().string());
    return names;
}

// A file of `size` bytes that tells its round apart at every offset.
std::string roundContents(int round, std::size_t size)
{
    std::string text = "round " + std::to_string(round) + "\n";
    std::string contents;
    while (contents.size() < size) contents += text;
    contents.resize(size);
    return contents;
}

TEST(DiskFaults, AFullOrReadOnlyDiskFailsTheWriteWithItsCauseAndKeepsTheOldFile)
{
    std::string why;
    auto disk = SmallDisk::make(why);
    if (!disk) GTEST_SKIP() << why;
    const fs::path target = disk->folder() / "nested" / "state.json";
    writeFileAtomically(target, "old contents");

    for (const auto& fault : kestrove::test::diskFaults) {
        SCOPED_TRACE(fault.name);
        disk->inflict(fault);
        try {
            writeFileAtomically(target, std::string(64 * 1024, 'n'));
            ADD_FAILURE() << "the write reported success";
        } catch (const FileError& error) {
            // Elsewhere a file-size cap or missing write bits stand in for the fault.
            const int cause = error.code().value();
            EXPECT_TRUE(cause == fault.cause || (!disk->isRealFileSystem() && (cause == EFBIG || cause == EACCES)))
                << error.what();
            EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
        }
        // Repaired before the checks, so they read a working disk and the next fault starts from a
        // sound one.
        disk->repair(fault);
        EXPECT_EQ(readFile(target), "old contents");
        EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"state.json"});
    }
    // The disk back in order, the next write goes through.
    writeFileAtomically(target, "new contents");
    EXPECT_EQ(readFile(target), "new contents");
}

TEST(DiskFaults, AWriterKilledMidWriteLeavesTheOldFileOrTheNewOneWhole)
{
    std::string pattern = (fs::temp_directory_path() / "killed-writer-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path target = folder / "big.json";
    constexpr std::size_t size = 2 * 1024 * 1024;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Round -1 marks the starting file. If the writer dies with done at 0, the checks below
        // accept round -1 or round 0.
        writeFileAtomically(target, roundContents(-1, size));
        // Even seeds pass true as the last argument and odd seeds false, so each setting meets six
        // of the twelve kills.
        const int done = kestrove::test::killWhileWriting(
            [&](int round) { writeFileAtomically(target, roundContents(round, size), privateFileMode, seed % 2 == 0); },
            seed);
        const auto found = readFile(target);
        ASSERT_TRUE(found);
        ASSERT_EQ(found->size(), size);
        // Whole: the round named at its start runs to its end.
        const int round = std::stoi(found->substr(6));
        EXPECT_GE(round, done - 1);
        EXPECT_LE(round, done);
        EXPECT_EQ(*found, roundContents(round, size));
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
