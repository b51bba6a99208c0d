/*
 * Checks how people, accounts and session grants are decoded from JSON, and the small rules built
 * on them: preference fallbacks, company list edits, registration equality and password reset
 * helpers. The decoding tests start from one complete account document and alter a single place at
 * a time, so a failure points to that key. The remaining tests work on decoded or hand-built
 * values.
 */
#include "KestroveKit/Records/Account.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unordered_set>

namespace kestrove::test {
namespace {

json companyJSON(std::int64_t id, std::string name, std::string role = "member")
{
    return {{"id", id}, {"name", std::move(name)}, {"role", std::move(role)}};
}

json accountFixture()
{
    // An account is a person's object with extra keys, so the person fields are shared with the
    // tests for people. The settings differ from every fallback (false, bottom, board), which
    // keeps a decoded value distinguishable from a default.
    json account = personJSON(7, "Ada Lovelace", "AL");
    account["email_address"] = "ada@tovra.example";
    account["companies"] = json::array({companyJSON(2, "Tovra", "admin"), companyJSON(5, "Harbour")});
    account["settings"] = {{"clarify_tasks", false}, {"new_task_placement", "bottom"}, {"project_tab", "board"}};
    return account;
}

TEST(PersonDecoding, PresenceRulesAndUnknownKinds)
{
    checkPresenceRules<Person>(personJSON(7, "Ada Lovelace", "AL"), {{"/id", Presence::required},
                                                                    {"/name", Presence::required},
                                                                    {"/initials", Presence::required},
                                                                    {"/kind", Presence::required}});
    checkUnknownEnumTexts<Person>(personJSON(7, "Ada Lovelace", "AL"), {"/kind"});
    const Person ada{7, "Ada Lovelace", "AL", ActorKind::human};
    // Only the initials differ, so equality has to look beyond the id and name.
    EXPECT_NE(ada, (Person{7, "Ada Lovelace", "AD", ActorKind::human}));
    const json users = {{"users", json::array({personJSON(7, "Ada Lovelace", "AL"), personJSON(8, "Bo", "B")})}};
    EXPECT_EQ(decodeJSON<UsersEnvelope>(users.dump()).users.front(), ada);
}

TEST(AccountDecoding, PresenceRules)
{
    // Paths are JSON pointers into the fixture. Settings may be missing as a whole, but once the
    // object is there clarify_tasks must be in it, while the other two keys may be left out.
    checkPresenceRules<Account>(accountFixture(), {{"/id", Presence::required},
                                                   {"/name", Presence::required},
                                                   {"/initials", Presence::required},
                                                   {"/kind", Presence::required},
                                                   {"/email_address", Presence::required},
                                                   {"/companies", Presence::required},
                                                   {"/companies/1/role", Presence::required},
                                                   {"/settings", Presence::optional},
                                                   {"/settings/clarify_tasks", Presence::required},
                                                   {"/settings/new_task_placement", Presence::optional},
                                                   {"/settings/project_tab", Presence::optional}});
    checkUnknownEnumTexts<Account>(accountFixture(), {"/settings/new_task_placement", "/settings/project_tab"});
    // An empty settings object is not the same as no settings: it lacks the required key, so the
    // whole account fails to decode.
    EXPECT_FALSE(decoded<Account>(replaced(accountFixture(), "/settings", json::object())).has_value());
    // An unknown role fails the account, in contrast to an unknown tab or placement, which still
    // decodes and falls back.
    EXPECT_FALSE(decoded<Account>(replaced(accountFixture(), "/companies/0/role", "owner")).has_value());
    EXPECT_EQ(decodeJSON<AccountEnvelope>(json{{"user", accountFixture()}}.dump()).user.emailAddress,
              "ada@tovra.example");
}

TEST(AccountReadings, PreferencesAndTheirFallbacks)
{
    struct Case {
        const char* name;
        // The outer optional separates a missing key (nullopt) from a key written as JSON null.
        // Both must give the same fallbacks.
        std::optional<json> settings;
        bool clarify;
        bool atBottom;
        ProjectTab tab;
    };
    // Without settings, tasks are clarified, new tasks go to the top and the tab is the overview.
    // Unknown texts such as gallery or middle read like missing ones and leave the other
    // preferences untouched.
    const std::vector<Case> cases = {
        {"no settings", std::nullopt, true, false, ProjectTab::overview},
        {"null settings", json(nullptr), true, false, ProjectTab::overview},
        {"timeline", json{{"clarify_tasks", false}, {"project_tab", "timeline"}}, false, false,
         ProjectTab::timeline},
        {"unknown tab", json{{"clarify_tasks", true}, {"project_tab", "gallery"}}, true, false, ProjectTab::overview},
        {"bottom", json{{"clarify_tasks", true}, {"new_task_placement", "bottom"}}, true, true, ProjectTab::overview},
        {"top", json{{"clarify_tasks", true}, {"new_task_placement", "top"}}, true, false, ProjectTab::overview},
        {"unknown placement", json{{"clarify_tasks", true}, {"new_task_placement", "middle"}}, true, false,
         ProjectTab::overview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json document = accountFixture();
        // The fixture's own settings have to go first, or the case without settings would read
        // false, bottom and board.
        document.erase("settings");
        if (c.settings)
            document["settings"] = *c.settings;
        const Account account = decodeJSON<Account>(document.dump());
        EXPECT_EQ(account.clarifyTasks(), c.clarify);
        EXPECT_EQ(account.addsNewTasksAtBottom(), c.atBottom);
        EXPECT_EQ(account.projectTab(), c.tab);
    }
}

TEST(AccountReadings, AddingAndReplacingCompanies)
{
    const Account account = decodeJSON<Account>(accountFixture().dump());
    // Shares id 2 with a company already in the account but has another name and a set last field,
    // so the tests can tell matching by id from full equality.
    const CompanyRef renamedTovra{2, "Tovra Studio", CompanyRole::admin, std::nullopt, std::nullopt, true};
    const CompanyRef kite{11, "Kite", CompanyRole::guest, std::nullopt, std::nullopt, std::nullopt};

    // Adding a company whose id is already there changes nothing, not even the name. Updating an
    // entry is the task of replacingCompany.
    EXPECT_EQ(account.addingCompany(renamedTovra), account);
    const Account added = account.addingCompany(kite);
    ASSERT_EQ(added.companies.size(), 3u);
    EXPECT_EQ(added.companies.back(), kite);
    // The result is a new account, and the one it was called on keeps its two companies.
    EXPECT_EQ(account.companies.size(), 2u);

    // Replacing an id that isn't in the list returns an equal account and doesn't append.
    EXPECT_EQ(account.replacingCompany(kite), account);
    Account twice = account;
    // Repeats id 2 at the end, giving ids 2, 5, 2. Replacement must reach both matches, keep their
    // positions and leave the 5 between them alone.
    twice.companies.push_back(twice.companies.front());
    const Account replaced = twice.replacingCompany(renamedTovra);
    ASSERT_EQ(replaced.companies.size(), 3u);
    EXPECT_EQ(replaced.companies[0], renamedTovra);
    EXPECT_EQ(replaced.companies[1], account.companies[1]);
    EXPECT_EQ(replaced.companies[2], renamedTovra);
}

TEST(SessionGrantDecoding, TokenRequiredAndNeverWrittenOut)
{
    const json grant = {{"token", "s3cret-bearer"}, {"user", accountFixture()}};
    const SessionGrant decodedGrant = decodeJSON<SessionGrant>(grant.dump());
    EXPECT_EQ(decodedGrant.token, "s3cret-bearer");
    EXPECT_EQ(decodedGrant.user.id, 7);
    for (const char* key : {"token", "user"}) {
        // A grant needs both keys: dropping either, setting it to null or giving it the wrong type
        // makes decoding fail as a whole.
        for (Bend bend : {Bend::drop, Bend::null, Bend::wrongType}) {
            SCOPED_TRACE(std::string(key) + " " + std::string(bendName(bend)));
            EXPECT_FALSE(decoded<SessionGrant>(bent(grant, std::string("/") + key, bend)).has_value());
        }
    }
    // Encoding leaves the token out, so writing a grant as JSON doesn't carry it along. Searching
    // for a part of its text also catches it under another key.
    EXPECT_EQ(encodeJSON(decodedGrant).find("s3cret"), std::string::npos);
}

TEST(NewRegistrationEquality, ChoiceCaseAndTextCount)
{
    const auto registration = [](RegistrationChoice choice) {
        return NewRegistration{"Ada", "ada@x.example", "pw", std::move(choice)};
    };
    EXPECT_EQ(registration(RegistrationChoice::newCompany("Tovra")),
              registration(RegistrationChoice::newCompany("Tovra")));
    // The text is the same and only the kind of choice differs, so comparing texts alone would not
    // be enough.
    EXPECT_NE(registration(RegistrationChoice::newCompany("Tovra")),
              registration(RegistrationChoice::invitation("Tovra")));
    EXPECT_NE(registration(RegistrationChoice::invitation("ABCD")),
              registration(RegistrationChoice::invitation("ABCE")));
    // The first and third entries are equal and must collapse into one, leaving two. That needs
    // equal registrations to have equal hashes as well as to compare equal.
    const std::unordered_set<NewRegistration> set = {registration(RegistrationChoice::newCompany("Tovra")),
                                                     registration(RegistrationChoice::invitation("Tovra")),
                                                     registration(RegistrationChoice::newCompany("Tovra"))};
    EXPECT_EQ(set.size(), 2u);
}

TEST(PasswordResetRules, SecondsUntilResend)
{
    using namespace std::chrono;
    const Instant sent = Instant{} + hours(24 * 365 * 56);
    struct Case {
        double secondsLater;
        int expected;
    };
    // The wait is 60 seconds and the rest is rounded up: after 59.5 seconds half a second remains
    // and reads 1, so 0 appears only when the wait is really over. Later times stay at 0, but a
    // clock 5 seconds behind the sending gives 65, with no upper limit.
    const std::vector<Case> cases = {{0, 60}, {0.4, 60}, {1, 59}, {59.5, 1}, {60, 0}, {61, 0}, {-5, 65}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsLater);
        // The cast is needed because fractional seconds held in a double don't convert implicitly
        // to a clock's integer ticks.
        const Instant now = sent + duration_cast<Instant::duration>(duration<double>(c.secondsLater));
        EXPECT_EQ(PasswordReset::secondsUntilResend(sent, now), c.expected);
    }
    // If nothing has been sent there is nothing to wait for.
    EXPECT_EQ(PasswordReset::secondsUntilResend(std::nullopt, sent), 0);
}

TEST(PasswordResetRules, NormalizedCode)
{
    // Upper-casing comes before the filter that keeps ASCII letters and digits: ß survives as SS,
    // whereas filtering first would drop it. The literals are split after the escapes because a
    // hex escape takes in every hex digit that follows, so an adjoining 7, e or 2 would become
    // part of it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {" ab-12 cd\n", "AB12CD"},
        {"ABCD-EFGH", "ABCDEFGH"},
        {"?!-., ", ""},
        {"\xC3\xA9" "7", "7"},                  // é then 7
        {"stra\xC3\x9F" "e", "STRASSE"},        // ß upper-cases to SS
        {"\xEF\xBC\x91" "2", "2"},              // a full-width digit one is dropped
    };
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(PasswordReset::normalizedCode(typed), expected);
    }
}

} // namespace
} // namespace kestrove::test
