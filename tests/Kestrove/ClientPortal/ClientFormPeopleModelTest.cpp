/*
 * Checks the values behind the people list, again without widgets: one helper calls
 * clientPeopleFace with a fixed time and calendar, and the tests vary the role, the record, the
 * form state or the company settings. A face holds the title, the empty text, the rows and the
 * footnote, and a value being sent takes precedence over the stored one. The last test covers
 * clientFormBeginSetWeekly, which records the value in flight under the person's id.
 */
#include "Kestrove/ClientPortal/ClientFormPeopleModel.h"
#include "tests/Kestrove/ClientPortal/ClientFormTestSupport.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The defaults let a test name just what it varies. Passing the time and a UTC calendar in keeps
// "today" and the ages independent of the clock and time zone of the machine running the tests.
app::ClientPeopleFace peopleFace(const ProjectConcourse& concourse, ProjectRole role = ProjectRole::lead,
                                 const app::ClientFormState& state = {},
                                 const std::optional<CompanyConcourse>& company = std::nullopt,
                                 platform::Instant now = at("2026-03-05T10:00:00Z"))
{
    return app::clientPeopleFace(clientTestProject(role), concourse, state, company, now, platform::Calendar::utc());
}

TEST(ClientPeopleFace, TitleAndEmptyRowFollowTheClientAndTheOpenState)
{
    auto concourse = clientTestConcourse();
    auto face = peopleFace(concourse);
    EXPECT_EQ(face.title, "People from Larkfield");
    EXPECT_EQ(face.emptyText, "No one yet. Invite now; their emails wait until you open it.");
    EXPECT_TRUE(face.inviteShown);

    // Opening the project changes the empty text, since emails no longer wait for it.
    concourse.open = true;
    EXPECT_EQ(peopleFace(concourse).emptyText, "No one from Larkfield is invited yet.");
    concourse.clientCompanyName = "";
    EXPECT_EQ(peopleFace(concourse).title, "People from the client");
    EXPECT_FALSE(peopleFace(concourse, ProjectRole::member).inviteShown);
}

TEST(ClientPeopleFace, StatusReadsInvitesLastSeenAndAges)
{
    // Ten past midnight separates the calendar day from the time elapsed. 00:01 is nine minutes
    // back and reads "today"; 21:40 the evening before is two and a half hours back and reads "2
    // hours ago", not "1 day ago". Exactly 24 hours gives a day, and the 30 days from 3 February
    // give a month.
    const auto now = at("2026-03-05T00:10:00Z");
    const struct {
        std::optional<const char*> seen;
        bool waiting;
        std::string status;
    } cases[] = {
        {std::nullopt, true, "Invite waits"},
        {"2026-03-05T00:01:00Z", true, "Invite waits"},
        {std::nullopt, false, "Not signed in yet"},
        {"2026-03-05T00:01:00Z", false, "Last seen today"},
        {"2026-03-04T21:40:00Z", false, "Last seen 2 hours ago"},
        {"2026-03-04T00:10:00Z", false, "Last seen 1 day ago"},
        {"2026-02-03T00:10:00Z", false, "Last seen 1 month ago"},
    };
    for (const auto& c : cases) {
        auto concourse = clientTestConcourse();
        auto person = clientTestPersonOf(1, "Ann Lee");
        if (c.seen) person.lastSeenAt = at(*c.seen);
        // A waiting invite outranks the last visit: the second case has both and still reads
        // "Invite waits".
        person.inviteWaiting = c.waiting;
        concourse.clientPeople = {person};
        EXPECT_EQ(peopleFace(concourse, ProjectRole::lead, {}, std::nullopt, now).rows.at(0).status, c.status);
    }
}

TEST(ClientPeopleFace, TheWeeklyColumnAndMenuAreForLeadsAndFollowTheStoredAndSentValues)
{
    auto concourse = clientTestConcourse();
    auto stopped = clientTestPersonOf(2, "Bea Stone");
    stopped.weeklyStopped = true;
    // Bea has the same weekly value as Ann, so weeklyStopped alone turns her switch off. Cy is
    // given no weekly value, which removes the switch altogether rather than showing it off.
    concourse.clientPeople = {clientTestPersonOf(1, "Ann Lee"), stopped, clientTestPersonOf(3, "Cy", std::nullopt)};

    auto face = peopleFace(concourse);
    ASSERT_EQ(face.rows.size(), 3U);
    EXPECT_EQ(face.trailingInset, 7);
    EXPECT_TRUE(face.rows[0].weeklyShown && face.rows[0].weeklyOn && face.rows[0].weeklyEnabled);
    EXPECT_TRUE(face.rows[1].weeklyShown);
    EXPECT_FALSE(face.rows[1].weeklyOn || face.rows[1].weeklyEnabled) << "stopped by the client";
    EXPECT_EQ(face.rows[1].stoppedNote, "Bea turned it off");
    EXPECT_FALSE(face.rows[2].weeklyShown) << "no weekly value";
    EXPECT_EQ(face.rows[0].menuText, "Remove from Harbour site…");
    EXPECT_EQ(face.rows[0].avatar.initials, "AL");

    app::ClientFormState state;
    // Both entries go by the person's id, not by position: key 1 is Ann in rows[0], and 3 is Cy in
    // rows[2].
    state.sendingWeekly[1] = false;
    state.removingId = 3;
    face = peopleFace(concourse, ProjectRole::lead, state);
    EXPECT_FALSE(face.rows[0].weeklyOn) << "the value being sent";
    EXPECT_FALSE(face.rows[0].weeklyEnabled);
    EXPECT_TRUE(face.rows[0].menuEnabled);
    EXPECT_FALSE(face.rows[2].menuEnabled);

    face = peopleFace(concourse, ProjectRole::member);
    EXPECT_EQ(face.trailingInset, 10);
    // Bea's stopped note is hidden from a member too, along with the switches and menus, and the
    // trailing inset grows from 7 to 10.
    for (const auto& row : face.rows) EXPECT_FALSE(row.weeklyShown || row.menuShown || row.stoppedNote);
}

TEST(ClientPeopleFace, TheWeeklyFootnoteFollowsTheProjectBeforeTheCompany)
{
    CompanyConcourse companyOff;
    companyOff.emails = ConcourseEmails{};
    companyOff.emails->weeklyOn = false;
    // The project's own setting decides when it has one, so true hides the note although the
    // company's emails are off. The company is consulted when the project has no value, and with
    // neither known nothing is claimed. The note also needs a lead and somebody with a weekly
    // value.
    const struct {
        std::optional<bool> projectWeekly;
        std::optional<CompanyConcourse> company;
        ProjectRole role;
        bool someWeekly;
        bool shown;
    } cases[] = {
        {false, std::nullopt, ProjectRole::lead, true, true},
        {true, companyOff, ProjectRole::lead, true, false},
        {std::nullopt, companyOff, ProjectRole::lead, true, true},
        {std::nullopt, std::nullopt, ProjectRole::lead, true, false},
        {false, std::nullopt, ProjectRole::member, true, false},
        {false, std::nullopt, ProjectRole::lead, false, false},
    };
    for (const auto& c : cases) {
        auto concourse = clientTestConcourse();
        concourse.weeklyOn = c.projectWeekly;
        concourse.clientPeople = {clientTestPersonOf(1, "Ann Lee", c.someWeekly ? std::optional(true) : std::nullopt)};
        const auto face = peopleFace(concourse, c.role, {}, c.company);
        EXPECT_EQ(face.footnote.has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(*face.footnote, "The weekly update is off for all clients. Turn it on in Settings → Concourse.");
        }
    }
}

TEST(ClientFormSetWeekly, OnePerPersonAndOnlyForLeads)
{
    app::ClientFormState state;
    EXPECT_TRUE(app::clientFormBeginSetWeekly(state, true, 1, false));
    EXPECT_FALSE(app::clientFormBeginSetWeekly(state, true, 1, true)) << "the second toggle is ignored";
    // The ignored second call asked for true; the map still holds the false that is on its way.
    EXPECT_EQ(state.sendingWeekly.at(1), false);
    EXPECT_TRUE(app::clientFormBeginSetWeekly(state, true, 2, true)) << "another person's switch";
    EXPECT_FALSE(app::clientFormBeginSetWeekly(state, false, 3, true));
}

} // namespace
} // namespace kestrove::test
