/*
 * Pins what is said about opening a Project to a client: the button, the state line, the note
 * before opening and when a person was last seen. The client's name is trimmed before use in
 * openTo and openState, and a blank one counts as no name. Time tests pass in both the current
 * instant and the calendar, so they do not depend on the clock or zone of the machine.
 */
#include "KestroveKit/Copy/CopyConcoursePreview.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using namespace Copy::Concourse::Client;

TEST(CopyConcourseClient, OpenToTrimsTheClientName)
{
    EXPECT_EQ(openTo("Atlas", " Larkfield\n"), "Open Atlas to Larkfield");
    EXPECT_EQ(openTo("Atlas", " \t\n "), "Open Atlas to a client");
    EXPECT_EQ(openTo("Atlas", ""), "Open Atlas to a client");
}

TEST(CopyConcourseClient, OpenStateByStage)
{
    // The first flag decides before the rest: with it false, the second flag, the client and the
    // count of 3 have no effect.
    EXPECT_EQ(openState("Atlas", false, true, "Larkfield", 3), "Atlas can't be opened to a client yet.");
    EXPECT_EQ(openState("Atlas", true, false, "  ", 0), "Say who the client is, then open it.");
    EXPECT_EQ(openState("Atlas", true, false, std::nullopt, 0), "Say who the client is, then open it.");
    // Once a client is named but the second flag is still false, the count plays no part.
    EXPECT_EQ(openState("Atlas", true, false, " Larkfield ", 0), "Ready to open to Larkfield.");
    EXPECT_EQ(openState("Atlas", true, true, "Larkfield", 1), "Open to Larkfield. 1 person can see it.");
    EXPECT_EQ(openState("Atlas", true, true, "Larkfield", 2), "Open to Larkfield. 2 people can see it.");
    EXPECT_EQ(openState("Atlas", true, true, "Larkfield", 0), "Open to Larkfield. No one can see it yet.");
}

TEST(CopyConcourseClient, OpeningNoteByInviteCount)
{
    EXPECT_EQ(openingNote(0, "Larkfield"), "Opening lets you invite people. Until then, Larkfield sees nothing.");
    EXPECT_EQ(openingNote(1, "Larkfield"), "Opening sends 1 invite. Until then, Larkfield sees nothing.");
    EXPECT_EQ(openingNote(10, "Larkfield"), "Opening sends 10 invites. Until then, Larkfield sees nothing.");
}

TEST(CopyConcourseClient, LastSeenTodayByCalendarDayElseRelativeAge)
{
    const auto newYork = *platform::Calendar::zone("America/New_York");
    // Half past midnight puts the day's start close by: 29 minutes earlier is 00:01 today, while
    // 31 minutes earlier is 23:59 yesterday and reads as an age.
    const platform::Instant now = newYork.instant(2026, 3, 10, 0, 30);
    EXPECT_EQ(lastSeen(std::nullopt, now, newYork), "Not signed in yet");
    EXPECT_EQ(lastSeen(now - 10s, now, newYork), "Last seen today");
    EXPECT_EQ(lastSeen(now - 29min, now, newYork), "Last seen today");
    EXPECT_EQ(lastSeen(now - 31min, now, newYork), "Last seen 31 minutes ago");
    EXPECT_EQ(lastSeen(now - 3h, now, newYork), "Last seen 3 hours ago");
    // The same moments seen from UTC fall on one day.
    EXPECT_EQ(lastSeen(now - 3h, now, platform::Calendar::utc()), "Last seen today");
    // Ages are rounded down to whole units: 45 days read as 1 month.
    EXPECT_EQ(lastSeen(now - 24h * 45, now, newYork), "Last seen 1 month ago");
}

} // namespace
} // namespace kestrove::test
