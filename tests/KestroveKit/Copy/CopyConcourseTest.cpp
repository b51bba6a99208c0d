/*
 * Pins the wording of the Concourse overview: its status line, what a brand still needs, counted
 * cells, weekday names, and time, zone and signature labels. Each function turns plain values into
 * one finished string, or into nothing where there is nothing to say. Several tests pass values
 * that contradict each other, to fix which argument decides first.
 */
#include "KestroveKit/Copy/CopyConcourse.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::Concourse;

TEST(CopyConcourse, StatusLineFollowsStateThenTheClientProjectTotal)
{
    // While the first flag is false the two counts are ignored, and the second flag picks the
    // sentence.
    EXPECT_EQ(statusLine(false, true, 2, 3), "Your brand is ready. Turn it on when you are.");
    EXPECT_EQ(statusLine(false, false, 2, 3), "Add a logo and a colour, then turn it on.");
    // A total of 0 is checked before the open count, so the 4 is not shown.
    EXPECT_EQ(statusLine(true, true, 4, 0), "No Project has a client yet.");
    EXPECT_EQ(statusLine(true, true, 0, 3), "0 of 3 client Projects are open.");
    // Noun and verb follow the total, not the open count: 0 of 1 is singular.
    EXPECT_EQ(statusLine(true, false, 0, 1), "0 of 1 client Project is open.");
    EXPECT_EQ(statusLine(true, true, 1, 1), "1 of 1 client Project is open.");
    EXPECT_EQ(statusLine(true, true, 10, 13), "10 of 13 client Projects are open.");
}

TEST(CopyConcourse, BrandMissingIsNothingWhenComplete)
{
    EXPECT_EQ(brandMissing(true, true), std::nullopt);
    EXPECT_EQ(brandMissing(true, false), "Needs a colour.");
    EXPECT_EQ(brandMissing(false, true), "Needs a logo.");
    EXPECT_EQ(brandMissing(false, false), "Needs a logo and a colour.");
}

TEST(CopyConcourse, CountedCells)
{
    EXPECT_EQ(requestsToRead(0), "Nothing");
    EXPECT_EQ(requestsToRead(1), "1 request to read");
    EXPECT_EQ(requestsToRead(2), "2 requests to read");
    EXPECT_EQ(clientCell("Larkfield", true, 1), "Larkfield · 1 person");
    EXPECT_EQ(clientCell("Larkfield", true, 2), "Larkfield · 2 people");
    EXPECT_EQ(clientCell("Larkfield", true, 0), "Larkfield · no one yet");
    // The flag outranks the count, so the 5 people are not mentioned.
    EXPECT_EQ(clientCell("Larkfield", false, 5), "Larkfield · not open");
}

TEST(CopyConcourse, WeekdaysInDisplayOrderAndOutOfRangeIsRefused)
{
    std::string names;
    // Joining the names in the order of weekdayOrder checks the order and the index of each name
    // at once.
    for (int index : weekdayOrder) {
        names += weekdayName(index) + " ";
    }
    EXPECT_EQ(names, "Monday Tuesday Wednesday Thursday Friday Saturday Sunday ");
    // Indexes on either side of the range 0 to 6 give an empty name instead of reading past the
    // names.
    EXPECT_EQ(weekdayName(-1), "");
    EXPECT_EQ(weekdayName(7), "");
}

TEST(CopyConcourse, TimeAndZoneLabels)
{
    EXPECT_EQ(timeLabel("09:15"), "9:15");
    // One leading zero goes, not both, so the hour keeps a digit.
    EXPECT_EQ(timeLabel("00:30"), "0:30");
    EXPECT_EQ(timeLabel("10:00"), "10:00");
    EXPECT_EQ(timeLabel("23:45"), "23:45");
    EXPECT_EQ(timeLabel(""), "");
    // Underscores become spaces, while the slashes between the parts stay.
    EXPECT_EQ(timeZoneLabel("America/Argentina/Buenos_Aires"), "America/Argentina/Buenos Aires");
    EXPECT_EQ(timeZoneLabel("Europe/London"), "Europe/London");
}

TEST(CopyConcourse, SignatureChoiceAndHeader)
{
    EXPECT_EQ(signatureChoice(ConcourseSignature::people, "Tovra"), "People by name");
    EXPECT_EQ(signatureChoice(ConcourseSignature::team, "Tovra"), "The Tovra team");
    EXPECT_EQ(headerLine(true, "Tovra"), "Clients see Tovra, not Kestrove.");
    EXPECT_EQ(headerLine(false, "Tovra"), "Show clients their work, in your name.");
    EXPECT_TRUE(signatureDetail(true).starts_with("Clients read \u201CBuilt by "));
}

} // namespace
} // namespace kestrove::test
