/*
 * Drives the store's load methods against a transport that holds each request until the test
 * answers or fails it. A test starts a load, calls run() to let it reach its next wait, answers
 * the held request and runs again before it checks the tables, the connection or the last error.
 * Snapshots are put in the cache beforehand where a test needs to tell stored data from the
 * server's, and the requests sent show which follow-up steps a load took.
 */
#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/LoadsTestSupport.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

// The id is fixed to match the path tasks/4201 that the tests answer. The Project id decides which
// Project the load asks for next.
std::string taskBody(const std::string& title, std::int64_t projectId = 17)
{
    auto task = taskDetailFixture();
    task["id"] = 4201;
    task["project_id"] = projectId;
    task["title"] = title;
    return json{{"task", task}}.dump();
}

// The id has to match the path being answered, and the Project id decides whether a catch-up of
// Project 17 includes this request. The remaining fields are constant.
std::string requestBody(std::int64_t id, std::int64_t projectId, const std::string& title)
{
    json request = {{"id", id},
                    {"project_id", projectId},
                    {"state", "to_read"},
                    {"title", title},
                    {"summary", "Show departures in the lobby"},
                    {"kind", "idea"},
                    {"words", "Could guests see the day's departures?"},
                    {"follow_ups", json::array()},
                    {"asked_by", personJSON(40, "Mara Quint", "MQ")},
                    {"sent_at", "2026-03-01T09:00:00Z"},
                    {"files", json::array()},
                    {"messages", json::array()},
                    {"client_status", "With the team"},
                    {"decidable", true}};
    return json{{"concourse_request", request}}.dump();
}

class TaskLoadsTest : public LoadsTest {};

TEST_F(TaskLoadsTest, TaskSnapshotShowsFirstThenServerThenItsProjectOnce)
{
    cache.save(taskBody("stored"), SnapshotKey::task(4201), at("2026-03-01T09:00:00Z"));
    auto handle = start(store->loadTask(4201));
    run();
    ASSERT_TRUE(store->taskDetails().contains(4201));
    // Nothing has been answered yet, so this title can only come from the snapshot.
    EXPECT_EQ(store->taskDetails().at(4201).title, "stored");
    transport->respond(HTTPMethod::get, "tasks/4201", 200, taskBody("fresh"));
    run();
    EXPECT_EQ(store->taskDetails().at(4201).title, "fresh");
    // The Project is asked for only once the Task's answer has arrived and only because Project 17
    // is not held yet.
    ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17"));
    transport->respond(HTTPMethod::get, "projects/17", 200, json{{"project", projectDetailFixture()}}.dump());
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_TRUE(store->projectDetails().contains(17));

    // Shown already and its Project held: no snapshot read, no Project request.
    cache.save(taskBody("older"), SnapshotKey::task(4201), at("2026-03-01T08:00:00Z"));
    auto again = start(store->loadTask(4201));
    run();
    EXPECT_EQ(store->taskDetails().at(4201).title, "fresh");
    transport->respond(HTTPMethod::get, "tasks/4201", 200, taskBody("fresher"));
    run();
    EXPECT_TRUE(again.done());
    // The transport also counts answered requests, so this 1 is the request of the first load.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/17").size(), 1u);
}

TEST_F(TaskLoadsTest, MissingTaskIsRemovedWithoutBeingForgotten)
{
    auto first = start(store->loadTask(4201));
    run();
    transport->respond(HTTPMethod::get, "tasks/4201", 200, taskBody("there"));
    transport->respond(HTTPMethod::get, "projects/17", 500);
    run();
    EXPECT_TRUE(store->taskDetails().contains(4201));

    auto gone = start(store->loadTask(4201));
    run();
    transport->respond(HTTPMethod::get, "tasks/4201", 404);
    run();
    EXPECT_TRUE(gone.done());
    EXPECT_FALSE(store->taskDetails().contains(4201));
    // A 404 takes the Task out of the store but does not bar its id, so the Task can be stored
    // again if the server has it later.
    EXPECT_FALSE(store->forgottenTasks().contains(4201));
    EXPECT_FALSE(store->lastError() && store->lastError()->apiError()->status() == 404);
}

TEST_F(TaskLoadsTest, CompanyChangeWhileTheTaskLoadsSkipsTheProjectStep)
{
    auto handle = start(store->loadTask(4201));
    run();
    // The reset comes while the Task's request is still held. The late answer must neither put the
    // Task into the emptied store nor lead to a request for its Project.
    store->reset();
    transport->respond(HTTPMethod::get, "tasks/4201", 200, taskBody("late"));
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_FALSE(store->taskDetails().contains(4201));
    EXPECT_TRUE(transport->requests(HTTPMethod::get, "projects/17").empty());
}

TEST_F(TaskLoadsTest, ClientRequestReloadIsQuietButStillFollowsTheConnection)
{
    auto handle = start(store->reloadConcourseRequest(5));
    run();
    transport->respond(HTTPMethod::get, "concourse_requests/5", 200, requestBody(5, 17, "A board"));
    run();
    EXPECT_EQ(store->concourseRequestDetails().at(5).title, "A board");
    EXPECT_EQ(store->connection(), ConnectionState::online(at("2026-03-01T10:00:00Z")));

    auto refused = start(store->reloadConcourseRequest(5));
    run();
    transport->respond(HTTPMethod::get, "concourse_requests/5", 500);
    run();
    // The refusal is not reported as the last error: this reload keeps its failures to itself.
    EXPECT_FALSE(store->lastError());

    auto lost = start(store->reloadConcourseRequest(5));
    run();
    transport->fail(HTTPMethod::get, "concourse_requests/5", "no connection");
    run();
    // Losing the connection does show in the connection state, with the same instant that the
    // first answer put there, while the last error stays empty.
    EXPECT_EQ(store->connection(), ConnectionState::offline(at("2026-03-01T10:00:00Z")));
    EXPECT_FALSE(store->lastError());
}

TEST_F(TaskLoadsTest, KnowledgeLoadsBothListsAndSavesThem)
{
    cache.save(R"({"sources":[],"excluded_from_ai":9})", SnapshotKey::knowledgeSources(17), at("2026-03-01T09:00:00Z"));
    auto handle = start(store->loadKnowledge(17));
    run();
    // Unlike a Task's snapshot, the saved count of 9 is not shown while the load waits. The store
    // has no count until the server answers 2, and that 2 then replaces the 9 in the cache too.
    EXPECT_FALSE(store->excludedSourceCounts().contains(17));
    // Both requests are already waiting at this point, so neither list depends on the other's
    // answer.
    transport->respond(HTTPMethod::get, "projects/17/knowledge/sources", 200, R"({"sources":[],"excluded_from_ai":2})");
    transport->respond(HTTPMethod::get, "projects/17/knowledge/items", 200, R"({"items":[]})");
    run();
    EXPECT_TRUE(handle.done());
    EXPECT_EQ(store->excludedSourceCounts().at(17), 2);
    EXPECT_TRUE(store->knowledgeItems().contains(17));
    EXPECT_EQ(cache.load(SnapshotKey::knowledgeSources(17), API::knowledgeSources("17", false))->value.excludedFromAi, 2);
    EXPECT_TRUE(cache.load(SnapshotKey::knowledgeItems(17), API::knowledgeItems("17", {})));
}

TEST_F(TaskLoadsTest, CatchUpReloadsOnlyWhatIsHeldForTheGivenTasks)
{
    // Held: the Project's knowledge items (empty), Task 4201 in detail, client requests 5 (this
    // Project) and 6 (another one).
    store->editKnowledgeItems([](IdTable<std::vector<KnowledgeItem>>& items) { items[17] = {}; });
    auto task = start(store->loadTask(4201));
    run();
    transport->respond(HTTPMethod::get, "tasks/4201", 200, taskBody("there"));
    run();
    // The failed answer keeps the Project's own details out of the store.
    transport->respond(HTTPMethod::get, "projects/17", 500);
    run();
    auto requestFive = start(store->reloadConcourseRequest(5));
    auto requestSix = start(store->reloadConcourseRequest(6));
    run();
    transport->respond(HTTPMethod::get, "concourse_requests/5", 200, requestBody(5, 17, "five"));
    transport->respond(HTTPMethod::get, "concourse_requests/6", 200, requestBody(6, 9, "six"));
    run();

    // Task 77 is named but not held in detail, so nothing is sent for it. Client request 6 is held
    // but belongs to Project 9, so it is left alone.
    auto handle = start(store->catchUp(17, {4201, 77}, false));
    run();
    // A multiset leaves the order of the requests open but still fails if one of them is sent
    // twice.
    std::multiset<std::string> paths;
    for (auto& request : transport->held()) paths.insert(apiPath(request));
    EXPECT_EQ(paths, (std::multiset<std::string>{"projects/17/knowledge/sources", "projects/17/knowledge/items",
                                                 "tasks/4201", "concourse_requests/5"}));
}

} // namespace
} // namespace kestrove::test
