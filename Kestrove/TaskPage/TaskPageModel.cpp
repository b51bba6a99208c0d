/*
 * Answers the Task page's questions as plain functions: which display shows, which blocks and
 * toolbar items appear, and what an edit changes. Callers pass in records and page state and get
 * values back; only changeTask writes, and it writes to the state it is given. Ids tie the answers
 * together: a load, an unavailable mark or an arrival counts only when its id equals the page's
 * Task. Records passed as pointers may be null, and each function then gives its more restrictive
 * answer.
 */
#include "Kestrove/TaskPage/TaskPageModel.h"

#include "KestroveKit/Copy/CopyClarify.h"
#include "KestroveKit/Copy/CopyTaskPageFrame.h"
#include "KestroveKit/Records/CompanyConcourse.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/TaskDetail.h"

namespace kestrove::app {

void changeTask(TaskPageState& state, std::int64_t taskId)
{
    // Repeating the current id must do nothing, or sections the person had opened would close.
    if (state.taskId == taskId) return;
    // loadedId is left alone and still names the earlier Task. That mismatch lets taskPageDisplay
    // show the preview or the spinner for the new Task instead of calling it unavailable.
    state.taskId = taskId;
    state.openSections.clear();
    state.addingUpdate = false;
}

TaskPageDisplay taskPageDisplay(bool detailPresent, std::optional<std::int64_t> loadedId, std::int64_t taskId,
                                bool listed)
{
    // A present record wins over everything else, even before loadedId names this Task.
    if (detailPresent) return TaskPageDisplay::loaded;
    // An empty loadedId differs from every id. For Task 9 with loadedId 7, a listed Task gives the
    // preview and an unlisted one the spinner; once loadedId is 9 and there is still no record,
    // the result is unavailable.
    if (loadedId != taskId && listed) return TaskPageDisplay::preview;
    if (loadedId == taskId) return TaskPageDisplay::unavailable;
    return TaskPageDisplay::spinner;
}

bool isTaskUnavailable(bool detailPresent, std::optional<std::int64_t> loadedId, std::int64_t taskId)
{
    return loadedId == taskId && !detailPresent;
}

std::optional<std::int64_t> unavailableAfterChange(std::optional<std::int64_t> recorded, std::int64_t taskId,
                                                   bool unavailable)
{
    if (unavailable) return taskId;
    // With 7 recorded, Task 9 becoming available leaves 7 in place; with 9 recorded, the mark is
    // cleared.
    return recorded == taskId ? std::nullopt : recorded;
}

std::optional<std::int64_t> unavailableAfterLeaving(std::optional<std::int64_t> recorded, std::int64_t taskId)
{
    return recorded == taskId ? std::nullopt : recorded;
}

std::optional<bool> InspectorColumn::write(bool value, bool presented, bool unavailable)
{
    // While the Task is unavailable, shown() reports the column closed whatever was chosen.
    // Ignoring writes then keeps that forced state from overwriting the person's choice.
    if (unavailable || value == presented) return std::nullopt;
    return value;
}

UnavailableNotice UnavailableNotice::of(bool isSample)
{
    return {std::string(Copy::TaskPage::notAvailableTitle),
            std::string(isSample ? Copy::TaskPage::notAvailableSample : Copy::TaskPage::notAvailableReal),
            "questionmark.folder"};
}

PlanFlags PlanFlags::of(const TaskDetail& task, const std::set<PlanSection>& openSections)
{
    PlanFlags flags;
    const bool checklistOpened = openSections.contains(PlanSection::checklist);
    const bool prerequisitesOpened = openSections.contains(PlanSection::prerequisites);
    flags.showsChecklist = !task.checklistSteps.empty() || checklistOpened;
    // Dependents alone are enough to show the section, even when the Task has no prerequisites
    // itself.
    flags.showsPrerequisites = !task.dependencies.empty() || !task.dependents.empty() || prerequisitesOpened;
    flags.showsBlockers = !task.blockers.empty();
    flags.showsSubtasks = !task.subtasks.empty();
    // Focus follows the opening by hand, not the content: a section that shows only because it has
    // entries does not take it.
    flags.checklistAutofocus = checklistOpened;
    flags.prerequisitesAutofocus = prerequisitesOpened;
    return flags;
}

BriefBlock BriefBlock::of(const TaskDetail& task)
{
    BriefBlock block;
    if (task.fromSource) block.callSource = Copy::Clarify::capturedFromCall(task.fromSource->title);
    // Only an empty text counts as none: spaces are shown as written.
    if (task.description && !task.description->empty()) block.description = *task.description;
    // Filled in even when there is a description; the empty description is what tells the view to
    // use it.
    block.placeholder = std::string(Copy::TaskPage::noDescriptionYet);
    block.showsAIAdjustment = task.activeAIAdjustment().has_value();
    return block;
}

WorkHistoryBlock WorkHistoryBlock::of(const TaskDetail& task, bool addingUpdate)
{
    // Adding needs the edit permission, while the composer follows addingUpdate alone. The two are
    // never both true.
    return {task.permissions.canEdit && !addingUpdate, addingUpdate};
}

TaskPageToolbar TaskPageToolbar::of(const TaskDetail& task, const ProjectDetail* project, bool isSample)
{
    TaskPageToolbar toolbar;
    const bool canEdit = task.permissions.canEdit;
    // The entries come from the Project, so without its record there is no menu, whatever the
    // permission.
    toolbar.stageMenu = project != nullptr && canEdit;
    if (toolbar.stageMenu) {
        for (const Stage& stage : project->sortedStages()) {
            // Matched by id, so a renamed stage is still marked. If the Project has no stage with
            // that id, no entry is.
            const bool current = stage.id == task.stage.id;
            toolbar.stages.push_back({stage, current, current ? std::optional<std::string>("checkmark") : std::nullopt});
        }
    }
    // Enabled by mayRevise() but worded by canEdit, so the help can leave out the criteria for
    // someone who may still edit.
    toolbar.editEnabled = task.permissions.mayRevise();
    toolbar.editHelp = std::string(canEdit ? Copy::TaskPage::editHelpWithCriteria : Copy::TaskPage::editHelp);
    toolbar.moreMenu = canEdit && !isSample;
    toolbar.inspectorToggle = inspectorToggleOffered;
    return toolbar;
}

TaskPageToolbar TaskPageToolbar::loading()
{
    TaskPageToolbar toolbar;
    toolbar.inspectorToggle = inspectorToggleOffered;
    return toolbar;
}

TaskChanges makeChanges(const TaskEditorDraft& draft, const TaskDetail& task)
{
    TaskChanges changes;
    // A field left unset means unchanged. Clearing the description "Fix" sets an empty text, while
    // an empty draft against an absent description sets nothing.
    if (draft.title != task.title) changes.title = draft.title;
    if (draft.description != task.description.value_or(std::string())) changes.description = draft.description;
    if (draft.canEditCriteria && draft.criteria != task.acceptanceCriteria.value_or(std::string()))
        changes.acceptanceCriteria = draft.criteria;
    return changes;
}

TaskToDelete taskToDelete(const TaskDetail& task)
{
    return {task.id, task.identifier, task.title};
}

bool arrivalShown(std::optional<std::int64_t> arrived, std::int64_t taskId, bool screenshotMode)
{
    // Screenshot mode shows everything in place at once, whichever Task has arrived.
    return screenshotMode || arrived == taskId;
}

bool canShareWithClient(const TaskDetail& task, const ProjectDetail* project)
{
    // The null check has to stand before isTeamMember(), which reads the Project.
    return task.stage.category == StageCategory::complete && !task.maintenance && project != nullptr &&
           project->isTeamMember();
}

std::optional<std::int64_t> clientShareKey(const TaskDetail& task, const ProjectDetail* project)
{
    return canShareWithClient(task, project) ? std::optional<std::int64_t>(task.id) : std::nullopt;
}

bool loadsClientShare(const ProjectConcourse* concourse)
{
    return concourse && concourse->open && concourse->concourseOn;
}

std::optional<HoldNotice> afterDismiss(const std::optional<HoldNotice>& shown, const HoldNotice& dismissed)
{
    // Compared by id, so dismissing notice 3 after notice 4 has replaced it leaves 4 on screen.
    if (shown && shown->id == dismissed.id) return std::nullopt;
    return shown;
}

std::optional<std::int64_t> prerequisiteToOpen(const TaskDetail& task, const std::string& identifier)
{
    // Looks only at what this Task depends on; an identifier found just among its dependents gives
    // none.
    for (const Dependency& dependency : task.dependencies)
        if (dependency.prerequisite.identifier == identifier) return dependency.prerequisite.id;
    return std::nullopt;
}

std::string TaskWindowTitle::joined() const
{
    // An empty subtitle adds no dash; "A-1" with "Fix login" gives "A-1 — Fix login".
    return subtitle.empty() ? title : title + " \u2014 " + subtitle;
}

TaskWindowTitle TaskWindowTitle::of(const TaskDetail& task)
{
    return {task.identifier, task.title};
}

} // namespace kestrove::app
