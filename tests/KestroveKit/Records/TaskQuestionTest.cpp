/*
 * Checks how a question on a Task is decoded and the small readings taken from it, such as its
 * inbox key, the comparison of its text and the name shown for a party. The tests bend a copy of
 * one full question and look at whether it still decodes and to what values. The limits on
 * attached files and the answer to an upload are checked at the end.
 */
#include "KestroveKit/Records/TaskQuestion.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

// A question put to Grace and an agent, answered once, with one file and every key present.
json questionFixture()
{
    // The states are mixed on purpose, answered as well as withdrawn, so that each optional key
    // has a value that can be taken away.
    json question = json::parse(R"({
      "id": 42,
      "body": "Should the board show agents' Tasks too?",
      "status": "answered",
      "agent_name": "Claude Code",
      "mentions": [{"agent_name": "Codex"}],
      "waiting_on": [],
      "waiting_on_you": true,
      "answers": [{"id": 5, "body": "Yes, greyed out.", "agent_name": "Codex", "created_at": "2026-03-01T11:00:00Z"}],
      "files": [{"id": 9, "filename": "board.png", "content_type": "image/png", "byte_size": 20971520, "image": true}],
      "created_at": "2026-03-01T10:00:00Z",
      "answered_at": "2026-03-01T11:00:00Z",
      "withdrawn_at": "2026-03-01T12:00:00Z",
      "observed_at": "2026-03-01T11:30:00.5Z",
      "can_answer": true,
      "can_withdraw": false,
      "can_restore": true,
      "everyone": true,
      "edited_at": "2026-03-01T10:05:00Z",
      "editable_until": "2026-03-01T10:15:00Z",
      "can_edit": true
    })");
    question["asked_by"] = test::personJSON(7, "Ada Lovelace", "AL");
    question["withdrawn_by"] = test::personJSON(7, "Ada Lovelace", "AL");
    // Appended after the agent that is already in the list, so mention 0 is the agent and mention
    // 1 the person. The presence rules and the later checks count on this order.
    question["mentions"].push_back({{"person", test::personJSON(8, "Grace Hopper", "GH")}});
    question["answers"][0]["answered_by"] = test::personJSON(12, "Codex for Ada", "CA", "agent");
    return question;
}

TEST(TaskQuestion, PresenceOfEachKey)
{
    // A party is named by an agent name or by a person, so both keys are optional and each is
    // tested on the mention that carries it. The keys "everyone" and "can_edit" are not in this
    // table, because a missing or null value there reads as false, which the next test checks.
    test::checkPresenceRules<TaskQuestion>(
        questionFixture(),
        {{"/id", Presence::required},          {"/body", Presence::required},
         {"/status", Presence::required},      {"/asked_by", Presence::required},
         {"/agent_name", Presence::optional},  {"/mentions", Presence::required},
         {"/waiting_on", Presence::required},  {"/waiting_on_you", Presence::required},
         {"/answers", Presence::required},     {"/files", Presence::required},
         {"/created_at", Presence::required},  {"/answered_at", Presence::optional},
         {"/withdrawn_at", Presence::optional}, {"/withdrawn_by", Presence::optional},
         {"/observed_at", Presence::optional}, {"/can_answer", Presence::required},
         {"/can_withdraw", Presence::required}, {"/can_restore", Presence::required},
         {"/edited_at", Presence::optional},   {"/editable_until", Presence::optional},
         {"/asked_by/kind", Presence::required},
         {"/answers/0/id", Presence::required}, {"/answers/0/body", Presence::required},
         {"/answers/0/answered_by", Presence::required}, {"/answers/0/agent_name", Presence::optional},
         {"/answers/0/created_at", Presence::required},
         {"/files/0/id", Presence::required}, {"/files/0/filename", Presence::required},
         {"/files/0/content_type", Presence::required}, {"/files/0/byte_size", Presence::required},
         {"/files/0/image", Presence::required},
         {"/mentions/0/agent_name", Presence::optional}, {"/mentions/1/person", Presence::optional}});
}

TEST(TaskQuestion, EveryoneAndCanEditReadAsFalseWhenMissingOrNull)
{
    for (test::Bend bend : {test::Bend::drop, test::Bend::null}) {
        // Both keys are true in the fixture, so a false after bending them can come from the
        // fallback alone.
        const auto question = test::decoded<TaskQuestion>(
            test::bent(test::bent(questionFixture(), "/everyone", bend), "/can_edit", bend));
        ASSERT_TRUE(question.has_value());
        EXPECT_FALSE(question->everyone);
        EXPECT_FALSE(question->canEdit);
    }
    // The fallback covers absence, not a wrong type: a text where a boolean belongs fails the
    // whole question.
    EXPECT_FALSE(test::decoded<TaskQuestion>(test::replaced(questionFixture(), "/everyone", "yes")).has_value());
}

TEST(TaskQuestion, UnknownStatusAndEmptyPartiesStillRead)
{
    // Two bends in one document: a status that the enumeration does not know, and a party given as
    // an empty object. Neither may stop the question from being read.
    const auto question = test::decoded<TaskQuestion>(
        test::replaced(test::replaced(questionFixture(), "/status", "parked"), "/waiting_on", json::array({json::object()})));
    ASSERT_TRUE(question.has_value());
    EXPECT_EQ(question->status, QuestionStatus::unknown);
    // The braces stand for one party with nothing set, not for an empty list. The empty object
    // keeps its place among the parties.
    EXPECT_EQ(question->waitingOn, (std::vector<QuestionParty>{{}}));
    EXPECT_EQ(question->mentions.at(0).person, std::nullopt);
    EXPECT_EQ(question->mentions.at(0).agentName, "Codex");
}

TEST(TaskQuestion, Readings)
{
    const auto question = test::decoded<TaskQuestion>(questionFixture());
    ASSERT_TRUE(question.has_value());
    // The prefix is joined to the question's id, here 42.
    EXPECT_EQ(question->inboxKey(), "question-42");

    // Spaces, tabs and line breaks around the text are ignored. Letter case and spacing inside it
    // count, so a doubled space between two words makes a different body.
    const struct {
        const char* text;
        bool same;
    } bodies[] = {
        {"Should the board show agents' Tasks too?", true},
        {"  \n Should the board show agents' Tasks too?\n\t", true},
        {"should the board show agents' Tasks too?", false},
        {"Should the board  show agents' Tasks too?", false},
    };
    for (const auto& b : bodies)
        EXPECT_EQ(question->isSameBody(b.text), b.same) << b.text;

    const Person grace{8, "Grace Hopper", "GH", ActorKind::human};
    // The agent's name goes before the person's when both are set. A party with neither, like the
    // one decoded from an empty object above, still gets a word to show.
    EXPECT_EQ((QuestionParty{grace, "Codex"}.displayName()), "Codex");
    EXPECT_EQ((QuestionParty{grace, std::nullopt}.displayName()), "Grace Hopper");
    EXPECT_EQ((QuestionParty{}.displayName()), "Someone");
}

TEST(QuestionFile, LimitsAreTenFilesOfTwentyMebibytes)
{
    EXPECT_EQ(QuestionFile::maxCount, 10u);
    // 20 x 1024 x 1024 = 20971520 bytes. The file in the question fixture has exactly this size.
    EXPECT_EQ(QuestionFile::maxBytes, 20971520);
}

TEST(UploadedQuestionFile, EveryKeyIsRequired)
{
    // None of the four keys has a fallback, unlike the two lenient flags of a question.
    test::checkPresenceRules<UploadedQuestionFile>(
        json::parse(R"({"signed_id": "eyJfcmFpbHMi", "filename": "a.pdf", "content_type": "application/pdf",
                        "byte_size": 1024})"),
        {{"/signed_id", Presence::required},
         {"/filename", Presence::required},
         {"/content_type", Presence::required},
         {"/byte_size", Presence::required}});
}

} // namespace
} // namespace kestrove
