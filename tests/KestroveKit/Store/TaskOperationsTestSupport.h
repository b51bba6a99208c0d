#pragma once

#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <functional>
#include <string>

namespace kestrove::test {

// KV-42 whole, in its one-key envelope, bent as the test needs.
inline json taskAnswer(const std::function<void(json&)>& bend = {})
{
    auto task = taskDetailFixture();
    if (bend) bend(task);
    return {{"task", task}};
}

// One operation on a Task, the request it sends and whether it reloads the Task's history.
struct TaskRequestCase {
    std::string name;
    std::function<Task<TaskDetail>()> operation;
    HTTPMethod method;
    std::string path;
    std::string body;
    bool reloadsHistory = true;
    // Checks what shows while the request waits for its answer.
    std::function<void()> whileWaiting = nullptr;
};

// KV-42 (4201) shown in full and as the row of its Project's list; the Project loaded with its
// members, label 9 and a second label 10, and the select field 3; the Task's Work History loaded
// so that a reload of it shows among the requests.
class TaskOperationsTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        auto project = projectDetailFixture();
        project["labels"].push_back(json{{"id", 10}, {"name", "Urgent"}, {"colour", "red"}, {"position", 3},
                                         {"default_for_people", false}, {"default_for_agents", false}});
        store->storeProjectDetail(decodeJSON<ProjectDetail>(project.dump()));
        store->storeServerList({decodeJSON<TaskSummary>(taskSummaryFixture().dump())}, 17);
        showServerTask();
    }

    static TaskDetail serverTask() { return decodeJSON<TaskDetail>(taskDetailFixture().dump()); }

    void showServerTask()
    {
        store->storeServerTask(serverTask());
        store->editHistories([](HistoryTable& histories) { histories[HistoryScope::task(4201)] = HistoryFeed{}; });
    }

    const TaskDetail& shown() const { return store->taskDetails().at(4201); }
    const TaskSummary& shownRow() const { return store->taskLists().at(17).front(); }

    // Answers what the follow-up pass asks, lets it end and shows KV-42 as the server has it.
    void settle()
    {
        for (int round = 0; round < 20 && transport->heldCount() > 0; ++round) {
            while (transport->respondAt(0, HTTPResponse{503, ""})) {
            }
            run();
        }
        showServerTask();
    }

    // Sends the case's request alone and answers it with `answerBody`; then the Project's list,
    // and the Task's history when the case says so, are waiting to be reloaded.
    TaskDetail runRequestCase(const TaskRequestCase& c, const json& answerBody)
    {
        auto handle = startAlone(c.operation(), c.method, c.path, c.body);
        if (c.whileWaiting) c.whileWaiting();
        answer(c.method, c.path, 200, answerBody);
        EXPECT_TRUE(handle.done());
        if (!handle.done()) return {};
        auto result = handle.result();
        EXPECT_EQ(transport->isHeld(HTTPMethod::get, "tasks/4201/history"), c.reloadsHistory);
        EXPECT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/tasks"));
        return result;
    }

    // Refuses the one waiting request and checks that KV-42 and its row show as `before` again,
    // with no pending edit, no copy kept for one and no follow-up started.
    void refuseAndExpectRolledBack(const TaskHandle<TaskDetail>& handle, const TaskDetail& before,
                                   const TaskSummary& rowBefore)
    {
        ASSERT_TRUE(transport->respondAt(0, HTTPResponse{422, R"({"error":{"code":"invalid","message":"No."}})"}));
        run();
        const auto error = failureOf(handle);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), "invalid");
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(shownRow(), rowBefore);
        EXPECT_TRUE(store->localEdits().empty());
        EXPECT_TRUE(store->confirmedDetails().empty());
        EXPECT_TRUE(store->confirmedLists().empty());
        EXPECT_FALSE(store->followUpTask());
    }
};

} // namespace kestrove::test
