/*
 * Runs the brief command through App::Run and compares the whole printed page and the requests it
 * sends. The command fetches the brief with GET, prints its sections and then, only when writing
 * to a terminal without --peek or --json, sends a PATCH that marks it as read. The clock is fixed
 * at 10:00Z on 20 November 2026, because ages and words such as "yesterday" are counted from it.
 */
#include "internal/cli/Brief.h"

#include "tests/cli/CliHarness.h"

#include "Platform/Text.h"
#include "tests/cli/CliTestSupport.h"

using namespace kestrove;

namespace {

using kestrove::test::sign;

using kestrove::test::json;

class CliBrief : public kestrove::test::CliTest {
protected:
    // Runs one command line with the fixed clock. Whether output goes to a terminal is a parameter
    // because marking as read depends on it.
    kestrove::test::RunResult runAt(const std::vector<std::string>& arguments, bool outTerminal = false)
    {
        auto app = makeApp();
        app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T10:00:00Z"); };
        app->IO.OutTerminal = outTerminal;
        // A fixed width of 100 keeps the layout independent of the window the tests run in.
        app->IO.FixedWidth = outTerminal ? 100 : 0;
        kestrove::test::RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }
};

// Each entry exercises a rule of the layout. Ada is the reader and has only an agent's move, so it
// appears under "Your agents"; Idle has no moves and gets no line. The waiting count is 5 though
// only three items are listed, and the heading must show the 5. KV-10 has an agent but no owner,
// KV-11 has both.
const char* fullBrief = R"({
 "generated_at": "2026-11-20T09:30:00.250+01:00",
 "since": "2026-11-19T17:00:00Z",
 "moved": {"count": 3, "people": [
   {"person": {"name": "Ada"}, "you": true, "moves": [],
    "agents": [{"name": "Claude", "moves": [{"task": {"identifier": "KV-4", "title": "Parser"}, "stage": {"name": "Review"}, "raised": true}]}]},
   {"person": {"name": "Bo"}, "moves": [{"task": {"identifier": "KV-5", "title": "Docs"}, "stage": {"name": "Done"}}]},
   {"person": {"name": "Idle"}, "moves": [], "agents": []}
 ]},
 "waiting": {"count": 5, "decisions": [{"kind": "decision_request", "title": "Pick a host", "project": {"key": "KV"}, "occurred_at": "2026-11-20T09:00:00Z"},
                                       {"kind": "decision_request", "title": "Pick a name", "occurred_at": "2026-11-20T08:00:00Z"}],
             "batches": [{"kind": "review", "count": 1, "items": [{"kind": "review", "title": "Check it", "task": {"identifier": "KV-7"}, "occurred_at": "2026-11-20T09:55:00Z"}]}]},
 "due": [{"task": {"identifier": "KV-8", "title": "Launch"}, "due_on": "2026-11-20"},
         {"task": {"identifier": "KV-9", "title": "Invoice"}, "due_on": "2026-11-02", "past_due": true}],
 "stuck": [{"title": "Waiting on legal", "detail": "No answer", "since": "2026-11-20T07:00:00Z"}],
 "next": [{"task": {"identifier": "KV-10", "title": "Tidy"}, "execution_agent": {"name": "Claude"}},
          {"task": {"identifier": "KV-11", "title": "Port"}, "execution_owner": {"name": "Ada"}, "execution_agent": {"name": "Claude"}}]
})";

TEST_F(CliBrief, PrintsEverySectionAndMarksAsReadAtATerminal)
{
    signIn(12);
    server.on("GET", "/api/v1/brief", json(fullBrief));
    server.on("PATCH", "/api/v1/brief", json("{}"));
    const auto result = runAt({"brief", "--zulu"}, true);
    ASSERT_EQ(result.code, 0) << result.err;
    // Ages run from the fixed clock: 09:00Z is "1h ago" and 09:55Z is "5m ago". The second
    // decision has no Project, so its key column stays blank and the titles still line up.
    EXPECT_EQ(result.out,
              sign("Daily brief", "20 Nov · since 19 Nov 17:00Z", "Three Tasks moved since yesterday.") +
                  "Two decisions wait on you. One is stuck.\n"
                  "\nMoved\n"
                  "  Your agents\n"
                  "    Claude\n"
                  "      KV-4  Parser  raised, → Review\n"
                  "  Bo\n"
                  "    KV-5  Docs  → Done\n"
                  "\nWaiting on you (5)\n"
                  "  Decisions (2)\n"
                  "    KV  Pick a host  1h ago\n"
                  "        Pick a name  2h ago\n"
                  "  Reviews (1)\n"
                  "    KV-7  Check it  5m ago\n"
                  "  Go through them with: kestrove inbox\n"
                  "\nOne Task due today, one past due\n"
                  "  KV-8  Launch   Due today\n"
                  "  KV-9  Invoice  Past due since Mon 2 Nov\n"
                  "\nStuck\n"
                  "    Waiting on legal  No answer  3h ago\n"
                  "\nNext\n"
                  "  KV-10  Tidy  No Execution Owner\n"
                  "  KV-11  Port  Ada via Claude\n"
                  "\nThat is everything since 19 Nov 17:00Z. Marked as read.\n");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "PATCH");
    // The mark is the time the brief was generated, not the time it was read, so anything that
    // happened in between is still new next time. The time is sent in UTC: 09:30:00.250+01:00
    // becomes 08:30:00.25Z.
    EXPECT_EQ(requests[1].body, R"({"seen_at":"2026-11-20T08:30:00.25Z"})");
}

TEST_F(CliBrief, PeekPipeAndJsonLeaveTheMark)
{
    signIn(12);
    // The count of 0 decides, so there is no Moved section although a person with a move is
    // listed. A waiting count without items prints only the heading and the pointer to the inbox,
    // and the absent lists print no section.
    server.on("GET", "/api/v1/brief",
              json(R"({"generated_at":"2026-11-20T09:30:00Z","since":"2026-11-20T08:00:00Z",
                       "moved":{"count":0,"people":[{"person":{"name":"Bo"},"moves":[{"task":{"identifier":"KV-1"}}]}]},
                       "waiting":{"count":1}})"));
    const std::string quiet = sign("Daily brief", "20 Nov · since 20 Nov 08:00Z", "Nothing moved since 08:00Z.") +
                              "One item waits on you. Nothing is stuck.\n"
                              "\nWaiting on you (1)\n"
                              "  Go through them with: kestrove inbox\n"
                              "\nThat is everything since 20 Nov 08:00Z.\n";
    auto result = runAt({"brief", "--zulu", "--peek"}, true);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, quiet);
    // No --peek this time. The output is not a terminal, and that alone keeps the brief unread.
    result = runAt({"brief", "--zulu"});
    EXPECT_EQ(result.out, quiet);
    result = runAt({"brief", "--json"}, true);
    EXPECT_EQ(result.out.substr(0, 18), "{\n  \"generated_at\"");
    EXPECT_EQ(result.out.find("That is everything"), std::string::npos);
    // All three runs must leave the mark alone, so not one PATCH may appear among their requests.
    for (const auto& request : server.requests()) EXPECT_EQ(request.method, "GET");
}

TEST_F(CliBrief, FailedMarkEndsWithoutTheClosingLine)
{
    signIn(12);
    server.on("GET", "/api/v1/brief", json(R"({"generated_at":"2026-11-20T09:30:00Z","since":"2026-11-20T08:00:00Z"})"));
    // The sections are printed before the mark is sent, so they stay on the output when the server
    // refuses it. The closing line comes after the mark, so the page never claims "Marked as read"
    // wrongly. The 422 reply ends with code 5.
    server.on("PATCH", "/api/v1/brief", json(422, R"({"error":{"code":"invalid","message":"Too late."}})"));
    const auto result = runAt({"brief", "--zulu"}, true);
    EXPECT_EQ(result.code, 5);
    EXPECT_EQ(result.err, "kestrove: Too late.\n");
    EXPECT_EQ(result.out.find("That is everything"), std::string::npos);
    EXPECT_NE(result.out.find("Nothing is stuck."), std::string::npos);
}

TEST(BriefDueTitle, CountsTodayAndPastDue)
{
    // The first number is the Tasks due today, the second those past due. When both are present
    // the noun is said once, as in "Two Tasks due today, one past due"; with none due today the
    // past due count takes it over.
    EXPECT_EQ(cli::dueTitle(1, 0), "One Task due today");
    EXPECT_EQ(cli::dueTitle(3, 0), "Three Tasks due today");
    EXPECT_EQ(cli::dueTitle(2, 1), "Two Tasks due today, one past due");
    EXPECT_EQ(cli::dueTitle(0, 1), "One Task past due");
    EXPECT_EQ(cli::dueTitle(0, 4), "Four Tasks past due");
}

} // namespace
