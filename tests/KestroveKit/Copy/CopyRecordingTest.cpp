/*
 * Checks the texts about recording pushes and about the folders of Projects. The cases turn on how
 * many names are given, whether a name is empty, and whether a flag is set, since these choose
 * between whole phrases.
 */
#include "KestroveKit/Copy/CopyRecording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

TEST(CopyRecording, NeedsFoldersNamesUpToTwoProjectsAndCountsTheRestInDigits)
{
    // At most two names are written out and the rest become a count in digits: 5 names give two
    // names and "3 more", 13 give "11 more". One name takes "needs its folder", and an empty list
    // falls back to "Your Projects". When recordsSomeFolder is true, the second sentence opens
    // with "Their pushes" instead of "Pushes", even for a single name.
    const struct {
        std::vector<std::string> names;
        bool recordsSomeFolder;
        std::string expected;
    } cases[] = {
        {{}, false, "Your Projects need their folders. Pushes from this computer aren't recorded yet."},
        {{"Atlas"}, false, "Atlas needs its folder. Pushes from this computer aren't recorded yet."},
        {{"Atlas"}, true, "Atlas needs its folder. Their pushes from this computer aren't recorded yet."},
        {{"Atlas", "Beacon"}, true, "Atlas and Beacon need their folders. Their pushes from this computer aren't recorded yet."},
        {{"Atlas", "Beacon", "Cobalt"}, false,
         "Atlas, Beacon and 1 more need their folders. Pushes from this computer aren't recorded yet."},
        {{"Atlas", "Beacon", "C", "D", "E"}, false,
         "Atlas, Beacon and 3 more need their folders. Pushes from this computer aren't recorded yet."},
        {{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}, true,
         "A, B and 11 more need their folders. Their pushes from this computer aren't recorded yet."},
    };
    // The number of names is printed on failure to help find the row. Two rows have one name, and
    // there the expected text tells them apart.
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Recording::needsFolders(c.names, c.recordsSomeFolder), c.expected) << c.names.size();
}

TEST(CopyRecording, FolderBuildersFallBackForAnEmptyNameAndMarkKeptHooks)
{
    EXPECT_EQ(Copy::Recording::notARepository(""), "This folder isn't a git repository. Choose the folder you cloned.");
    EXPECT_EQ(Copy::Recording::notARepository("site"), "site isn't a git repository. Choose the folder you cloned.");
    // The two similar builders are not interchangeable: this one uses the curly apostrophe U+2019
    // and gives no advice, while notARepository uses the straight one and adds what to choose.
    EXPECT_EQ(Copy::Recording::notAGitRepository(""), "This folder isn\u2019t a git repository.");
    EXPECT_EQ(Copy::Recording::notAGitRepository("site"), "site isn\u2019t a git repository.");
    EXPECT_EQ(Copy::Recording::keptHooks("app", true), "app \u00B7 kept your existing hooks");
    EXPECT_EQ(Copy::Recording::keptHooks("app", false), "app");
    EXPECT_EQ(Copy::Recording::folderNamesOther("KV"),
              "This folder's .kestrove.json names KV now. Choose another folder for this Project.");
}

TEST(CopyRecording, MoveDetailNamesTheCurrentServerTwiceAndThisOneOnce)
{
    // Both arguments are plain strings, so swapping them would still compile. Two different hosts
    // in the expected text catch that.
    EXPECT_EQ(Copy::Recording::moveDetail("old.example.com", "new.example.com"),
              "Pushes from this computer are recorded on old.example.com now. Setting up here moves every folder to "
              "new.example.com, and old.example.com stops getting them.");
}

} // namespace
} // namespace kestrove
