/*
 * Compares the endpoints returned by the API builders with the requests they should describe,
 * without sending anything. Each table row holds a name, shape() of a built endpoint and the
 * expected method, path, query items, JSON body, upload bytes and reading of the answer, with an
 * envelope key where one applies. Paths are relative, since the client adds the server address
 * later. The tests share no state and can run in any order. Much of what they pin down is whether
 * a value is left out, sent as null or sent empty.
 */
#include "KestroveKit/API/API.h"

#include "KestroveKit/Records/DecisionRequest.h"
#include "KestroveKit/Records/HumanUpdate.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "KestroveKit/Records/ProjectHub.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "KestroveKit/Records/RecordingKey.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskField.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskImportResult.h"
#include "KestroveKit/Records/TaskLabel.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include "EndpointShape.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using namespace kestrove::shapes;

// The reference goes into the path as a single segment, so a/b;c becomes a%2Fb%3Bc; an unescaped
// slash would address another resource. An absent scope or resolution is sent as null, while
// absent fields of updateChecklistStep are dropped, so passing nothing there yields {}.
TEST(APIBuildersTest, Tasks)
{
    TaskChanges changes;
    // Clearing differs from leaving the date alone: it must be sent as "due_on":null, because
    // without the key the request would not mention the date at all. Fields left unset stay out of
    // the body.
    changes.dueOn = DateChange::clear();
    // withdrawReadiness is a DELETE with a JSON body, unlike the other deletions here. deleteTask
    // expects no content, whereas removing a dependency, step or co-owner answers with the task.
    // Text is passed on as given: " done " keeps its blanks, and an empty override reason is still
    // sent as "".
    check({
        {"task", shape(API::task("31")), {M::get, "tasks/31", {}, {}, {}, A::envelope, "task"}},
        {"task ref is one segment", shape(API::task("a/b;c")), {M::get, "tasks/a%2Fb%3Bc", {}, {}, {}, A::envelope, "task"}},
        {"updateTask", shape(API::updateTask("31", changes)),
         {M::patch, "tasks/31", {}, R"({"task":{"due_on":null}})", {}, A::envelope, "task"}},
        {"deleteTask", shape(API::deleteTask("31")), {M::delete_, "tasks/31", {}, {}, {}, A::noContent, ""}},
        {"approveReadiness", shape(API::approveReadiness("31", std::nullopt)),
         {M::post, "tasks/31/readiness_approval", {}, R"({"scope":null})", {}, A::envelope, "task"}},
        {"withdrawReadiness", shape(API::withdrawReadiness("31", "late")),
         {M::delete_, "tasks/31/readiness_approval", {}, R"({"reason":"late"})", {}, A::envelope, "task"}},
        {"addDependency", shape(API::addDependency("31", "12")),
         {M::post, "tasks/31/dependencies", {}, R"({"prerequisite_id":"12"})", {}, A::envelope, "task"}},
        {"removeDependency", shape(API::removeDependency("31", 8)),
         {M::delete_, "tasks/31/dependencies/8", {}, {}, {}, A::envelope, "task"}},
        {"overrideDependency", shape(API::overrideDependency("31", 8, "")),
         {M::post, "tasks/31/dependencies/8/override", {}, R"({"reason":""})", {}, A::envelope, "task"}},
        {"raiseBlocker", shape(API::raiseBlocker("31", "stuck")),
         {M::post, "tasks/31/blockers", {}, R"({"description":"stuck"})", {}, A::envelope, "task"}},
        {"resolveBlocker", shape(API::resolveBlocker("31", 2, std::nullopt)),
         {M::post, "tasks/31/blockers/2/resolution", {}, R"({"resolution":null})", {}, A::envelope, "task"}},
        {"humanUpdates", shape(API::humanUpdates("31")),
         {M::get, "tasks/31/human_updates", {}, {}, {}, A::envelope, "humanUpdates"}},
        {"addHumanUpdate", shape(API::addHumanUpdate("31", HumanUpdateKind::completion, " done ")),
         {M::post, "tasks/31/human_updates", {}, R"({"body":" done ","kind":"completion"})", {}, A::envelope, "task"}},
        {"addChecklistStep", shape(API::addChecklistStep("31", "Write")),
         {M::post, "tasks/31/checklist_steps", {}, R"({"title":"Write"})", {}, A::envelope, "task"}},
        {"updateChecklistStep", shape(API::updateChecklistStep("31", 5, std::nullopt, std::nullopt, true)),
         {M::patch, "tasks/31/checklist_steps/5", {}, R"({"done":true})", {}, A::envelope, "task"}},
        {"updateChecklistStep nothing", shape(API::updateChecklistStep("31", 5, std::nullopt, std::nullopt, std::nullopt)),
         {M::patch, "tasks/31/checklist_steps/5", {}, "{}", {}, A::envelope, "task"}},
        {"deleteChecklistStep", shape(API::deleteChecklistStep("31", 5)),
         {M::delete_, "tasks/31/checklist_steps/5", {}, {}, {}, A::envelope, "task"}},
        {"addCoOwner", shape(API::addCoOwner("31", 4)),
         {M::post, "tasks/31/co_owners", {}, R"({"user_id":4})", {}, A::envelope, "task"}},
        {"removeCoOwner", shape(API::removeCoOwner("31", 4)),
         {M::delete_, "tasks/31/co_owners/4", {}, {}, {}, A::envelope, "task"}},
        {"taskCode", shape(API::taskCode("31")), {M::get, "tasks/31/code", {}, {}, {}, A::wholeBody, ""}},
        {"taskSummaries", shape(API::taskSummaries("12", TaskFilter{.standaloneOnly = true})),
         {M::get, "projects/12/tasks", {{"standalone", "true"}}, {}, {}, A::envelope, "tasks"}},
        {"createTask", shape(API::createTask("12", NewTask{.title = "T"})),
         {M::post, "projects/12/tasks", {}, R"({"task":{"title":"T"}})", {}, A::envelope, "task"}},
        {"taskHistory", shape(API::taskHistory("31", 120, std::nullopt)),
         {M::get, "tasks/31/history", {{"before", "120"}}, {}, {}, A::wholeBody, ""}},
        {"projectHistory", shape(API::projectHistory("12", 7, 50)),
         {M::get, "projects/12/history", {{"before", "7"}, {"limit", "50"}}, {}, {}, A::wholeBody, ""}},
    });
}

// Passing false for archived projects adds no query item, rather than include_archived=false.
// Changes are wrapped in a "project" object even when nothing is set, so that body is
// {"project":{}}.
TEST(APIBuildersTest, Projects)
{
    ProjectChanges rename;
    rename.name = "Web";
    // saveBoard keeps the order it is given: {4, 2} stays [4,2] and is not sorted. An empty list
    // is written as [], so a board that hides nothing can be saved; dropping the key would lose
    // that request.
    check({
        {"list", shape(API::projects(false)), {M::get, "projects", {}, {}, {}, A::envelope, "projects"}},
        {"list with archived", shape(API::projects(true)),
         {M::get, "projects", {{"include_archived", "true"}}, {}, {}, A::envelope, "projects"}},
        {"one", shape(API::project("a/b")), {M::get, "projects/a%2Fb", {}, {}, {}, A::envelope, "project"}},
        {"create", shape(API::createProject(rename)),
         {M::post, "projects", {}, R"({"project":{"name":"Web"}})", {}, A::envelope, "project"}},
        {"update", shape(API::updateProject("12", ProjectChanges{})),
         {M::patch, "projects/12", {}, R"({"project":{}})", {}, A::envelope, "project"}},
        {"board", shape(API::saveBoard("12", {4, 2})),
         {M::patch, "projects/12/board", {}, R"({"board":{"hidden_stage_ids":[4,2]}})", {}, A::envelope, "project"}},
        {"empty board", shape(API::saveBoard("12", {})),
         {M::patch, "projects/12/board", {}, R"({"board":{"hidden_stage_ids":[]}})", {}, A::envelope, "project"}},
    });
}

// tasks() and taskSummaries() use the same path but read the answer differently: here the whole
// body is decoded, there the "tasks" key of an envelope.
TEST(APIBuildersTest, TaskListsMovesAndHandovers)
{
    // The filter's items come first and complete=recent follows them; with false no complete item
    // is sent. Placing above task 17 becomes before_task_id 17, below it after_task_id 17, and
    // without a place just the stage is sent. JSON keys are expected in alphabetical order, so
    // before_task_id stands ahead of stage_id.
    check({
        {"recent complete only", shape(API::tasks("12", TaskFilter{}, true)),
         {M::get, "projects/12/tasks", {{"complete", "recent"}}, {}, {}, A::wholeBody, ""}},
        {"all complete", shape(API::tasks("12", TaskFilter{.deliverableId = 5, .stageId = 9}, false)),
         {M::get, "projects/12/tasks", {{"deliverable_id", "5"}, {"stage_id", "9"}}, {}, {}, A::wholeBody, ""}},
        {"recent complete of a filter", shape(API::tasks("12", TaskFilter{.standaloneOnly = true}, true)),
         {M::get, "projects/12/tasks", {{"standalone", "true"}, {"complete", "recent"}}, {}, {}, A::wholeBody, ""}},
        {"move", shape(API::moveTask("31", 6, std::nullopt)),
         {M::put, "tasks/31/stage", {}, R"({"stage_id":6})", {}, A::envelope, "task"}},
        {"move above", shape(API::moveTask("31", 6, TaskPlace::above(17))),
         {M::put, "tasks/31/stage", {}, R"({"before_task_id":17,"stage_id":6})", {}, A::envelope, "task"}},
        {"move below", shape(API::moveTask("31", 6, TaskPlace::below(17))),
         {M::put, "tasks/31/stage", {}, R"({"after_task_id":17,"stage_id":6})", {}, A::envelope, "task"}},
        {"priority", shape(API::setTaskPriority("31", TaskPlace::below(17))),
         {M::patch, "tasks/31/priority", {}, R"({"after_task_id":17})", {}, A::envelope, "task"}},
        {"handover", shape(API::acknowledgeHandover(3)),
         {M::post, "execution_handovers/3/acknowledge", {}, {}, {}, A::envelope, "executionHandover"}},
        {"hub", shape(API::projectHub(12)), {M::get, "projects/12/overview", {}, {}, {}, A::envelope, "overview"}},
        {"hub seen", shape(API::markProjectHubSeen(12, *platform::parseISO8601("2026-03-01T09:30:00Z"))),
         {M::patch, "projects/12/overview", {}, R"({"seen":{"at":"2026-03-01T09:30:00.000Z"}})", {}, A::wholeBody,
          ""}},
    });
}

// Listing and creating go through the project's path, while a single request is addressed by its
// own number with no project. Withdrawing posts no body; answering sends the text as "response".
TEST(APIBuildersTest, DecisionRequests)
{
    // Even DecisionRequestStatus::unknown is sent, as status=unknown; leaving the filter out takes
    // std::nullopt. A subject adds two keys together, so deliverable(4) yields subject_id 4 and
    // subject_type "deliverable". Without a subject neither key is present, not even as null.
    check({
        {"list", shape(API::decisionRequests("12", std::nullopt)),
         {M::get, "projects/12/decision_requests", {}, {}, {}, A::envelope, "decisionRequests"}},
        {"list by status", shape(API::decisionRequests("12", DecisionRequestStatus::unknown)),
         {M::get, "projects/12/decision_requests", {{"status", "unknown"}}, {}, {}, A::envelope, "decisionRequests"}},
        {"create", shape(API::createDecisionRequest("12", "Ship?", 3, std::nullopt)),
         {M::post, "projects/12/decision_requests", {}, R"({"question":"Ship?","responder_id":3})", {}, A::envelope,
          "decisionRequest"}},
        {"create about a deliverable",
         shape(API::createDecisionRequest("12", "Ship?", 3, API::DecisionSubject::deliverable(4))),
         {M::post, "projects/12/decision_requests", {},
          R"({"question":"Ship?","responder_id":3,"subject_id":4,"subject_type":"deliverable"})", {}, A::envelope,
          "decisionRequest"}},
        {"one", shape(API::decisionRequest(9)), {M::get, "decision_requests/9", {}, {}, {}, A::envelope, "decisionRequest"}},
        {"answer", shape(API::answerDecisionRequest(9, "Yes")),
         {M::post, "decision_requests/9/answer", {}, R"({"response":"Yes"})", {}, A::envelope, "decisionRequest"}},
        {"withdraw", shape(API::withdrawDecisionRequest(9)),
         {M::post, "decision_requests/9/withdraw", {}, {}, {}, A::envelope, "decisionRequest"}},
    });
}

// An upload's bytes are the body itself, so the file name travels as a query item. Downloads are
// read as raw bytes, while uploads answer with an envelope whose key depends on the call: "image",
// "task" or "file".
TEST(APIBuildersTest, LabelsImagesAndFiles)
{
    // "Screen Shot 1.png" stays unescaped in the endpoint because the client encodes query items
    // when it builds the URL; escaping here too would encode the name twice. The upload "\x89PNG"
    // is four bytes: P is no hex digit, so the escape ends after 89.
    check({
        {"createLabel", shape(API::createLabel("12", "Urgent", RouteColour::red)),
         {M::post, "projects/12/labels", {}, R"({"label":{"colour":"red","name":"Urgent"}})", {}, A::wholeBody, ""}},
        {"updateLabel nothing", shape(API::updateLabel("12", 3, TaskLabelChanges{})),
         {M::patch, "projects/12/labels/3", {}, R"({"label":{}})", {}, A::wholeBody, ""}},
        {"deleteLabel", shape(API::deleteLabel("12", 3)), {M::delete_, "projects/12/labels/3", {}, {}, {}, A::wholeBody, ""}},
        {"uploadTaskImage", shape(API::uploadTaskImage("12", "Screen Shot 1.png", "\x89PNG")),
         {M::post, "projects/12/task_images", {{"filename", "Screen Shot 1.png"}}, {}, "\x89PNG", A::envelope, "image"}},
        {"addTaskImage of no bytes", shape(API::addTaskImage("31", "a.png", "")),
         {M::post, "tasks/31/images", {{"filename", "a.png"}}, {}, "", A::envelope, "task"}},
        {"removeTaskImage", shape(API::removeTaskImage("31", 6)),
         {M::delete_, "tasks/31/images/6", {}, {}, {}, A::envelope, "task"}},
        {"taskImage", shape(API::taskImage("31", 6)), {M::get, "tasks/31/images/6", {}, {}, {}, A::rawBytes, ""}},
        {"uploadQuestionFile", shape(API::uploadQuestionFile("31", "notes.txt", "hi")),
         {M::post, "tasks/31/question_files", {{"filename", "notes.txt"}}, {}, "hi", A::envelope, "file"}},
        {"questionFile", shape(API::questionFile("31", 2, 3)),
         {M::get, "tasks/31/questions/2/files/3", {}, {}, {}, A::rawBytes, ""}},
    });
}

// Withdrawing a question and undoing that share one path and differ by method: POST creates the
// withdrawal, DELETE removes it.
TEST(APIBuildersTest, QuestionsKeysFieldsImportAndExport)
{
    TaskFieldChanges rename;
    // With the name alone set, the updateField body holds nothing else, unlike createField, which
    // sends kind, name and options even when options is empty.
    rename.name = "Size";
    // askQuestion sends its five keys whatever their values: false and [] are written out, not
    // dropped. editQuestion sends just body, everyone and mention_ids. An import carries the
    // file's contents as a JSON string, not as an upload, and a missing file name as null.
    check({
        {"askQuestion of nobody", shape(API::askQuestion("31", "Why?", {}, false, {}, false)),
         {M::post, "tasks/31/questions", {},
          R"({"body":"Why?","everyone":false,"files":[],"mention_agent":false,"mention_ids":[]})", {}, A::envelope,
          "task"}},
        {"askQuestion", shape(API::askQuestion("31", "Why?", {3, 8}, true, {"s1"}, true)),
         {M::post, "tasks/31/questions", {},
          R"({"body":"Why?","everyone":true,"files":["s1"],"mention_agent":true,"mention_ids":[3,8]})", {},
          A::envelope, "task"}},
        {"editQuestion", shape(API::editQuestion("31", 2, "Why not?", {8}, false)),
         {M::patch, "tasks/31/questions/2", {}, R"({"body":"Why not?","everyone":false,"mention_ids":[8]})", {},
          A::envelope, "task"}},
        {"answerQuestion", shape(API::answerQuestion("31", 2, "Because")),
         {M::post, "tasks/31/questions/2/answers", {}, R"({"body":"Because"})", {}, A::envelope, "task"}},
        {"withdrawQuestion", shape(API::withdrawQuestion("31", 2)),
         {M::post, "tasks/31/questions/2/withdrawal", {}, {}, {}, A::envelope, "task"}},
        {"undoQuestionWithdrawal", shape(API::undoQuestionWithdrawal("31", 2)),
         {M::delete_, "tasks/31/questions/2/withdrawal", {}, {}, {}, A::envelope, "task"}},
        {"makeRecordingKey", shape(API::makeRecordingKey("Ann's laptop")),
         {M::post, "recording_keys", {}, R"({"name":"Ann's laptop"})", {}, A::wholeBody, ""}},
        {"createField", shape(API::createField("12", "Notes", TaskFieldKind::text, {})),
         {M::post, "projects/12/fields", {}, R"({"field":{"kind":"text","name":"Notes","options":[]}})", {},
          A::wholeBody, ""}},
        {"updateField", shape(API::updateField("12", 4, rename)),
         {M::patch, "projects/12/fields/4", {}, R"({"field":{"name":"Size"}})", {}, A::wholeBody, ""}},
        {"deleteField", shape(API::deleteField("12", 4)), {M::delete_, "projects/12/fields/4", {}, {}, {}, A::wholeBody, ""}},
        {"export", shape(API::exportTasks("12", TaskExportFormat::kestrove)),
         {M::get, "projects/12/tasks/export", {{"format", "json"}}, {}, {}, A::rawBytes, ""}},
        {"import dry run", shape(API::importTasks("12", TaskImportFile{"a,b", std::nullopt, true}, true)),
         {M::post, "projects/12/tasks/import", {},
          R"({"content":"a,b","deliverables_from_sections":true,"dry_run":true,"filename":null})", {}, A::envelope,
          "import"}},
    });
    // Reads a format name back into the enum. "json" must give kestrove, the same pair the export
    // row uses in the other direction; if one side changed alone, a name written out would no
    // longer be read back.
    EXPECT_EQ(taskExportFormat("json"), TaskExportFormat::kestrove);
    EXPECT_EQ(taskExportFormat("csv"), TaskExportFormat::csv);
    // Matching is case-sensitive, so "CSV" is not taken for csv.
    EXPECT_EQ(taskExportFormat("CSV"), std::nullopt);
    // An unknown name gives std::nullopt rather than a default format, leaving the choice to the
    // caller.
    EXPECT_EQ(taskExportFormat("xml"), std::nullopt);
}

// Both timeline pages ask for with_review=1, and the earlier one adds its cursor as before. The
// week's time zone is sent with or without a date; on is added when a date is given.
TEST(APIBuildersTest, TimelineAndWeek)
{
    // The dereference relies on the literal being a valid time. It has no fraction, yet the read
    // row expects .000Z: whole seconds are still written with milliseconds.
    const auto at = *platform::parseISO8601("2026-03-01T09:30:00Z");
    // "c/9" and "Europe/Berlin" keep their slashes, as escaping is left to the building of the
    // URL. Year 987 tests the padding: make(987, 3, 5) must become 0987-03-05.
    check({
        {"newest page", shape(API::projectTimeline(42, std::nullopt)),
         {M::get, "projects/42/timeline", {{"with_review", "1"}}, {}, {}, A::wholeBody, ""}},
        {"earlier page", shape(API::projectTimeline(42, "c/9")),
         {M::get, "projects/42/timeline", {{"with_review", "1"}, {"before", "c/9"}}, {}, {}, A::wholeBody, ""}},
        {"read", shape(API::markTimelineRead(42, at)),
         {M::patch, "projects/42/timeline", {}, R"({"read":{"at":"2026-03-01T09:30:00.000Z"}})", {}, A::wholeBody, ""}},
        {"this week", shape(API::personalWeek(std::nullopt, "Europe/Berlin")),
         {M::get, "week", {{"time_zone", "Europe/Berlin"}}, {}, {}, A::envelope, "week"}},
        {"another week", shape(API::personalWeek(CalendarDate::make(987, 3, 5), "UTC")),
         {M::get, "week", {{"time_zone", "UTC"}, {"on", "0987-03-05"}}, {}, {}, A::envelope, "week"}},
    });
}

} // namespace
} // namespace kestrove
