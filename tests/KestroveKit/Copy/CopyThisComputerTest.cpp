/*
 * Checks that texts written for the Mac say "computer" on other systems. The first two tests name
 * the target system explicitly, so both variants are checked whichever system runs them. The last
 * one reads real catalogue entries, which follow the system being built for, and therefore has to
 * skip on the Mac.
 */
#include "KestroveKit/Copy/CopyAgents.h"
#include "KestroveKit/Copy/CopyPluginInstall.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Copy/CopyThisComputer.h"
#include "KestroveKit/Copy/CopyWorkPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrove {
namespace {

using Copy::Computer;
using Copy::forThisComputer;

TEST(CopyThisComputer, MacReadsComputerElsewhereAndStaysOnTheMac)
{
    // Holds both variants of one source text; expected is the wording for the other systems.
    struct Case {
        std::string_view elsewhere;
        std::string_view onMac;
        std::string_view expected;
    };
    // The replacement copies the capital it needs: "Mac first." opens a sentence and becomes
    // "Computer first.", while the Mac in "This Mac's key" becomes a lowercase "computer".
    const std::vector<Case> cases = {
        {forThisComputer<"on this Mac", Computer::other>, forThisComputer<"on this Mac", Computer::mac>,
         "on this computer"},
        {forThisComputer<"Codex isn\u2019t on this Mac yet", Computer::other>,
         forThisComputer<"Codex isn\u2019t on this Mac yet", Computer::mac>, "Codex isn\u2019t on this computer yet"},
        // A sentence that opens with it, and a possessive.
        {forThisComputer<"This Mac's key. Mac first.", Computer::other>,
         forThisComputer<"This Mac's key. Mac first.", Computer::mac>, "This computer's key. Computer first."},
        // Title case stays title case; a capital that only opens the sentence does not count.
        {forThisComputer<"Record Work from This Mac\u2026", Computer::other>,
         forThisComputer<"Record Work from This Mac\u2026", Computer::mac>, "Record Work from This Computer\u2026"},
        {forThisComputer<"Every Mac you use", Computer::other>, forThisComputer<"Every Mac you use", Computer::mac>,
         "Every computer you use"},
        // Two in one text, and one split over adjacent literals.
        {forThisComputer<"Not this Mac, that Mac", Computer::other>,
         forThisComputer<"Not this Mac, that Mac", Computer::mac>, "Not this computer, that computer"},
        {forThisComputer<"set this "
                         "Mac up.",
                         Computer::other>,
         forThisComputer<"set this Mac up.", Computer::mac>, "set this computer up."},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, since the loop runs the same three checks for each
        // one.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.elsewhere, c.expected);
        // The Mac variant is checked by its words, not in full: no lowercase "computer" may slip
        // in and "Mac" must still be there.
        EXPECT_EQ(c.onMac.find("computer"), std::string_view::npos);
        EXPECT_NE(c.onMac.find("Mac"), std::string_view::npos);
    }
}

TEST(CopyThisComputer, OnlyTheWholeWordChanges)
{
    // The extra parentheses are required: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the angle brackets. None of these words is "Mac" standing
    // alone with that spelling, so the text must come back unchanged.
    EXPECT_EQ((forThisComputer<"macOS, iMac, Macs, MacBook, MAC, Machine", Computer::other>),
              "macOS, iMac, Macs, MacBook, MAC, Machine");
    EXPECT_EQ((forThisComputer<"", Computer::other>), "");
}

// Texts of the catalogue as this system shows them.
TEST(CopyThisComputer, CatalogueTextsNameThisComputer)
{
    // Some entries are functions that insert a name and others are constants; std::string gives
    // them one type for the table. The inserted names, such as Codex, must come through untouched.
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {Copy::PluginInstall::notOnThisMac("Codex"), "Codex isn\u2019t on this computer yet"},
        {std::string(Copy::PluginInstall::installedOnThisMac), "Installed on this computer"},
        {std::string(Copy::WorkPlace::recordThisMac), "Record this computer\u2026"},
        {Copy::WorkPlace::thisMacNotRecording("Atlas"), "This computer isn't recording Atlas"},
        {std::string(Copy::Recording::menuCommand), "Record Work from This Computer\u2026"},
        {std::string(Copy::Recording::moveHereQuestion), "Record this computer's pushes here instead?"},
        {std::string(Copy::Recording::noRepositoryYet),
         "None of your Projects names a repository yet. Once a Project lead links one in Project settings, set this "
         "computer up."},
        {std::string(Copy::ProjectSettings::onThisMac), "On this computer"},
        {std::string(Copy::Agents::thisMac), "This computer"},
    };
    // On the Mac the expected texts below would not match, as "Mac" is kept there. GTEST_SKIP
    // returns from the test, so it has to come before the loop.
    if (Copy::thisComputer == Computer::mac) GTEST_SKIP() << "the Mac keeps the catalogue's own words";
    for (const auto& [shown, expected] : cases) EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace kestrove
