/*
 * Checks the small text builders of the status page directly, then runs the status command against
 * canned overview answers and compares the printed page. ClockedCliTest fixes the time before each
 * run, and signText builds the heading that the page is expected to start with, so the expected
 * output holds just the rows below it. The last test calls the app's relative-day wording without
 * running a command.
 */
#include "internal/cli/Status.h"

#include "tests/cli/CliHarness.h"

#include "Platform/Text.h"

using namespace kestrove;

namespace kestrove::test {

// The sign as a piped page prints it: 72 columns, no colour.
inline std::string signText(const std::string& label, const std::string& right, const std::string& title)
{
    std::string top = platform::uppercased(label);
    if (!right.empty()) {
        // Counts characters and not bytes, so text beyond ASCII still lines up. "WHERE WORK
        // STANDS" has 17 and "read 14:05Z" has 11, which leaves 72 - 28 = 44 spaces; a label too
        // long for the line still gets 2.
        const auto used = static_cast<int>(platform::characterCount(top) + platform::characterCount(right));
        top += std::string(static_cast<std::size_t>(std::max(2, 72 - used)), ' ') + right;
    }
    std::string rule;
    // This sign takes three bytes in UTF-8, so it is appended as a string 72 times; a fill with
    // one char couldn't make it.
    for (int i = 0; i < 72; ++i) rule += "─";
    return top + "\n" + rule + "\n" + (title.empty() ? "" : title + "\n");
}

// Runs with the clock fixed and times in UTC.
class ClockedCliTest : public CliTest {
protected:
    // Runs one command at a given time, which must be valid ISO 8601 because the parsed value is
    // used unchecked. adjust is called last before Run, so it can override the clock and other
    // settings.
    RunResult runAt(const std::string& now, const std::vector<std::string>& arguments,
                    const std::function<void(cli::App&)>& adjust = nullptr)
    {
        auto app = makeApp();
        app->IO.Now = [at = *platform::parseISO8601(now)] { return at; };
        if (adjust) adjust(*app);
        RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }
};

} // namespace kestrove::test

namespace {

using kestrove::test::json;
using kestrove::test::signText;

TEST(StageLine, KindsInRouteOrderUnknownKindsLeftOut)
{
    // The counts are given out of order to show that the line follows the stages' route.
    // "archived" is no known kind and vanishes despite its count of 5.
    EXPECT_EQ(cli::stageLine({{"review", 2}, {"backlog", 1}, {"archived", 5}}), "Backlog 1 · Review 2");
    // Zero and negative counts are left out, and a line with nothing left reads the same as one
    // with no counts.
    EXPECT_EQ(cli::stageLine({{"in_progress", 3}, {"ready", 0}, {"complete", -1}}), "In progress 3");
    EXPECT_EQ(cli::stageLine({}), "No Tasks");
    EXPECT_EQ(cli::stageLine({{"ready", 0}}), "No Tasks");
}

TEST(StatusSentences, SublineAndAttention)
{
    EXPECT_EQ(cli::subline(0, 0), "Nothing is blocked or unconfirmed.");
    EXPECT_EQ(cli::subline(1, 0), "One Task is blocked.");
    EXPECT_EQ(cli::subline(3, 0), "Three Tasks are blocked.");
    EXPECT_EQ(cli::subline(0, 1), "One Task is unconfirmed.");
    // Small numbers are spelled out, with a capital only at the start of the sentence, while 12
    // stays in digits.
    EXPECT_EQ(cli::subline(1, 2), "One Task is blocked and two are unconfirmed.");
    EXPECT_EQ(cli::subline(12, 1), "12 Tasks are blocked and one is unconfirmed.");

    api::Summary summary;
    EXPECT_EQ(cli::attention(summary), "");
    summary.blockedCount = 3;
    // The text starts with a comma because it is put after the stage counts, as in "Ready 4, 2
    // blocked, 1 unconfirmed".
    EXPECT_EQ(cli::attention(summary), ", 3 blocked");
    summary.blockedCount = 2;
    summary.unconfirmedCount = 1;
    EXPECT_EQ(cli::attention(summary), ", 2 blocked, 1 unconfirmed");
}

class CliStatus : public kestrove::test::ClockedCliTest {};

TEST_F(CliStatus, PrintsBoardProjectsAndDeliverableRows)
{
    signIn(12);
    // Several entries here must not show up: the unknown stage "odd", both deliverables without
    // Tasks, the empty standalone group and the empty next action. The line break in
    // "Sign-up\nflow" must turn into a space, or it would split the row.
    server.on("GET", "/api/v1/overview", json(R"({
      "generated_at": "2026-11-20T14:05:00Z",
      "board": {"decisions": 2, "in_review": 1, "blocked": 1, "unconfirmed": 2, "agents_active": 0},
      "projects": [
        {"id": 1, "key": "KV", "name": "Kestrel Valley", "role": "lead",
         "totals": {"task_count": 6, "stage_counts": {"review": 2, "backlog": 1, "odd": 5},
                    "next_action": {"code": "review", "count": 2, "label": "Review 2 Tasks"}},
         "deliverables": [
           {"id": 3, "letter": "A", "title": "Sign-up\nflow", "task_count": 4, "stage_counts": {"ready": 4},
            "blocked_count": 2, "unconfirmed_count": 1, "next_action": {"label": "Start one"}},
           {"id": 4, "letter": "B", "title": "Empty", "task_count": 0}
         ],
         "standalone": {"task_count": 2, "stage_counts": {"complete": 2}}},
        {"id": 2, "key": "ZZ", "name": "Quiet", "totals": {"next_action": {"label": ""}},
         "deliverables": [{"letter": "A", "title": "Nothing", "task_count": 0}], "standalone": {}}
      ]})"));
    // The heading shows 14:05Z, taken from generated_at in the answer, and not the 15:00 of the
    // clock.
    const auto result = runAt("2026-11-20T15:00:00Z", {"status", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out,
              signText("Where work stands", "read 14:05Z",
                       "Two decisions wait on you. One Task is blocked and two are unconfirmed.") +
                  "\n  Decisions 2   In review 1   Blocked 1   Unconfirmed 2   Agents active 0\n"
                  "\nKV  Kestrel Valley\n"
                  "    Backlog 1 · Review 2\n"
                  "    Next: Review 2 Tasks\n"
                  "\n"
                  "    A  Sign-up flow      Ready 4, 2 blocked, 1 unconfirmed  Start one\n"
                  "    ·  Standalone Tasks  Complete 2\n"
                  "\nZZ  Quiet\n"
                  "    No Tasks\n");
    EXPECT_EQ(server.requests().back().target, "/api/v1/overview");
}

TEST_F(CliStatus, DecisionsSentenceAndEmptyCompany)
{
    signIn(12);
    struct Case {
        int decisions;
        std::string sentence;
    };
    for (const Case& c : {Case{1, "One decision waits on you."}, Case{12, "12 decisions wait on you."},
                          Case{0, "Nothing waits on you."}}) {
        // Only the decisions count is sent, so the other counters must read as 0 and the absent
        // project list as an empty one.
        server.on("GET", "/api/v1/overview",
                  json(R"({"generated_at":"2026-11-20T14:05:00Z","board":{"decisions":)" +
                       std::to_string(c.decisions) + "}}"));
        const auto result = runAt("2026-11-20T15:00:00Z", {"status", "--zulu"});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, signText("Where work stands", "read 14:05Z",
                                       c.sentence + " Nothing is blocked or unconfirmed.") +
                                  "\n  Decisions " + std::to_string(c.decisions) +
                                  "   In review 0   Blocked 0   Unconfirmed 0   Agents active 0\n"
                                  "\nNo Projects yet. Start one with: kestrove project create NAME --key KEY\n");
    }
}

TEST_F(CliStatus, CountersTakeTheirToneOnlyAboveZero)
{
    signIn(12);
    server.on("GET", "/api/v1/overview",
              json(R"({"generated_at":"2026-11-20T14:05:00Z","board":{"blocked":1}})"));
    // Colour is switched on through adjust. Code 2 is dim and 31 is red, so a counter at 0 fades
    // while a blocked count of 1 stands out.
    const auto result = runAt("2026-11-20T15:00:00Z", {"status", "--zulu"}, [](cli::App& app) { app.IO.Colour = true; });
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("\x1b[2mDecisions 0\x1b[0m"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\x1b[31mBlocked 1\x1b[0m"), std::string::npos) << result.out;
}

TEST_F(CliStatus, JsonArgumentsAndFailures)
{
    signIn(12);
    server.on("GET", "/api/v1/overview", json(R"({"board":{"decisions":1}})"));
    auto result = runAt("2026-11-20T15:00:00Z", {"overview", "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    // JSON output is the server's own answer, indented; counts it left out are not filled in with
    // zeros.
    EXPECT_EQ(result.out, "{\n  \"board\": {\n    \"decisions\": 1\n  }\n}\n");

    // Comparing the request count before and after shows that a usage error is found before
    // anything is sent.
    const auto before = server.requests().size();
    result = runAt("2026-11-20T15:00:00Z", {"status", "extra"});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.err, "kestrove: Usage: kestrove status \n");
    EXPECT_EQ(server.requests().size(), before);

    // A board that is text and not an object fails the command, and standard output stays empty
    // instead of holding half a page.
    server.on("GET", "/api/v1/overview", json(R"({"board":"nope"})"));
    result = runAt("2026-11-20T15:00:00Z", {"status"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
}

TEST_F(CliStatus, SinceIsARelativeDay)
{
    auto app = makeApp();
    app->IO.Zulu = true;
    app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T15:00:00Z"); };  // a Friday
    auto at = [](const char* text) { return *platform::parseISO8601(text); };
    EXPECT_EQ(app->since(at("2026-11-20T00:10:00Z")), "00:10Z");
    // Days are counted by the calendar: 23:59 on the day before is only about 15 hours back and is
    // still "yesterday".
    EXPECT_EQ(app->since(at("2026-11-19T23:59:00Z")), "yesterday");
    // Three days back gives the weekday's name, eight days back the date, and another year adds
    // the year, since a bare date would be ambiguous.
    EXPECT_EQ(app->since(at("2026-11-17T09:00:00Z")), "Tuesday");
    EXPECT_EQ(app->since(at("2026-11-12T09:00:00Z")), "12 Nov");
    EXPECT_EQ(app->since(at("2025-11-12T09:00:00Z")), "12 Nov 2025");
}

} // namespace
