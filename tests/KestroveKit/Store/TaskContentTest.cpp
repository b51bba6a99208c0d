/*
 * Checks the store's operations on a Task's blockers, dependencies, images, label, fields and
 * questions. A table pairs each call with the exact request it must send, and the shown Task is
 * then compared with the server's. The other two tests split operations by what happens before the
 * answer: label and field changes show at once and are taken back on a refusal, while resolving a
 * blocker shows nothing until the server has spoken. All of them run on the shared
 * TaskOperationsTest fixture.
 */
#include "tests/KestroveKit/Store/TaskOperationsTestSupport.h"

#include "KestroveKit/Records/TaskField.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::test {
namespace {

using TaskContentTest = TaskOperationsTest;

TEST_F(TaskContentTest, EachOperationSendsItsRequestAndReloadsWhatItChanged)
{
    // The rows also fix how text is treated. A resolution is trimmed, and one made of blanks is
    // sent as null, just like a missing one. An override reason, a question and an answer go out
    // as typed, outer spaces included. Mentioned people and files keep the order of the call, as
    // in [40,7].
    const TaskRequestCase cases[] = {
        {"resolution trimmed", [&] { return store->resolveBlocker(4201, 32, " \n Got the password \n "); },
         HTTPMethod::post, "tasks/4201/blockers/32/resolution", R"({"resolution":"Got the password"})", true},
        {"blank resolution", [&] { return store->resolveBlocker(4201, 32, "  \r\n "); }, HTTPMethod::post,
         "tasks/4201/blockers/32/resolution", R"({"resolution":null})", true},
        {"no resolution", [&] { return store->resolveBlocker(4201, 32, std::nullopt); }, HTTPMethod::post,
         "tasks/4201/blockers/32/resolution", R"({"resolution":null})", true},
        {"prerequisite", [&] { return store->addPrerequisite(4201, "4100"); }, HTTPMethod::post,
         "tasks/4201/dependencies", R"({"prerequisite_id":"4100"})", true},
        {"dependency removed", [&] { return store->removeDependency(4201, 901); }, HTTPMethod::delete_,
         "tasks/4201/dependencies/901", "", true},
        {"dependency overridden", [&] { return store->overrideDependency(4201, 901, " Tested on a desk "); },
         HTTPMethod::post, "tasks/4201/dependencies/901/override", R"({"reason":" Tested on a desk "})", true},
        {"image removed", [&] { return store->removeTaskImage(4201, 72); }, HTTPMethod::delete_,
         "tasks/4201/images/72", "", true},
        {"label", [&] { return store->setTaskLabel(4201, 10); }, HTTPMethod::patch, "tasks/4201",
         R"({"task":{"label_id":10}})", true},
        {"field value", [&] { return store->setTaskFieldValue(4201, 3, TaskFieldChange::option("M")); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"3":"M"}}})", true},
        {"field cleared", [&] { return store->setTaskFieldValue(4201, 3, TaskFieldChange::clear()); },
         HTTPMethod::patch, "tasks/4201", R"({"task":{"fields":{"3":null}}})", true},
        {"question, nobody mentioned", [&] { return store->askQuestion(4201, " Which board? ", {}, {}, true, false); },
         HTTPMethod::post, "tasks/4201/questions",
         R"({"body":" Which board? ","everyone":false,"files":[],"mention_agent":true,"mention_ids":[]})", false},
        {"question with people and files",
         [&] { return store->askQuestion(4201, "Which?", {40, 7}, {"sig-b", "sig-a"}, false, true); },
         HTTPMethod::post, "tasks/4201/questions",
         R"({"body":"Which?","everyone":true,"files":["sig-b","sig-a"],"mention_agent":false,"mention_ids":[40,7]})",
         false},
        {"question edited", [&] { return store->editQuestion(4201, 88, "Which one?", {8}, false); },
         HTTPMethod::patch, "tasks/4201/questions/88", R"({"body":"Which one?","everyone":false,"mention_ids":[8]})",
         false},
        {"question answered", [&] { return store->answerQuestion(4201, 88, " Both \n"); }, HTTPMethod::post,
         "tasks/4201/questions/88/answers", R"({"body":" Both \n"})", false},
        {"question withdrawn", [&] { return store->withdrawQuestion(4201, 88); }, HTTPMethod::post,
         "tasks/4201/questions/88/withdrawal", "", false},
        {"question restored", [&] { return store->restoreQuestion(4201, 88); }, HTTPMethod::delete_,
         "tasks/4201/questions/88/withdrawal", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is the plain server Task, so afterwards the shown Task must equal it whatever
        // the operation was.
        EXPECT_EQ(runRequestCase(c, taskAnswer()).id, 4201);
        EXPECT_EQ(shown(), serverTask());
        settle();
    }
}

TEST_F(TaskContentTest, LabelAndFieldShowAtOnceAndGoBackWhenRefused)
{
    struct Case {
        std::string name;
        std::function<Task<TaskDetail>()> operation;
        // The check takes a summary so that the same function serves both the detail and the list
        // row.
        std::function<bool(const TaskSummary&)> shows;
    };
    const Case cases[] = {
        {"label", [&] { return store->setTaskLabel(4201, 10); },
         [](const TaskSummary& t) { return t.label && t.label->name == "Urgent"; }},
        {"field value", [&] { return store->setTaskFieldValue(4201, 3, TaskFieldChange::option("M")); },
         [](const TaskSummary& t) {
             // The row is expected to list field 3 first, with the option held as a JSON string.
             return t.fields && t.fields->front().fieldId == 3 && t.fields->front().value == JSONValue("M");
         }},
    };
    const auto before = shown();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = start(c.operation());
        run();
        // The edit must reach both places a Task is shown, the detail and its row in Project 17's
        // list, while the request is still unanswered.
        EXPECT_TRUE(c.shows(shown().summary()));
        EXPECT_TRUE(c.shows(store->taskLists().at(17).front()));
        answer(HTTPMethod::patch, "tasks/4201", 403, json{{"error", {{"code", "forbidden"}, {"message", "No."}}}});
        ASSERT_TRUE(handle.done());
        EXPECT_EQ(refusalStatus(handle), 403);
        // The whole record is compared, so a refusal that left any other part changed would fail
        // too. The second case starts from this same state.
        EXPECT_EQ(shown(), before);
        EXPECT_TRUE(store->localEdits().empty());
    }
}

TEST_F(TaskContentTest, PlainRequestsShowNothingBeforeTheAnswer)
{
    // The recorder is in place before the operation starts, so a change announced while sending
    // would be counted as well.
    NotificationRecorder recorder(store);
    auto handle = start(store->resolveBlocker(4201, 32, "Done"));
    run();
    EXPECT_EQ(recorder.count(StoreProperty::taskDetails), 0u);
    EXPECT_TRUE(store->localEdits().empty());
    answer(HTTPMethod::post, "tasks/4201/blockers/32/resolution", 422,
           json{{"error", {{"code", "already_resolved"}, {"message", "Already resolved."}}}});
    ASSERT_TRUE(handle.done());
    // The server's own error code reaches the caller and is not replaced by a general one.
    EXPECT_EQ(failureOf(handle)->code(), "already_resolved");
    // The count is still zero after the refusal: nothing was shown, so there is nothing to take
    // back or announce. No follow-up is started either.
    EXPECT_EQ(recorder.count(StoreProperty::taskDetails), 0u);
    EXPECT_FALSE(store->followUpTask());
}

} // namespace
} // namespace kestrove::test
