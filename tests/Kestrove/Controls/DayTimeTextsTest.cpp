/*
 * Checks the helpers that turn model values into short display texts, symbols and tones. The tests
 * share no state: they pass in the instant, locale and zone, or fill a fresh task or code record,
 * and compare the result exactly. Where an input has several shapes, a table of cases is walked in
 * a loop, with a trace naming the row that failed.
 */
#include "Kestrove/Controls/DayTimeTexts.h"

#include "KestroveKit/Records/TaskAttention.h"
#include "KestroveKit/Records/TaskCode.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <gtest/gtest.h>

#include <limits>

namespace kestrove::test {
namespace {

// The text must be a valid ISO 8601 instant, because the optional result is dereferenced without a
// check.
platform::Instant at(std::string_view text)
{
    return *platform::parseISO8601(text);
}

TEST(DayTimeTextsTest, RelativeDaysTurnInTheReferencesZone)
{
    const auto now = at("2026-12-15T10:00:00Z");
    // 23:30 UTC the day before is already today in Tokyo.
    const auto lateLastNight = at("2026-12-14T23:30:00Z");
    // The zulu reference counts days in UTC although a Tokyo zone is passed: 14 December against
    // 15 December gives "Yesterday". In Tokyo, nine hours ahead, the two instants are 08:30 and
    // 19:00 on 15 December.
    EXPECT_EQ(app::formatRelativeDay(lateLastNight, TimeReference::zulu, now, "en_GB", "Asia/Tokyo"), "Yesterday");
    EXPECT_EQ(app::formatRelativeDay(lateLastNight, TimeReference::local, now, "en_GB", "Asia/Tokyo"), "Today");
    EXPECT_EQ(app::formatRelativeDay(now, TimeReference::zulu, now, "en_GB", "UTC"), "Today");
    EXPECT_EQ(app::formatRelativeDay(at("2026-12-12T09:00:00Z"), TimeReference::zulu, now, "en_GB", "UTC"),
              "Sat, 12 Dec");
    // A later day is no "Today" either.
    EXPECT_EQ(app::formatRelativeDay(at("2026-12-16T09:00:00Z"), TimeReference::zulu, now, "en_GB", "UTC"),
              "Wed, 16 Dec");
}

TEST(DayTimeTextsTest, DayAndTimeWriteBothInTheSameZone)
{
    const auto instant = at("2026-12-14T23:30:00Z");
    EXPECT_EQ(app::formatDayAndTime(instant, TimeReference::zulu, "en_GB", "Asia/Tokyo"), "Mon, 14 Dec, 23:30Z");
    // Nine hours on from 23:30 crosses midnight, so weekday, date and time must all move together.
    // The trailing Z belongs to the zulu form and is absent here.
    EXPECT_EQ(app::formatDayAndTime(instant, TimeReference::local, "en_GB", "Asia/Tokyo"), "Tue, 15 Dec, 08:30");
    EXPECT_EQ(app::timeZone(TimeReference::zulu), "UTC");
}

TEST(DayTimeTextsTest, InboxKindsLookAsTheTableSays)
{
    struct Case {
        InboxKind kind;
        const char* symbol;
        app::Tone tone;
        const char* title;
    };
    const Case cases[] = {
        {InboxKind::decisionRequest, "questionmark.bubble", app::Tone::info, "Decision Request"},
        {InboxKind::question, "at", app::Tone::info, "Question"},
        {InboxKind::review, "eye", app::Tone::attention, "Review"},
        {InboxKind::readinessReassessment, "arrow.triangle.2.circlepath", app::Tone::attention, "Readiness"},
        {InboxKind::assignExecutionOwner, "person.crop.circle.badge.plus", app::Tone::neutral, "Execution Owner"},
        {InboxKind::executionHandover, "person.line.dotted.person", app::Tone::info, "Taken over"},
        {InboxKind::clientRequest, "tray.and.arrow.down", app::Tone::info, "Client request"},
        {InboxKind::unknown, "circle.dashed", app::Tone::neutral, "Waiting on you"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(app::inboxSymbol(c.kind), c.symbol);
        EXPECT_EQ(app::inboxTone(c.kind), c.tone);
        EXPECT_EQ(app::inboxTitle(c.kind), c.title);
    }
}

TEST(DayTimeTextsTest, AttentionHelpSaysWhyInAFewWords)
{
    TaskSummary task;
    // One blocker takes the singular and three take the plural, so the noun has to follow the
    // count.
    task.openBlockerCount = 1;
    EXPECT_EQ(app::attentionHelp(TaskAttention::blocked, task), "1 open Blocker");
    task.openBlockerCount = 3;
    EXPECT_EQ(app::attentionHelp(TaskAttention::blocked, task), "3 open Blockers");
    EXPECT_EQ(app::attentionHelp(TaskAttention::unconfirmed, task), "Unconfirmed");
    // A message on the task's confidence replaces the fixed word "Unconfirmed" that was given
    // while none had been set.
    task.confidence.message = "Reported done by the agent";
    EXPECT_EQ(app::attentionHelp(TaskAttention::unconfirmed, task), "Reported done by the agent");
    EXPECT_EQ(app::attentionHelp(TaskAttention::review, task), "Review required.");
    const std::pair<ReadinessStatus, const char*> readiness[] = {
        {ReadinessStatus::notApproved, "Readiness not approved"},
        {ReadinessStatus::approved, "Readiness approved"},
        {ReadinessStatus::reassessmentNeeded, "Reassessment needed"},
        {ReadinessStatus::unknown, "Readiness unknown"},
    };
    for (const auto& [status, text] : readiness) {
        task.readinessStatus = status;
        EXPECT_EQ(app::attentionHelp(TaskAttention::readiness, task), text);
    }
    EXPECT_EQ(app::attentionHelp(TaskAttention::agent, task), "An agent is doing the work");
    task.executionAgent = ExecutionAgent{"Claude"};
    EXPECT_EQ(app::attentionHelp(TaskAttention::agent, task), "Claude is doing the work");
}

TEST(DayTimeTextsTest, PullRequestNumbersComeOnlyFromAWholeNumberAtThePathsEnd)
{
    struct Case {
        std::optional<std::string> address;
        std::optional<std::int64_t> number;
    };
    // One trailing slash or a query does not hide the number, and a single sign is accepted. The
    // two long rows sit on either side of the 64-bit limit: -9223372036854775808 is the smallest
    // value that fits, while 9223372036854775808 is one above the largest and yields no number
    // instead of wrapping.
    const Case cases[] = {
        {"https://github.com/o/r/pull/42", 42},
        {"https://github.com/o/r/pull/42/", 42},
        {"https://github.com/o/r/pull/42?diff=split", 42},
        {"https://github.com/o/r/pull/+7", 7},
        {"https://github.com/o/r/pull/-7", -7},
        {"https://github.com/o/r/pull/-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"https://github.com/o/r/pull/9223372036854775808", std::nullopt},
        {"https://github.com/o/r/pull/+-7", std::nullopt},
        {"https://github.com/o/r/pull/4a", std::nullopt},
        {"https://github.com/o/r/pull/new", std::nullopt},
        {"https://github.com", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.value_or("none"));
        TaskCode code;
        code.pullRequestUrl = c.address;
        EXPECT_EQ(app::pullRequestNumber(code), c.number);
        // The label falls back to the bare words when there is no number. A sign is kept, so -7
        // reads "Pull request #-7".
        EXPECT_EQ(app::pullRequestLabel(code),
                  c.number ? "Pull request #" + std::to_string(*c.number) : std::string("Pull request"));
    }
}

TEST(DayTimeTextsTest, CriteriaLinesLoseOneOfEachMarkerAndTheBlankLines)
{
    // The breaks here are a line feed, CR LF and U+2028. A line loses its marker and one blank
    // after it, so "-  four" with two blanks keeps the second and gives " four".
    EXPECT_EQ(app::criteriaLines("- one\n\n* two\r\n   \u2022 three  \u2028-  four"),
              (std::vector<std::string>{"one", "two", "three", " four"}));
    // Two different markers both go, but the same marker goes once: "- * x" becomes "x", while "-
    // - x" keeps its second dash.
    EXPECT_EQ(app::criteriaLines("- * x"), std::vector<std::string>{"x"});
    EXPECT_EQ(app::criteriaLines("- - x"), std::vector<std::string>{"- x"});
    EXPECT_EQ(app::criteriaLines("a\vb\fc\rd\u0085e\u2029f"),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(app::criteriaLines(" \n\t\n \u3000").empty());
    // A lone dash loses its blank to the trimming, and with it the marker.
    EXPECT_EQ(app::criteriaLines("- "), std::vector<std::string>{"-"});
    EXPECT_TRUE(app::criteriaLines(std::nullopt).empty());
}

} // namespace
} // namespace kestrove::test
