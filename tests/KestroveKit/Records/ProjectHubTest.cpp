/*
 * Checks reading of a project's hub, the readings of its lines, and the step that marks a hub as
 * seen. One complete JSON hub is the base: the main table bends one part of it and compares the
 * result with the full hub changed in the same way. Damage inside a line costs at most that line,
 * while damage elsewhere either falls back to a default or fails the hub. Equality and hashing get
 * a test of their own, since the table compares through both.
 */
#include "KestroveKit/Records/ProjectHub.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrove::test {
namespace {

// Exact for quarters of a second, however far from 1970.
Instant at(double secondsSince1970)
{
    // floor rounds toward minus infinity, so the remainder lies from 0 up to 1 even before 1970:
    // -0.5 becomes -1 plus 0.5. Whole seconds go in as an integer and only the remainder is
    // converted from double, which keeps large times from losing precision.
    const double whole = std::floor(secondsSince1970);
    return Instant(std::chrono::seconds(static_cast<std::int64_t>(whole))
                   + std::chrono::duration_cast<Instant::duration>(
                       std::chrono::duration<double>(secondsSince1970 - whole)));
}

json lineJSON(std::string kind, std::string occurredAt)
{
    return {{"kind", std::move(kind)}, {"occurred_at", std::move(occurredAt)}};
}

// A hub with one line of each kind the app knows, in an order the app must keep, and every block.
json hubFixture()
{
    // The lines run from newest to oldest and no kind repeats, so a dropped or moved line shows at
    // once in the list of kinds. The first actor sends agent and the second leaves it out, which
    // covers both readings of that flag.
    json hub = json::parse(R"({
      "generated_at": "2026-03-05T08:00:00Z",
      "since": "2026-03-04T08:00:00Z",
      "moved_count": 9,
      "latest": true,
      "blocked": {"count": 2, "oldest_at": "2026-03-01T10:00:00Z", "oldest_stage": "in_progress"},
      "recorded": {"commits": 14, "tasks": 3},
      "client": {"company_name": "Harbour Hotels", "open": true, "requests_to_read": 1, "shared_count": 4,
                 "people": [{"id": 40, "name": "Mara Quint", "initials": "MQ",
                             "last_seen_at": "2026-03-04T18:00:00Z", "invited_at": "2026-02-01T09:00:00Z"}]},
      "lines": [
        {"kind": "review", "occurred_at": "2026-03-05T07:00:00Z", "waits_on_you": true,
         "task": {"id": 4201, "identifier": "KV-42", "title": "Lobby board"},
         "by": {"name": "Claude Code", "agent": true}},
        {"kind": "question", "occurred_at": "2026-03-05T06:00:00Z", "asked_of": "Ada", "for_you": false,
         "text": "Which font?", "task": {"id": 4202, "identifier": "KV-43", "title": "Flap font"}},
        {"kind": "request", "occurred_at": "2026-03-05T05:00:00Z", "unread": true, "company_name": "Harbour Hotels",
         "request": {"id": 7, "title": "A board in the spa"}, "by": {"name": "Mara Quint"}},
        {"kind": "complete", "occurred_at": "2026-03-05T04:00:00Z", "shared": true, "company_name": "Harbour Hotels",
         "task": {"id": 4100, "identifier": "KV-12", "title": "Screen mounts"}},
        {"kind": "blocked", "occurred_at": "2026-03-05T03:00:00Z", "reason": "No Wi-Fi",
         "task": {"id": 4101, "identifier": "KV-13", "title": "Lobby network"}},
        {"kind": "new", "occurred_at": "2026-03-05T02:00:00Z", "stage": "Backlog",
         "task": {"id": 4300, "identifier": "KV-50", "title": "Night mode"}}
      ]
    })");
    return hub;
}

std::vector<HubLineKind> kinds(const ProjectHub& hub)
{
    std::vector<HubLineKind> out;
    for (const HubLine& line : hub.lines)
        out.push_back(line.kind);
    return out;
}

const std::vector<HubLineKind> fixtureKinds{HubLineKind::review,   HubLineKind::question, HubLineKind::request,
                                            HubLineKind::complete, HubLineKind::blocked,  HubLineKind::newTask};

TEST(ProjectHubDecoding, ReadsEveryBlockAndLine)
{
    const auto hub = decoded<ProjectHub>(hubFixture());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->movedCount, 9);
    EXPECT_TRUE(hub->latest);
    EXPECT_EQ(kinds(*hub), fixtureKinds);
    EXPECT_EQ(hub->blocked, (HubBlocked{2, decodeRecord<Instant>(JSONValue("2026-03-01T10:00:00Z")),
                                        StageCategory::inProgress}));
    EXPECT_EQ(hub->recorded, (HubRecorded{14, 3}));
    ASSERT_TRUE(hub->client);
    EXPECT_EQ(hub->client->people.at(0).initials, "MQ");
    const HubLine& review = hub->lines[0];
    EXPECT_TRUE(review.waitsOnYou);
    EXPECT_EQ(review.by, (HubActor{"Claude Code", true}));
    EXPECT_EQ(hub->lines[2].by, (HubActor{"Mara Quint", false}));
    EXPECT_EQ(hub->lines[2].request, (HubRequest{7, "A board in the spa"}));
    EXPECT_EQ(hub->lines[5].stage, "Backlog");

    // The wrapping key is overview; the same hub under the key hub fails to decode.
    const auto envelope = decoded<ProjectHubEnvelope>(json{{"overview", hubFixture()}});
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->overview, *hub);
    EXPECT_FALSE(decoded<ProjectHubEnvelope>(json{{"hub", hubFixture()}}));
}

// What one bend of the hub's JSON gives: a failing hub, or the hub read with a change.
struct HubRow {
    std::string what;
    json document;
    std::function<void(ProjectHub&)> expected; // empty: the hub fails
};

TEST(ProjectHubDecoding, OnlyLinesAreReadLeniently)
{
    const ProjectHub whole = *decoded<ProjectHub>(hubFixture());
    // Makes the change for a row whose line is lost: dropLine(1) removes the second line and keeps
    // the others in order. The index is captured by copy, since the returned function runs after
    // this call has ended.
    const auto dropLine = [](std::size_t index) {
        return [index](ProjectHub& hub) { hub.lines.erase(hub.lines.begin() + static_cast<std::ptrdiff_t>(index)); };
    };
    const auto noLines = [](ProjectHub& hub) { hub.lines.clear(); };
    const auto noBlocked = [](ProjectHub& hub) { hub.blocked = HubBlocked{}; };
    json unknownKind = hubFixture();
    // A kind with an unrecognised text and one with a number both lose the line; the hub itself
    // still reads.
    unknownKind["lines"][1]["kind"] = "celebration";
    json numericKind = hubFixture();
    numericKind["lines"][1]["kind"] = 3;
    json lineNotObject = hubFixture();
    lineNotObject["lines"][3] = "complete";
    json taskWithoutTitle = hubFixture();
    taskWithoutTitle["lines"][0]["task"].erase("title");
    json requestWithoutId = hubFixture();
    requestWithoutId["lines"][2]["request"].erase("id");
    json actorWithoutName = hubFixture();
    actorWithoutName["lines"][0]["by"].erase("name");
    json lineBadBool = hubFixture();
    lineBadBool["lines"][3]["shared"] = "yes";
    json textAgent = hubFixture();
    // Only a JSON boolean counts for agent. The text true and the number 1 both read as false and
    // the line stays, whereas a wrong type in shared drops its line.
    textAgent["lines"][0]["by"]["agent"] = "true";
    json numberAgent = hubFixture();
    numberAgent["lines"][0]["by"]["agent"] = 1;
    json bareLine = hubFixture();
    bareLine["lines"] = json::array({lineJSON("new", "1970-01-01T00:00:03Z")});
    json oddStage = hubFixture();
    // The replacement has no oldest_at, so the expected block keeps the count 2 and leaves both
    // optionals unset. A stage text that is not known reads as no stage rather than as an unknown
    // one.
    oddStage["blocked"] = {{"count", 2}, {"oldest_stage", "frozen"}};
    json unknownStage = hubFixture();
    // Even the literal text unknown ends up as no stage, while count and oldest_at are kept.
    unknownStage["blocked"]["oldest_stage"] = "unknown";
    json personWithoutInitials = hubFixture();
    // People sit outside the lines, so one incomplete person fails the hub instead of being
    // skipped.
    personWithoutInitials["client"]["people"][0].erase("initials");
    json emptyClient = hubFixture();
    emptyClient["client"] = json::object();
    json emptyRecorded = hubFixture();
    emptyRecorded["recorded"] = json::object();

    // since and generated_at have no fallback, so a hub without either fails. A null moved_count
    // or latest becomes 0 or false, but a wrong type fails. Missing or null lines give an empty
    // list, while an object in their place fails. A missing blocked gives a default block, whereas
    // a missing recorded or a null client stays unset; an empty object for either of those two
    // gives a present block with default values.
    const std::vector<HubRow> rows{
        {"since missing", bent(hubFixture(), "/since", Bend::drop), {}},
        {"since null", bent(hubFixture(), "/since", Bend::null), {}},
        {"since not a time", replaced(hubFixture(), "/since", "yesterday"), {}},
        {"generated_at missing", bent(hubFixture(), "/generated_at", Bend::drop), {}},
        {"moved_count missing", bent(hubFixture(), "/moved_count", Bend::drop),
         [](ProjectHub& h) { h.movedCount = 0; }},
        {"moved_count null", bent(hubFixture(), "/moved_count", Bend::null), [](ProjectHub& h) { h.movedCount = 0; }},
        {"moved_count text", bent(hubFixture(), "/moved_count", Bend::wrongType), {}},
        {"latest null", bent(hubFixture(), "/latest", Bend::null), [](ProjectHub& h) { h.latest = false; }},
        {"latest text", bent(hubFixture(), "/latest", Bend::wrongType), {}},
        {"lines missing", bent(hubFixture(), "/lines", Bend::drop), noLines},
        {"lines null", bent(hubFixture(), "/lines", Bend::null), noLines},
        {"lines empty", replaced(hubFixture(), "/lines", json::array()), noLines},
        {"lines an object", bent(hubFixture(), "/lines", Bend::wrongType), {}},
        {"unknown kind", unknownKind, dropLine(1)},
        {"numeric kind", numericKind, dropLine(1)},
        {"line not an object", lineNotObject, dropLine(3)},
        {"line without occurred_at", bent(hubFixture(), "/lines/4/occurred_at", Bend::drop), dropLine(4)},
        {"task without title", taskWithoutTitle, dropLine(0)},
        {"request without id", requestWithoutId, dropLine(2)},
        {"actor without name", actorWithoutName, dropLine(0)},
        {"line boolean a text", lineBadBool, dropLine(3)},
        {"line reason a number", bent(hubFixture(), "/lines/4/reason", Bend::wrongType), dropLine(4)},
        {"agent a text", textAgent, [](ProjectHub& h) { h.lines[0].by->agent = false; }},
        {"agent a number", numberAgent, [](ProjectHub& h) { h.lines[0].by->agent = false; }},
        {"agent missing", bent(hubFixture(), "/lines/0/by/agent", Bend::drop),
         [](ProjectHub& h) { h.lines[0].by->agent = false; }},
        {"blocked missing", bent(hubFixture(), "/blocked", Bend::drop), noBlocked},
        {"blocked null", bent(hubFixture(), "/blocked", Bend::null), noBlocked},
        {"blocked a list", bent(hubFixture(), "/blocked", Bend::wrongType), {}},
        {"blocked count a text", bent(hubFixture(), "/blocked/count", Bend::wrongType), {}},
        {"blocked count missing", bent(hubFixture(), "/blocked/count", Bend::drop),
         [](ProjectHub& h) { h.blocked.count = 0; }},
        {"oldest_at not a time", replaced(hubFixture(), "/blocked/oldest_at", "soon"), {}},
        {"oldest_stage a number", bent(hubFixture(), "/blocked/oldest_stage", Bend::wrongType), {}},
        {"oldest_stage unknown text", oddStage, [](ProjectHub& h) { h.blocked = HubBlocked{2, {}, {}}; }},
        {"oldest_stage \"unknown\"", unknownStage, [](ProjectHub& h) { h.blocked.oldestStage.reset(); }},
        {"recorded missing", bent(hubFixture(), "/recorded", Bend::drop), [](ProjectHub& h) { h.recorded.reset(); }},
        {"recorded empty", emptyRecorded, [](ProjectHub& h) { h.recorded = HubRecorded{}; }},
        {"recorded commits a text", bent(hubFixture(), "/recorded/commits", Bend::wrongType), {}},
        {"client null", bent(hubFixture(), "/client", Bend::null), [](ProjectHub& h) { h.client.reset(); }},
        {"client empty", emptyClient, [](ProjectHub& h) { h.client = HubClient{}; }},
        {"client open a text", bent(hubFixture(), "/client/open", Bend::wrongType), {}},
        {"client person without initials", personWithoutInitials, {}},
        {"client person seen null", bent(hubFixture(), "/client/people/0/last_seen_at", Bend::null),
         [](ProjectHub& h) { h.client->people[0].lastSeenAt.reset(); }},
        {"client people an object", bent(hubFixture(), "/client/people", Bend::wrongType), {}},
        {"bare new line", bareLine,
         [](ProjectHub& h) {
             // at(3) is the time bareLine sends. The other members stay at their defaults, so keys
             // left out of a line have to decode to those same defaults.
             HubLine line;
             line.kind = HubLineKind::newTask;
             line.occurredAt = at(3);
             h.lines = {line};
         }},
    };
    for (const HubRow& row : rows) {
        SCOPED_TRACE(row.what);
        const auto hub = decoded<ProjectHub>(row.document);
        if (!row.expected) {
            EXPECT_FALSE(hub.has_value());
            continue;
        }
        // Each row starts from a new copy, so one row's change cannot reach the next.
        ProjectHub expected = whole;
        row.expected(expected);
        ASSERT_TRUE(hub.has_value());
        EXPECT_EQ(*hub, expected);
        // Equal hubs must hash alike even when one was decoded and the other edited in memory.
        EXPECT_EQ(std::hash<ProjectHub>{}(*hub), std::hash<ProjectHub>{}(expected));
    }
}

TEST(ProjectHub, BuildingLeavesOutUnknownLines)
{
    HubLine review;
    review.kind = HubLineKind::review;
    HubLine odd = review;
    odd.kind = HubLineKind::unknown;
    HubLine captured = review;
    captured.kind = HubLineKind::newTask;
    // The constructor filters the lines it is given: of review, unknown and newTask the middle one
    // goes and the others keep their order.
    const ProjectHub hub(at(10), at(5), 3, false, {review, odd, captured}, {}, std::nullopt, std::nullopt);
    EXPECT_EQ(kinds(hub), (std::vector<HubLineKind>{HubLineKind::review, HubLineKind::newTask}));
}

TEST(ProjectHub, EqualityCoversEveryField)
{
    const ProjectHub whole = *decoded<ProjectHub>(hubFixture());
    // Each change moves one field away from the fixture's value, for example movedCount from 9 to
    // 8. The forYou and sharedCount entries reach into a line and the client, so nested fields
    // count too.
    const std::vector<std::function<void(ProjectHub&)>> changes{
        [](ProjectHub& h) { h.generatedAt += std::chrono::seconds(1); },
        [](ProjectHub& h) { h.since += std::chrono::seconds(1); },
        [](ProjectHub& h) { h.movedCount = 8; },
        [](ProjectHub& h) { h.latest = false; },
        [](ProjectHub& h) { h.lines.pop_back(); },
        [](ProjectHub& h) { h.lines[1].forYou = true; },
        [](ProjectHub& h) { h.blocked.oldestStage = StageCategory::review; },
        [](ProjectHub& h) { h.recorded.reset(); },
        [](ProjectHub& h) { h.client->sharedCount = 5; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        ProjectHub changed = whole;
        changes[i](changed);
        EXPECT_NE(changed, whole) << i;
        // This asks more than a hash has to give, since unequal values may collide; a field
        // missing from the hash would leave the two hashes equal here.
        EXPECT_NE(std::hash<ProjectHub>{}(changed), std::hash<ProjectHub>{}(whole)) << i;
    }
}

TEST(HubLine, Identifiers)
{
    const auto line = [](HubLineKind kind, double seconds, std::optional<std::int64_t> task,
                         std::optional<std::int64_t> request) {
        HubLine l;
        l.kind = kind;
        l.occurredAt = at(seconds);
        if (task)
            l.task = TaskReference{*task, "KV-" + std::to_string(*task), "Title"};
        if (request)
            l.request = HubRequest{*request, "Asked"};
        return l;
    };
    struct Row {
        HubLine line;
        std::string id;
    };
    // An id joins three parts with hyphens: the kind's JSON text, then t with the task id or r
    // with the request id, then the seconds since 1970. The task wins when both are there, and
    // with neither the middle is empty, as in new--3.0. Seconds are plain decimals with at least
    // one decimal place: 3 gives 3.0, and 1700000000 is not shortened to an exponent. A negative
    // time brings its own sign, hence the double hyphen before 0.5.
    const std::vector<Row> rows{
        {line(HubLineKind::review, 12.5, 42, std::nullopt), "review-t42-12.5"},
        {line(HubLineKind::request, 3, std::nullopt, 7), "request-r7-3.0"},
        {line(HubLineKind::newTask, 3, std::nullopt, std::nullopt), "new--3.0"},
        {line(HubLineKind::complete, 3, 42, 7), "complete-t42-3.0"},
        {line(HubLineKind::blocked, 1772697600.25, 5, std::nullopt), "blocked-t5-1772697600.25"},
        {line(HubLineKind::blocked, -0.5, 5, std::nullopt), "blocked-t5--0.5"},
        {line(HubLineKind::question, 1772697600, 5, std::nullopt), "question-t5-1772697600.0"},
        {line(HubLineKind::question, 1700000000, 5, std::nullopt), "question-t5-1700000000.0"},
        {line(HubLineKind::question, 2000000000.5, 5, std::nullopt), "question-t5-2000000000.5"},
        {line(HubLineKind::review, 0.1, 5, std::nullopt), "review-t5-0.1"},
        {line(HubLineKind::review, -2, 5, std::nullopt), "review-t5--2.0"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.line.id(), row.id);

    // Same kind, Task and instant: one identity, even when other fields differ.
    HubLine twin = rows[0].line;
    twin.waitsOnYou = true;
    EXPECT_EQ(twin.id(), rows[0].line.id());
    EXPECT_NE(twin, rows[0].line);
}

TEST(HubLine, Headlines)
{
    const auto line = [](HubLineKind kind, std::optional<std::string> text, bool task, bool request) {
        HubLine l;
        l.kind = kind;
        l.text = std::move(text);
        if (task)
            l.task = TaskReference{1, "KV-1", "Task title"};
        if (request)
            l.request = HubRequest{2, "Request title"};
        return l;
    };
    struct Row {
        HubLine line;
        std::string headline;
    };
    // A question shows its own text when that holds more than white space, and shows it untrimmed.
    // Text made of a space, tab, newline and no-break space counts as blank and falls back to the
    // task title; with no task the request title is used, and with neither an empty string. A
    // review ignores its text and takes the task title ahead of the request's.
    const std::vector<Row> rows{
        {line(HubLineKind::question, "  Which font?\n", true, false), "  Which font?\n"},
        {line(HubLineKind::question, " \t\n\u00a0", true, false), "Task title"},
        {line(HubLineKind::question, " \n", false, false), ""},
        {line(HubLineKind::question, std::nullopt, false, true), "Request title"},
        {line(HubLineKind::review, "Ignored text", true, true), "Task title"},
        {line(HubLineKind::request, std::nullopt, false, true), "Request title"},
        {line(HubLineKind::newTask, std::nullopt, false, false), ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].line.headline(), rows[i].headline) << i;
}

TEST(HubEnumerations, TextsBothWays)
{
    EXPECT_EQ(rawValue(HubLineKind::newTask), "new");
    EXPECT_EQ(fromRawValue<HubLineKind>("new"), HubLineKind::newTask);
    // Matching is case-sensitive: Review with a capital is not review, and reads as unknown
    // instead of failing.
    EXPECT_EQ(decodeJSON<HubLineKind>(R"("Review")"), HubLineKind::unknown);
    // Seven is the six kinds in the fixture plus unknown.
    EXPECT_EQ(allCases<HubLineKind>().size(), 7u);
    EXPECT_EQ(decodeJSON<ClientAnswer>(R"("no_client")"), ClientAnswer::noClient);
    EXPECT_EQ(decodeJSON<ClientAnswer>(R"("has_client")"), ClientAnswer::unknown);
    // A text that is not known gives unknown, but a value of another JSON type throws.
    EXPECT_THROW(decodeJSON<ClientAnswer>("1"), JSONDecodingError);
    EXPECT_EQ(encodeJSON(ClientAnswer::notAsked), R"("not_asked")");
    EXPECT_EQ(encodeJSON(ClientAnswer::unknown), R"("unknown")");
}

TEST(ProjectHubSeen, MarkedSeenKeepsThreeLinesAndStartsAtGeneration)
{
    ProjectHub whole = *decoded<ProjectHub>(hubFixture());
    // The fixture already has latest true, so without this line the check on seen.latest could
    // pass with no change made.
    whole.latest = false;
    const ProjectHub seen = whole.markedSeen();
    EXPECT_EQ(seen.generatedAt, whole.generatedAt);
    EXPECT_EQ(seen.since, whole.generatedAt);
    EXPECT_EQ(seen.movedCount, 0);
    EXPECT_TRUE(seen.latest);
    // The first three lines survive in order; of the fixture's six these are review, question and
    // request.
    EXPECT_EQ(seen.lines, std::vector<HubLine>(whole.lines.begin(), whole.lines.begin() + 3));
    EXPECT_EQ(seen.blocked, whole.blocked);
    EXPECT_EQ(seen.recorded, whole.recorded);
    EXPECT_EQ(seen.client, whole.client);
    // A second marking changes nothing, as since already equals generatedAt, the count is 0 and
    // three lines are left.
    EXPECT_EQ(seen.markedSeen(), seen);
    EXPECT_FALSE(whole.latest); // the source is unchanged
    EXPECT_EQ(whole.lines.size(), 6u);

    // Hubs with three lines or fewer, even none, keep what they have, so the cut must not reach
    // past the end.
    for (std::size_t count : {0u, 2u, 3u}) {
        ProjectHub few = whole;
        few.lines.resize(count);
        EXPECT_EQ(few.markedSeen().lines, few.lines) << count;
    }
}

TEST(ProjectHubSeen, AnswerNeedsSince)
{
    // An extra key is ignored, but since has to be there and hold a time: null and a missing key
    // both fail.
    EXPECT_EQ(decoded<ProjectHubSeen>(json::parse(R"({"since": "1970-01-01T00:00:03Z", "other": 1})")),
              ProjectHubSeen{at(3)});
    EXPECT_FALSE(decoded<ProjectHubSeen>(json::parse(R"({"since": null})")));
    EXPECT_FALSE(decoded<ProjectHubSeen>(json::parse(R"({"seen": "1970-01-01T00:00:03Z"})")));
}

} // namespace
} // namespace kestrove::test
