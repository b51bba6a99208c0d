/*
 * Pins the wording for sharing and inviting: when something happened, who saw or asked for it, who
 * can see it and how it is signed. The time test compares against one fixed instant in London, so
 * its results do not change with the real clock. The name and count tests need no shared state.
 */
#include "KestroveKit/Copy/CopyConcourseShare.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace Copy::Concourse;

// now is computed from london when the program starts, so london has to stay defined above it.
const platform::Calendar london = *platform::Calendar::zone("Europe/London");
const platform::Instant now = london.instant(2026, 3, 10, 18, 0);

TEST(CopyConcourseShare, WhenReadsTwelveHourTimeTodayThenYesterdayThenDate)
{
    // Rows run from the same day to other days. Exactly 12:00 is "noon" but midnight has no name
    // of its own, so 00:00 reads 12:00 AM. "yesterday" covers the whole of 9 March from 00:00, one
    // minute after the last moment that reads "on 8 Mar", and a later day gets its date too.
    const std::pair<platform::Instant, const char*> cases[] = {
        {london.instant(2026, 3, 10, 12, 0), "at noon"},
        {london.instant(2026, 3, 10, 12, 5), "at 12:05 PM"},
        {london.instant(2026, 3, 10, 0, 7), "at 12:07 AM"},
        {london.instant(2026, 3, 10, 0, 0), "at 12:00 AM"},
        {london.instant(2026, 3, 10, 9, 30), "at 9:30 AM"},
        {london.instant(2026, 3, 10, 17, 59), "at 5:59 PM"},
        {london.instant(2026, 3, 9, 23, 0), "yesterday"},
        {london.instant(2026, 3, 9, 0, 0), "yesterday"},
        {london.instant(2026, 3, 8, 23, 59), "on 8 Mar"},
        {london.instant(2026, 3, 11, 9, 0), "on 11 Mar"},
    };
    for (const auto& [at, expected] : cases) {
        EXPECT_EQ(Share::when(at, now, london), expected) << expected;
    }
}

TEST(CopyConcourseShare, NameListsOfWhoSawAndAsked)
{
    EXPECT_EQ(Share::seenBy({}), "Not seen yet");
    EXPECT_EQ(Share::seenBy({"Ada"}), "Ada has seen it");
    EXPECT_EQ(Share::seenBy({"Ada", "Ben"}), "Ada and Ben have seen it");
    // Two names are both given; from three on, the first is kept and the rest are counted, so four
    // names read as Ada and 3 others.
    EXPECT_EQ(Share::seenBy({"Ada", "Ben", "Cy", "Di"}), "Ada and 3 others have seen it");
    EXPECT_EQ(Share::askedForIt({}), " asked for it");
    EXPECT_EQ(Share::askedForIt({"Ada", "Ben"}), "Ada and Ben asked for it");
    EXPECT_EQ(Share::askedForIt({"Ada", "Ben", "Cy"}), "Ada and 2 others asked for it");
}

TEST(CopyConcourseInvite, TitleWithDetailDropsABlankDetail)
{
    // The detail is trimmed first, so one of spaces and a line break drops the separator as well.
    EXPECT_EQ(Invite::titleWithDetail("Atlas", "  \n"), "Atlas");
    EXPECT_EQ(Invite::titleWithDetail("Atlas", " Larkfield "), "Atlas · Larkfield");
}

TEST(CopyConcourseInvite, WhoCanSeeAndSignature)
{
    EXPECT_EQ(Invite::whoCanSee(0, "Larkfield"), "No one from Larkfield can see it yet.");
    EXPECT_EQ(Invite::whoCanSee(1, "Larkfield"), "1 person from Larkfield can see it now.");
    EXPECT_EQ(Invite::whoCanSee(2, "Larkfield"), "2 people from Larkfield can see it now.");
    EXPECT_EQ(Invite::signature(ConcourseSignature::team, "Ada", "Tovra"), "The Tovra team");
    EXPECT_EQ(Invite::signature(ConcourseSignature::people, "Ada", "Tovra"), "Ada");
    // Signing as people without a name gives an empty string; it does not fall back to the team.
    EXPECT_EQ(Invite::signature(ConcourseSignature::people, std::nullopt, "Tovra"), "");
    EXPECT_EQ(Copy::affix("Ada", "Invited ", "."), "Invited Ada.");
}

} // namespace
} // namespace kestrove::test
