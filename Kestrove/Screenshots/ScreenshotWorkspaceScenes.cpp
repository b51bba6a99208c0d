/*
 * Drives the app model through a fixed series of screens and writes a picture of each. A step
 * changes the model, waits for the views to settle and then writes the main window or the sheet
 * over it. The stages share one model and each starts from what the one before left, so their
 * order matters: stageOverviewScreens opens the workspace that the brief and Project stages rely
 * on. The choice functions pick a record from the data or answer null or nothing, and a step
 * without its record is mostly skipped. A cancelled wait throws and so ends the whole chain of
 * stages.
 */
#include "Kestrove/Screenshots/ScreenshotWorkspaceScenes.h"

#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Screenshots/ScreenshotMode.h"
#include "Kestrove/Screenshots/ScreenshotStaging.h"
#include "Kestrove/Screenshots/ScreenshotSteps.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskViewFilter.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QWidget>

#include <algorithm>
#include <exception>
#include <string>

namespace kestrove::app {

namespace {

// The pointer leads into `tasks`, so it holds only while that vector lives unchanged; null when no
// Task passes `keep`.
template <class Keep>
const TaskDetail* firstWorkspaceSceneTask(const std::vector<TaskDetail>& tasks, Keep keep)
{
    const auto found = std::find_if(tasks.begin(), tasks.end(), keep);
    return found == tasks.end() ? nullptr : &*found;
}

// The views load, lay out and finish their motion meanwhile. A run cancelled during the wait (the
// app is closing) ends here: its views are going away.
Task<void> workspaceSceneWait(double seconds)
{
    co_await screenshotPause(seconds);
    // screenshotPause swallows the cancellation, so it has to be asked for again here; otherwise
    // the run would go on staging screens after a cancel.
    checkCancellation();
}

// Stems end in a hyphen because the pass's appearance and ".png" follow directly.
void writeWorkspaceScene(const ScreenshotPass& pass, const char* stem)
{
    writeScreenshot(pass, pass.mainWindow, stem);
}

// A sheet is written alone; it is taken down whether or not it came.
Task<void> photographWorkspaceSheet(ScreenshotPass pass, WorkspaceSheet sheet, std::string stem)
{
    pass.model.setSheet(std::move(sheet));
    co_await workspaceSceneWait(1.5);
    // Only a visible window-modal dialog over the main window counts; if none is up after 1.5 s,
    // no file is written.
    if (auto* shown = attachedSheet(pass.mainWindow)) writeScreenshot(pass, *shown, stem);
    pass.model.setSheet(std::nullopt);
    // Gives the sheet time to go, so the next look for an attached sheet does not find this one.
    co_await workspaceSceneWait(0.8);
}

// Warms the store's copy of the Task; a failure is the store's to report.
Task<void> loadWorkspaceSceneTask(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId)
{
    try {
        // The coroutine holds its own shared pointer, so the store outlives the load even if the
        // model lets go of it.
        co_await store->loadTask(taskId);
    } catch (const Cancelled&) {
        // Passed on ahead of the broad handler: a cancelled load ends the run, while a failed one
        // only leaves the Task unloaded.
        throw;
    } catch (const std::exception&) {
    }
}

// "04-board-refused-move-" and, on a board of more than two stages, "30-board-hidden-columns-".
Task<void> stageBoardScreens(ScreenshotPass pass, std::int64_t projectId)
{
    AppModel& model = pass.model;
    if (const auto* code = screenshotCodeTask(SampleData::taskDetails()))
        co_await loadWorkspaceSceneTask(model.store(), code->id);
    stageScreenshotProject(model, projectId, ProjectMode::board);
    co_await workspaceSceneWait(2.5);
    // Without a hold the picture is still written under the same name and shows the plain board.
    if (auto hold = screenshotRefusedMoveHold(model, projectId)) {
        model.setInjectedHold(std::move(hold));
        co_await workspaceSceneWait(1.4);
    }
    writeWorkspaceScene(pass, "04-board-refused-move-");

    const auto& details = model.store()->projectDetails();
    const auto detail = details.find(projectId);
    if (detail == details.end()) co_return;
    const auto stages = screenshotHiddenStages(detail->second);
    if (!stages) co_return;
    // A copy: the store may replace its detail while the columns are hidden.
    const ProjectDetail project = detail->second;
    // The hold goes first, so it does not appear in the picture of the hidden columns.
    model.setInjectedHold(std::nullopt);
    model.setHiddenColumns(project,
                           hideScreenshotColumns(model.hiddenColumns(project), project, stages->first, stages->second));
    co_await workspaceSceneWait(1.6);
    writeWorkspaceScene(pass, "30-board-hidden-columns-");
    // An empty list leaves no column hidden for the screens that follow.
    model.setHiddenColumns(project, HiddenColumnsChange::replace({}));
    co_await workspaceSceneWait(0.6);
}

// The Task pages, the image viewer, the command bar and the two sheets.
Task<void> stageTaskScreens(ScreenshotPass pass, std::int64_t projectId)
{
    AppModel& model = pass.model;
    const auto& tasks = SampleData::taskDetails();
    if (const auto* agentTask = screenshotAgentTask(tasks)) {
        // The Project is still in timeline mode from the step before, so it returns to the board
        // before the Task opens.
        model.setProjectMode(ProjectMode::board, projectId);
        model.openTask(agentTask->id);
        co_await workspaceSceneWait(3);
        writeWorkspaceScene(pass, "06-task-");
    }
    if (const auto* imageTask = screenshotImageTask(tasks)) {
        model.openTask(imageTask->id);
        co_await workspaceSceneWait(3);
        writeWorkspaceScene(pass, "20-task-images-");
        // Index 0 exists, since screenshotImageTask only picks a Task whose image list is not
        // empty.
        model.openImageViewer(*imageTask, 0);
        co_await workspaceSceneWait(2);
        writeWorkspaceScene(pass, "21-image-viewer-");
        model.closeImageViewer();
        co_await workspaceSceneWait(0.8);
    }

    model.setIsCommandBarPresented(true);
    co_await workspaceSceneWait(1.2);
    writeWorkspaceScene(pass, "07-command-bar-");
    // No wait is needed here: photographWorkspaceSheet waits 1.5 s before it writes, which also
    // covers the bar's closing.
    model.setIsCommandBarPresented(false);

    const WorkspaceSheet newProject{WorkspaceSheet::NewProject{}};
    co_await photographWorkspaceSheet(pass, newProject, "09-new-project-");
    const WorkspaceSheet weekSign{WorkspaceSheet::WeekSign{}};
    co_await photographWorkspaceSheet(pass, weekSign, "35-your-week-as-a-sign-");

    if (const auto* maintenance = screenshotMaintenanceTask(tasks)) {
        model.openTask(maintenance->id);
        co_await workspaceSceneWait(3);
        writeWorkspaceScene(pass, "10-maintenance-task-");
    }
}

// The two Decisions items; each is looked up in the inbox as it stands at its step.
Task<void> stageInboxItemScreens(ScreenshotPass pass)
{
    AppModel& model = pass.model;
    // The store answers a copy of its inbox.
    const auto before = model.store()->inbox();
    if (const auto* handover = screenshotInboxItem(before, InboxKind::executionHandover)) {
        const std::string key = handover->key;
        // Decisions is entered from the overview and not from whatever page the Task screens left
        // open.
        model.navigate(Destination::overview());
        co_await workspaceSceneWait(0.8);
        // The key is set before navigating, so the item is already the focused one when Decisions
        // opens.
        model.setFocusedInboxKey(key);
        model.navigate(Destination::decisions());
        co_await workspaceSceneWait(2);
        writeWorkspaceScene(pass, "13-decisions-taken-over-");
    }
    const auto after = model.store()->inbox();
    if (const auto* proposal = screenshotInboxItem(after, InboxKind::proposal)) {
        model.setFocusedInboxKey(proposal->key);
        // With a handover found, Decisions is already showing and only the focus moves; without
        // one, this is the step that leaves the Task page.
        model.navigate(Destination::decisions());
        co_await workspaceSceneWait(2);
        writeWorkspaceScene(pass, "15-waiting-on-you-proposal-");
    }
}

} // namespace

// Both optionals are tested, so a Task that has code but no pull request is passed over.
const TaskDetail* screenshotCodeTask(const std::vector<TaskDetail>& tasks)
{
    return firstWorkspaceSceneTask(
        tasks, [](const TaskDetail& task) { return task.code && task.code->pullRequestURL().has_value(); });
}

// The fallback ignores both conditions. For a maintenance Task with an agent followed by a Task
// without one, nothing matches and the first is returned although it is maintenance. Null only for
// an empty list.
const TaskDetail* screenshotAgentTask(const std::vector<TaskDetail>& tasks)
{
    const auto* agent = firstWorkspaceSceneTask(
        tasks, [](const TaskDetail& task) { return task.executionAgent && !task.maintenance; });
    if (agent || tasks.empty()) return agent;
    return &tasks.front();
}

const TaskDetail* screenshotImageTask(const std::vector<TaskDetail>& tasks)
{
    return firstWorkspaceSceneTask(tasks, [](const TaskDetail& task) { return !task.imageList().empty(); });
}

const TaskDetail* screenshotMaintenanceTask(const std::vector<TaskDetail>& tasks)
{
    return firstWorkspaceSceneTask(tasks, [](const TaskDetail& task) { return task.maintenance.has_value(); });
}

// The result points into `inbox`, so callers keep the inbox in a local for as long as they use the
// item. No inbox and no match both give null.
const InboxItem* screenshotInboxItem(const std::optional<Inbox>& inbox, InboxKind kind)
{
    if (!inbox) return nullptr;
    const auto found = std::find_if(inbox->items.begin(), inbox->items.end(),
                                    [kind](const InboxItem& item) { return item.kind == kind; });
    return found == inbox->items.end() ? nullptr : &*found;
}

TaskViewFilter screenshotListFilter()
{
    TaskViewFilter filter;
    filter.statuses = {StageCategory::ready, StageCategory::inProgress, StageCategory::review};
    return filter;
}

std::optional<std::pair<Stage, Stage>> screenshotHiddenStages(const ProjectDetail& project)
{
    const auto stages = project.sortedStages();
    // On two stages, the first and the last would be the whole board; with three, the middle one
    // stays in view. The pair holds copies, so it outlives the local list.
    if (stages.size() <= 2) return std::nullopt;
    return std::pair{stages.front(), stages.back()};
}

// The first picture takes the sign-in mode as it stands; the three after it each set their own
// mode and wait 1.2 s.
Task<void> stageSignInScreens(ScreenshotPass pass)
{
    AppModel& model = pass.model;
    co_await workspaceSceneWait(2.4);
    writeWorkspaceScene(pass, "01-sign-in-");
    model.signOut();

    model.setSignInMode(SignInMode::createAccount);
    co_await workspaceSceneWait(1.2);
    writeWorkspaceScene(pass, "08-create-account-");

    model.stageSignInScreen(SignInMode::forgotPassword);
    co_await workspaceSceneWait(1.2);
    writeWorkspaceScene(pass, "17-forgot-password-");

    model.stageSignInScreen(SignInMode::resetPassword);
    co_await workspaceSceneWait(1.2);
    writeWorkspaceScene(pass, "18-reset-password-");
    model.signOut();
}

Task<void> stageOverviewScreens(ScreenshotPass pass)
{
    AppModel& model = pass.model;
    // Later stages use model.store() without testing it, so the workspace has to be open before
    // they run.
    co_await model.enterSampleData(false);
    co_await workspaceSceneWait(3.5);
    writeWorkspaceScene(pass, "02-overview-");
    // Tallest means scroll range plus viewport: an area 600 high with a range of 900 counts as
    // 1500 and beats an unscrolled one of 800.
    scrollTallestScrollView(pass.mainWindow, true);

    co_await workspaceSceneWait(1);
    writeWorkspaceScene(pass, "14-overview-routes-");
    // Back to the top, so the overview is left as it was found.
    scrollTallestScrollView(pass.mainWindow, false);
    co_await workspaceSceneWait(0.5);

    model.navigate(Destination::decisions());
    co_await workspaceSceneWait(2);
    writeWorkspaceScene(pass, "03-decisions-");
}

Task<void> stageDailyBriefScreen(ScreenshotPass pass)
{
    pass.model.navigate(Destination::brief());
    co_await workspaceSceneWait(2);
    writeWorkspaceScene(pass, "19-daily-brief-");
}

Task<void> stageProjectScreens(ScreenshotPass pass, std::int64_t projectId)
{
    AppModel& model = pass.model;
    stageScreenshotProject(model, projectId, ProjectMode::overview);
    co_await workspaceSceneWait(2.5);
    writeWorkspaceScene(pass, "33-project-overview-");

    // An early return in there, as for a board of two stages, ends only the board screens; the
    // list follows either way.
    co_await stageBoardScreens(pass, projectId);

    // A copy, since the model's filter is replaced during the wait and has to be put back
    // afterwards.
    const TaskViewFilter kept = model.taskViewFilter();
    // Set before the mode changes, so the list is filtered from the moment it shows.
    model.setTaskViewFilter(screenshotListFilter());
    model.setProjectMode(ProjectMode::list, projectId);
    co_await workspaceSceneWait(2);
    writeWorkspaceScene(pass, "15-list-by-status-");
    model.setTaskViewFilter(kept);

    model.setProjectMode(ProjectMode::knowledge, projectId);
    co_await workspaceSceneWait(3);
    writeWorkspaceScene(pass, "05-knowledge-");

    model.setProjectMode(ProjectMode::timeline, projectId);
    co_await workspaceSceneWait(2.5);
    writeWorkspaceScene(pass, "12-timeline-");

    co_await stageTaskScreens(pass, projectId);
    co_await stageInboxItemScreens(pass);
    // The waits in here use screenshotPause directly, so a cancel shortens them and does not
    // throw.
    co_await photographSettingsPane(pass, SettingsTab::agents, "11-settings-agents-");
}

} // namespace kestrove::app
