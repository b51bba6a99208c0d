/*
 * Pins the board's short texts: ages, rows for hidden columns, the owner line and the tooltip-like
 * line saying since when a Task has been in a column. Ages are measured against one fixed instant
 * and times are formatted with an explicit zone and locale, so the results do not depend on the
 * clock or settings of the machine.
 */
#include "KestroveKit/Copy/CopyProjectBoard.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using namespace Copy::ProjectBoard;

// The dereference assumes that the text parses; the fixed value keeps the ages below repeatable.
const platform::Instant projectBoardNow = *platform::parseISO8601("2026-03-10T12:00:00Z");

TEST(CopyProjectBoard, AgeStepsAtEachUnitAndNeverSaysAgo)
{
    // Units round down, so 119 seconds is still "1 minute" and 1439 minutes is "23 hours". A
    // negative offset puts the time in the future and reads "Just now". Days are the largest unit,
    // hence "400 days".
    const std::pair<std::chrono::seconds, const char*> cases[] = {
        {0s, "Just now"},        {30s, "Just now"},        {-3600s, "Just now"},   {60s, "1 minute"},
        {119s, "1 minute"},      {120s, "2 minutes"},      {59min + 59s, "59 minutes"},
        {60min, "1 hour"},       {119min, "1 hour"},       {120min, "2 hours"},    {1439min, "23 hours"},
        {1440min, "1 day"},      {2879min, "1 day"},       {2880min, "2 days"},    {400 * 24h, "400 days"},
    };
    for (const auto& [back, expected] : cases) {
        EXPECT_EQ(age(projectBoardNow - back, projectBoardNow), expected) << back.count();
    }
}

TEST(CopyProjectBoard, HiddenColumnRowAgreesWithBothCounts)
{
    // The noun follows the Task count and the verb follows the waiting count: "1 waits" but "2
    // wait". With nobody waited on, that clause is left out.
    EXPECT_EQ(hiddenColumnRow("Review", 1, 0), "Review, hidden. 1 Task. Click to look without showing it.");
    EXPECT_EQ(hiddenColumnRow("Review", 3, 1),
              "Review, hidden. 3 Tasks, 1 waits on you. Click to look without showing it.");
    EXPECT_EQ(hiddenColumnRow("Review", 3, 2),
              "Review, hidden. 3 Tasks, 2 wait on you. Click to look without showing it.");
    EXPECT_EQ(hiddenColumnRow("Review", 0, 0), "Review, hidden. 0 Tasks. Click to look without showing it.");
    EXPECT_EQ(hiddenCount(0), "0 Tasks · hidden on your board");
    EXPECT_EQ(hiddenCount(1), "1 Task · hidden on your board");
}

TEST(CopyProjectBoard, ExecutionOwnerLineNamesTheAgentOnlyWhenThereIsOne)
{
    EXPECT_EQ(executionOwnerLine("Claude Code", "Ada"), "Claude Code for Ada, the Execution Owner");
    EXPECT_EQ(executionOwnerLine(std::nullopt, "Ada"), "Execution Owner: Ada");
    EXPECT_EQ(hideColumn("Review"), "Hide \u201CReview\u201D");
}

TEST(CopyProjectBoard, SinceDateTimeFollowsTheLocaleAndKeepsItsSpaces)
{
    const platform::Instant at = *platform::parseISO8601("2026-03-02T21:05:00Z");
    // 21:05 UTC is also 21:05 in London in winter and 16:05 in New York. The locale sets the order
    // of day and month and the clock style; the American form has a narrow no-break space before
    // PM, which an ordinary space would not match.
    const std::string british = sinceDateTime("Review", at, "Europe/London", "en_GB");
    const std::string american = sinceDateTime("Review", at, "Europe/London", "en_US");
    EXPECT_TRUE(british.starts_with("Review since Mon")) << british;
    EXPECT_NE(british.find("2 Mar"), std::string::npos) << british;
    EXPECT_NE(british.find("21:05"), std::string::npos) << british;
    EXPECT_NE(american.find("Mar 2"), std::string::npos) << american;
    EXPECT_NE(american.find("9:05\u202FPM"), std::string::npos) << american;
    EXPECT_NE(sinceDateTime("Review", at, "America/New_York", "en_GB").find("16:05"), std::string::npos);
}

} // namespace
} // namespace kestrove::test
