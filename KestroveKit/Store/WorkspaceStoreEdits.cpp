/*
 * Keeps pending local edits layered over the records last confirmed by the server, and turns
 * requested task changes into edits. Adding an edit first saves the shown task and list as
 * confirmed copies, then queues the edit and replays. Dropping one replays again and discards a
 * copy once no pending edit needs it. A confirmed placement goes into the confirmed copy while the
 * project has pending edits, and straight into the shown list otherwise. The remaining methods
 * only read loaded records, and an empty result from them can mean that the needed record is not
 * loaded.
 */
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/MoveRules.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>

namespace kestrove {
namespace {

// The loaded Project of a loaded Task: found through its whole record, else its list row.
const ProjectDetail* loadedProjectOfTask(const WorkspaceStore& store, std::int64_t taskId)
{
    const auto projectId = store.projectOfTask(taskId);
    if (!projectId) return nullptr;
    const auto found = store.projectDetails().find(*projectId);
    return found == store.projectDetails().end() ? nullptr : &found->second;
}

// Returns a pointer into the given vector, so it stays valid only until that vector is changed or
// destroyed. Null means no match; with duplicate ids the first record wins.
template <class Record>
const Record* withId(const std::vector<Record>& records, std::int64_t id)
{
    const auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

// Keeps an untouched date apart from an edited one: no change gives nullopt, while a change is
// wrapped together with whatever day it carries.
OptionalChange<CalendarDate> dateEdit(const std::optional<DateChange>& change)
{
    if (!change) return std::nullopt;
    return OptionalChange<CalendarDate>{change->day};
}

} // namespace

// Walks the loaded lists row by row, as the project of the task is not known here. The row is
// returned as a copy, so later list edits do not affect it.
std::optional<TaskSummary> WorkspaceStore::summaryOfTask(std::int64_t taskId) const
{
    for (const auto& [projectId, list] : taskLists())
        if (const auto* row = withId(list, taskId)) return *row;
    return std::nullopt;
}

void WorkspaceStore::addLocalEdit(LocalEdit edit)
{
    // Both ids are copied out first because the edit is moved into the queue before the replay
    // needs them.
    const auto taskId = edit.taskId;
    const auto projectId = edit.projectId;
    // Only the first pending edit finds the shown records equal to the server's.
    if (!hasLocalEditOfTask(taskId))
        if (const auto shown = taskDetails().find(taskId); shown != taskDetails().end())
            confirmedDetails().insert_or_assign(taskId, shown->second);
    // Tested apart from the task, as another task's edit may already have changed this list. With
    // an edit of task 1 pending in project 9, a first edit of task 2 saves the detail of task 2
    // but leaves the saved copy of list 9 alone.
    if (!hasLocalEdit(projectId))
        if (const auto shown = taskLists().find(projectId); shown != taskLists().end())
            confirmedLists().insert_or_assign(projectId, shown->second);
    localEdits().push_back(std::move(edit));
    replayLocalEdits(taskId, projectId);
}

void WorkspaceStore::dropLocalEdit(const std::string& editId)
{
    auto& edits = localEdits();
    const auto found = std::find_if(edits.begin(), edits.end(), [&](const LocalEdit& e) { return e.id == editId; });
    // An unknown id, such as one dropped before, changes nothing and triggers no replay.
    if (found == edits.end()) return;
    // Erasing invalidates the iterator, so the ids are taken beforehand.
    const auto taskId = found->taskId;
    const auto projectId = found->projectId;
    edits.erase(found);
    // The replay runs while the confirmed copies still exist. They are removed afterwards, the
    // task's and the project's separately, since other tasks may still have edits pending in the
    // same list.
    replayLocalEdits(taskId, projectId);
    if (!hasLocalEditOfTask(taskId)) confirmedDetails().erase(taskId);
    if (!hasLocalEdit(projectId)) confirmedLists().erase(projectId);
}

void WorkspaceStore::confirmPlacement(std::int64_t taskId, TaskPlace place, std::int64_t projectId)
{
    // The braces build a vector holding the one id; parentheses would build a vector of taskId
    // zeros.
    confirmPlacement(std::vector<std::int64_t>{taskId}, place, projectId);
}

void WorkspaceStore::confirmPlacement(const std::vector<std::int64_t>& taskIds, TaskPlace place,
                                      std::int64_t projectId)
{
    // Writing to the shown list here would mix the server's placement with unconfirmed edits. The
    // confirmed copy takes it instead, and the replay brings the edits back on top. If the place
    // cannot be applied, the copy stays as it was.
    if (hasLocalEdit(projectId)) {
        if (const auto copy = confirmedLists().find(projectId); copy != confirmedLists().end())
            if (auto placed = place.applied(taskIds, copy->second)) copy->second = std::move(*placed);
        replayLocalEdits(std::nullopt, projectId);
        return;
    }
    const auto shown = taskLists().find(projectId);
    if (shown == taskLists().end()) return;
    // Worked out before the table is edited, so a placement that yields nothing causes no table
    // edit at all.
    auto placed = place.applied(taskIds, shown->second);
    if (!placed) return;
    editTaskLists([&](IdTable<std::vector<TaskSummary>>& lists) { lists.insert_or_assign(projectId, std::move(*placed)); });
}

// An empty result means either that the rules allow the move or that the task, its project or the
// target stage is not loaded, so it is no proof that the server will accept.
std::optional<WorkspaceError> WorkspaceStore::moveRefusal(std::int64_t taskId, std::int64_t targetStageId) const
{
    const auto detail = taskDetails().find(taskId);
    const TaskDetail* whole = detail == taskDetails().end() ? nullptr : &detail->second;
    // The whole record is preferred to the list row. When only the row is loaded, `whole` stays
    // null and the rules must judge without it.
    const auto row = whole ? std::optional<TaskSummary>(whole->summary()) : summaryOfTask(taskId);
    if (!row) return std::nullopt;
    const auto project = projectDetails().find(row->projectId);
    if (project == projectDetails().end()) return std::nullopt;
    const auto* target = withId(project->second.stages, targetStageId);
    if (!target) return std::nullopt;
    if (auto refused = MoveRules::refusal(*row, whole, *target)) return WorkspaceError::api(std::move(*refused));
    return std::nullopt;
}

// A person, label or field that cannot be resolved from loaded records is left out without an
// error, so the result can hold fewer edits than there were changes.
std::vector<TaskEdit> WorkspaceStore::taskEditsForChanges(const TaskChanges& changes, std::int64_t taskId) const
{
    const auto* project = loadedProjectOfTask(*this, taskId);
    std::vector<TaskEdit> edits;
    if (changes.title) edits.push_back(TaskEdit::title(*changes.title));
    if (changes.description) edits.push_back(TaskEdit::description(*changes.description));
    if (changes.acceptanceCriteria) edits.push_back(TaskEdit::acceptanceCriteria(*changes.acceptanceCriteria));
    if (changes.primaryOwnerId)
        if (auto person = knownPerson(*changes.primaryOwnerId, taskId)) edits.push_back(TaskEdit::primaryOwner(*person));
    // Two levels of absence: no executionOwner means leave it alone, while one with an empty
    // target means clear it.
    if (changes.executionOwner) {
        if (!changes.executionOwner->target)
            edits.push_back(TaskEdit::executionOwner(std::nullopt));
        else if (auto person = knownPerson(*changes.executionOwner->target, taskId))
            edits.push_back(TaskEdit::executionOwner(std::move(person)));
    }
    if (changes.labelId && project && project->labels)
        if (const auto* label = withId(*project->labels, *changes.labelId)) edits.push_back(TaskEdit::label(*label));
    // Both dates share one edit. If only dueOn changed, the start is passed as nullopt and the due
    // date as a change.
    if (changes.startsOn || changes.dueOn)
        edits.push_back(TaskEdit::dates(dateEdit(changes.startsOn), dateEdit(changes.dueOn)));
    // fieldValues is ordered by field id.
    if (project && project->fields)
        for (const auto& [fieldId, change] : changes.fieldValues)
            if (const auto* field = withId(*project->fields, fieldId)) edits.push_back(TaskEdit::field(*field, change));
    return edits;
}

// Tries the widest sources first: the people list, the signed-in account, the members of the
// task's project, and last the people named on the task itself.
std::optional<Person> WorkspaceStore::knownPerson(std::int64_t personId, std::int64_t taskId) const
{
    if (const auto* person = withId(people(), personId)) return *person;
    if (const auto& signedIn = account(); signedIn && signedIn->id == personId)
        return Person{signedIn->id, signedIn->name, signedIn->initials, signedIn->kind};
    if (const auto* project = loadedProjectOfTask(*this, taskId))
        for (const auto& member : project->members)
            if (member.user.id == personId) return member.user;
    // Still finds someone who appears on the task but in none of the lists above.
    const auto detail = taskDetails().find(taskId);
    if (detail == taskDetails().end()) return std::nullopt;
    const auto& task = detail->second;
    if (task.primaryOwner.id == personId) return task.primaryOwner;
    if (task.executionOwner && task.executionOwner->id == personId) return task.executionOwner;
    if (const auto* coOwner = withId(task.coOwners, personId)) return *coOwner;
    return std::nullopt;
}

} // namespace kestrove
