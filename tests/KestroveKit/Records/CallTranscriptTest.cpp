/*
 * Checks call transcripts from both sides: records read from JSON, with their placements in
 * projects, and new transcripts written out as a request body. transcriptFixture() is the base for
 * the reading tests, which replace its status, its placements or single keys. Two derived answers
 * are covered, whether work is still going on and whether a project has to be chosen. The writing
 * tests look at which members reach the body and at equality and hashing.
 */
#include "KestroveKit/Records/CallTranscript.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The reference follows from the id, so 61 gives "S-61", and a test can tell from either one which
// placement it is looking at.
json placementFixture(std::int64_t sourceId, std::string reading)
{
    // The JSON library turns a braced list into an object when each element is a pair that starts
    // with a string, so an element of another shape here would turn the object into an array.
    return {{"project", {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"}, {"route_colour", "blue"}}},
            {"source", {{"id", sourceId}, {"reference", "S-" + std::to_string(sourceId)}}},
            {"reading", std::move(reading)},
            {"summary", "The lobby board should show delays."},
            {"tasks", 3}};
}

json transcriptFixture()
{
    json transcript = json::parse(R"({
      "id": 77, "title": "Weekly call with Harbour Hotels", "occurred_at": "2026-03-02T09:00:00Z",
      "status": "needs_project", "detail": "Is this about Kestrel Vista or the spa?", "characters": 18230,
      "created_at": "2026-03-02T10:00:00Z"
    })");
    transcript["added_by"] = personJSON(7, "Ada Lovelace", "AL");
    // The two placements differ in their reading state on purpose: the second is still "reading",
    // and the tests below depend on that.
    transcript["placements"] = json::array({placementFixture(61, "read"), placementFixture(62, "reading")});
    return transcript;
}

TEST(CallTranscriptDecoding, FixtureFillsEveryField)
{
    const auto transcript = decodeJSON<CallTranscript>(transcriptFixture().dump());
    EXPECT_EQ(emptyOptionals(transcript), std::vector<std::string>{});
    EXPECT_EQ(transcript.status, CallTranscriptStatus::needsProject);
    EXPECT_TRUE(transcript.needsProject());
    EXPECT_EQ(transcript.addedBy.name, "Ada Lovelace");
    ASSERT_EQ(transcript.placements.size(), 2u);
    EXPECT_EQ(emptyOptionals(transcript.placements[0]), std::vector<std::string>{});
    // Position 1 is the placement built with id 62, so this also confirms that the order of the
    // array survives decoding.
    EXPECT_EQ(transcript.placements[1].source, (CallTranscript::Placement::Source{62, "S-62"}));
    EXPECT_EQ(transcript.placements[1].reading, SourceReading::reading);
    EXPECT_EQ(transcript.placements[0].tasks, 3);
}

TEST(CallTranscriptDecoding, EachKeyFollowsItsPresenceRule)
{
    // A placement may lack its reading state and its summary, but the project, source and task
    // count must be there or the whole transcript fails.
    checkPresenceRules<CallTranscript>(transcriptFixture(), {
                                                                {"/id", Presence::required},
                                                                {"/title", Presence::required},
                                                                {"/occurred_at", Presence::optional},
                                                                {"/status", Presence::required},
                                                                {"/detail", Presence::optional},
                                                                {"/characters", Presence::required},
                                                                {"/added_by", Presence::required},
                                                                {"/placements", Presence::required},
                                                                {"/created_at", Presence::required},
                                                                {"/placements/0/project", Presence::required},
                                                                {"/placements/0/source", Presence::required},
                                                                {"/placements/0/source/id", Presence::required},
                                                                {"/placements/0/source/reference", Presence::required},
                                                                {"/placements/0/reading", Presence::optional},
                                                                {"/placements/0/summary", Presence::optional},
                                                                {"/placements/0/tasks", Presence::required},
                                                            });
    // The second path goes through placement 1, so an enum nested inside an array element is
    // covered as well as the one at the top.
    checkUnknownEnumTexts<CallTranscript>(transcriptFixture(), {"/status", "/placements/1/reading"});
}

TEST(CallTranscript, IsWorkingWhileSortingOrReading)
{
    // An empty optional removes the key altogether, which lets the table separate a missing
    // reading state from one that is finished.
    const auto placement = [](std::optional<std::string> reading) {
        json p = placementFixture(1, "read");
        if (reading)
            p["reading"] = *reading;
        else
            p.erase("reading");
        return p;
    };
    // A transcript is working if it is being sorted itself or if at least one placement is being
    // read. So "dismissed" with a "reading" placement is working, and "sorting" without placements
    // is too. An unknown status adds nothing of its own: "something_new" follows its placements.
    const struct {
        const char* status;
        std::vector<std::optional<std::string>> readings;
        bool working;
    } cases[] = {
        {"sorted", {}, false},
        {"sorted", {"read", "reading"}, true},
        {"sorted", {"read", "not_read"}, false},
        {"sorted", {std::nullopt, "read"}, false},
        {"sorting", {"read"}, true},
        {"sorting", {}, true},
        {"dismissed", {"reading"}, true},
        {"something_new", {"read"}, false},
        {"something_new", {"reading"}, true},
        {"needs_project", {}, false},
    };
    for (const auto& c : cases) {
        json transcript = replaced(transcriptFixture(), "/status", c.status);
        // The fixture's own placements must go first, because one of them is "reading" and would
        // make every case count as working.
        transcript["placements"] = json::array();
        for (const auto& reading : c.readings)
            transcript["placements"].push_back(placement(reading));
        const auto read = decodeJSON<CallTranscript>(transcript.dump());
        EXPECT_EQ(read.isWorking(), c.working) << transcript["status"] << " " << transcript["placements"].size();
        // This answer rests on the status alone, whatever the placements say.
        EXPECT_EQ(read.needsProject(), std::string(c.status) == "needs_project");
    }
}

TEST(CallTranscriptEnvelopes, ListAndSingle)
{
    const json list = {{"transcripts", json::array({transcriptFixture(), transcriptFixture()})}};
    EXPECT_EQ(decodeJSON<CallTranscriptsEnvelope>(list.dump()).transcripts.size(), 2u);
    json broken = list;
    // One bad element fails the entire list; it is not skipped.
    broken["transcripts"][1].erase("characters");
    EXPECT_FALSE(decoded<CallTranscriptsEnvelope>(broken));
    EXPECT_EQ(decodeJSON<CallTranscriptEnvelope>(json{{"transcript", transcriptFixture()}}.dump()).transcript.id, 77);
    // The single envelope looks for "transcript", so a document with the plural key is refused.
    EXPECT_FALSE(decoded<CallTranscriptEnvelope>(list));
}

TEST(NewCallTranscript, BodyHoldsOnlyWhatIsGiven)
{
    // The quarter second has to reach the body as ".250", so the written time may not be cut to
    // whole seconds.
    const Instant at = *platform::parseISO8601("2026-03-02T09:00:00.250Z");
    // An empty title is left out just like a missing one, but a title of two spaces is sent
    // untouched. The content is written even when empty.
    const struct {
        NewCallTranscript transcript;
        json body;
    } cases[] = {
        {{std::nullopt, "We talked.", std::nullopt}, {{"content", "We talked."}}},
        {{"", "We talked.", std::nullopt}, {{"content", "We talked."}}},
        {{"  ", "", std::nullopt}, {{"content", ""}, {"title", "  "}}},
        {{"Call", "We talked.", at},
         {{"content", "We talked."}, {"title", "Call"}, {"occurred_at", "2026-03-02T09:00:00.250Z"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(json::parse(writeJSON(c.transcript.body())), c.body) << c.body.dump();
}

TEST(NewCallTranscript, EqualityAndHashCoverEveryField)
{
    const NewCallTranscript base{"Call", "We talked.", std::nullopt};
    EXPECT_EQ(base, (NewCallTranscript{"Call", "We talked.", std::nullopt}));
    // Equal values must hash alike, or hashed containers would fail to find a copy.
    EXPECT_EQ(std::hash<NewCallTranscript>{}(base), std::hash<NewCallTranscript>{}(NewCallTranscript{base}));
    EXPECT_NE(base, (NewCallTranscript{std::nullopt, "We talked.", std::nullopt}));
    // A default Instant is the clock's epoch, a time that is present, and so differs from having
    // no time.
    EXPECT_NE(base, (NewCallTranscript{"Call", "We talked.", Instant{}}));
}

} // namespace
} // namespace kestrove::test
