/*
 * Signs in, gives the test server a broken, oversized or 503 answer for `/api/v1/me`, then runs
 * `auth status` and checks the exit code and error text. The fixture's runLimited builds an app
 * with a short timeout, so an answer that hangs ends quickly, and returns the code with both
 * output streams. The size test builds its own client instead, because it has to wrap the
 * transport to lower the body limit.
 */
#include "tests/cli/CliHarness.h"
#include "tests/cli/CliTestSupport.h"

#include "Platform/Http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

const char* meAnswer =
    R"({"user":{"id":7,"name":"Ada Lovelace","initials":"AL","kind":"human","email_address":"ada@example.test",)"
    R"("companies":[{"id":12,"name":"Acme","role":"admin"},{"id":13,"name":"Beta Works","role":"member"}],)"
    R"("settings":{"clarify_tasks":false,"new_task_placement":"bottom","project_tab":"board"}}})";

class CliServerFaults : public CliTest {
protected:
    std::unique_ptr<cli::App> makeLimitedApp()
    {
        auto app = makeApp();
        app->HTTP = std::make_shared<api::HTTPClient>();
        app->HTTP->Timeout = 300ms;  // short: every slow case outlasts it
        return app;
    }
    // The loop below calls this once per case and checks how err begins, so each run has to start
    // with empty streams; text from an earlier case would otherwise be matched first.
    RunResult runLimited(const std::vector<std::string>& arguments)
    {
        auto app = makeLimitedApp();
        RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }
};

TEST_F(CliServerFaults, EachBrokenAnswerEndsInItsErrorAndKeepsTheStoredSession)
{
    signIn(12, {{12, "Acme", "admin"}});
    // Taken after signing in, so the comparison in the loop covers the stored session itself, byte
    // for byte.
    const auto before = readText(configFolder.path() / "config.json");
    // Swaps the 12 characters of the name for 4004, which keeps the JSON valid but makes the body
    // long. The cuts at 100 bytes and the stall after 10 then fall well inside it.
    const std::string longer = std::string(meAnswer).replace(std::string(meAnswer).find("Ada Lovelace"), 12,
                                                             "Ada " + std::string(4000, 'L'));
    struct Case {
        const char* name;
        CannedResponse response;
        int code;
        std::string err;  // its first line
    };
    const std::string unreachable = "kestrove: Couldn't reach " + server.baseUrl() + ". Nothing was changed.";
    const std::string unreadable = "kestrove: the server sent a response Kestrove could not read: ";
    std::vector<Case> cases;
    {
        CannedResponse cut = json(longer);
        cut.cutAfterBytes = 100;
        cases.push_back({"cut off mid-body", cut, 7, unreachable});
        CannedResponse reset = json(longer);
        reset.resetConnection = true;
        cases.push_back({"reset before the answer", reset, 7, unreachable});
        CannedResponse resetMidBody = json(longer);
        resetMidBody.cutAfterBytes = 100;
        resetMidBody.resetConnection = true;
        cases.push_back({"reset mid-body", resetMidBody, 7, unreachable});
        CannedResponse trickle = json(longer);
        // One byte every 50 ms yields about six bytes in the 300 ms allowed, of more than 4000. A
        // limit on idle time alone would never fire, since bytes keep coming; the limit has to
        // cover the whole exchange.
        trickle.trickleChunk = 1;
        trickle.trickleInterval = 50ms;  // always moving, never done within the limit
        cases.push_back({"an endless trickle", trickle, 7, unreachable});
        CannedResponse stalled = json(longer);
        stalled.stallAfterBytes = 10;
        cases.push_back({"a body that stops", stalled, 7, unreachable});
        // Valid JSON, but the id is text where a number belongs. The answer arrived complete, so
        // this ends in code 1 and the "could not read" message, not in code 7.
        cases.push_back({"a 200 of the wrong shape", json(R"({"user":{"id":"seven"}})"), 1, unreadable});
        cases.push_back({"a 200 that is no JSON", json("<html>Welcome</html>"), 1, unreadable});
    }
    server.on("GET", "/api/v1/companies", json(twoCompanies));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the route again has to replace the previous case's answer, as all cases share
        // one server.
        server.on("GET", "/api/v1/me", c.response);
        const auto status = runLimited({"auth", "status"});
        EXPECT_EQ(status.code, c.code) << status.err;
        EXPECT_EQ(status.out, "");
        EXPECT_TRUE(status.err.starts_with(c.err)) << status.err;
        EXPECT_EQ(readText(configFolder.path() / "config.json"), before);
    }
}

// The server was reached: the first line says why its answer was not read, the second which
// request it was.
TEST_F(CliServerFaults, AnAnswerTooLargeToReadSaysSoFirst)
{
    signIn(12, {{12, "Acme", "admin"}});
    // Blanks after a JSON value are allowed, so size is the only thing wrong here: the 5000 blanks
    // alone exceed the 4096 limit set below.
    server.on("GET", "/api/v1/me", json(std::string(meAnswer) + std::string(5000, ' ')));
    auto app = makeApp();
    app->HTTP = std::make_shared<api::HTTPClient>();
    // The options come in by value, so the lower limit applies to this exchange only; the request
    // still goes to the test server through the real transport.
    app->HTTP->Transport = [](const platform::HttpRequest& request, platform::HttpRequestOptions options) {
        options.maxBodyBytes = 4096;
        return platform::httpExchange(request, options);
    };
    EXPECT_EQ(app->Run({"auth", "status"}), 7);
    EXPECT_EQ(out->str(), "");
    EXPECT_EQ(err->str(), "kestrove: The answer is larger than 4096 bytes, so it was not read.\nGet \"" +
                              server.baseUrl() +
                              "/api/v1/me\": The answer is larger than 4096 bytes, so it was not read.\n");
}

// The tool asks once and leaves trying again to the person: a server error is not retried.
TEST_F(CliServerFaults, AServerErrorIsReportedAsARefusalWithoutARetry)
{
    signIn(12, {{12, "Acme", "admin"}});
    server.on("GET", "/api/v1/me", json(503, R"({"error":{"code":"server_error","message":"Down for a moment."}})"));
    const auto status = runLimited({"auth", "status"});
    EXPECT_EQ(status.code, 5);
    EXPECT_TRUE(status.err.starts_with("kestrove: Down for a moment.")) << status.err;
    // A total of one rules out a retry and also any further call after the failed one.
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace kestrove::test
