/*
 * Checks how Task history is fetched page by page and printed. Each test queues page bodies, calls
 * history with a limit, then compares the requests sent and the text produced. The limit is spread
 * over requests of at most 200 entries, each later one passing the previous page's next_before as
 * its cursor.
 */
#include "tests/cli/CliTaskHarness.h"

#include <gtest/gtest.h>

using namespace kestrove;
using kestrove::test::CliTaskTest;
using kestrove::test::json;
using kestrove::test::RecordedRequest;
using kestrove::test::CannedResponse;

namespace {

// Builds a JSON array with consecutive ids, each repeated in its summary, so the last line printed
// shows how far paging went: entries(50, 400) ends with S449. A count of 0 gives "[]".
std::string entries(int count, int from = 0)
{
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i) list += ",";
        list += R"({"id":)" + std::to_string(from + i) +
                R"(,"actor":{"name":"Ada"},"summary":"S)" + std::to_string(from + i) + R"(","occurred_at":"2026-11-20T10:00:00Z"})";
    }
    return "[" + list + "]";
}

class CliTaskHistory : public CliTaskTest {
protected:
    // Pages answered in turn, each {"entries": ..., "next_before": ...} as given.
    void pages(std::vector<std::string> bodies)
    {
        // The handler runs after this method has returned, so the queue and the position live in
        // shared pointers that it owns.
        auto queue = std::make_shared<std::vector<std::string>>(std::move(bodies));
        auto index = std::make_shared<std::size_t>(0);
        server.on("GET", "/api/v1/tasks/KV-12/history", [queue, index](const RecordedRequest&) {
            // The position stops at the last body, so further requests get that page again. At
            // least one body is needed, or at() throws.
            return json(queue->at(std::min((*index)++, queue->size() - 1)));
        });
    }

    void historyOf(std::int64_t limit, bool json = false, bool subject = false)
    {
        auto app = printer();
        app->loadConfig();
        app->flags.json = json;
        app->history(nullptr, "tasks/KV-12/history", limit, subject);
    }
};

TEST_F(CliTaskHistory, AFullFirstPageWithACursorEndsWithTheHint)
{
    // The limit is met by one page, so no second request follows. The cursor alone shows that
    // older entries exist, and the hint suggests twice the limit.
    pages({R"({"entries":)" + entries(50) + R"(,"next_before":99})"});
    historyOf(50);
    EXPECT_EQ(sent(), std::vector<std::string>{"GET /api/v1/tasks/KV-12/history?limit=50"});
    const std::string output = printed();
    EXPECT_NE(output.find("20 Nov 10:00Z  Ada  S49\n"), std::string::npos);
    EXPECT_TRUE(output.ends_with("S49\n\nOlder entries are not shown. See more with --limit 100.\n")) << output;
}

TEST_F(CliTaskHistory, PagesUntilTheLimitOrTheEnd)
{
    // 450 is split into 200, 200 and 50, so the last request asks only for what is still missing.
    pages({R"({"entries":)" + entries(200) + R"(,"next_before":500})",
           R"({"entries":)" + entries(200, 200) + R"(,"next_before":300})",
           R"({"entries":)" + entries(50, 400) + R"(,"next_before":100})"});
    historyOf(450);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET /api/v1/tasks/KV-12/history?limit=200",
                                                "GET /api/v1/tasks/KV-12/history?before=500&limit=200",
                                                "GET /api/v1/tasks/KV-12/history?before=300&limit=50"}));
    EXPECT_TRUE(printed().ends_with("S449\n\nOlder entries are not shown. See more with --limit 900.\n"));
}

TEST_F(CliTaskHistory, AShortPageWithACursorAsksForTheRestAndAnEmptyPageEnds)
{
    // The second request has before=40 from the cursor and limit=40 from 50 - 10; the two only
    // happen to be equal. An empty page ends the loop even though it carries a cursor, which
    // prevents endless requests, and the hint still appears.
    pages({R"({"entries":)" + entries(10) + R"(,"next_before":40})", R"({"entries":[],"next_before":30})"});
    historyOf(50);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET /api/v1/tasks/KV-12/history?limit=50",
                                                "GET /api/v1/tasks/KV-12/history?before=40&limit=40"}));
    EXPECT_TRUE(printed().ends_with("S9\n\nOlder entries are not shown. See more with --limit 100.\n"));
}

TEST_F(CliTaskHistory, NoCursorNoHintAndNothingRecorded)
{
    pages({R"({"entries":)" + entries(2) + "}"});
    historyOf(50);
    EXPECT_EQ(printed(), "20 Nov 10:00Z  Ada  S0\n20 Nov 10:00Z  Ada  S1\n");

    pages({R"({"entries":[]})"});
    historyOf(50);
    EXPECT_EQ(printed(), "Nothing is recorded yet.\n");

    // A limit of 0 is answered without a request, so the count below stays at the two made by the
    // earlier calls. In JSON the entries are then null, not an empty array.
    historyOf(0);
    EXPECT_EQ(printed(), "Nothing is recorded yet.\n");
    historyOf(0, true);
    EXPECT_EQ(printed(), "{\n  \"entries\": null\n}\n");
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CliTaskHistory, JSONPrintsTheFirstPageAsSentOrGathersTheEntries)
{
    pages({R"({"entries":[{"id":1,"summary":"a\u00e9"}],"next_before":5})"});
    historyOf(50, true);
    EXPECT_EQ(printed(), "{\n  \"entries\": [\n    {\n      \"id\": 1,\n      \"summary\": \"a\\u00e9\"\n    }\n  ],\n"
                         "  \"next_before\": 5\n}\n");

    // With a limit of 500 the pages are merged into one list, and next_before is dropped because
    // it belonged to a single page.
    pages({R"({"entries":[{"id":1}],"next_before":5})", R"({"entries":[{"id":2}]})"});
    historyOf(500, true);
    EXPECT_EQ(printed(), "{\n  \"entries\": [\n    {\n      \"id\": 1\n    },\n    {\n      \"id\": 2\n    }\n  ]\n}\n");
}

TEST_F(CliTaskHistory, AFailingPagePrintsNothing)
{
    // The first page is valid and the second is broken JSON. A limit of 300 needs both, so the
    // empty output shows that nothing is printed until every page has been read.
    pages({R"({"entries":)" + entries(200) + R"(,"next_before":5})", R"({"entries":}")"});
    EXPECT_THROW(historyOf(300), api::DecodeError);
    EXPECT_EQ(printed(), "");
}

} // namespace
