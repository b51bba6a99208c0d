/*
 * Runs the calendar command against scripted answers and a clock fixed at 20 November 2026, then
 * tests its date helpers directly. A month or a day from the arguments becomes a from and to range
 * in the request, and each Task in the answer yields up to three marks: completed, due and starts.
 * The marks are filtered, grouped by day and printed under a summary. Arguments are checked before
 * anything is sent.
 */
#include "internal/cli/Calendar.h"

#include "tests/cli/CliHarness.h"

#include "Platform/Text.h"
#include "tests/cli/CliTestSupport.h"

using namespace kestrove;

namespace {

using kestrove::test::sign;

using kestrove::test::json;

class CliCalendar : public kestrove::test::CliTest {
protected:
    kestrove::test::RunResult runAt(const std::vector<std::string>& arguments)
    {
        auto app = makeApp();
        app->IO.Now = [] { return *platform::parseISO8601("2026-11-20T10:00:00Z"); };
        kestrove::test::RunResult result;
        result.code = app->Run(arguments);
        result.out = out->str();
        result.err = err->str();
        return result;
    }
    // Gives the target of one request, or of the latest when no index is passed. npos stands for
    // "latest" because it can't be a real index.
    std::string query(std::size_t index = std::string::npos)
    {
        const auto requests = server.requests();
        const auto& request = index == std::string::npos ? requests.back() : requests.at(index);
        return request.target;
    }
};

// KV-1 is completed and due on the same day, so it gives two marks. KV-2 starts and is overdue
// within the month. KV-3 has both dates outside November, so it gives no line and is not counted
// as past due either. User 7 is the signed-in one; KV-3 belongs to 9.
const char* novemberAnswer = R"({"calendar":{"from":"2026-11-01","to":"2026-11-30","time_zone":"UTC","today":"2026-11-20",
 "tasks":[
  {"identifier":"KV-1","title":"Ship it","stage":{"name":"Done"},"due_on":"2026-11-20","completed_on":"2026-11-20",
   "completed_at":"2026-11-20T09:15:00Z","primary_owner":{"id":7}},
  {"identifier":"KV-2","title":"Plan","stage":{"name":"Ready"},"starts_on":"2026-11-02","due_on":"2026-11-05",
   "overdue":true,"execution_owner":{"id":7}},
  {"identifier":"KV-3","title":"Later","stage":{"name":"Backlog"},"starts_on":"2026-12-01","due_on":"2026-10-30",
   "overdue":true,"primary_owner":{"id":9}}
 ]}})";

TEST_F(CliCalendar, MonthGroupsMarksByDayInKindOrder)
{
    signIn(12);
    server.on("GET", "/api/v1/calendar", json(novemberAnswer));
    const auto result = runAt({"calendar", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(query(), "/api/v1/calendar?from=2026-11-01&time_zone=UTC&to=2026-11-30");
    // The day is printed only on its first line, and on one day Completed comes before Due. A
    // completed mark ends with its time, the others with the Task's stage, and an overdue Task
    // reads "Past due" instead of "Due".
    EXPECT_EQ(result.out, sign("Calendar", "November 2026", "One Task completed in November. One past due.") +
                              "\n"
                              "Mon 2 Nov           Starts     KV-2  Plan     Ready\n"
                              "Thu 5 Nov           Past due   KV-2  Plan     Ready\n"
                              "Fri 20 Nov · today  Completed  KV-1  Ship it  09:15Z\n"
                              "                    Due        KV-1  Ship it  Done\n");
}

TEST_F(CliCalendar, OnlyMineAndDay)
{
    signIn(12);
    server.on("GET", "/api/v1/calendar", json(novemberAnswer));
    // The request asks for 1 to 28 February, while the scripted answer still covers November. The
    // title follows the argument and the lines follow the range in the answer, which is why a
    // November day appears under February.
    auto result = runAt({"calendar", "2026-02", "--zulu", "--only", "starts", "-p", "kv"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(query(), "/api/v1/calendar?from=2026-02-01&project=kv&time_zone=UTC&to=2026-02-28");
    // The subtitle still counts completions whatever --only keeps.
    EXPECT_EQ(result.out, sign("Calendar", "February 2026", "One Task completed in February. One past due.") +
                              "\nMon 2 Nov  Starts  KV-2  Plan  Ready\n");

    // The day word is accepted with blanks and capitals. KV-2 is also user 7's, but its marks fall
    // on other days, so only KV-1 remains. With a single day shown, the day column is left out.
    result = runAt({"calendar", "--zulu", "--day", " Today ", "--mine"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(query(), "/api/v1/calendar?from=2026-11-20&time_zone=UTC&to=2026-11-20");
    EXPECT_EQ(result.out, sign("Calendar", "Fri 20 Nov · today", "One Task completed. One Task due.") +
                              "\nCompleted  KV-1  Ship it  09:15Z\nDue        KV-1  Ship it  Done\n");

    server.on("GET", "/api/v1/calendar",
              json(R"({"calendar":{"from":"2026-11-19","to":"2026-11-19","today":"2026-11-20"}})"));
    result = runAt({"calendar", "--zulu", "--day", "yesterday"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, sign("Calendar", "Thu 19 Nov", "Nothing starts, falls due or was completed on this day."));
}

TEST_F(CliCalendar, EmptyMonthAndJson)
{
    signIn(12);
    server.on("GET", "/api/v1/calendar",
              json(R"({"calendar":{"from":"2027-01-01","to":"2027-01-31","today":"2026-11-20"}})"));
    auto result = runAt({"calendar", "2027-01", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, sign("Calendar", "January 2027", "No Tasks completed in January.") +
                              "\nNothing starts, falls due or was completed this month.\n");
    result = runAt({"calendar", "--json", "--mine", "--zulu"});
    ASSERT_EQ(result.code, 0) << result.err;
    // The first 15 characters are enough to show that the indented body was printed in place of
    // the titled page.
    EXPECT_EQ(result.out.substr(0, 15), "{\n  \"calendar\":");
}

TEST_F(CliCalendar, UsageErrorsSendNothing)
{
    signIn(12);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The values of --only must be in small letters, unlike the words for --day. A month needs two
    // digits and must exist, so both 2026-1 and 2026-13 are refused.
    const std::vector<Case> cases = {
        {{"calendar", "2026-11", "2026-12"}, "Usage: kestrove calendar [MONTH]"},
        {{"calendar", "--only", "Due"}, "--only takes completed, due or starts."},
        {{"calendar", "2026-11", "--day", "today"}, "Give a MONTH or --day, not both."},
        {{"calendar", "--day", "20/11/2026"}, "Give the day as 2026-11-20, today or yesterday."},
        {{"calendar", "2026-1"}, "Give the month as 2026-11."},
        {{"calendar", "2026-13"}, "Give the month as 2026-11."},
    };
    for (const auto& c : cases) {
        const auto result = runAt(c.arguments);
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_EQ(result.err, "kestrove: " + c.message + "\n");
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CliCalendar, ZoneNameFromTheEnvironment)
{
    auto app = makeApp();
    // Set after the App was made and still honoured, so the zone is read at the time of the call.
    env["TZ"] = "Europe/Berlin";
    EXPECT_EQ(app->zoneName(), "Europe/Berlin");
    // A leading colon is an accepted way to write TZ and is not part of the zone's name.
    env["TZ"] = ":America/New_York";
    EXPECT_EQ(app->zoneName(), "America/New_York");
    // Zulu wins over TZ, which is still set here.
    app->IO.Zulu = true;
    EXPECT_EQ(app->zoneName(), "UTC");
}

TEST(CalendarDays, ParseDayHeadingAndSummary)
{
    // The relative words count from this day rather than from the clock: tomorrow is the 21st and
    // yesterday the 19th.
    const cli::Day reference = *cli::dayFromText("2026-11-20");
    EXPECT_EQ(cli::dayText(cli::parseDay("tomorrow", reference)), "2026-11-21");
    EXPECT_EQ(cli::dayText(cli::parseDay(" Yesterday ", reference)), "2026-11-19");
    EXPECT_EQ(cli::dayText(cli::parseDay("2024-02-29", reference)), "2024-02-29");
    // 2025 is not a leap year, so a well-formed date that does not exist is refused, while 29
    // February 2024 above is accepted.
    EXPECT_THROW(cli::parseDay("2025-02-29", reference), cli::usageError);

    std::istringstream in;
    std::ostringstream out;
    cli::App app(ui::IO(in, out, out));
    EXPECT_EQ(app.dayHeading("2026-11-20", "2026-11-20"), "Fri 20 Nov · today");
    // The year is added only when it differs from today's. Text that is not a date comes back
    // unchanged, as the next line shows.
    EXPECT_EQ(app.dayHeading("2025-12-31", "2026-11-20"), "Wed 31 Dec 2025");
    EXPECT_EQ(app.dayHeading("soon", "2026-11-20"), "soon");

    cli::calendarMark completed{"completed", {}};
    cli::calendarMark due{"due", {}};
    cli::calendarMark starts{"starts", {}};
    EXPECT_EQ(cli::daySummary({completed}), "One Task completed.");
    // The summary has its own order, due before starting, whatever the order of the marks, and
    // kinds with no marks are left out.
    EXPECT_EQ(cli::daySummary({starts, due, due}), "Two Tasks due. One Task starting.");
}

} // namespace
