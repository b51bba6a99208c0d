/*
 * Checks that a DecisionRequest decodes from JSON with the right values, the right tolerance for
 * absent keys and the right equality. The tests share one complete fixture and damage or replace a
 * single key of it where they need a variant. They reach the decoder through dump, so it reads
 * JSON text and not a ready-made json object.
 */
#include "KestroveKit/Records/DecisionRequest.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Builds a fresh object on each call, so a test can alter its copy without affecting another. The
// optional keys must stay filled in, since FixtureFillsEveryField expects no empty optional after
// decoding.
json decisionRequestFixture()
{
    json request = json::parse(R"({
      "id": 640, "project_id": 17,
      "subject": {"type": "deliverable", "id": 305, "label": "B", "title": "Lobby screens"},
      "question": "Do the lobby screens show agents' Tasks?",
      "status": "answered", "response": "Only with their person's name.",
      "resolved_at": "2026-03-05T10:30:00Z", "created_at": "2026-03-04T09:00:00Z"
    })");
    request["requested_by"] = personJSON(8, "Grace Hopper", "GH");
    request["responder"] = personJSON(7, "Ada Lovelace", "AL");
    return request;
}

TEST(DecisionRequestDecoding, FixtureFillsEveryField)
{
    const auto request = decodeJSON<DecisionRequest>(decisionRequestFixture().dump());
    EXPECT_EQ(emptyOptionals(request), std::vector<std::string>{});
    EXPECT_EQ(request.subject->type, SubjectType::deliverable);
    EXPECT_EQ(request.subject->label, "B");
    EXPECT_EQ(request.requestedBy.id, 8);
    EXPECT_EQ(request.responder.id, 7);
    EXPECT_EQ(request.status, DecisionRequestStatus::answered);
    // The fixture's time has no fraction, but the text form writes milliseconds, hence ".000Z".
    EXPECT_EQ(jsonTimestamp(*request.resolvedAt), "2026-03-05T10:30:00.000Z");
}

TEST(DecisionRequestDecoding, EachKeyFollowsItsPresenceRule)
{
    // A path with two parts applies inside its parent: a request may lack a subject, but a subject
    // that is there must have a type.
    checkPresenceRules<DecisionRequest>(decisionRequestFixture(), {
                                                                      {"/id", Presence::required},
                                                                      {"/project_id", Presence::required},
                                                                      {"/subject", Presence::optional},
                                                                      {"/subject/type", Presence::required},
                                                                      {"/question", Presence::required},
                                                                      {"/requested_by", Presence::required},
                                                                      {"/responder", Presence::required},
                                                                      {"/status", Presence::required},
                                                                      {"/response", Presence::optional},
                                                                      {"/resolved_at", Presence::optional},
                                                                      {"/created_at", Presence::required},
                                                                  });
    checkUnknownEnumTexts<DecisionRequest>(decisionRequestFixture(), {"/status", "/subject/type"});
}

TEST(DecisionRequestDecoding, ListFailsWithOneBadRequestAndResolutionTimeCounts)
{
    // The second request lacks the required created_at. The whole list then throws, so the good
    // first element is not returned by itself.
    const json list = json::array({decisionRequestFixture(), bent(decisionRequestFixture(), "/created_at", Bend::drop)});
    EXPECT_THROW(decodeJSON<std::vector<DecisionRequest>>(list.dump()), JSONDecodingError);
    // The two requests differ by one second in resolved_at, which is enough to make them unequal.
    EXPECT_NE(decodeJSON<DecisionRequest>(decisionRequestFixture().dump()),
              decodeJSON<DecisionRequest>(replaced(decisionRequestFixture(), "/resolved_at", "2026-03-05T10:30:01Z").dump()));
}

} // namespace
} // namespace kestrove::test
