/*
 * Checks the shared text helpers: counts, name lists, actor suffixes, ages, days and shell
 * quoting. Several build on the same rules, such as words up to nine and a singular for exactly
 * one, so a change to one of those rules shows up in more than one test. Time helpers receive now,
 * and dayOrTime also a calendar, which lets the cases sit right on the boundaries. Most tests are
 * tables, and many print the input beside a failure.
 */
#include "KestroveKit/Copy/Copy.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove {
namespace {

using namespace std::chrono;
using platform::Calendar;
using platform::Instant;

// Builds an instant from UTC fields; the time parts default to zero, so a bare date means
// midnight.
Instant utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return Calendar::utc().instant(y, mo, d, h, mi, s);
}

TEST(CopyCountWords, WordsUpToNineThenDigits)
{
    struct Case {
        std::int64_t count;
        bool capitalised;
        const char* expected;
    };
    // Capitalising affects only the words zero to nine; digits pass through unchanged. Large
    // numbers get no thousands separator, and negative ones are never spelled out.
    const Case cases[] = {
        {0, false, "zero"}, {0, true, "Zero"}, {1, true, "One"}, {9, false, "nine"},
        {10, true, "10"},   {13, false, "13"}, {21, true, "21"}, {-1, true, "-1"},
        {1234567, false, "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::countWord(c.count, c.capitalised), c.expected) << c.count;
}

TEST(CopyCountWords, TaskCountOpensWithACapitalisedCount)
{
    EXPECT_EQ(Copy::taskCount(1), "One Task");
    EXPECT_EQ(Copy::taskCount(2), "Two Tasks");
    EXPECT_EQ(Copy::taskCount(0), "Zero Tasks");
    EXPECT_EQ(Copy::taskCount(10), "10 Tasks");
    EXPECT_EQ(Copy::taskCount(-1), "-1 Tasks");
}

TEST(CopyLists, NamesAndPlainValues)
{
    EXPECT_EQ(Copy::nameList({}), "");
    EXPECT_EQ(Copy::nameList({"Ana"}), "Ana");
    EXPECT_EQ(Copy::nameList({"Ana", "Ben"}), "Ana and Ben");
    // From three names on, only the first is kept and the rest are counted: 3 - 1 = 2 others.
    EXPECT_EQ(Copy::nameList({"Ana", "Ben", "Cy"}), "Ana and 2 others");
    EXPECT_EQ(Copy::joined({"a", "b", "c"}), "a, b, c");
    EXPECT_EQ(Copy::joined({"a", "b"}, Copy::dot), "a \u00B7 b");
    EXPECT_EQ(Copy::joined({}), "");
}

TEST(CopyWhoeverClearsIt, OneNameIsBothOfYouMoreIsAll)
{
    // With no other names there is no sentence at all. "Both of you" is the reader plus one name,
    // so two names already need "all of you". Longer lists shorten just as in nameList.
    EXPECT_EQ(Copy::whoeverClearsIt({}, "decides"), std::nullopt);
    EXPECT_EQ(Copy::whoeverClearsIt({"Ana"}, "decides"),
              "Also waiting on Ana. Whoever decides first clears it for both of you.");
    EXPECT_EQ(Copy::whoeverClearsIt({"Ana", "Ben"}, "answers"),
              "Also waiting on Ana and Ben. Whoever answers first clears it for all of you.");
    EXPECT_EQ(Copy::whoeverClearsIt({"Ana", "Ben", "Cy", "Di"}, "answers"),
              "Also waiting on Ana and 3 others. Whoever answers first clears it for all of you.");
}

TEST(CopyByActor, TrimsAndDropsAnonymousAgents)
{
    // The result carries its own leading space, so it can be appended directly to a sentence and
    // vanishes when there is no one to name.
    EXPECT_EQ(Copy::byActor(std::string("  Ana Lee \n")), " by Ana Lee");
    for (const auto& silent : {std::optional<std::string>(), std::optional<std::string>(""),
                               std::optional<std::string>("   "), std::optional<std::string>("An agent"),
                               std::optional<std::string>(" An agent ")})
        EXPECT_EQ(Copy::byActor(silent), "");
    // The anonymous name is matched whole after trimming, not as a prefix, so this longer name is
    // kept.
    EXPECT_EQ(Copy::byActor(std::string("An agent 2")), " by An agent 2");
}

TEST(CopyRelativeAge, TruncatesToTheLargestUnit)
{
    const Instant now = utc(2026, 3, 10, 12);
    struct Case {
        // Subtracted from now, so a negative value puts the instant in the future, which reads
        // "just now".
        seconds back;
        const char* expected;
    };
    // Each unit is cut off, never rounded up: 59 minutes 59 seconds stays at 59 minutes. A month
    // is 30 days, so 43200 minutes is the first "1 month", and 400 days give 400 / 30 = 13 months.
    const Case cases[] = {
        {seconds(-3600), "just now"},
        {seconds(0), "just now"},
        {seconds(30), "just now"},
        {seconds(59), "just now"},
        {seconds(60), "1 minute ago"},
        {minutes(59) + seconds(59), "59 minutes ago"},
        {minutes(60), "1 hour ago"},
        {minutes(121), "2 hours ago"},
        {minutes(1439), "23 hours ago"},
        {minutes(1440), "1 day ago"},
        {minutes(43199), "29 days ago"},
        {minutes(43200), "1 month ago"},
        {hours(24 * 400), "13 months ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::relativeAge(now - c.back, now), c.expected) << c.back.count();
    // Called directly, the phrase takes the plural for zero; relativeAge does not reach this case,
    // since short ages read "just now".
    EXPECT_EQ(Copy::agoPhrase(0, "day"), "0 days ago");
}

TEST(CopyInboxKindCount, SingularOnlyForOne)
{
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::review, 1), "1 review");
    // This kind changes its whole phrase between one and many, so adding an "s" to the singular
    // would not work.
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::readinessReassessment, 1), "1 readiness to reassess");
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::readinessReassessment, 2), "2 readiness reassessments");
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::unknown, 0), "0 other items");
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::assignExecutionOwner, 21), "21 Tasks without an Execution Owner");
    EXPECT_EQ(Copy::inboxKindCount(InboxKind::decisionRequest, 1), "1 Decision Request");
}

TEST(CopyDayOrTime, TimeTodayThenYesterdayWeekdayAndDate)
{
    const Calendar london = *Calendar::zone("Europe/London");
    // Tuesday 10 March 2026, 08:30 in London (GMT).
    const Instant now = london.instant(2026, 3, 10, 8, 30);
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 10, 0, 5), now, london), "00:05");
    // Less than 24 hours back, but on the previous day.
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 9, 23, 0), now, london), "yesterday");
    // Weekday names reach back six days, to Wednesday the 4th. Seven days back would be Tuesday
    // again, the same name as today, so the 3rd is written as a date.
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 7, 9, 0), now, london), "Saturday");
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 4, 9, 0), now, london), "Wednesday");
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 3, 9, 0), now, london), "3 Mar");
    // Two days ahead also gets a weekday name.
    EXPECT_EQ(Copy::dayOrTime(london.instant(2026, 3, 12, 9, 0), now, london), "Thursday");
    // The day boundary is the calendar's: 23:30 UTC on the 9th is already the 10th in Berlin.
    const Calendar berlin = *Calendar::zone("Europe/Berlin");
    EXPECT_EQ(Copy::dayOrTime(utc(2026, 3, 9, 23, 30), utc(2026, 3, 10, 8), berlin), "00:30");
}

TEST(CopyShellQuoted, PlainValuesStayQuotedOthersAreSafe)
{
    struct Case {
        const char* value;
        const char* expected;
    };
    // Values made only of characters like those in the first two rows come back bare; the rest are
    // wrapped in single quotes. An empty value needs '' or the argument would disappear from the
    // command. A single quote cannot be escaped inside single quotes, so it closes them, adds \'
    // and opens them again. A leading tilde is quoted because a shell would expand it; one inside
    // a word stays bare.
    const Case cases[] = {
        {"https://kestrove.example:8443/mcp", "https://kestrove.example:8443/mcp"},
        {"a-b_c.d~e/f@g%h+i=j,k", "a-b_c.d~e/f@g%h+i=j,k"},
        {"", "''"},
        {"My Projects", "'My Projects'"},
        {"x; rm -rf ~", "'x; rm -rf ~'"},
        {"$(whoami)", "'$(whoami)'"},
        {"it's", "'it'\\''s'"},
        {"a\nb", "'a\nb'"},
        {"~user", "'~user'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::shellQuoted(c.value), c.expected) << c.value;
}

} // namespace
} // namespace kestrove
