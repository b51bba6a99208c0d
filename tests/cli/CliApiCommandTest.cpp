/*
 * Exercises the raw `api` command, which turns a path, fields and an optional body into one HTTP
 * request and prints the answer. The tests read the request back from the fake server to check
 * method, target, headers and body, and compare output and exit codes for answers and refusals.
 * Most run with a stored session for company 12; a separate fixture covers the signed-out case.
 */
#include "tests/cli/CliHarness.h"

#include "Platform/NlohmannJSON.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CannedResponse;
using kestrove::test::CliTest;
using kestrove::test::json;
using kestrove::test::writeText;

namespace {

class CliApi : public CliTest {
protected:
    // Runs before each test of this fixture, so requests carry the stored token and company unless
    // a test overrides them.
    void SetUp() override { signIn(12); }
};

TEST_F(CliApi, GetPrintsTheAnswerIndentedAsItCame)
{
    // The number 1.50 and the key order must survive. Parsing into a double and printing again
    // would give 1.5, so only the white space may change.
    server.on("GET", "/api/v1/me", json(R"({"user":{"id":7,"score":1.50,"name":"Ada"}})"));
    const auto result = run({"api", "me"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "{\n  \"user\": {\n    \"id\": 7,\n    \"score\": 1.50,\n    \"name\": \"Ada\"\n  }\n}\n");
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Authorization"), "Bearer secret-token");
    EXPECT_EQ(request.header("X-Kestrove-Company"), "12");
    // A GET has no body, so it must not announce a type for one.
    EXPECT_FALSE(request.hasHeader("Content-Type"));
}

// A plain path such as "me" is placed under /api/v1/, whereas one that starts with /api/ is used
// as given, which makes other API versions reachable.
TEST_F(CliApi, PathsUnderApiAreTakenFromTheRoot)
{
    server.on("GET", "/api/v2/things", json("[1,2]"));
    EXPECT_EQ(run({"api", "/api/v2/things"}).out, "[\n  1,\n  2\n]\n");
}

TEST_F(CliApi, FieldsOfAGetGoInTheQueryAndMakeAPostOtherwise)
{
    server.on("GET", "/api/v1/projects", json(R"({"projects":[]})"));
    // -F is the short form of --field. The explicit GET matters, because fields alone would turn
    // the request into a POST, as the second half checks.
    const auto result = run({"api", "-X", "GET", "projects", "--field", "include_archived=true", "-F", "q=a b&c"});
    ASSERT_EQ(result.code, 0) << result.err;
    // Values are form-encoded: in "a b&c" the space becomes + and the ampersand %26, so it can't
    // start another parameter.
    EXPECT_EQ(server.requests().at(0).target, "/api/v1/projects?include_archived=true&q=a+b%26c");

    server.on("POST", "/api/v1/projects", json(201, "{}"));
    ASSERT_EQ(run({"api", "projects", "-F", "name=Web"}).code, 0);
    EXPECT_EQ(server.requests().at(1).method, "POST");
}

TEST_F(CliApi, FieldsOfOtherMethodsMakeATypedNestedJSONBody)
{
    server.on("POST", "/api/v1/tasks", json(201, R"({"task":{"id":1}})"));
    server.on("PATCH", "/api/v1/me", json(R"({"user":{}})"));
    // Brackets nest, and an empty pair appends to a list, giving label_ids [3, 4]. The words true
    // and null and whole numbers get their JSON types, but 007 stays a string because of its
    // leading zeros. The key ends at the first equals sign, so "eq=a=b" has the value "a=b".
    const auto post = run({"api", "tasks", "-F", "task[title]=Fix it", "-F", "task[label_ids][]=3", "-F",
                           "task[label_ids][]=4", "-F", "ready=true", "-F", "note=null", "-F", "code=007", "-F",
                           "big=-12", "-F", "eq=a=b"});
    ASSERT_EQ(post.code, 0) << post.err;
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(nlohmann::json::parse(request.body), nlohmann::json::parse(R"({
        "task": {"title": "Fix it", "label_ids": [3, 4]},
        "ready": true, "note": null, "code": "007", "big": -12, "eq": "a=b"})"));

    // The method is sent in capitals however it was typed.
    ASSERT_EQ(run({"api", "-X", "patch", "me", "--field", "clarify_tasks=false"}).code, 0);
    EXPECT_EQ(server.requests().at(1).method, "PATCH");
    EXPECT_EQ(nlohmann::json::parse(server.requests().at(1).body), (nlohmann::json{{"clarify_tasks", false}}));
}

TEST_F(CliApi, InputSendsAFileOrStandardInputUnchanged)
{
    server.on("POST", "/api/v1/companies", json(R"({"company":{"id":1}})"));
    server.on("PUT", "/api/v1/things", json("{}"));
    const auto file = workFolder.path() / "body.json";
    writeText(file, "{\"company\": {\"name\": \"Acme\"}}\n");
    // Giving a body without -X makes the request a POST, just as fields do.
    ASSERT_EQ(run({"api", "companies", "--input", file.string()}).code, 0);
    EXPECT_EQ(server.requests().at(0).method, "POST");
    // The text goes out byte for byte, with its spacing and final line break, not parsed and
    // written anew.
    EXPECT_EQ(server.requests().at(0).body, "{\"company\": {\"name\": \"Acme\"}}\n");

    input = "[1, 2]";
    // A lone dash reads standard input. As that supplies the whole body, the field moves to the
    // query even though the method is PUT.
    ASSERT_EQ(run({"api", "-X", "PUT", "things", "--input", "-", "-F", "dry_run=1"}).code, 0);
    EXPECT_EQ(server.requests().at(1).body, "[1, 2]");
    EXPECT_EQ(server.requests().at(1).target, "/api/v1/things?dry_run=1");

    const auto missing = run({"api", "companies", "--input", (workFolder.path() / "nope.json").string()});
    EXPECT_EQ(missing.code, 2);
    // The count is still 2: a file that can't be read stops the command before a request is made.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CliApi, AnswersThatAreNotJSONLoseTheirControlCharactersAtATerminalOnly)
{
    const std::string raw = "<p>\x1b]0;owned\x07\x1b[2Jgone\xc2\x9b</p>\n\tend";
    // Just the control characters go: escape, bell and the two-byte C1 control. The rest of each
    // sequence stays as harmless-looking text, and tab and line break are kept.
    const std::string printable = "<p>]0;owned[2Jgone</p>\n\tend";
    CannedResponse page;
    page.body = raw;
    page.headers = {{"Content-Type", "text/html"}};
    server.on("GET", "/api/v1/page", page);
    CannedResponse refused = page;
    refused.status = 500;
    server.on("GET", "/api/v1/broken", refused);
    // JSON lets C1 controls stand unescaped in its strings.
    server.on("GET", "/api/v1/name", json("{\"name\":\"a\xc2\x9b" "2Jb\"}"));

    struct Case {
        bool terminals;
        std::string shown;
    };
    // The pipe case must come out unchanged, since a program reading it needs the exact bytes.
    for (const auto& c : {Case{false, raw}, Case{true, printable}}) {
        SCOPED_TRACE(c.terminals ? "terminal" : "pipe");
        terminals = c.terminals;
        const auto answered = run({"api", "page", "--json"});
        ASSERT_EQ(answered.code, 0) << answered.err;
        EXPECT_EQ(answered.out, c.shown);
        const auto failed = run({"api", "broken", "--json"});
        EXPECT_NE(failed.code, 0);
        // A failed request puts the same text on standard error, filtered by the same rule, with a
        // line break added.
        EXPECT_EQ(failed.err, c.shown + "\n");
        // The literal is split because a hex escape takes in every hex digit that follows and
        // would swallow the 2.
        EXPECT_EQ(run({"api", "name", "--json"}).out,
                  c.terminals ? "{\n  \"name\": \"a2Jb\"\n}\n" : "{\n  \"name\": \"a\xc2\x9b" "2Jb\"\n}\n");
    }
}

TEST_F(CliApi, ARefusalExitsByTheTableWithTheBodyOnErrorUnderJSON)
{
    const std::string body = R"({"error":{"code":"not_found","message":"No such Project."}})";
    server.on("GET", "/api/v1/projects/NOPE", json(404, body));
    const auto plain = run({"api", "projects/NOPE"});
    EXPECT_EQ(plain.code, 6);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "kestrove: No such Project.\n");

    // With --json the error body itself goes to standard error instead of the message. Standard
    // output stays empty either way, so a reader of the pipe never takes a refusal for an answer.
    const auto asJSON = run({"api", "projects/NOPE", "--json"});
    EXPECT_EQ(asJSON.code, 6);
    EXPECT_EQ(asJSON.out, "");
    EXPECT_EQ(asJSON.err, body + "\n");

    server.on("POST", "/api/v1/tasks/KV-3/start",
              json(422, R"({"error":{"code":"readiness_required","message":"KV-3 needs Readiness Approval."}})"));
    // The second line of the message isn't in the answer; the client adds the command that helps
    // with this error code, filled in with the task's key.
    const auto refused = run({"api", "-X", "POST", "tasks/KV-3/start"});
    EXPECT_EQ(refused.code, 5);
    EXPECT_EQ(refused.err, "kestrove: KV-3 needs Readiness Approval.\nApprove it with: kestrove task ready KV-3\n");
}

TEST_F(CliApi, MisusedFieldsAreUsageErrors)
{
    const auto result = run({"api", "-X", "POST", "tasks", "--field", "title"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "kestrove: Give a field as key=value, such as --field name=Acme. \"title\" isn't one.\n");
    // An opening bracket without its closing one is refused too, not taken as part of the name.
    EXPECT_EQ(run({"api", "-X", "POST", "tasks", "-F", "task[title=x"}).code, 2);
    EXPECT_EQ(run({"api"}).err, "kestrove: Usage: kestrove api PATH\n");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliApi, AServerThatCannotBeReachedExitsSeven)
{
    std::string address;
    {
        // Lives only inside this block, to obtain a real local address that no server answers by
        // the time the command runs.
        test::FakeServer gone;
        address = gone.baseUrl();
    }
    // The environment has to win over the account that SetUp stored, or the request would go to
    // the fixture's running server.
    env["KESTROVE_SERVER"] = address;
    env["KESTROVE_TOKEN"] = "from-ci";
    const auto result = run({"api", "me"});
    EXPECT_EQ(result.code, 7);
    // Only the start is compared, because the reason after the colon depends on the system.
    EXPECT_EQ(result.err.rfind("kestrove: Couldn't reach " + address + ". Nothing was changed.\nGet \"" + address +
                                   "/api/v1/me\": ",
                               0),
              0u)
        << result.err;
}

// Derives from CliTest directly, since CliApi would sign in before the test.
class CliApiSignedOut : public CliTest {};

TEST_F(CliApiSignedOut, NeedsASession)
{
    const auto result = run({"api", "me"});
    EXPECT_EQ(result.code, 3);
    EXPECT_EQ(result.err, "kestrove: You are not signed in. Sign in with: kestrove auth login\n");
}

} // namespace
