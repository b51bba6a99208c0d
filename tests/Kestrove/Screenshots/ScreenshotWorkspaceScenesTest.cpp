#include "Kestrove/Screenshots/ScreenshotWorkspaceScenes.h"

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {
namespace {

// A Task with only the facts the choices look at.
TaskDetail sceneTask(std::int64_t id)
{
    TaskDetail task;
    task.id = id;
    return task;
}
TaskDetail sceneAgentTask(std::int64_t id, bool maintenance = false)
{
    auto task = sceneTask(id);
    task.executionAgent = ExecutionAgent{"Claude Code"};
    if (maintenance) task.maintenance = Maintenance{3, 10};
    return task;
}
TaskDetail sceneMaintenanceTask(std::int64_t id)
{
    auto task = sceneTask(id);
    task.maintenance = Maintenance{3, 10};
    return task;
}
TaskDetail scenePullRequestTask(std::int64_t id, std::string address)
{
    auto task = sceneTask(id);
    task.code.emplace();
    task.code->pullRequestUrl = std::move(address);
    return task;
}
// An empty list is what a server sends for a Task without images.
TaskDetail sceneImageTask(std::int64_t id, int images)
{
    auto task = sceneTask(id);
    task.images.emplace();
    for (int index = 0; index < images; ++index) {
        TaskImage image;
        image.id = 700 + index;
        task.images->push_back(image);
    }
    return task;
}

std::optional<std::int64_t> sceneTaskId(const TaskDetail* task)
{
    return task ? std::optional<std::int64_t>(task->id) : std::nullopt;
}

// Each choice takes the first Task that fits, in the list's order; only the agent Task falls back.
TEST(ScreenshotWorkspaceScenes, ChoosesTheTasksOfTheScenes)
{
    struct Case {
        const char* name;
        std::vector<TaskDetail> tasks;
        std::optional<std::int64_t> code, agent, image, maintenance;
    };
    const std::vector<Case> cases = {
        {"no Tasks", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"an agent's maintenance Task is passed over for the agent Task",
         {sceneAgentTask(1, true), sceneAgentTask(2), sceneMaintenanceTask(3)},
         std::nullopt, 2, std::nullopt, 1},
        {"without an agent Task the first Task stands in",
         {sceneTask(4), sceneMaintenanceTask(5), sceneTask(6)}, std::nullopt, 4, std::nullopt, 5},
        {"only a web address counts as a pull request",
         {scenePullRequestTask(7, "ftp://git.example.test/7"), scenePullRequestTask(8, "not an address"),
          scenePullRequestTask(9, "https://git.example.test/pull/9"),
          scenePullRequestTask(10, "https://git.example.test/pull/10")},
         9, 7, std::nullopt, std::nullopt},
        {"an empty image list is no image Task",
         {sceneImageTask(11, 0), sceneTask(12), sceneImageTask(13, 2), sceneImageTask(14, 1)},
         std::nullopt, 11, 13, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& tasks = c.tasks;
        EXPECT_EQ(sceneTaskId(app::screenshotCodeTask(tasks)), c.code);
        EXPECT_EQ(sceneTaskId(app::screenshotAgentTask(tasks)), c.agent);
        EXPECT_EQ(sceneTaskId(app::screenshotImageTask(tasks)), c.image);
        EXPECT_EQ(sceneTaskId(app::screenshotMaintenanceTask(tasks)), c.maintenance);
    }
}

TEST(ScreenshotWorkspaceScenes, ChoosesTheFirstInboxItemOfEachKind)
{
    const auto item = [](std::string key, InboxKind kind) {
        InboxItem made;
        made.key = std::move(key);
        made.kind = kind;
        return made;
    };
    Inbox inbox;
    inbox.items = {item("review-1", InboxKind::review), item("proposal-2", InboxKind::proposal),
                   item("handover-3", InboxKind::executionHandover), item("proposal-4", InboxKind::proposal)};
    const auto key = [](const InboxItem* found) { return found ? found->key : std::string("none"); };

    EXPECT_EQ(key(app::screenshotInboxItem(inbox, InboxKind::proposal)), "proposal-2");
    EXPECT_EQ(key(app::screenshotInboxItem(inbox, InboxKind::executionHandover)), "handover-3");
    EXPECT_EQ(key(app::screenshotInboxItem(inbox, InboxKind::clientRequest)), "none");
    EXPECT_EQ(key(app::screenshotInboxItem(std::nullopt, InboxKind::proposal)), "none");
}

// The first and the last column in board order are hidden, and only where a middle one stays.
TEST(ScreenshotWorkspaceScenes, HidesTheOuterColumnsOfABoardOfMoreThanTwo)
{
    const auto stage = [](std::int64_t id, StageCategory category, std::int64_t position) {
        return Stage{.id = id, .name = "Stage", .category = category, .position = position};
    };
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        std::optional<std::pair<std::int64_t, std::int64_t>> hidden;
    };
    const std::vector<Case> cases = {
        {"no stages", {}, std::nullopt},
        {"two stages", {stage(1, StageCategory::backlog, 0), stage(2, StageCategory::complete, 0)}, std::nullopt},
        {"server order is not board order",
         {stage(30, StageCategory::complete, 0), stage(10, StageCategory::inProgress, 1),
          stage(20, StageCategory::backlog, 0), stage(11, StageCategory::inProgress, 0)},
         std::pair<std::int64_t, std::int64_t>{20, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectDetail project;
        project.stages = c.stages;
        const auto hidden = app::screenshotHiddenStages(project);
        ASSERT_EQ(hidden.has_value(), c.hidden.has_value());
        if (hidden) {
            EXPECT_EQ(std::pair(hidden->first.id, hidden->second.id), *c.hidden);
        }
    }
}

} // namespace
} // namespace kestrove::test
