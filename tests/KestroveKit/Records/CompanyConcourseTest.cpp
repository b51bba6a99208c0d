/*
 * Exercises the company-wide and per-project concourse records from both directions: JSON
 * documents decoded into records, and change requests written back out as JSON bodies. Four
 * builders supply complete valid documents, and the decoding tests take a fresh one and spoil it
 * at a single JSON pointer, so a failure can be traced to one key. The readings tests decode the
 * same documents and then edit the record's fields to reach states the JSON does not hold. The
 * expected values are tied to the numbers and names in the builders, so changing a builder means
 * revisiting the tests that read from it.
 */
#include "KestroveKit/Records/CompanyConcourse.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Shared by both concourse fixtures and decoded alone by the BrandColour test. That test needs the
// colour to be dark enough for white text and expects it back as the fallback "#1F2937", so a
// lighter colour here breaks it.
json brandJSON()
{
    return {{"name", "Tovra"},
            {"colour", "#1F2937"},
            {"signs_as", "team"},
            {"logo_url", "https://tovra.example/logo.svg"},
            {"logo_filename", "logo.svg"},
            {"ready", true}};
}

// The two projects differ on purpose. The first carries the optional keys, so pointers such as
// /projects/0/requests_to_read have something to address. The second leaves them out and is
// closed, which gives an open count of 1 and a project with no client-facing name to fall back
// from.
json companyConcourseFixture()
{
    return {{"on", true},
            {"address", "https://clients.tovra.example"},
            {"brand", brandJSON()},
            {"projects", json::array({{{"id", 17},
                                       {"name", "Kestrel Vista"},
                                       {"client_company_name", "Harbour Hotels"},
                                       {"client_facing_name", "Lobby screens"},
                                       {"open", true},
                                       {"client_people_count", 3},
                                       {"requests_to_read", 1}},
                                      {{"id", 18}, {"name", "Quay"}, {"open", false}, {"client_people_count", 0}}})},
            {"emails", {{"from", "Tovra studio"},
                        {"weekly_on", true},
                        {"weekly_day", 5},
                        {"weekly_time", "09:15"},
                        {"time_zone", "Europe/Berlin"}}}};
}

json clientPersonJSON()
{
    return {{"id", 31},
            {"name", "Mara Quint"},
            {"email_address", "mara@harbour.example"},
            {"last_seen_at", "2026-03-01T08:00:00Z"},
            {"weekly_email", true},
            {"weekly_stopped", false},
            {"invite_waiting", false}};
}

json projectConcourseFixture()
{
    // The list of client people is wrapped in json::array because plain braces around a single
    // json value can collapse into that value instead of making a one-element array, and the
    // /client_people/0/... pointers need the array.
    return {{"open", true},
            {"concourse_on", false},
            {"weekly_on", true},
            {"client_company_name", "Harbour Hotels"},
            {"client_facing_name", "Lobby screens"},
            {"test_site_url", "https://staging.harbour.example"},
            {"brand", brandJSON()},
            {"client_people", json::array({clientPersonJSON()})},
            {"request_reader", personJSON(7, "Ada Lovelace", "AL")},
            {"request_reader_chosen", true},
            {"request_lead", personJSON(8, "Grace Hopper", "GH")},
            {"requests_to_read", 2}};
}

// A required key below an optional parent matters only when the parent is there. A company without
// "emails" decodes, but an "emails" object that lacks weekly_day, weekly_time or time_zone is
// refused, while from and weekly_on may be missing from it.
TEST(CompanyConcourseDecoding, PresenceRules)
{
    checkPresenceRules<CompanyConcourse>(companyConcourseFixture(),
                                         {{"/on", Presence::required},
                                          {"/address", Presence::required},
                                          {"/brand", Presence::required},
                                          {"/brand/name", Presence::required},
                                          {"/brand/colour", Presence::optional},
                                          {"/brand/signs_as", Presence::required},
                                          {"/brand/logo_url", Presence::optional},
                                          {"/brand/logo_filename", Presence::optional},
                                          {"/brand/ready", Presence::required},
                                          {"/projects", Presence::required},
                                          {"/projects/0/id", Presence::required},
                                          {"/projects/0/name", Presence::required},
                                          {"/projects/0/client_company_name", Presence::optional},
                                          {"/projects/0/client_facing_name", Presence::optional},
                                          {"/projects/0/open", Presence::required},
                                          {"/projects/0/client_people_count", Presence::required},
                                          {"/projects/0/requests_to_read", Presence::optional},
                                          {"/emails", Presence::optional},
                                          {"/emails/from", Presence::optional},
                                          {"/emails/weekly_on", Presence::optional},
                                          {"/emails/weekly_day", Presence::required},
                                          {"/emails/weekly_time", Presence::required},
                                          {"/emails/time_zone", Presence::required}});
}

TEST(CompanyConcourseDecoding, SignatureIsClosedAndLogoKeyIsSnakeCase)
{
    // "Team" shows that matching is case-sensitive, and the empty string shows that an empty value
    // is refused like an unknown word instead of counting as a missing one.
    for (const char* text : {"everyone", "unknown", "Team", ""})
        EXPECT_FALSE(decoded<CompanyConcourse>(replaced(companyConcourseFixture(), "/brand/signs_as", text)))
            << text;
    EXPECT_EQ(fromRawValue<ConcourseSignature>("people"), ConcourseSignature::people);
    EXPECT_EQ(fromRawValue<ConcourseSignature>("everyone"), std::nullopt);
    // std::array equality compares position by position, so this fixes the order of the cases,
    // people before team, as well as the set.
    EXPECT_EQ(allCases<ConcourseSignature>(),
              (std::array<ConcourseSignature, 2>{ConcourseSignature::people, ConcourseSignature::team}));

    // Since logo_url is optional, a misspelt key does not make decoding fail; the logo is silently
    // absent. The test therefore moves the URL to the key logoURL and looks at hasLogo(), with the
    // untouched fixture as the counter-check.
    json camel = companyConcourseFixture();
    camel["brand"]["logoURL"] = camel["brand"]["logo_url"];
    camel["brand"].erase("logo_url");
    const auto brand = decodeJSON<CompanyConcourse>(camel.dump()).brand;
    EXPECT_FALSE(brand.hasLogo());
    EXPECT_TRUE(decodeJSON<CompanyConcourse>(companyConcourseFixture().dump()).brand.hasLogo());
    // Optional means the key may be missing, not that its value may be malformed: text that is not
    // a URL fails the whole company document instead of leaving the logo empty.
    EXPECT_FALSE(decoded<CompanyConcourse>(replaced(companyConcourseFixture(), "/brand/logo_url", "not a url")));
}

TEST(ProjectConcourseDecoding, PresenceRules)
{
    // Just open, concourse_on and client_people are required at the top level, so a project
    // document without a brand, reader or lead still decodes. Within a person, the id, name and
    // email address are required, and the activity and weekly mail keys may be missing.
    checkPresenceRules<ProjectConcourse>(projectConcourseFixture(),
                                         {{"/open", Presence::required},
                                          {"/concourse_on", Presence::required},
                                          {"/weekly_on", Presence::optional},
                                          {"/client_company_name", Presence::optional},
                                          {"/client_facing_name", Presence::optional},
                                          {"/test_site_url", Presence::optional},
                                          {"/brand", Presence::optional},
                                          {"/client_people", Presence::required},
                                          {"/client_people/0/id", Presence::required},
                                          {"/client_people/0/name", Presence::required},
                                          {"/client_people/0/email_address", Presence::required},
                                          {"/client_people/0/last_seen_at", Presence::optional},
                                          {"/client_people/0/weekly_email", Presence::optional},
                                          {"/client_people/0/weekly_stopped", Presence::optional},
                                          {"/client_people/0/invite_waiting", Presence::optional},
                                          {"/request_reader", Presence::optional},
                                          {"/request_reader_chosen", Presence::optional},
                                          {"/request_lead", Presence::optional},
                                          {"/requests_to_read", Presence::optional}});
    // The same rule as for the logo URL: last_seen_at may be absent, but a value that does not
    // parse as a timestamp fails the document, even though it sits inside one entry of a list.
    EXPECT_FALSE(decoded<ProjectConcourse>(
        replaced(projectConcourseFixture(), "/client_people/0/last_seen_at", "yesterday")));
    checkPresenceRules<ClientPersonEnvelope>({{"client_person", clientPersonJSON()}},
                                             {{"/client_person", Presence::required}});
    checkPresenceRules<ConcourseSample>({{"sent_to", "ada@tovra.example"}}, {{"/sent_to", Presence::required}});
    checkPresenceRules<ConcoursePreviewLink>(
        {{"url", "https://clients.tovra.example/p/abc"}, {"client", personJSON(31, "Mara Quint", "MQ")}},
        {{"/url", Presence::required}, {"/client", Presence::required}});
}

TEST(CompanyConcourseReadings, CountsNamesAndVisibility)
{
    const CompanyConcourse concourse = decodeJSON<CompanyConcourse>(companyConcourseFixture().dump());
    EXPECT_EQ(concourse.openProjectCount(), 1);
    EXPECT_EQ(CompanyConcourse{}.openProjectCount(), 0);

    // Taken as a copy because the decoded concourse is const and the next steps change the
    // client-facing name.
    ConcourseProject project = concourse.projects[0];
    EXPECT_EQ(project.shownName(), "Lobby screens");
    // The fallback depends on whether the name is set, not on whether it has text. An empty
    // client-facing name is shown as "", while the second project, which has none, shows its own
    // name "Quay".
    project.clientFacingName = "";
    EXPECT_EQ(project.shownName(), "");
    EXPECT_EQ(concourse.projects[1].shownName(), "Quay");

    ProjectConcourse settings = decodeJSON<ProjectConcourse>(projectConcourseFixture().dump());
    EXPECT_EQ(settings.nameForClient("Kestrel Vista"), "Lobby screens");
    // nameForClient follows the same rule with the project name passed in by the caller: a set
    // client-facing name wins, and once it is reset the argument comes back unchanged.
    settings.clientFacingName.reset();
    EXPECT_EQ(settings.nameForClient("Kestrel Vista"), "Kestrel Vista");
    struct Case {
        bool open, on, visible;
    };
    // Visibility needs both flags. Open without the concourse on, or on without being open, stays
    // hidden, so neither flag can be dropped from the condition without one of these cases
    // failing.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        settings.open = c.open;
        settings.concourseOn = c.on;
        EXPECT_EQ(settings.visibleToClient(), c.visible);
    }
}

TEST(CompanyConcourseReadings, BrandColour)
{
    ConcourseBrand brand = decodeJSON<ConcourseBrand>(brandJSON().dump());
    EXPECT_TRUE(brand.colourIsReadable());
    // The argument is what someone has typed, and it wins when it normalizes: "ff0000" becomes
    // "#FF0000". Half-typed text such as "#12" does not, so the stored colour is shown instead.
    EXPECT_EQ(brand.shownColour("ff0000"), "#FF0000");
    EXPECT_EQ(brand.shownColour("#12"), "#1F2937");
    // White on pure yellow has a contrast of about 1.07 to 1, far too low to read. A missing
    // colour is also reported as not readable, and with neither typed nor stored text shownColour
    // has nothing to return.
    brand.colour = "#FFFF00";
    EXPECT_FALSE(brand.colourIsReadable());
    brand.colour.reset();
    EXPECT_FALSE(brand.colourIsReadable());
    EXPECT_EQ(brand.shownColour(std::nullopt), std::nullopt);
}

TEST(ClientPersonReadings, FirstNameAndInitials)
{
    struct Case {
        std::string name;
        std::string firstName;
        std::string initials;
    };
    // Initials come from the first and last words, so "alpha beta gamma" gives AG and a single
    // word gives one letter, not the same letter twice. A name of spaces alone has no words:
    // firstName hands it back unchanged and initials are empty. The literal is split after \x9F
    // because the following "a" is a hex digit and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"alpha beta gamma", "alpha", "AG"},
        {"alpha", "alpha", "A"},
        {"   ", "   ", ""},
        {"", "", ""},
        {"  alpha beta", "alpha", "AB"},
        {"\xC3\x9F" "ara\tvon\xE2\x80\x83quint", "\xC3\x9F" "ara", "SSQ"}, // ß upper-cases to SS; em space splits
        {"e\xCC\x81lise nord", "e\xCC\x81lise", "E\xCC\x81N"},           // a combining accent stays with its letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientPerson person;
        person.id = 31;
        person.name = c.name;
        EXPECT_EQ(person.firstName(), c.firstName);
        EXPECT_EQ(person.initials(), c.initials);
        // person() must carry the computed initials along with the id and the name exactly as
        // typed, including any surrounding spaces, and marks the result as human.
        EXPECT_EQ(person.person(), (Person{31, c.name, c.initials, ActorKind::human}));
    }
}

TEST(ConcourseChangeBodies, OnlyWhatIsSet)
{
    struct Case {
        const char* name;
        JSONValue body;
        json expected;
    };
    // Being set decides what is written, not being non-zero: weekly_day 0, false and "" all reach
    // the body, and an untouched change gives an empty object. For the reader, lead() writes an
    // explicit null, which differs from leaving the key out. The two positional initializers
    // depend on the member order of the structs, so reordering members of the same type would
    // still compile and put values under the wrong keys.
    const std::vector<Case> cases = {
        {"nothing", ConcourseBrandChange{}.body(), json::object()},
        {"weekly day", ConcourseBrandChange{.weeklyDay = 3}.body(), {{"weekly_day", 3}}},
        {"signature", ConcourseBrandChange{.signsAs = ConcourseSignature::team}.body(), {{"signs_as", "team"}}},
        {"all", ConcourseBrandChange{"Tovra", "#ff0000", ConcourseSignature::people, true, "Tovra studio", false, 0,
                                     "09:15", "Europe/Berlin"}.body(),
         {{"name", "Tovra"}, {"colour", "#ff0000"}, {"signs_as", "people"}, {"on", true},
          {"email_from", "Tovra studio"}, {"weekly_on", false}, {"weekly_day", 0}, {"weekly_time", "09:15"},
          {"time_zone", "Europe/Berlin"}}},
        {"reader person", ProjectConcourseChange{.requestReader = RequestReaderChoice::person(12)}.body(),
         {{"request_reader_id", 12}}},
        {"reader lead", ProjectConcourseChange{.requestReader = RequestReaderChoice::lead()}.body(),
         {{"request_reader_id", nullptr}}},
        {"closed", ProjectConcourseChange{.open = false}.body(), {{"open", false}}},
        {"no project change", ProjectConcourseChange{}.body(), json::object()},
        {"names", ProjectConcourseChange{"Harbour", "", std::nullopt, "https://t.example", std::nullopt}.body(),
         {{"client_company_name", "Harbour"}, {"client_facing_name", ""}, {"test_site_url", "https://t.example"}}},
    };
    // Parsing the written text back compares values, so spacing in the output does not affect the
    // result.
    for (const Case& c : cases)
        EXPECT_EQ(json::parse(writeJSON(c.body)), c.expected) << c.name;
}

} // namespace
} // namespace kestrove::test
