/*
 * Builds a fixed Project 17 with five stages, plus matching Tasks and server answers, for tests of
 * moves on the board. boardCard makes the summaries that go into the store, boardDetail turns one
 * into the fuller record, and boardTaskAnswer and boardRefusal wrap an accepted or a refused move
 * as JSON text. A test calls load, hands the result of context to the code it tries, and then
 * reads what was announced, held or toasted. The fixture's project, tasks and session are shared
 * by these steps, so a change to them between calls shows in the later ones.
 */
#pragma once

#include "Kestrove/Board/BoardMoves.h"
#include "Kestrove/Board/BoardState.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/support/TestTime.h"

#include <string>
#include <vector>

namespace kestrove::test {

// Project 17's stages, in board order.
inline const Stage boardBacklog{500, "Backlog", StageCategory::backlog, 0};
inline const Stage boardReady{501, "Ready", StageCategory::ready, 0};
inline const Stage boardDoing{502, "Doing", StageCategory::inProgress, 0};
inline const Stage boardReview{503, "Review", StageCategory::review, 0};
inline const Stage boardDone{504, "Done", StageCategory::complete, 0};

inline ProjectDetail boardProject(std::optional<ProjectRole> role = ProjectRole::member)
{
    ProjectDetail project;
    project.id = 17;
    project.name = "Lobby";
    project.key = "KV";
    project.routeColour = RouteColour::blue;
    project.role = role;
    // Server order differs from board order on purpose.
    project.stages = {boardDone, boardDoing, boardBacklog, boardReview, boardReady};
    return project;
}

// The id feeds the identifier, number and title, so boardCard(3, boardReady) is "KV-3", number 3,
// "Task 3". Cards on one stage tie at position 0 unless the caller passes positions.
inline TaskSummary boardCard(std::int64_t id, const Stage& stage, std::int64_t position = 0)
{
    TaskSummary task;
    task.id = id;
    task.identifier = "KV-" + std::to_string(id);
    task.projectId = 17;
    task.number = id;
    task.title = "Task " + std::to_string(id);
    task.stage = stage;
    task.readinessStatus = ReadinessStatus::approved;
    task.position = position;
    task.primaryOwner.id = 40;
    task.primaryOwner.name = "Ada Lovelace";
    task.updatedAt = at("2026-03-01T10:00:00Z");
    return task;
}

inline TaskDetail boardDetail(const TaskSummary& task)
{
    TaskDetail detail;
    detail.id = task.id;
    detail.identifier = task.identifier;
    detail.projectId = task.projectId;
    detail.number = task.number;
    detail.title = task.title;
    detail.stage = task.stage;
    detail.readinessStatus = task.readinessStatus;
    detail.position = task.position;
    detail.primaryOwner = task.primaryOwner;
    return detail;
}

// Takes the Task by value, so the new stage goes into the answer alone and the caller's card keeps
// its old one to compare against.
inline std::string boardTaskAnswer(TaskSummary task, const Stage& stage)
{
    task.stage = stage;
    return "{\"task\":" + encodeJSON(boardDetail(task)) + "}";
}

// Both arguments are joined in as they stand, without JSON escaping, so they must hold no quotes,
// backslashes or line breaks.
inline std::string boardRefusal(const std::string& code, const std::string& message)
{
    return "{\"error\":{\"code\":\"" + code + "\",\"message\":\"" + message + "\"}}";
}

// An app model whose store holds Project 17 and its Tasks.
class BoardModelTest : public AppModelTest {
protected:
    std::shared_ptr<app::BoardSession> session = std::make_shared<app::BoardSession>();
    std::vector<std::string> spoken;
    ProjectDetail project = boardProject();
    std::vector<TaskSummary> tasks;

    // The cards are kept in tasks as well as stored, because answerTaskReloads builds its rows
    // from that copy.
    void load(std::vector<TaskSummary> cards)
    {
        enterWorkspace();
        tasks = std::move(cards);
        model->store()->storeProjectDetail(project);
        model->store()->storeServerList(tasks, 17);
    }

    app::BoardMoveContext context(bool reduceMotion = false)
    {
        app::BoardMoveContext made;
        made.model = QPointer<app::AppModel>(model.get());
        made.store = model->store();
        made.session = session;
        // A copy taken now: later edits to the fixture's project do not reach a context already
        // made.
        made.project = std::make_shared<const ProjectDetail>(project);
        made.reduceMotion = reduceMotion;
        // Captures the fixture itself, so neither the context nor a copy of this callback may be
        // called after the test ends.
        made.announce = [this](const std::string& text) { spoken.push_back(text); };
        return made;
    }

    // Answers the reloads of the Project's Tasks that moves end with, with the Tasks as loaded.
    void answerTaskReloads()
    {
        std::string rows;
        for (const auto& task : tasks) rows += (rows.empty() ? "" : ",") + encodeJSON(task);
        while (transport->isHeld(HTTPMethod::get, "projects/17/tasks")) {
            if (!transport->respond(HTTPMethod::get, "projects/17/tasks", 200, "{\"tasks\":[" + rows + "]}")) break;
            run();
        }
    }

    // "GET tasks/3" per request still waiting for an answer.
    std::vector<std::string> heldRequests() const
    {
        std::vector<std::string> held;
        for (const auto& request : transport->held()) held.push_back(request.url);
        return held;
    }

    std::vector<std::string> toastTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& toast : model->toasts()) texts.push_back(toast.message);
        return texts;
    }
};

} // namespace kestrove::test
