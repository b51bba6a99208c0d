/*
 * Drives the account, company, agent and settings commands from argument list to exit code, with a
 * fake HTTP server at the other end. A test registers canned answers on `server`, sets `input` and
 * `terminals` where a command reads from a person or a pipe, and calls `run`. It then compares the
 * exit code and both output streams, and often the recorded requests and the stored configuration
 * as well. The stored account and the request log live on between runs in one test, so later steps
 * build on earlier ones and request indexes count from the start of the test. Registering a route
 * again replaces its former answer.
 */
#include "tests/cli/CliHarness.h"
#include "tests/cli/CliTestSupport.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kestrove;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::readText;

namespace {

using kestrove::test::twoCompanies;
using kestrove::test::modeOf;

// Used for login, status and settings alike. Its three settings all differ from what the settings
// command prints when the server sends none, so a test that sees them knows they came from this
// answer.
const char* meBody =
    R"({"user":{"id":7,"name":"Ada Lovelace","initials":"AL","kind":"human","email_address":"ada@example.test",)"
    R"("companies":[{"id":12,"name":"Acme","role":"admin"}],)"
    R"("settings":{"clarify_tasks":false,"new_task_placement":"bottom","project_tab":"board"}}})";

// Begins signed out; tests that need an account call signIn themselves.
class CliAuth : public CliTest {};

TEST_F(CliAuth, LoginWithATokenThenStatusShowsWhoWithoutTheToken)
{
    server.on("GET", "/api/v1/me", json(meBody));
    // The spaces in front and the line break must be trimmed, or the Authorization header checked
    // below would not match.
    input = "  tok-123\n";
    const auto login = run({"auth", "login", "--with-token"});
    ASSERT_EQ(login.code, 0) << login.err;
    EXPECT_EQ(login.out, "Signed in to " + server.baseUrl() + " as Ada Lovelace (ada@example.test).\nYou work in Acme.\n");
    EXPECT_EQ(server.requests().at(0).header("Authorization"), "Bearer tok-123");
    // The company is learned from the answer to this very request, so there is none to name yet.
    EXPECT_FALSE(server.requests().at(0).hasHeader("X-Kestrove-Company"));

    // AccountFor returns a pointer, so the configuration stays in a local while the pointer is
    // read. Tests that call it on a temporary copy the account or read a field within the same
    // statement.
    const auto stored = storedConfig();
    const config::Account* account = stored.AccountFor(server.baseUrl());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Token, "tok-123");
    EXPECT_EQ(account->UserID, 7);
    EXPECT_EQ(account->EmailAddress, "ada@example.test");
    // With a single company in the answer, login picks it without asking. An answer with two
    // leaves the choice open, as the password login test checks.
    EXPECT_EQ(account->CompanyID, 12);
    EXPECT_EQ(stored.Server, server.baseUrl());
    const auto file = configFolder.path() / "config.json";
    // The file holds the token, so its owner alone may read or write it.
    EXPECT_EQ(modeOf(file), 0600u);

    const auto status = run({"auth", "status"});
    ASSERT_EQ(status.code, 0) << status.err;
    EXPECT_EQ(status.out, "Server        " + server.baseUrl() + "\n"
                          "Signed in as  Ada Lovelace (ada@example.test)\n"
                          "Company       Acme (admin)\n"
                          "Session       kept in " + file.string() + "\n");
    // The account already has company 12 stored, yet the request for the user's own record must
    // not be tied to a company.
    EXPECT_EQ(server.requests().back().header("X-Kestrove-Company"), "");
    // Covers both streams of both commands, since a token in a message on standard error would
    // leak just as well.
    for (const auto& text : {login.out, login.err, status.out, status.err})
        EXPECT_EQ(text.find("tok-123"), std::string::npos);
}

// With --json the answer is indented by two spaces and keeps its outer "user" object; the table
// for people is not printed.
TEST_F(CliAuth, StatusUnderJSONPrintsTheUserAsTheServerSentIt)
{
    signIn();
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":7,"name":"Ada"}})"));
    const auto status = run({"auth", "status", "--json"});
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(status.out, "{\n  \"user\": {\n    \"id\": 7,\n    \"name\": \"Ada\"\n  }\n}\n");
}

TEST_F(CliAuth, ARefusedOrMissingTokenChangesNothing)
{
    server.on("GET", "/api/v1/me", json(401, R"({"error":"unauthenticated"})"));
    // This token is well formed enough to be sent, so the refusal is the server's 401, which
    // becomes exit code 3.
    input = "bad\n";
    const auto refused = run({"auth", "login", "--with-token"});
    EXPECT_EQ(refused.code, 3);
    EXPECT_EQ(refused.err, "kestrove: The server did not accept that token. Nothing was changed.\n");

    // Nothing is left after trimming. The 401 answer is still registered, so exit code 2 rather
    // than 3 tells that blank input is treated as misuse, not as a refused token.
    input = "\n  \n";
    const auto empty = run({"auth", "login", "--with-token"});
    EXPECT_EQ(empty.code, 2);
    EXPECT_EQ(empty.err,
              "kestrove: Give the token on standard input, such as: kestrove auth login --with-token < token.txt\n");
    // Checked after both failures: a login that fails must not leave even an empty configuration
    // behind.
    EXPECT_FALSE(std::filesystem::exists(configFolder.path() / "config.json"));
}

TEST_F(CliAuth, PasswordLoginAsksAtTheTerminalAndKeepsOnlyTheToken)
{
    server.on("POST", "/api/v1/session",
              json(R"({"token":"sess-9","user":{"id":7,"name":"Ada","email_address":"ada@example.test",)"
                   R"("companies":[{"id":12,"name":"Acme"},{"id":13,"name":"Beta"}]}})"));
    // Without this the command refuses to prompt and exits with 4, as PasswordLoginNeedsAPerson
    // checks.
    terminals = true;
    // The two lines are treated differently: spaces around the address are trimmed, while the
    // space that ends the password is part of it and must reach the server.
    input = " ada@example.test \nhunter2 \n";
    const auto login = run({"auth", "login"});
    ASSERT_EQ(login.code, 0) << login.err;
    // Prompts go to standard error, which leaves standard output to the result. Nothing typed
    // appears here, so the line break after the password prompt comes from the command.
    EXPECT_EQ(login.err, "Signing in to " + server.baseUrl() + "\nE-mail address: Password: \n");
    EXPECT_EQ(login.out, "Signed in to " + server.baseUrl() +
                             " as Ada (ada@example.test).\nYou are in several companies. Choose one with: kestrove "
                             "company use NAME\n");
    const auto request = server.requests().at(0);
    EXPECT_FALSE(request.hasHeader("Authorization"));
    // Comparing parsed values keeps key order and spacing out of the test. The parentheses around
    // the expected value are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(nlohmann::json::parse(request.body),
              (nlohmann::json{{"email_address", "ada@example.test"}, {"password", "hunter2 "}}));
    const auto account = *storedConfig().AccountFor(server.baseUrl());
    EXPECT_EQ(account.Token, "sess-9");
    // Zero means no company is chosen. Both companies are still remembered for a later choice.
    EXPECT_EQ(account.CompanyID, 0);
    EXPECT_EQ(account.Companies.size(), 2u);
    // Searches without the trailing space, so the password is found whether or not it was trimmed.
    EXPECT_EQ(readText(configFolder.path() / "config.json").find("hunter2"), std::string::npos);
}

TEST_F(CliAuth, PasswordLoginUnderJSONNeverPrintsTheToken)
{
    // The answer carries a token beside the user. The exact comparison below fails if the command
    // passes the whole answer through.
    server.on("POST", "/api/v1/session", json(R"({"token":"sess-9","user":{"id":7,"name":"Ada"}})"));
    terminals = true;
    input = "ada@example.test\npw\n";
    // The flag stands before the command words here and after them in other tests; both places
    // must work.
    const auto login = run({"--json", "auth", "login"});
    ASSERT_EQ(login.code, 0) << login.err;
    EXPECT_EQ(login.out, "{\n  \"user\": {\n    \"id\": 7,\n    \"name\": \"Ada\"\n  }\n}\n");
}

TEST_F(CliAuth, RefusedCredentialsExitThree)
{
    // Here the body has a message of its own, which is printed in place of a fixed text.
    server.on("POST", "/api/v1/session",
              json(401, R"({"error":{"code":"invalid_credentials","message":"That e-mail and password don't match."}})"));
    terminals = true;
    input = "ada@example.test\nwrong\n";
    const auto login = run({"auth", "login"});
    EXPECT_EQ(login.code, 3);
    // The prompts come first on standard error, so the comparison starts at the message. If there
    // is no message, find returns npos and substr throws, which also fails the test.
    EXPECT_EQ(login.err.substr(login.err.find("kestrove:")), "kestrove: That e-mail and password don't match.\n");
}

// `terminals` keeps its default, as in a script. The command must give up before it contacts the
// server and point to the way scripts sign in.
TEST_F(CliAuth, PasswordLoginNeedsAPerson)
{
    const auto login = run({"auth", "login"});
    EXPECT_EQ(login.code, 4);
    EXPECT_EQ(login.err, "kestrove: Signing in needs a person at the terminal. Scripts and CI sign in with: "
                         "kestrove auth login --with-token\n");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliAuth, LogoutEndsTheSessionAndForgetsIt)
{
    signIn();
    server.on("DELETE", "/api/v1/session", json(204, ""));
    const auto logout = run({"auth", "logout"});
    EXPECT_EQ(logout.code, 0) << logout.err;
    EXPECT_EQ(logout.out, "Signed out of " + server.baseUrl() + ".\n");
    // The session is ended on the server with its own token, so the request has to go out before
    // the account is forgotten.
    EXPECT_EQ(server.requests().at(0).header("Authorization"), "Bearer secret-token");
    EXPECT_FALSE(storedConfig().AccountFor(server.baseUrl()));

    // Nothing is stored any more. A second logout merely says so, while status treats the same
    // state as an error with exit code 3.
    const auto again = run({"auth", "logout"});
    EXPECT_EQ(again.out, "You are not signed in to " + server.baseUrl() + ".\n");
    const auto status = run({"auth", "status"});
    EXPECT_EQ(status.code, 3);
    EXPECT_EQ(status.err, "kestrove: You are not signed in. Sign in with: kestrove auth login\n");
}

TEST_F(CliAuth, AnEndedSessionSaysHowToSignInAgain)
{
    signIn();
    // The body is empty, so both lines of the message must come from the client. An account is
    // stored, which is why it speaks of an ended session and not of never having signed in.
    server.on("GET", "/api/v1/me", json(401, ""));
    const auto status = run({"auth", "status"});
    EXPECT_EQ(status.code, 3);
    EXPECT_EQ(status.err, "kestrove: Sign in to continue.\nYour session ended. Sign in with: kestrove auth login\n");
}

class CliCompany : public CliTest {};

TEST_F(CliCompany, UseChoosesByNameAndKeepsTheChoice)
{
    signIn(12);
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    // "beta" finds "Beta Works", so matching ignores case and accepts part of a name.
    const auto use = run({"company", "use", "beta"});
    ASSERT_EQ(use.code, 0) << use.err;
    EXPECT_EQ(use.out, "You work in Beta Works now.\n");
    const auto account = *storedConfig().AccountFor(server.baseUrl());
    EXPECT_EQ(account.CompanyID, 13);
    EXPECT_EQ(account.Companies.size(), 2u);

    server.on("GET", "/api/v1/overview", json("{}"));
    // An app made after the command has finished must send the new company, 13, which proves that
    // the choice reaches later requests.
    auto app = makeApp();
    app->api(nullptr).Get(nullptr, "overview");
    EXPECT_EQ(server.requests().back().header("X-Kestrove-Company"), "13");

    // A company may also be given by its number.
    EXPECT_EQ(run({"company", "use", "12"}).out, "You work in Acme now.\n");
    const auto unknown = run({"company", "use", "gamma"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "kestrove: There is no company named \"gamma\". There is Acme and Beta Works.\n");
    // The failed lookup leaves the last good choice, 12, in place.
    EXPECT_EQ(storedConfig().AccountFor(server.baseUrl())->CompanyID, 12);
}

TEST_F(CliCompany, ListMarksTheCompanyWorkedIn)
{
    signIn(13);
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    const auto list = run({"company", "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // The first column is as wide as its longest name plus two spaces: "Beta Works" has 10
    // characters, so "Acme" is padded to 12. The marker follows the stored company, 13.
    EXPECT_EQ(list.out, "Acme        admin\nBeta Works  member  working here\n");
    EXPECT_EQ(run({"company", "ls", "--json"}).out, nlohmann::json::parse(twoCompanies).dump(2) + "\n");

    server.on("GET", "/api/v1/companies", json(R"({"companies":[]})"));
    EXPECT_EQ(run({"companies", "list"}).out,
              "You're not in a company yet. Start one with kestrove company create NAME, or join one with kestrove "
              "company join CODE.\n");
}

TEST_F(CliCompany, CreateAndJoinSendTheirBodiesAndSwitch)
{
    // Starts with exactly one known company, so that the count of three at the end means one
    // created and one joined were added to it.
    signIn(12, {{12, "Acme", "admin"}});
    server.on("POST", "/api/v1/companies", json(201, R"({"company":{"id":20,"name":"Gamma","role":"admin"}})"));
    server.on("POST", "/api/v1/invitations/accept", json(R"({"company":{"id":21,"name":"Delta","role":"member"}})"));

    const auto create = run({"company", "create", " Gamma "});
    ASSERT_EQ(create.code, 0) << create.err;
    EXPECT_EQ(create.out, "Started Gamma. You work in it now.\n");
    // The name is trimmed and nested under "company", while joining sends a flat object. The
    // doubled braces matter: one pair of strings in single braces would become a JSON array, not
    // an object.
    EXPECT_EQ(nlohmann::json::parse(server.requests().at(0).body), (nlohmann::json{{"company", {{"name", "Gamma"}}}}));
    EXPECT_EQ(storedConfig().AccountFor(server.baseUrl())->CompanyID, 20);

    const auto join = run({"company", "join", "ABC-123"});
    ASSERT_EQ(join.code, 0) << join.err;
    EXPECT_EQ(join.out, "Joined Delta. You work in it now.\n");
    EXPECT_EQ(nlohmann::json::parse(server.requests().at(1).body), (nlohmann::json{{"code", "ABC-123"}}));
    const auto account = *storedConfig().AccountFor(server.baseUrl());
    EXPECT_EQ(account.CompanyID, 21);
    EXPECT_EQ(account.Companies.size(), 3u);

    // Takes the place of the successful answer to the same route; a 404 becomes exit code 6.
    server.on("POST", "/api/v1/invitations/accept",
              json(404, R"({"error":{"code":"not_found","message":"That invitation code isn't valid."}})"));
    const auto refused = run({"company", "join", "nope"});
    EXPECT_EQ(refused.code, 6);
    EXPECT_EQ(refused.err, "kestrove: That invitation code isn't valid.\n");
}

class CliAgent : public CliTest {};

// The entries differ on purpose: the first has a client name, the second has none but carries an
// outdated plugin, and the third has ended. None has a time of last use, hence "never used".
const char* connections =
    R"({"agent_connections":[)"
    R"({"id":5,"agent_name":"Claude Code","client_name":"laptop","connected_at":"2020-03-01T10:00:00Z","status":"working"},)"
    R"({"id":6,"agent_name":"Codex","connected_at":"2020-04-02T10:00:00Z","status":"failing","plugin":"outdated"}],)"
    R"("disconnected":[{"id":2,"agent_name":"Codex","connected_at":"2019-01-01T00:00:00Z",)"
    R"("disconnected_at":"2019-05-06T00:00:00Z","reason":"expired"}]})";

TEST_F(CliAgent, ListShowsLiveAndEndedConnections)
{
    signIn();
    server.on("GET", "/api/v1/agent_connections", json(connections));
    const auto list = run({"agent", "list", "--zulu"});
    ASSERT_EQ(list.code, 0) << list.err;
    // The ended entry's stamp is midnight UTC, so 6 May holds only if dates are printed in UTC; a
    // zone to the west would give 5 May. The reason "expired" is spelled out as 90 days without
    // use.
    EXPECT_EQ(list.out, "5  Claude Code (laptop)  working  connected 1 Mar 2020, never used\n"
                        "6  Codex                 failing  connected 2 Apr 2020, never used  plugin out of date\n"
                        "\n"
                        "Ended\n"
                        "  Codex  ended 6 May 2019: unused for 90 days\n");

    // The "disconnected" key is absent as well, which has to count as an empty list.
    server.on("GET", "/api/v1/agent_connections", json(R"({"agent_connections":[]})"));
    EXPECT_EQ(run({"agents", "ls"}).out, "No coding agents are connected to your account.\n");
}

TEST_F(CliAgent, DisconnectByNameOrNumber)
{
    signIn();
    server.on("GET", "/api/v1/agent_connections", json(connections));
    server.on("DELETE", "/api/v1/agent_connections/5", json(204, ""));
    server.on("DELETE", "/api/v1/agent_connections/6", json(204, ""));
    const auto byName = run({"agent", "disconnect", "claude"});
    ASSERT_EQ(byName.code, 0) << byName.err;
    EXPECT_EQ(byName.out, "Disconnected Claude Code (laptop). It can no longer act for you.\n");
    EXPECT_EQ(run({"agent", "disconnect", "6"}).out, "Disconnected Codex. It can no longer act for you.\n");
    // Each disconnect first fetches the list to find the connection, then deletes it. Two runs
    // therefore log GET, DELETE, GET, DELETE, and the deletions sit at 1 and 3.
    EXPECT_EQ(server.requests().at(1).method, "DELETE");
    EXPECT_EQ(server.requests().at(3).target, "/api/v1/agent_connections/6");

    // The list is a canned answer that deletions don't change, so the message still names both
    // agents.
    const auto unknown = run({"agent", "disconnect", "cursor"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "kestrove: There is no agent named \"cursor\". There is Claude Code (laptop) and Codex.\n");
}

class CliSettings : public CliTest {};

TEST_F(CliSettings, ShowsThePersonalSettings)
{
    signIn();
    server.on("GET", "/api/v1/me", json(meBody));
    const auto shown = run({"settings"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, "Clarify the Tasks I capture  off\n"
                         "New Tasks start              at the bottom\n"
                         "Projects open on             board\n");

    // A user without settings must give the defaults, not an error or blank values.
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":7}})"));
    EXPECT_EQ(run({"settings"}).out, "Clarify the Tasks I capture  on\n"
                                     "New Tasks start              at the top\n"
                                     "Projects open on             overview\n");
}

TEST_F(CliSettings, ChangesGoOneKeyARequest)
{
    signIn();
    server.on("PATCH", "/api/v1/me", json(meBody));
    // Values are accepted in any case and sent in the server's form: "OFF" becomes false and
    // "Bottom" becomes "bottom".
    const auto changed = run({"settings", "--clarify-tasks", "OFF", "--new-tasks", "Bottom", "--project-tab", "board"});
    ASSERT_EQ(changed.code, 0) << changed.err;
    // rfind with position 0 tests for a prefix, so what follows "Saved." is left open.
    EXPECT_EQ(changed.out.rfind("Saved.\n", 0), 0u);
    const auto requests = server.requests();
    // Must be an ASSERT: the indexes below would run past the end if fewer requests were sent.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"clarify_tasks", false}}));
    EXPECT_EQ(nlohmann::json::parse(requests[1].body), (nlohmann::json{{"new_task_placement", "bottom"}}));
    EXPECT_EQ(nlohmann::json::parse(requests[2].body), (nlohmann::json{{"project_tab", "board"}}));
}

TEST_F(CliSettings, BadValuesAreRefusedBeforeAnythingIsSent)
{
    signIn();
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The second case puts a good value before a bad one. Since no request may go out, every value
    // has to be checked before the first is sent.
    const std::vector<Case> cases = {
        {{"settings", "--clarify-tasks", "maybe"}, "kestrove: --clarify-tasks takes on or off.\n"},
        {{"settings", "--clarify-tasks", "on", "--new-tasks", "middle"}, "kestrove: --new-tasks takes top or bottom.\n"},
        {{"settings", "--project-tab", "files"},
         "kestrove: --project-tab takes overview, timeline, board, list or knowledge.\n"},
    };
    for (const auto& item : cases) {
        const auto result = run(item.arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, item.error);
    }
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
