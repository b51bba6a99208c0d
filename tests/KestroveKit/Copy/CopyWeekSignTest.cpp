/*
 * Checks the text of the week sign: the week's label, its count lines, the credits, the date
 * ranges and the name of the image file. Dates are plain calendar dates, so no time zone or clock
 * plays a part. The last test reads the same wording through the WeekSignCopy object, which must
 * agree with the free functions tested before it.
 */
#include "KestroveKit/Copy/CopyWeekSign.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

// The date is unwrapped with value(), so tests have to pass days that exist in the calendar.
CalendarDate day(int y, int m, int d)
{
    return CalendarDate::make(y, m, d).value();
}

// Zero and negative weeks both mean the current week. Words run up to nine and digits start at 10.
TEST(CopyWeekSign, WeekLabel)
{
    const struct {
        std::int64_t weeks;
        const char* expected;
    } cases[] = {
        {-2, "This week, so far"}, {0, "This week, so far"}, {1, "Last week"},     {2, "Two weeks ago"},
        {9, "Nine weeks ago"},     {10, "10 weeks ago"},     {21, "21 weeks ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::WeekSign::weekLabel(c.weeks), c.expected) << c.weeks;
}

// Zero Projects are still counted in words, while zero completed Tasks get a sentence of their own
// and zero reviews give no line at all.
TEST(CopyWeekSign, CountLines)
{
    using namespace Copy::WeekSign;
    EXPECT_EQ(projectsLine(0), "Across zero Projects");
    EXPECT_EQ(projectsLine(1), "In one Project");
    EXPECT_EQ(projectsLine(3), "Across three Projects");
    EXPECT_EQ(projectsLine(12), "Across 12 Projects");
    EXPECT_EQ(reachedCompleteLine(0), "Nothing reached Complete.");
    EXPECT_EQ(reachedCompleteLine(1), "One Task reached Complete.");
    EXPECT_EQ(reachedCompleteLine(3), "Three Tasks reached Complete.");
    EXPECT_EQ(reachedCompleteLine(12), "12 Tasks reached Complete.");
    EXPECT_EQ(reviewedForOthers(0), std::nullopt);
    EXPECT_EQ(reviewedForOthers(1), "Reviewed one Task for others.");
    EXPECT_EQ(reviewedForOthers(2), "Reviewed two Tasks for others.");
    EXPECT_EQ(reviewedForOthers(13), "Reviewed 13 Tasks for others.");
}

// The first three flags add reviewed, approved and answered, and the last decides whether names
// are shown. Up to four names are listed in full. From five on, three are named and the rest
// counted, so 13 names leave "10 others". Without names just the number of teammates is given, and
// an empty list gives no line whatever the flags say.
TEST(CopyWeekSign, CreditLine)
{
    using Copy::WeekSign::creditLine;
    const std::vector<std::string> four{"Ana", "Ben", "Cleo", "Dev"};
    const std::vector<std::string> five{"Ana", "Ben", "Cleo", "Dev", "Eli"};
    EXPECT_EQ(creditLine(std::vector<std::string>{}, true, true, true, true), std::nullopt);
    EXPECT_EQ(creditLine(four, false, false, false, true), "With Ana, Ben, Cleo and Dev.");
    EXPECT_EQ(creditLine(five, true, false, true, true), "With Ana, Ben, Cleo and two others, who reviewed and answered.");
    EXPECT_EQ(creditLine(std::vector<std::string>(13, "X"), false, true, false, true),
              "With X, X, X and 10 others, who approved.");
    EXPECT_EQ(creditLine(std::vector<std::string>{"Ana"}, false, false, false, false), "With one teammate.");
    EXPECT_EQ(creditLine(five, true, true, true, false), "With five teammates, who reviewed, approved and answered.");
    Person ana;
    ana.name = "Ana";
    Person ben;
    ben.name = "Ben";
    // The overload for Person builds the same sentence from each person's name.
    EXPECT_EQ(creditLine(std::vector<Person>{ana, ben}, true, true, false, true),
              "With Ana and Ben, who reviewed and approved.");
}

// Whatever the two ends share is written once, at the end: the month and year within one month,
// the year alone across months, and nothing across a new year. A range of a single day collapses
// to that day.
TEST(CopyWeekSign, Dates)
{
    using namespace Copy::WeekSign;
    EXPECT_EQ(weekday(day(2026, 12, 7)), "Mon");
    EXPECT_EQ(weekday(day(2026, 12, 13)), "Sun");
    EXPECT_EQ(dateRange(day(2026, 12, 13), day(2026, 12, 13)), "Sun 13 Dec 2026");
    EXPECT_EQ(dateRange(day(2026, 12, 7), day(2026, 12, 13)), "Mon 7 \u2013 Sun 13 Dec 2026");
    EXPECT_EQ(dateRange(day(2026, 11, 30), day(2026, 12, 6)), "Mon 30 Nov \u2013 Sun 6 Dec 2026");
    EXPECT_EQ(dateRange(day(2025, 12, 29), day(2026, 1, 4)), "Mon 29 Dec 2025 \u2013 Sun 4 Jan 2026");
    EXPECT_EQ(fileName(day(2026, 12, 28)), "Kestrove week of 28 Dec 2026.png");

    // Fills in the stop dates alone, since the range is drawn from them.
    auto content = [](std::vector<CalendarDate> dates) {
        WeekSignContent c;
        for (const CalendarDate& d : dates) {
            WeekSignStop stop;
            stop.date = d;
            c.stops.push_back(stop);
        }
        return c;
    };
    EXPECT_EQ(stopsRange(content({})), "");
    EXPECT_EQ(stopsRange(content({day(2026, 12, 7)})), "Mon 7 December");
    // The range runs from the first stop to the last, so the one on the 10th does not show. Unlike
    // dateRange, it spells out the month and leaves out the year.
    EXPECT_EQ(stopsRange(content({day(2026, 12, 7), day(2026, 12, 10), day(2026, 12, 13)})),
              "Mon 7 \u2013 Sun 13 December");
    EXPECT_EQ(stopsRange(content({day(2026, 11, 30), day(2026, 12, 6)})),
              "Mon 30 November \u2013 Sun 6 December");
    // Only months are compared: the same month of another year reads as one month.
    EXPECT_EQ(stopsRange(content({day(2025, 12, 29), day(2026, 12, 6)})), "Mon 29 \u2013 Sun 6 December");
}

// The copy object is handed out by reference and has to use the same rules as the functions above,
// such as words for 4 and digits for 12.
TEST(CopyWeekSign, SignCopyServesTheCatalogue)
{
    const WeekSignCopy& copy = Copy::WeekSign::signCopy();
    EXPECT_EQ(copy.number(4), "four");
    EXPECT_EQ(copy.number(12), "12");
    EXPECT_EQ(copy.taskCount(1), "One Task");
    EXPECT_EQ(copy.headline(0), "Nothing reached Complete.");
    EXPECT_EQ(copy.projectsLabel(2), "Across two Projects");
    EXPECT_EQ(copy.weekday(day(2026, 12, 7)), "Mon");
    EXPECT_EQ(copy.fileName(day(2026, 12, 7)), "Kestrove week of 7 Dec 2026.png");
}

} // namespace
} // namespace kestrove
