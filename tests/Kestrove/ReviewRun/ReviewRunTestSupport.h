/*
 * Gives the review-run tests fixed records, a recorder for log lines and a fixture that drives a
 * run against a held transport. A test usually loads Tasks, starts a run over Inbox items, lets
 * the model send its writes, and then answers or refuses them. The records, the items and the
 * server's answers agree on their ids and on one Project, so a stop finds its Task. Writes stay
 * held until a test answers them, which lets it look at the state in between.
 */
#pragma once

// A signed-in model with a Project of review stages, Tasks waiting for review and the log of the
// run's finish, for the review-run tests.

#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/support/kit/TaskFixtures.h"

#include <QLoggingCategory>
#include <QString>

#include <string>
#include <vector>

namespace kestrove::test {

// The lines written to the review run's log while it lives.
class ReviewRunLogRecorder {
public:
    // Qt has one message handler for the whole process, so recorders must not overlap: when an
    // inner one ends it clears the shared pointer, and an outer one would record nothing from then
    // on.
    ReviewRunLogRecorder()
    {
        // The pointer is set before the handler is installed, so the first message handled already
        // finds its recorder.
        current() = this;
        previous_ = qInstallMessageHandler(&ReviewRunLogRecorder::handle);
    }
    ~ReviewRunLogRecorder()
    {
        // The earlier handler goes back first; only then is the pointer cleared.
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    // The shared pointer holds this object's address, so a copy would restore the handler a second
    // time and clear a pointer that isn't its own.
    ReviewRunLogRecorder(const ReviewRunLogRecorder&) = delete;
    ReviewRunLogRecorder& operator=(const ReviewRunLogRecorder&) = delete;

    std::vector<std::string> lines;

private:
    // Qt takes a plain function as its handler, which can't carry an object. This static slot is
    // how handle() finds the recorder.
    static ReviewRunLogRecorder*& current()
    {
        static ReviewRunLogRecorder* recorder = nullptr;
        return recorder;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // Keeps only info messages of the finish's category. The category is checked for null
        // before a string is made of it, and compared by its text, not its address. Other messages
        // are dropped while the recorder lives and don't reach the earlier handler.
        if (current() && type == QtInfoMsg && context.category &&
            std::string(context.category) == app::reviewRunFinishLog().categoryName())
            current()->lines.push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

constexpr std::int64_t reviewProjectId = 5;
constexpr std::int64_t backlogStage = 10, progressStage = 20, firstReviewStage = 30, secondReviewStage = 31,
                       completeStage = 40;

// The second of the review Project's review stages.
inline Stage inReview() { return Stage{secondReviewStage, "Design review", StageCategory::review, 1}; }

inline ProjectDetail reviewProject(bool withReview = true)
{
    ProjectDetail project;
    project.id = reviewProjectId;
    project.name = "Harbour";
    project.key = "HB";
    // Tests use stages[0] as the backlog, so it must stay first. The review stages are added after
    // "Complete", so their place in the list doesn't follow the flow of work; without them the
    // Project has nowhere to review.
    project.stages = {Stage{backlogStage, "Backlog", StageCategory::backlog, 0},
                      Stage{progressStage, "In progress", StageCategory::inProgress, 0},
                      Stage{completeStage, "Complete", StageCategory::complete, 0}};
    if (withReview) {
        project.stages.push_back(Stage{firstReviewStage, "Review", StageCategory::review, 0});
        project.stages.push_back(Stage{secondReviewStage, "Design review", StageCategory::review, 1});
    }
    return project;
}

inline TaskDetail reviewTask(std::int64_t id, Stage stage, ReadinessStatus readiness = ReadinessStatus::approved)
{
    TaskDetail task;
    task.id = id;
    task.identifier = "HB-" + std::to_string(id);
    task.title = "Task " + std::to_string(id);
    task.projectId = reviewProjectId;
    task.stage = std::move(stage);
    task.readinessStatus = readiness;
    task.permissions.canConfirmCompletion = true;
    return task;
}

// The server's answer to a Task request: a detail of that Task.
inline std::string taskAnswer(std::int64_t id)
{
    // Only the id and the Project are replaced. The rest, the stage included, is the general
    // fixture's, so an answer doesn't reflect the change that a write asked for.
    auto task = taskDetailFixture();
    task["id"] = id;
    task["project_id"] = reviewProjectId;
    return nlohmann::json{{"task", task}}.dump();
}

inline std::string methodName(HTTPMethod method)
{
    switch (method) {
    case HTTPMethod::get: return "GET";
    case HTTPMethod::post: return "POST";
    case HTTPMethod::put: return "PUT";
    case HTTPMethod::patch: return "PATCH";
    case HTTPMethod::delete_: return "DELETE";
    }
    // Reached only by a value outside the named methods, as each case returns.
    return "?";
}

class ReviewRunModelTest : public AppModelTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because entering the workspace needs what it sets up.
        AppModelTest::SetUp();
        enterWorkspace();
    }

    static InboxItem item(const std::string& key, InboxKind kind, std::optional<std::int64_t> taskId)
    {
        auto made = briefInboxItem(key, kind, taskId);
        // The same "HB-" form as reviewTask gives, so an item and its Task agree. An item without
        // a Task has no identifier to set.
        if (taskId) made.task->identifier = "HB-" + std::to_string(*taskId);
        return made;
    }
    // Hands the store a whole new Inbox. Leaving out an item that a running stop came from makes
    // the run mark that stop as settled.
    void inboxWith(const std::vector<InboxItem>& items)
    {
        Inbox inbox;
        inbox.items = items;
        model->store()->setReceivedInbox(inbox);
    }
    void loaded(const std::vector<TaskDetail>& tasks, bool withReview = true)
    {
        // The details hold this one Project and just the Tasks given; an empty list makes a stop
        // wait for its Task.
        model->store()->setProjectDetails({{reviewProjectId, reviewProject(withReview)}});
        IdTable<TaskDetail> details;
        for (const auto& task : tasks) details.emplace(task.id, task);
        model->store()->setTaskDetails(details);
    }
    // Starts a run over the items in their order, each also in the Inbox.
    void runOver(const std::vector<InboxItem>& items)
    {
        inboxWith(items);
        app::startReviewRunInOrder(*model, items);
        run();
    }
    // Valid only while a run exists. After the run is left, check model->reviewRun() instead.
    const app::ReviewRunSession& session() const { return *model->reviewRun(); }
    void typeNote(const std::string& key, const std::string& note)
    {
        // Writes to the session directly, past the note field, so it needs a run but no view.
        model->editReviewRun([&](auto& session) { session->notes[key] = note; });
    }
    // The writes waiting for an answer; loads aside.
    std::vector<std::string> held() const
    {
        std::vector<std::string> paths;
        for (const auto& request : transport->held())
            if (request.method != HTTPMethod::get) paths.push_back(methodName(request.method) + " " + apiPath(request));
        return paths;
    }
    std::vector<std::string> sentWrites() const
    {
        // Unlike held(), this includes writes that were already answered, in the form "PUT
        // tasks/1/stage".
        std::vector<std::string> paths;
        for (const auto& request : transport->requests())
            if (request.method != HTTPMethod::get)
                paths.push_back(methodName(request.method) + " " + apiPath(request));
        return paths;
    }
    // Answers every held write with the Task's detail, or with `status` when it is an error.
    void answerWrites(int status = 200)
    {
        for (const auto& request : transport->held()) {
            if (request.method == HTTPMethod::get) continue;
            // A success carries the detail of Task 1 whatever path was written to, so a test that
            // depends on another Task's answer must respond itself.
            if (status == 200) transport->respond(request.method, apiPath(request), 200, taskAnswer(1));
            else transport->respond(request.method, apiPath(request), status, R"({"error":"refused"})");
            // Lets the model act on this answer before the next write gets its own.
            run();
        }
    }
};

} // namespace kestrove::test
