/*
 * Checks the labels and sentences built from commit counts, file counts and area names, and the
 * optional counts of the sidebar. Whole strings are compared, so a changed plural, separator or
 * article fails a test. A nullopt result means there is no text to show.
 */
#include "KestroveKit/Copy/CopyTimelineCode.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove {
namespace {

using namespace Copy::Timeline::Code;

TEST(CopyTimelineCode, CommitsTakeThePluralForZeroAndMarkAMerge)
{
    EXPECT_EQ(commits(1, true), "1 commit \u00B7 merged");
    EXPECT_EQ(commits(0, false), "0 commits");
    EXPECT_EQ(commits(2, false), "2 commits");
    EXPECT_EQ(allFiles(1), "All 1 file \u2192");
    EXPECT_EQ(allFiles(12), "All 12 files \u2192");
    EXPECT_EQ(allFiles(0), "All 0 files \u2192");
}

// The first word decides the casing: Billing loses its capital, while API, CI and iOS stay as
// written. Mac is kept as a whole word, so Macros still becomes macros. Blanks survive, and the
// accented capital shows that lowering reaches beyond ASCII.
TEST(CopyTimelineCode, AreaPhraseLowersOrdinaryWordsAndKeepsAcronymsAndMac)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Billing", "billing"},
        {"Sign in flow", "sign in flow"},
        {"API docs", "API docs"},
        {"Mac app", "Mac app"},
        {"  CI  ", "  CI  "},
        {"2024 plans", "2024 plans"},
        {"Macros", "macros"},
        {"", ""},
        {"   ", "   "},
        {"\u00C9tudes", "\u00E9tudes"},
        {"iOS app", "iOS app"},
    };
    for (const auto& [area, expected] : cases)
        EXPECT_EQ(areaPhrase(area), expected) << area;
}

// The number of areas picks the joining words: none adds nothing, one gives "in the", several give
// "across the".
TEST(CopyTimelineCode, MoreFilesNamesItsAreasWithOneAndAndNoSerialComma)
{
    EXPECT_EQ(moreFiles(3, {}), "3 more files");
    EXPECT_EQ(moreFiles(1, {"Billing"}), "1 more file in the billing");
    EXPECT_EQ(moreFiles(0, {"API"}), "0 more files in the API");
    EXPECT_EQ(moreFiles(2, {"Billing", "API"}), "2 more files across the billing and the API");
    EXPECT_EQ(moreFiles(5, {"Billing", "Mac app", "Search"}),
              "5 more files across the billing, the Mac app and the search");
}

// Zero and negative counts give no text.
TEST(CopySidebar, CountsShowOnlyFromOne)
{
    EXPECT_EQ(Copy::Sidebar::inReview(0), std::nullopt);
    EXPECT_EQ(Copy::Sidebar::inReview(-3), std::nullopt);
    EXPECT_EQ(Copy::Sidebar::inReview(1), "1 in Review");
    EXPECT_EQ(Copy::Sidebar::inReview(12), "12 in Review");
    EXPECT_EQ(Copy::Sidebar::countBadge(0), std::nullopt);
    EXPECT_EQ(Copy::Sidebar::countBadge(7), "7");
}

} // namespace
} // namespace kestrove
