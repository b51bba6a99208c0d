/*
 * Checks how edits to a Task travel through the store. An operation may show a local edit at once,
 * sends its request, and then either gives way to the server's answer or is rolled back. The local
 * edits lie over the last copy the server confirmed, which lets two edits in flight be answered in
 * either order. Further tests cover a Task that is not loaded and an answer that arrives after the
 * store was reset for another company.
 */
#include "tests/KestroveKit/Store/TaskOperationsTestSupport.h"

#include "KestroveKit/Records/SharedEnums.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kestrove::test {
namespace {

using Check = std::function<void(const TaskDetail&)>;

// The order is kept, so comparing the ids also checks the order of the people.
std::vector<std::int64_t> idsOf(const std::vector<Person>& people)
{
    std::vector<std::int64_t> ids;
    for (const auto& person : people) ids.push_back(person.id);
    return ids;
}

// Comparing the result with a plain id is false when there is no owner, so callers need no check
// of their own.
std::optional<std::int64_t> executionOwnerOf(const TaskDetail& task)
{
    if (!task.executionOwner) return std::nullopt;
    return task.executionOwner->id;
}

class TaskEditsTest : public TaskOperationsTest {
protected:
    // Tells whether the cache can give back a snapshot of Task 4201. What the snapshot contains is
    // not compared.
    bool hasSnapshot() const { return cache.load(SnapshotKey::task(4201), API::task("4201")).has_value(); }
};

TEST_F(TaskEditsTest, EachOperationSendsItsRequestAndTakesTheAnswerOver)
{
    // Covers a value, a cleared date and a removed deliverable. Cleared parts must be sent as
    // null, and parts never set must be absent from the body.
    TaskChanges edit;
    edit.title = "Lobby board";
    edit.dueOn = DateChange::clear();
    edit.deliverable = Assignment::none();
    // Readiness scopes and withdrawal reasons are trimmed, and a blank scope becomes null: " \n
    // Board only\t\n" is sent as "Board only". Human updates and blockers keep their spaces and
    // line breaks. The withdrawal is a DELETE that carries a body.
    const TaskRequestCase cases[] = {
        {"edit", [&] { return store->editTask(4201, edit); }, HTTPMethod::patch, "tasks/4201",
         R"({"task":{"deliverable_id":null,"due_on":null,"title":"Lobby board"}})"},
        {"execution owner", [&] { return store->setExecutionOwner(4201, 40); }, HTTPMethod::patch, "tasks/4201",
         R"({"task":{"execution_owner_id":40}})"},
        {"no execution owner", [&] { return store->setExecutionOwner(4201, std::nullopt); }, HTTPMethod::patch,
         "tasks/4201", R"({"task":{"execution_owner_id":null}})"},
        {"co-owner added", [&] { return store->addCoOwner(4201, 40); }, HTTPMethod::post, "tasks/4201/co_owners",
         R"({"user_id":40})"},
        {"co-owner removed", [&] { return store->removeCoOwner(4201, 8); }, HTTPMethod::delete_,
         "tasks/4201/co_owners/8", ""},
        {"readiness scope trimmed", [&] { return store->approveReadiness(4201, " \n Board only\t\n"); },
         HTTPMethod::post, "tasks/4201/readiness_approval", R"({"scope":"Board only"})"},
        {"blank readiness scope", [&] { return store->approveReadiness(4201, " \r\n\t "); }, HTTPMethod::post,
         "tasks/4201/readiness_approval", R"({"scope":null})"},
        {"no readiness scope", [&] { return store->approveReadiness(4201, std::nullopt); }, HTTPMethod::post,
         "tasks/4201/readiness_approval", R"({"scope":null})"},
        {"withdrawal without reason", [&] { return store->withdrawReadiness(4201, std::nullopt); },
         HTTPMethod::delete_, "tasks/4201/readiness_approval", R"({"reason":null})"},
        {"withdrawal reason trimmed", [&] { return store->withdrawReadiness(4201, "\n Scope changed \n"); },
         HTTPMethod::delete_, "tasks/4201/readiness_approval", R"({"reason":"Scope changed"})"},
        {"human update unchanged", [&] { return store->addHumanUpdate(4201, HumanUpdateKind::blocker, " Stuck \n"); },
         HTTPMethod::post, "tasks/4201/human_updates", R"({"body":" Stuck \n","kind":"blocker"})"},
        {"blocker unchanged", [&] { return store->addBlocker(4201, "  No HDMI "); }, HTTPMethod::post,
         "tasks/4201/blockers", R"({"description":"  No HDMI "})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing both, the mark and the snapshot left by the previous row would satisfy
        // the checks below.
        store->ownChanges().clear();
        std::filesystem::remove_all(folder.path());
        // The server's title differs from the one the edit asked for, so the checks pass only when
        // the answer has replaced the local edit in the detail and in the list row.
        const auto result = runRequestCase(c, taskAnswer([](json& t) { t["title"] = "From the server"; }));
        EXPECT_EQ(result.title, "From the server");
        EXPECT_EQ(shown().title, "From the server");
        EXPECT_EQ(shownRow().title, "From the server");
        EXPECT_TRUE(store->localEdits().empty());
        EXPECT_TRUE(store->ownChanges().contains(4201));
        EXPECT_TRUE(hasSnapshot());
        settle();
    }
}

TEST_F(TaskEditsTest, WhatShowsBeforeTheAnswerAndGoesBackWhenRefused)
{
    struct Case {
        std::string name;
        std::function<Task<TaskDetail>()> operation;
        // None: nothing shows before the answer.
        Check shownAtOnce;
    };
    TaskChanges retitled;
    retitled.title = "Lobby board";
    retitled.startsOn = DateChange::set({2026, 3, 9});
    TaskChanges deliverableOnly;
    deliverableOnly.deliverable = Assignment::id(306);
    // Nobody in the store has id 555. Such an owner cannot be drawn before the answer, so no local
    // edit is expected, and the same goes for the unknown co-owner below.
    TaskChanges unknownOwner;
    unknownOwner.primaryOwnerId = 555;
    const Case cases[] = {
        {"title and start", [&] { return store->editTask(4201, retitled); },
         [&](const TaskDetail& t) {
             EXPECT_EQ(t.title, "Lobby board");
             EXPECT_EQ(t.startsOn, (CalendarDate{2026, 3, 9}));
             EXPECT_EQ(shownRow().title, "Lobby board");
         }},
        {"execution owner", [&] { return store->setExecutionOwner(4201, 40); },
         [](const TaskDetail& t) {
             // A failed assertion leaves this lambda, which keeps the next line from reading an
             // owner that is not there.
             ASSERT_TRUE(t.executionOwner);
             // The call passed nothing but the id 40, so the store must have found the name among
             // the people it knows.
             EXPECT_EQ(t.executionOwner->name, "Mara Quint");
         }},
        {"no execution owner", [&] { return store->setExecutionOwner(4201, std::nullopt); },
         [](const TaskDetail& t) { EXPECT_FALSE(t.executionOwner); }},
        {"known co-owner added", [&] { return store->addCoOwner(4201, 40); },
         [](const TaskDetail& t) { EXPECT_EQ(idsOf(t.coOwners), (std::vector<std::int64_t>{8, 9, 40})); }},
        {"co-owner removed", [&] { return store->removeCoOwner(4201, 8); },
         [](const TaskDetail& t) { EXPECT_EQ(idsOf(t.coOwners), (std::vector<std::int64_t>{9})); }},
        {"unknown co-owner", [&] { return store->addCoOwner(4201, 555); }, nullptr},
        {"deliverable only", [&] { return store->editTask(4201, deliverableOnly); }, nullptr},
        {"unknown primary owner", [&] { return store->editTask(4201, unknownOwner); }, nullptr},
        {"readiness", [&] { return store->approveReadiness(4201, "All of it"); }, nullptr},
        {"human update", [&] { return store->addHumanUpdate(4201, HumanUpdateKind::progress, "Half"); }, nullptr},
        {"blocker", [&] { return store->addBlocker(4201, "No HDMI"); }, nullptr},
    };
    // Taken once for the whole table. Each case must return to this state, or the ones after it
    // fail too.
    const auto before = shown();
    const auto rowBefore = shownRow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = start(c.operation());
        run();
        // Exactly one request is held, so the refusal below can meet no other.
        ASSERT_EQ(transport->heldCount(), 1u);
        // An empty function counts as false, which selects the branch for operations that must
        // show nothing.
        if (c.shownAtOnce) {
            EXPECT_EQ(store->localEdits().size(), 1u);
            c.shownAtOnce(shown());
        } else {
            EXPECT_TRUE(store->localEdits().empty());
            EXPECT_EQ(shown(), before);
        }
        refuseAndExpectRolledBack(handle, before, rowBefore);
    }
}

TEST_F(TaskEditsTest, ATaskNotLoadedIsEditedWithoutALocalEdit)
{
    // Task 999 has no copy to lay an edit over. The request is still sent, and the answer is
    // stored as a newly loaded Task.
    TaskChanges changes;
    changes.title = "Elsewhere";
    auto handle = start(store->editTask(999, changes));
    run();
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_EQ(sentBody(HTTPMethod::patch, "tasks/999"), R"({"task":{"title":"Elsewhere"}})");
    // The prepared answer describes Task 4201, so its id has to be changed to match the request.
    answer(HTTPMethod::patch, "tasks/999", 200, taskAnswer([](json& t) { t["id"] = 999; }));
    ASSERT_TRUE(handle.done());
    EXPECT_EQ(handle.result().id, 999);
    EXPECT_TRUE(store->taskDetails().contains(999));
}

TEST_F(TaskEditsTest, TwoQuickEditsShowTogetherWhicheverAnswerComesFirst)
{
    for (const bool titleAnswersFirst : {true, false}) {
        SCOPED_TRACE(titleAnswersFirst ? "title answered first" : "owner answered first");
        TaskChanges retitled;
        retitled.title = "Lobby board";
        // Both edits go out as a PATCH to the same path, so the position in the queue tells them
        // apart: the title is at 0, the owner at 1.
        auto title = start(store->editTask(4201, retitled));
        auto owner = start(store->setExecutionOwner(4201, 40));
        run();
        EXPECT_EQ(shown().title, "Lobby board");
        EXPECT_EQ(executionOwnerOf(shown()), 40);
        EXPECT_EQ(shownRow().title, "Lobby board");

        // Each server copy carries only its own change; the other edit stays shown over it.
        const auto titleAnswer = taskAnswer([](json& t) { t["title"] = "Lobby board"; });
        const auto ownerAnswer = taskAnswer([](json& t) { t["execution_owner"] = personJSON(40, "Mara Quint", "MQ"); });
        if (titleAnswersFirst) {
            answer(HTTPMethod::patch, "tasks/4201", 200, titleAnswer);
            EXPECT_TRUE(title.done());
            EXPECT_EQ(store->confirmedDetails().at(4201).title, "Lobby board");
            // The confirmed copy still has the old owner 12 while the shown Task has 40. The
            // difference is the owner edit that still waits for its answer.
            EXPECT_EQ(executionOwnerOf(store->confirmedDetails().at(4201)), 12);
        } else {
            // Position 1 answers the owner edit while the title edit stays held at 0.
            ASSERT_TRUE(transport->respondAt(1, HTTPResponse{200, ownerAnswer.dump()}));
            run();
            EXPECT_TRUE(owner.done());
            EXPECT_EQ(executionOwnerOf(store->confirmedDetails().at(4201)), 40);
            EXPECT_NE(store->confirmedDetails().at(4201).title, "Lobby board");
        }
        // The answered edit is gone and the other one remains, so the Task on show must look the
        // same as before the answer.
        EXPECT_EQ(store->localEdits().size(), 1u);
        EXPECT_EQ(shown().title, "Lobby board");
        EXPECT_EQ(executionOwnerOf(shown()), 40);

        auto last = taskAnswer([](json& t) {
            t["title"] = "Lobby board";
            t["execution_owner"] = personJSON(40, "Mara Quint", "MQ");
        });
        // The remaining request is at position 0 in both passes: the owner has moved up once the
        // title was answered, and the title never left its place.
        ASSERT_TRUE(transport->respondAt(0, HTTPResponse{200, last.dump()}));
        run();
        EXPECT_TRUE(title.done() && owner.done());
        EXPECT_EQ(shown(), decodeJSON<TaskDetail>(last["task"].dump()));
        EXPECT_TRUE(store->localEdits().empty());
        // With no edit left to lie over it, the confirmed copy is dropped and the shown Task is
        // the server's last one.
        EXPECT_TRUE(store->confirmedDetails().empty());
        // The next pass picks requests by position, so one still held from this pass would shift
        // them.
        settle();
    }
}

TEST_F(TaskEditsTest, AnAnswerAfterACompanySwitchIsReturnedAndKeptNowhere)
{
    // The folder must be gone beforehand, so that its absence at the end proves the late answer
    // wrote no snapshot.
    std::filesystem::remove_all(folder.path());
    TaskChanges retitled;
    retitled.title = "Lobby board";
    auto handle = start(store->editTask(4201, retitled));
    run();
    store->reset();
    // The next company's copy of a Task with the same id.
    auto other = serverTask();
    other.title = "Another company's Task";
    // Stored before the recorder is made, so this change is not counted. It has the same id as the
    // edited Task, which means a late answer filed by id alone would overwrite it.
    store->storeServerTask(other);
    NotificationRecorder recorder(store);

    answer(HTTPMethod::patch, "tasks/4201", 200, taskAnswer([](json& t) { t["title"] = "Lobby board"; }));
    ASSERT_TRUE(handle.done());
    // The caller still gets the server's Task as its result. Everything the store holds has to
    // stay as the next company left it.
    EXPECT_EQ(handle.result().title, "Lobby board");
    EXPECT_EQ(shown(), other);
    EXPECT_FALSE(store->taskLists().contains(17));
    EXPECT_TRUE(store->localEdits().empty());
    EXPECT_TRUE(store->ownChanges().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path()));
    EXPECT_FALSE(store->followUpTask());
    EXPECT_EQ(recorder.count(StoreProperty::taskDetails), 0u);
    EXPECT_EQ(recorder.count(StoreProperty::taskLists), 0u);
}

} // namespace
} // namespace kestrove::test
