/*
 * Pins the wording for commit counts, for the reasons a commit summary is unavailable and for file
 * statuses. The functions under test are called with plain values and share no state, so the tests
 * can run in any order.
 */
#include "KestroveKit/Copy/CopyCode.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::Code;

TEST(CopyCode, CountsTakeTheSingularOnlyForOne)
{
    EXPECT_EQ(commitsAndFiles(1, 1), "1 commit · 1 file");
    // Zero takes the plural, like two or more, and each of the two nouns follows its own count.
    EXPECT_EQ(commitsAndFiles(0, 0), "0 commits · 0 files");
    EXPECT_EQ(commitsAndFiles(2, 13), "2 commits · 13 files");
    // The time is a ready-made string that goes into the sentence as given, whatever its format.
    EXPECT_EQ(newSince(1, "09:05Z"),
              "1 new commit since 09:05Z. Claude rewrites this once pushes stop for 10 minutes.");
    EXPECT_EQ(newSince(3, "9:05 AM"),
              "3 new commits since 9:05 AM. Claude rewrites this once pushes stop for 10 minutes.");
    EXPECT_EQ(moreOnGitHub(1), "And 1 more on GitHub");
    EXPECT_EQ(showMore(21), "Show 21 more");
}

TEST(CopyCode, UnavailableReasonMatchesCodesExactly)
{
    const std::string notConnected = "Your company has not connected AI, so there is no summary.";
    EXPECT_EQ(unavailableReason("not_written", "Atlas"), "There is no summary of these commits yet.");
    EXPECT_EQ(unavailableReason("ai_off", "Atlas"),
              "AI is off for Atlas, so there is no summary. A Project lead can turn it on.");
    EXPECT_EQ(unavailableReason("cap_reached", "Atlas"), "This month's AI limit is reached, so there is no summary.");
    // Matching is case-sensitive: "AI_OFF" is not "ai_off", so it falls through to the same text
    // as an unlisted code or none.
    EXPECT_EQ(unavailableReason("AI_OFF", "Atlas"), notConnected);
    EXPECT_EQ(unavailableReason("no_provider", "Atlas"), notConnected);
    EXPECT_EQ(unavailableReason(std::nullopt, "Atlas"), notConnected);
}

TEST(CopyCode, FileStatusSaysChangedNotModified)
{
    EXPECT_EQ(fileStatus(FileStatus::added), "Added");
    EXPECT_EQ(fileStatus(FileStatus::modified), "Changed");
    EXPECT_EQ(fileStatus(FileStatus::removed), "Deleted");
}

} // namespace
} // namespace kestrove::test
