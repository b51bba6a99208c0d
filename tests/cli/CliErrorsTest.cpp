/*
 * Checks how a failure turns into an exit code, a hint and text on the error stream. exitCode and
 * hintFor are first tested alone on exceptions held in exception_ptr, many of them built by
 * refusal from a status and a body. The CliReport tests then pass such exceptions to report, with
 * an App writing to string streams, and vary its JSON, colour and terminal settings.
 */
#include "internal/cli/App.h"
#include "internal/cli/Errors.h"

#include "internal/ui/IO.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kestrove;
using namespace kestrove::cli;

namespace {

// Builds the error as if a server had answered, without any network. The path matters because some
// hints take the Task's name from it.
std::exception_ptr refusal(int status, const std::string& body, const std::string& path = "projects")
{
    return std::make_exception_ptr(api::Error::FromResponse(status, path, body));
}

// Without a known code the status decides: 401 gives 3, 404 gives 6 and the others here give 5. A
// code can also change the hint: a bare 401 suggests signing in again, but invalid_credentials and
// token_expired give none. The code may be the "error" value itself or sit inside an object. For
// "tasks/KV-4?x=1" the hint names KV-4, so the query has to be cut off, just as "/start" is in
// other rows.
TEST(CliExitCodes, RefusalsMapByCodeThenStatusWithTheirHints)
{
    struct Case {
        int status;
        std::string body;
        std::string path;
        int code;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {409, R"({"error":{"code":"blocked","message":"KV-12 is blocked."}})", "tasks/KV-12/start", 5,
         "Resolve its Blockers with: kestrove task unblock KV-12"},
        {401, "", "me", 3, "Your session ended. Sign in with: kestrove auth login"},
        {422, R"({"error":"company_required"})", "overview", 5,
         "You are in several companies. Choose one with: kestrove company use NAME"},
        {422, R"({"error":{"code":"ambiguous_project"}})", "projects", 5, "Say which company with --company NAME."},
        {422, R"({"error":{"code":"readiness_required","message":"Not ready."}})", "tasks/KV-3/start", 5,
         "Approve it with: kestrove task ready KV-3"},
        {401, R"({"error":{"code":"invalid_credentials","message":"No."}})", "session", 3, ""},
        {422,
         R"({"error":{"code":"dependencies_unresolved","details":{"prerequisites":["KV-1",{"identifier":"KV-2"},{"id":3},4]}}})",
         "tasks/KV-9/start", 5, "It waits on KV-1 and KV-2."},
        {422, R"({"error":{"code":"dependencies_unresolved"}})", "tasks/KV-9/start", 5, ""},
        // Only a path under tasks/ names the Task.
        {422, R"({"error":{"code":"readiness_reassessment_needed"}})", "projects/KV", 5,
         "Approve readiness again with: kestrove task ready TASK"},
        {422, R"({"error":{"code":"readiness_reassessment_needed"}})", "tasks/KV-4?x=1", 5,
         "Approve readiness again with: kestrove task ready KV-4"},
        {404, R"({"error":{"code":"not_found"}})", "projects/NOPE", 6, ""},
        {401, R"({"error":{"code":"token_expired"}})", "me", 3, ""},
        {403, "", "projects", 5, ""},
        {500, "<html>", "projects", 5, ""},
        // A known code wins over the status.
        {404, R"({"error":{"code":"blocked"}})", "tasks/KV-1", 5, "Resolve its Blockers with: kestrove task unblock KV-1"},
    };
    for (const auto& item : cases) {
        const auto error = refusal(item.status, item.body, item.path);
        EXPECT_EQ(exitCode(error), item.code) << item.body;
        EXPECT_EQ(hintFor(error), item.hint) << item.body;
    }
}

// A null pointer means success and gives 0. An exception that isn't derived from std::exception,
// such as the thrown 42, must still give 1. Usage errors and parser errors share code 2, but only
// the latter carry a hint.
TEST(CliExitCodes, EveryKindOfFailureHasItsCode)
{
    struct Case {
        std::exception_ptr error;
        int code;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {nullptr, 0, ""},
        {std::make_exception_ptr(usagef("There is no %s named %q.", "stage", "x")), 2, ""},
        {std::make_exception_ptr(exitError(4, "Completing needs a person at the terminal.")), 4, ""},
        {std::make_exception_ptr(signedOut()), 3, ""},
        {std::make_exception_ptr(api::UnreachableError("http://127.0.0.1:9", "Get \"x\": connection refused")), 7,
         "Get \"x\": connection refused"},
        {std::make_exception_ptr(ui::Cancelled()), 1, ""},
        {std::make_exception_ptr(commandLineError("unknown flag: --x")), 2, "See: kestrove help"},
        {std::make_exception_ptr(std::runtime_error("disk full")), 1, ""},
        {std::make_exception_ptr(42), 1, ""},
    };
    // The index labels a failure, since an exception_ptr has no readable text.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(exitCode(cases[i].error), cases[i].code) << i;
        EXPECT_EQ(hintFor(cases[i].error), cases[i].hint) << i;
    }
    // The message already says how to sign in, which is why its hint above is empty.
    EXPECT_STREQ(signedOut().what(), "You are not signed in. Sign in with: kestrove auth login");
}

// Entries are kept if they are text or an object whose identifier is text, so the number 3 and the
// null drop out and "KV-1, KV-2 and KV-5" remains. A value that isn't a list gives an empty
// string, even when it holds an identifier.
TEST(CliDetailList, NamesTextsAndIdentifiersOfAListOnly)
{
    using nlohmann::json;
    EXPECT_EQ(detailList(json::parse(R"(["KV-1"])")), "KV-1");
    EXPECT_EQ(detailList(json::parse(R"(["KV-1",{"identifier":"KV-2"},{"identifier":3},null,"KV-5"])")),
              "KV-1, KV-2 and KV-5");
    EXPECT_EQ(detailList(json::parse("[]")), "");
    EXPECT_EQ(detailList(json::parse(R"({"identifier":"KV-1"})")), "");
    EXPECT_EQ(detailList(json::parse(R"("KV-1")")), "");
    EXPECT_EQ(detailList(json()), "");
}

// Members are built in the order they are declared, so the streams have to stay above app, whose
// initialiser uses them.
class CliReport : public ::testing::Test {
protected:
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    App app{ui::IO(in, out, err)};
};

TEST_F(CliReport, PrintsPrefixMessageAndDimHint)
{
    EXPECT_EQ(report(app, refusal(409, R"({"error":{"code":"blocked","message":"KV-12 is blocked."}})", "tasks/KV-12")),
              5);
    EXPECT_EQ(err.str(), "kestrove: KV-12 is blocked.\nResolve its Blockers with: kestrove task unblock KV-12\n");
    EXPECT_EQ(out.str(), "");
}

// Code 31 is red and 2 is dim, and each is closed by a reset. The message between them stays
// plain, and the reset comes before the newline.
TEST_F(CliReport, ColoursThePrefixAndHintWhenColourIsOn)
{
    app.IO.Colour = true;
    report(app, std::make_exception_ptr(commandLineError("unknown flag: --x")));
    EXPECT_EQ(err.str(), "\x1b[31mkestrove:\x1b[0m unknown flag: --x\n\x1b[2mSee: kestrove help\x1b[0m\n");
}

// Blank space around the body is trimmed and one newline is added, so the output is a single JSON
// line. The exit code is the same as without JSON.
TEST_F(CliReport, JSONPrintsARefusalsBodyInsteadWithoutThePrefix)
{
    app.flags.json = true;
    EXPECT_EQ(report(app, refusal(404, "  {\"error\":{\"code\":\"not_found\"}}\n\n", "projects/X")), 6);
    EXPECT_EQ(err.str(), "{\"error\":{\"code\":\"not_found\"}}\n");
}

// A body of only blank space has nothing to print, and a usage error has no body, so both fall
// back to the prefixed message. The stream collects both reports, hence the two lines.
TEST_F(CliReport, JSONFallsBackToTheMessageForABlankBodyAndOtherErrors)
{
    app.flags.json = true;
    EXPECT_EQ(report(app, refusal(404, " \n", "projects/X")), 6);
    EXPECT_EQ(report(app, std::make_exception_ptr(usageError("Usage: kestrove x"))), 2);
    EXPECT_EQ(err.str(), "kestrove: Kestrove couldn't find that.\nkestrove: Usage: kestrove x\n");
}

// The text holds an escape character and U+0085, which takes the two bytes c2 85 in UTF-8. Off a
// terminal both pass through unchanged. On one they are removed, while "[2J" stays because it is
// ordinary text once the escape is gone.
TEST_F(CliReport, StripsControlCharactersFromServerTextOnATerminalOnly)
{
    const auto error = refusal(422, "{\"error\":{\"code\":\"x\",\"message\":\"Bad\\u001b[2Jtitle\\u0085.\"}}");
    report(app, error);
    EXPECT_EQ(err.str(), "kestrove: Bad\x1b[2Jtitle\xc2\x85.\n");
    // Empties the stream so that the second comparison sees only the second report.
    err.str("");
    app.IO.ErrTerminal = true;
    report(app, error);
    EXPECT_EQ(err.str(), "kestrove: Bad[2Jtitle.\n");
}

TEST_F(CliReport, CancelledSaysNothingWasChanged)
{
    EXPECT_EQ(report(app, std::make_exception_ptr(ui::Cancelled())), 1);
    EXPECT_EQ(err.str(), "kestrove: Cancelled. Nothing was changed.\n");
}

// The transport's own words follow on a second line, in the place where other errors print their
// hint.
TEST_F(CliReport, UnreachableGivesTheTransportTextAsHint)
{
    EXPECT_EQ(report(app, std::make_exception_ptr(api::UnreachableError("http://127.0.0.1:1", "dial refused"))), 7);
    EXPECT_EQ(err.str(), "kestrove: Couldn't reach http://127.0.0.1:1. Nothing was changed.\ndial refused\n");
}

} // namespace
