#pragma once

#include "tests/KestroveKit/Records/ProjectFixtures.h"
#include "tests/KestroveKit/Store/OperationsTestSupport.h"

#include "KestroveKit/API/API.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kestrove::test {

inline const Stage backlogStage{500, "Backlog", StageCategory::backlog, 0};
inline const Stage readyStage{501, "Ready", StageCategory::ready, 0};

inline TaskSummary boardRow(std::int64_t id, std::int64_t position)
{
    TaskSummary row;
    row.id = id;
    row.projectId = 17;
    row.number = id;
    row.title = "Task " + std::to_string(id);
    row.stage = backlogStage;
    row.readinessStatus = ReadinessStatus::approved;
    row.position = position;
    return row;
}

inline TaskDetail boardTask(std::int64_t id, Stage stage = backlogStage, std::int64_t position = 0)
{
    TaskDetail detail;
    detail.id = id;
    detail.projectId = 17;
    detail.number = id;
    detail.title = "Task " + std::to_string(id);
    detail.stage = std::move(stage);
    detail.readinessStatus = ReadinessStatus::approved;
    detail.position = position;
    return detail;
}

inline json taskAnswer(const TaskDetail& detail)
{
    return json{{"task", json::parse(encodeJSON(detail))}};
}

inline json listAnswer(const std::vector<std::int64_t>& ids)
{
    json rows = json::array();
    for (std::size_t i = 0; i < ids.size(); ++i)
        rows.push_back(json::parse(encodeJSON(boardRow(ids[i], static_cast<std::int64_t>(i)))));
    return {{"tasks", rows}};
}

inline json refusal(std::string code, std::string message)
{
    return {{"error", {{"code", std::move(code)}, {"message", std::move(message)}}}};
}

// Project 17 (stages Backlog 500, Ready 501, Doing 502) with its board list of Tasks 1..n, all
// in Backlog, and what a test reads of them.
class BoardTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        hold();
    }
    // What each test of a fixture starts from.
    virtual void hold() = 0;
    // A new signed-in store over the same transport, holding what SetUp held.
    void restart()
    {
        tokens->save("token-1");
        store = makeStore(cache);
        hold();
    }

    void holdBoard(std::int64_t count)
    {
        store->storeProjectDetail(decodeJSON<ProjectDetail>(projectDetailFixture().dump()));
        std::vector<TaskSummary> rows;
        for (std::int64_t id = 1; id <= count; ++id) rows.push_back(boardRow(id, id - 1));
        store->storeServerList(std::move(rows), 17);
    }
    void holdDetail(const TaskDetail& detail) { store->storeServerTask(detail); }
    // Ends whatever is still held, loads included.
    void drain() { LoadsTest::TearDown(); }

    std::multiset<std::string> heldSet() const
    {
        const auto paths = heldPaths();
        return {paths.begin(), paths.end()};
    }

    // "3@0 Ready" per row, in list order.
    std::vector<std::string> shownList() const
    {
        std::vector<std::string> shown;
        const auto list = store->taskLists().find(17);
        if (list == store->taskLists().end()) return shown;
        for (const auto& row : list->second)
            shown.push_back(std::to_string(row.id) + "@" + std::to_string(row.position) + " " + row.stage.name);
        return shown;
    }

    // What a failed send does besides the operation's own roll-back; true when it ended the
    // session (and emptied the workspace).
    bool checkFailureMarks(WorkspaceError::Case kind)
    {
        EXPECT_EQ(store->connection().isOffline(), kind == WorkspaceError::Case::offline);
        if (kind != WorkspaceError::Case::sessionEnded) return false;
        EXPECT_FALSE(store->client().token);
        EXPECT_TRUE(store->taskLists().empty());
        return true;
    }

    // The failures every change meets, applied to the request held under `path`.
    void failWith(WorkspaceError::Case kind, HTTPMethod method, const std::string& path)
    {
        switch (kind) {
        case WorkspaceError::Case::api:
            answer(method, path, 422, refusal("invalid", "Not now."));
            return;
        case WorkspaceError::Case::offline:
            ASSERT_TRUE(transport->fail(method, path, "no route to host"));
            run();
            return;
        case WorkspaceError::Case::sessionEnded:
            answer(method, path, 401, refusal("unauthorized", "Sign in again."));
            return;
        case WorkspaceError::Case::unreadableResponse:
            ADD_FAILURE() << "not a failure this helper makes";
            return;
        }
    }
};

} // namespace kestrove::test
