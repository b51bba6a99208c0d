/*
 * Pins the Project settings texts: section names and their order, the summary under a section, the
 * count of invitations and the time of the last push. Sections are looked up by raw value, and the
 * summary builder picks its sentence from the section and the data passed with it. The push times
 * use a fixed instant and explicit calendars and locale.
 */
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using Copy::ProjectSettings::Section;

TEST(CopyProjectSettings, SectionsByRawValue)
{
    // Raw values are matched exactly, including case. A visible title is no guide to them: "AI and
    // agents" exists as a title, but "agents" is not a raw value.
    EXPECT_EQ(fromRawValue<Section>("brief"), Section::brief);
    EXPECT_EQ(fromRawValue<Section>("Brief"), std::nullopt);
    EXPECT_EQ(fromRawValue<Section>("agents"), std::nullopt);
    std::vector<std::string_view> titles;
    for (Section section : Copy::ProjectSettings::sections()) {
        // Turning a section into its raw value and back must give the same section, so two
        // sections cannot share one value.
        EXPECT_EQ(fromRawValue<Section>(rawValue(section)), section);
        // The views are compared after the loop, so sectionTitle must return text that outlives
        // the call and not a view of a temporary string.
        titles.push_back(Copy::ProjectSettings::sectionTitle(section));
    }
    EXPECT_EQ(titles, (std::vector<std::string_view>{"People", "Brief", "Client", "Board", "Code", "AI and agents"}));
    EXPECT_EQ(Copy::ProjectSettings::sectionSymbol(Section::code), "chevron.left.forwardslash.chevron.right");
}

TEST(CopyProjectSettings, PeopleSummaryCountsInWords)
{
    const std::string tail = " on Shop. Guests see its Timeline and board.";
    // Words run to nine and digits start at ten, unlike numberWord in the overview copy, which
    // spells numbers out up to twelve. One also changes the verb to "works".
    const struct {
        std::int64_t people;
        std::string leadIn;
    } cases[] = {{0, "No people work"}, {1, "One person works"}, {2, "Two people work"},
                 {9, "Nine people work"}, {10, "10 people work"}, {21, "21 people work"}};
    for (const auto& c : cases)
        EXPECT_EQ(Copy::ProjectSettings::sectionSummary(Section::people, "Shop", c.people, std::nullopt),
                  c.leadIn + tail);
}

TEST(CopyProjectSettings, ClientSummaryByPortalState)
{
    // Fixes the people count at 3, since the client sentences come from the portal record and not
    // from that number.
    auto summary = [](const std::optional<ProjectConcourse>& c) {
        return Copy::ProjectSettings::sectionSummary(Section::client, "Shop", 3, c);
    };
    EXPECT_EQ(summary(std::nullopt), "");

    // A single record is changed step by step, so each check depends on the fields set before it.
    ProjectConcourse portal;
    portal.open = true;
    portal.clientCompanyName = "Acme";
    // concourseOn is still unset here and outranks the open flag and the company name.
    EXPECT_EQ(summary(portal), "Shop can't be opened to a client yet.");
    portal.concourseOn = true;
    EXPECT_EQ(summary(portal), "Open to Acme. No one can see it yet.");
    // Just the number of entries matters, so default-constructed people are enough.
    portal.clientPeople.resize(1);
    EXPECT_EQ(summary(portal), "Open to Acme. 1 person can see it.");
    portal.clientPeople.resize(3);
    EXPECT_EQ(summary(portal), "Open to Acme. 3 people can see it.");
    portal.clientPeople.clear();
    portal.clientCompanyName = std::nullopt;
    EXPECT_EQ(summary(portal), "Open to . No one can see it yet.");

    // Once closed, the portal is ready when it has a company name. A missing name and a blank one
    // both ask for the client, and a real one is trimmed.
    portal.open = false;
    EXPECT_EQ(summary(portal), "Say who the client is, then open it.");
    portal.clientCompanyName = " \n";
    EXPECT_EQ(summary(portal), "Say who the client is, then open it.");
    portal.clientCompanyName = " Acme ";
    EXPECT_EQ(summary(portal), "Ready to open to Acme.");
}

TEST(CopyProjectSettings, Counts)
{
    EXPECT_EQ(Copy::ProjectSettings::invitationsWaiting(0), "0 invitations waiting");
    EXPECT_EQ(Copy::ProjectSettings::invitationsWaiting(1), "1 invitation waiting");
    EXPECT_EQ(Copy::ProjectSettings::invitationsWaiting(13), "13 invitations waiting");
}

TEST(CopyProjectSettings, LastPush)
{
    // Thursday 26 November 2026, 10:00 in London.
    const Instant now = at("2026-11-26T10:00:00Z");
    const platform::Calendar london = platform::Calendar::zone("Europe/London").value();
    // Tokyo is nine hours ahead of UTC, so a push at 23:30 UTC the evening before is 08:30 there
    // on the same local day as now. In London the same push would fall on yesterday.
    const platform::Calendar tokyo = platform::Calendar::zone("Asia/Tokyo").value();
    auto push = [](Instant when, std::optional<bool> estimated) {
        ProjectLastPush p;
        p.at = when;
        p.estimated = estimated;
        return p;
    };
    using Copy::ProjectSettings::lastPush;
    // An estimate flag that is missing counts the same as false. When it is true, "About" goes in
    // front and the day word loses its capital.
    EXPECT_EQ(lastPush(push(at("2026-11-26T09:05:00Z"), std::nullopt), now, london, "en_GB"), "Today at 09:05");
    EXPECT_EQ(lastPush(push(at("2026-11-26T09:05:00Z"), false), now, london, "en_GB"), "Today at 09:05");
    EXPECT_EQ(lastPush(push(at("2026-11-25T14:30:00Z"), true), now, london, "en_GB"), "About yesterday at 14:30");
    EXPECT_EQ(lastPush(push(at("2026-11-24T14:30:00Z"), true), now, london, "en_GB"), "About tuesday at 14:30");
    EXPECT_EQ(lastPush(push(at("2026-11-24T14:30:00Z"), false), now, london, "en_GB"), "Tuesday at 14:30");
    // The clock and the day follow the calendar's zone.
    EXPECT_EQ(lastPush(push(at("2026-11-25T23:30:00Z"), false), now, tokyo, "en_GB"), "Today at 08:30");
}

} // namespace
} // namespace kestrove
