/*
 * Tests decoding of the inbox answer and the readings taken from it: the transcript list, the
 * waiting count and the removal of items by key. One complete JSON fixture feeds the tests, which
 * drop, null or replace single keys in it and decode the result. Much of the checking concerns the
 * difference between a missing transcript list and an empty one, which the decoded value has to
 * preserve. A last test covers the envelope around an execution handover.
 */
#include "KestroveKit/Records/Inbox.h"

#include "tests/KestroveKit/Records/KnowledgeFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Fills the optional keys as well, so a presence check has something to remove at each path. The
// ids 12, 13 and 14 differ so that a decoder mixing up the three fields would be caught.
json itemFixture()
{
    return {{"key", "decision-request-12"},
            {"kind", "decision_request"},
            {"title", "Which screen?"},
            {"detail", "Mara asks"},
            {"action_label", "Decide"},
            {"project", {{"id", 17}, {"name", "Kestrel Vista"}, {"key", "KV"}, {"route_colour", "blue"}}},
            {"task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby board"}}},
            {"decision_request_id", 12},
            {"execution_handover_id", 13},
            {"concourse_request_id", 14},
            {"knowledge_item", knowledgeItemJSON()},
            {"question", taskDetailFixture()["questions"][0]},
            {"also_waiting_on", json::array({personJSON(8, "Grace Hopper", "GH")})},
            {"occurred_at", "2026-03-02T08:00:00Z"}};
}

json transcriptJSON()
{
    return {{"id", 9},
            {"title", "Harbour call"},
            {"status", "needs_project"},
            {"characters", 1200},
            {"added_by", personJSON(7, "Ada Lovelace", "AL")},
            {"placements", json::array()},
            {"created_at", "2026-03-02T07:00:00Z"}};
}

// Holds two items that differ only in key, plus one transcript, which is where the waiting counts
// of 2 and 3 come from. json::array is spelled out because a bare brace list can be read as an
// object or as a plain copy of its single element.
json inboxFixture()
{
    return {{"generated_at", "2026-03-02T10:00:00Z"},
            {"items", json::array({itemFixture(), replaced(itemFixture(), "/key", "review-4201")})},
            {"transcripts", json::array({transcriptJSON()})}};
}

TEST(InboxDecoding, PresenceRules)
{
    // Paths are JSON pointers from the root of the fixture. A required path below an optional one,
    // such as the knowledge item's statement, matters only when the parent is there. The
    // also_waiting_on key is left out because its absence decodes to a default and has a test of
    // its own.
    checkPresenceRules<Inbox>(inboxFixture(), {{"/generated_at", Presence::required},
                                               {"/items", Presence::required},
                                               {"/items/0/key", Presence::required},
                                               {"/items/0/kind", Presence::required},
                                               {"/items/0/title", Presence::required},
                                               {"/items/0/detail", Presence::required},
                                               {"/items/0/action_label", Presence::required},
                                               {"/items/0/project", Presence::required},
                                               {"/items/0/task", Presence::optional},
                                               {"/items/0/decision_request_id", Presence::optional},
                                               {"/items/0/execution_handover_id", Presence::optional},
                                               {"/items/0/concourse_request_id", Presence::optional},
                                               {"/items/0/knowledge_item", Presence::optional},
                                               {"/items/0/knowledge_item/statement", Presence::required},
                                               {"/items/0/question", Presence::optional},
                                               {"/items/0/occurred_at", Presence::required},
                                               {"/transcripts", Presence::optional},
                                               {"/transcripts/0/title", Presence::required}});
    checkUnknownEnumTexts<Inbox>(inboxFixture(), {"/items/0/kind"});
    const Inbox inbox = decodeJSON<Inbox>(inboxFixture().dump());
    EXPECT_EQ(inbox.items[0].decisionRequestId, 12);
    EXPECT_EQ(inbox.items[0].executionHandoverId, 13);
    EXPECT_EQ(inbox.items[0].concourseRequestId, 14);
}

// A missing key, a null and an empty array must give equal items, so callers can loop over the
// list without first asking whether it was sent. A value of the wrong type still fails to decode
// and isn't swallowed by the default.
TEST(InboxDecoding, AlsoWaitingOnDefaultsToNobody)
{
    const InboxItem sentEmpty = decodeJSON<InboxItem>(replaced(itemFixture(), "/also_waiting_on", json::array()).dump());
    EXPECT_TRUE(sentEmpty.alsoWaitingOn.empty());
    EXPECT_EQ(decodeJSON<InboxItem>(bent(itemFixture(), "/also_waiting_on", Bend::drop).dump()), sentEmpty);
    EXPECT_EQ(decodeJSON<InboxItem>(bent(itemFixture(), "/also_waiting_on", Bend::null).dump()), sentEmpty);
    EXPECT_FALSE(decoded<InboxItem>(bent(itemFixture(), "/also_waiting_on", Bend::wrongType)));
}

TEST(InboxReadings, TranscriptsAndWaitingCount)
{
    // Three states of the same key: not sent, sent empty, and sent with one transcript.
    const Inbox without = decodeJSON<Inbox>(bent(inboxFixture(), "/transcripts", Bend::drop).dump());
    const Inbox empty = decodeJSON<Inbox>(replaced(inboxFixture(), "/transcripts", json::array()).dump());
    const Inbox with = decodeJSON<Inbox>(inboxFixture().dump());
    EXPECT_TRUE(without.transcriptList().empty());
    // The count adds items and transcripts: 2 + 0 here and for the empty list, 2 + 1 for the full
    // one.
    EXPECT_EQ(without.waitingCount(), 2);
    EXPECT_EQ(empty.waitingCount(), 2);
    // transcriptList() hides the difference between absent and empty, but equality doesn't,
    // because the stored optional differs.
    EXPECT_NE(without, empty);
    EXPECT_EQ(with.transcriptList().size(), 1u);
    EXPECT_EQ(with.waitingCount(), 3);
}

TEST(InboxReadings, RemovingKeysHidesItemsAndTranscriptsByKey)
{
    // Transcript 9's key is "transcript-9"; an item whose own key is that text goes with it.
    json document = inboxFixture();
    // Gives the inbox three items and one transcript, with one item sharing the transcript's key.
    document["items"].push_back(replaced(itemFixture(), "/key", "transcript-9"));
    const Inbox inbox = decodeJSON<Inbox>(document.dump());

    // Of the three items only review-4201 survives, and the transcript goes too. The transcripts
    // field then holds an empty list instead of becoming unset, and the generation time is carried
    // over.
    const Inbox kept = inbox.removingKeys({"transcript-9", "decision-request-12"});
    ASSERT_EQ(kept.items.size(), 1u);
    EXPECT_EQ(kept.items[0].key, "review-4201");
    EXPECT_EQ(kept.transcripts, std::vector<CallTranscript>{});
    EXPECT_EQ(kept.generatedAt, inbox.generatedAt);

    // Removing nothing must return an equal inbox, whether or not transcripts were sent.
    EXPECT_EQ(inbox.removingKeys({}), inbox);
    const Inbox without = decodeJSON<Inbox>(bent(inboxFixture(), "/transcripts", Bend::drop).dump());
    EXPECT_EQ(without.removingKeys({}), without);
    // An unset list stays unset even when a transcript key is named, so removal never turns "not
    // sent" into "sent empty".
    EXPECT_FALSE(without.removingKeys({"transcript-9"}).transcripts);
}

TEST(ExecutionHandoverDecoding, AcknowledgedAtOptional)
{
    // The handover sits under a single outer key, so the paths start there. Only the
    // acknowledgement time may be missing, as for a handover nobody has acknowledged yet.
    const json answer = {{"execution_handover", {{"id", 13},
                                                 {"task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby"}}},
                                                 {"acknowledged_at", "2026-03-02T10:00:00Z"}}}};
    checkPresenceRules<ExecutionHandoverEnvelope>(answer, {{"/execution_handover", Presence::required},
                                                           {"/execution_handover/id", Presence::required},
                                                           {"/execution_handover/task", Presence::required},
                                                           {"/execution_handover/acknowledged_at",
                                                            Presence::optional}});
}

} // namespace
} // namespace kestrove::test
