/*
 * Pins how request records are decoded from JSON and how they compare. A single fixture object
 * fills in optional keys as well as required ones, and the tests start from it, replacing a value
 * or wrapping the object in a list or an envelope. Presence rules name keys by JSON pointer, so a
 * nested rule such as /follow_ups/0/answer needs the fixture to hold an element at that index. The
 * equality test decodes the fixture once, edits a copy deep inside, and checks that both
 * comparison and hashing notice.
 */
#include "KestroveKit/Records/ConcourseRequest.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Returns a new object on each call, so a test can alter its own without affecting another.
// Optional keys are filled in because a pointer such as /similar_task/client_title has nothing to
// act on unless both the parent and the key exist.
json requestFixture()
{
    // In this brace syntax, a list made up of pairs that start with a string turns into an object.
    // Spelling out json::array keeps follow_ups, files and messages as arrays even though they
    // hold one object each, which is what makes index 0 valid in the pointers.
    return {{"id", 5},
            {"project_id", 17},
            {"state", "to_read"},
            {"title", "A board in the lobby"},
            {"summary", "Show departures in the lobby"},
            {"kind", "idea"},
            {"words", "Could guests see the day's departures?"},
            {"follow_ups", json::array({{{"question", "Which screen?"}, {"answer", "The big one"}}})},
            {"asked_by", personJSON(40, "Mara Quint", "MQ")},
            {"sent_at", "2026-03-01T09:00:00Z"},
            {"decided_at", "2026-03-02T09:00:00Z"},
            {"decided_by", personJSON(7, "Ada Lovelace", "AL")},
            {"files", json::array({{{"id", 3}, {"filename", "lobby.jpg"}, {"content_type", "image/jpeg"},
                                    {"byte_size", 91200}}})},
            {"similar_task", {{"id", 4201}, {"identifier", "KV-42"}, {"title", "Lobby board"},
                              {"client_title", "Departure board"}}},
            {"task", {{"id", 4230}, {"identifier", "KV-47"}, {"title", "Delays"}}},
            {"messages", json::array({{{"id", 9},
                                       {"kind", "question"},
                                       {"body", "Which screen?"},
                                       {"author", personJSON(7, "Ada Lovelace", "AL")},
                                       {"from_client", false},
                                       {"created_at", "2026-03-01T10:00:00Z"}}})},
            {"client_status", "With the team"},
            {"decidable", true}};
}

TEST(ConcourseRequestDecoding, PresenceRules)
{
    // A parent and its children have separate rules: /similar_task may be missing altogether, but
    // once present it must carry identifier, while client_title may still be absent. Follow-ups
    // work the same way, with a required question and an optional answer. A new key needs both a
    // fixture value and a row here to be covered.
    checkPresenceRules<ConcourseRequest>(requestFixture(), {{"/id", Presence::required},
                                                            {"/project_id", Presence::required},
                                                            {"/state", Presence::required},
                                                            {"/title", Presence::required},
                                                            {"/summary", Presence::optional},
                                                            {"/kind", Presence::optional},
                                                            {"/words", Presence::required},
                                                            {"/follow_ups", Presence::required},
                                                            {"/follow_ups/0/question", Presence::required},
                                                            {"/follow_ups/0/answer", Presence::optional},
                                                            {"/asked_by", Presence::required},
                                                            {"/sent_at", Presence::required},
                                                            {"/decided_at", Presence::optional},
                                                            {"/decided_by", Presence::optional},
                                                            {"/files", Presence::required},
                                                            {"/files/0/id", Presence::required},
                                                            {"/files/0/filename", Presence::required},
                                                            {"/files/0/content_type", Presence::required},
                                                            {"/files/0/byte_size", Presence::required},
                                                            {"/similar_task", Presence::optional},
                                                            {"/similar_task/client_title", Presence::optional},
                                                            {"/similar_task/identifier", Presence::required},
                                                            {"/task", Presence::optional},
                                                            {"/messages", Presence::required},
                                                            {"/messages/0/id", Presence::required},
                                                            {"/messages/0/kind", Presence::required},
                                                            {"/messages/0/body", Presence::required},
                                                            {"/messages/0/author", Presence::required},
                                                            {"/messages/0/from_client", Presence::required},
                                                            {"/messages/0/created_at", Presence::required},
                                                            {"/client_status", Presence::required},
                                                            {"/decidable", Presence::required}});
    // The request's kind and a message's kind are separate fields with their own accepted texts,
    // so each has its own pointer.
    checkUnknownEnumTexts<ConcourseRequest>(requestFixture(), {"/state", "/kind", "/messages/0/kind"});
    EXPECT_EQ(decodeJSON<ConcourseRequest>(requestFixture().dump()).state, ConcourseRequest::State::toRead);
    // "question" is the fixture's text for a message kind, but as the kind of the request itself
    // it reads as unknown. Decoding still succeeds, so an unfamiliar kind costs one field and not
    // the whole record.
    EXPECT_EQ(decodeJSON<ConcourseRequest>(replaced(requestFixture(), "/kind", "question").dump()).kind,
              ConcourseRequest::Kind::unknown);
    // A malformed time is treated more strictly than an unfamiliar kind: the whole record fails to
    // decode.
    EXPECT_FALSE(decoded<ConcourseRequest>(replaced(requestFixture(), "/sent_at", "March 1")));
}

TEST(ConcourseRequestDecoding, ListAndEnvelopes)
{
    // Two requests are listed so that the rule for /requests/1/words reaches past the first
    // element.
    const json list = {{"requests", json::array({requestFixture(), requestFixture()})},
                       {"answered_this_month", {{"accepted", 2}, {"joined", 1}, {"declined", 0}}},
                       {"reader", personJSON(7, "Ada Lovelace", "AL")},
                       {"client_company_name", "Harbour Hotels"}};
    // The three monthly counts are required even when zero, as declined is here; an absent count
    // is an error and does not stand for 0.
    checkPresenceRules<ConcourseRequestList>(list, {{"/requests", Presence::required},
                                                    {"/requests/1/words", Presence::required},
                                                    {"/answered_this_month", Presence::required},
                                                    {"/answered_this_month/accepted", Presence::required},
                                                    {"/answered_this_month/joined", Presence::required},
                                                    {"/answered_this_month/declined", Presence::required},
                                                    {"/reader", Presence::optional},
                                                    {"/client_company_name", Presence::optional}});
    checkPresenceRules<ConcourseRequestEnvelope>({{"concourse_request", requestFixture()}},
                                                 {{"/concourse_request", Presence::required}});
    // title is left out while requests is present but empty. The first must decode to nullopt and
    // the second to an empty vector.
    const json client = {{"company_name", "Harbour Hotels"}, {"open", true}, {"shown", true}, {"marked", false},
                         {"requests", json::array()}};
    // The client is taken out into its own object because the decoded envelope is a temporary that
    // ends with this statement.
    const TaskClient decodedClient = decodeJSON<TaskClientEnvelope>(json{{"client", client}}.dump()).client;
    EXPECT_TRUE(decodedClient.requests.empty());
    EXPECT_EQ(decodedClient.title, std::nullopt);
}

TEST(ConcourseRequestEquality, NestedMessagesCount)
{
    // Both values come from one decode, so the message body edited below is their sole difference.
    const ConcourseRequest a = decodeJSON<ConcourseRequest>(requestFixture().dump());
    ConcourseRequest b = a;
    b.messages[0].body = "Which wall?";
    EXPECT_NE(a, b);
    // Equal values must hash equally, but unequal ones may collide in general. This expectation is
    // therefore stricter than the hash contract: it shows that the message body feeds the hash,
    // which would not be so if messages were skipped.
    EXPECT_NE(std::hash<ConcourseRequest>{}(a), std::hash<ConcourseRequest>{}(b));
}

} // namespace
} // namespace kestrove::test
