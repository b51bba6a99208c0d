/*
 * Runs the decision and hand-over operations against a held transport and checks the single POST
 * each sends and the two reloads that follow a success. The operations return different record
 * types, so the fixture reduces them to tasks without a result and one table can drive them. An
 * operation finishes on its own answer; the reloads go on as the store's follow-up task. After a
 * reset or a refusal there are no reloads.
 */
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/Inbox.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

using Get = std::vector<std::string>;

// One answer serves creating, answering and withdrawing alike, because the table checks the
// requests and not the fields of the result. Its id 5 is what the late-answer test looks for.
json decisionAnswer()
{
    return json::parse(R"({"decision_request": {
      "id": 5, "project_id": 17, "question": "Ship the board on Friday?", "status": "answered",
      "requested_by": {"id": 7, "name": "Ada Lovelace", "initials": "AL", "kind": "human"},
      "responder": {"id": 40, "name": "Mara Quint", "initials": "MQ", "kind": "human"},
      "response": "", "resolved_at": "2026-03-02T10:00:00Z", "created_at": "2026-03-01T10:00:00Z"}})");
}

json handoverAnswer()
{
    return json::parse(R"({"execution_handover": {
      "id": 3, "task": {"id": 4201, "identifier": "KV-42", "title": "Lobby board"},
      "acknowledged_at": "2026-03-02T10:00:00Z"}})");
}

class DecisionsTest : public OperationsTest {
protected:
    // The operation as one that only tells whether it succeeded.
    template <class T>
    static std::function<Task<void>()> ignoringAnswer(std::function<Task<T>()> operation)
    {
        // The operation is captured by value because the returned function is called later, when
        // the table is worked through.
        return [operation] { return dropAnswer<T>(operation()); };
    }

    // Taking the task by value keeps it alive in this coroutine while it is awaited. An exception
    // from it passes through, so the handle still shows a failure; only the result is dropped.
    template <class T>
    static Task<void> dropAnswer(Task<T> operation)
    {
        static_cast<void>(co_await std::move(operation));
    }
};

TEST_F(DecisionsTest, EachSendsItsRequestAndThenReloadsTheOverviewAndTheInbox)
{
    struct Case {
        std::string name;
        std::function<Task<void>()> operation;
        std::string path;
        std::string body;
        json answerBody;
    };
    // The question " Friday? " is expected with its spaces, so the text is sent untrimmed. Without
    // a subject, both subject keys are left out together.
    const Case cases[] = {
        {"about a deliverable",
         ignoringAnswer<DecisionRequest>([&] {
             return store->createDecisionRequest(17, " Friday? ", 40, API::DecisionSubject::deliverable(305));
         }),
         "projects/17/decision_requests",
         R"({"question":" Friday? ","responder_id":40,"subject_id":305,"subject_type":"deliverable"})",
         decisionAnswer()},
        {"about a Task",
         ignoringAnswer<DecisionRequest>(
             [&] { return store->createDecisionRequest(17, "Friday?", 40, API::DecisionSubject::task(4201)); }),
         "projects/17/decision_requests",
         R"({"question":"Friday?","responder_id":40,"subject_id":4201,"subject_type":"task"})", decisionAnswer()},
        {"without a subject",
         ignoringAnswer<DecisionRequest>([&] { return store->createDecisionRequest(17, "Friday?", 40, std::nullopt); }),
         "projects/17/decision_requests", R"({"question":"Friday?","responder_id":40})", decisionAnswer()},
        {"empty answer", ignoringAnswer<DecisionRequest>([&] { return store->answerDecisionRequest(5, ""); }),
         "decision_requests/5/answer", R"({"response":""})", decisionAnswer()},
        {"withdrawal", ignoringAnswer<DecisionRequest>([&] { return store->withdrawDecisionRequest(5); }),
         "decision_requests/5/withdraw", "", decisionAnswer()},
        {"hand-over", ignoringAnswer<ExecutionHandoverAcknowledgement>([&] { return store->acknowledgeHandover(3); }),
         "execution_handovers/3/acknowledge", "", handoverAnswer()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = start(c.operation());
        run();
        // Only the POST may be waiting here; the reloads must not start before the server has
        // confirmed the change.
        EXPECT_EQ(heldPaths(), Get{"POST " + c.path});
        EXPECT_EQ(sentBody(HTTPMethod::post, c.path), c.body);
        answer(HTTPMethod::post, c.path, 200, c.answerBody);
        ASSERT_TRUE(handle.done());
        EXPECT_FALSE(failureOf(handle));
        EXPECT_EQ(heldPaths(), (Get{"GET overview", "GET inbox"}));
        // The reloads fail after the operation has finished, and the follow-up task still has to
        // end. Answering both also clears the transport for the next round, which expects nothing
        // but its own POST.
        answer(HTTPMethod::get, "overview", 503);
        answer(HTTPMethod::get, "inbox", 503);
        EXPECT_FALSE(store->followUpTask());
    }
}

TEST_F(DecisionsTest, AnAnswerAfterACompanySwitchIsReturnedWithoutReloadsAndAFailureIsThrown)
{
    // The reset comes between request and answer: the caller gets decision 5, but no reload may
    // start for the store's new state.
    auto late = start(store->answerDecisionRequest(5, "Yes"));
    run();
    store->reset();
    answer(HTTPMethod::post, "decision_requests/5/answer", 200, decisionAnswer());
    ASSERT_TRUE(late.done());
    EXPECT_EQ(late.result().id, 5);
    EXPECT_EQ(transport->heldCount(), 0u);
    EXPECT_FALSE(store->followUpTask());

    auto refused = start(store->acknowledgeHandover(3));
    run();
    answer(HTTPMethod::post, "execution_handovers/3/acknowledge", 404);
    ASSERT_TRUE(refused.done());
    // The refusal reaches the caller through the handle, and nothing is reloaded because nothing
    // changed.
    EXPECT_EQ(refusalStatus(refused), 404);
    EXPECT_EQ(transport->heldCount(), 0u);
}

} // namespace
} // namespace kestrove::test
