#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskEdit.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Uuid.h"

#include <algorithm>
#include <exception>
#include <ranges>

namespace kestrove {
namespace {

const ChecklistStep* shownStep(const WorkspaceStore& store, std::int64_t taskId, std::int64_t stepId)
{
    const auto detail = store.taskDetails().find(taskId);
    if (detail == store.taskDetails().end()) return nullptr;
    const auto& steps = detail->second.checklistSteps;
    const auto found = std::ranges::find(steps, stepId, &ChecklistStep::id);
    return found == steps.end() ? nullptr : &*found;
}

// A step that only exists here cannot be named to the server.
WorkspaceError notSaved()
{
    return WorkspaceError::api(
        APIError(409, "step_not_saved", "This checklist step was not saved, so it can't be ticked or removed."));
}

// The step of the answered Task that an add created: among the steps that were neither held
// before the add nor already claimed by another add, the last with the added title, else the
// only one.
std::optional<std::int64_t> addedStepOf(const WorkspaceStore& store, const TaskDetail& answer, const IdSet& heldIds,
                                        const std::string& title)
{
    IdSet claimed;
    for (const auto& [unsentId, unsent] : store.unsentSteps())
        if (unsent.savedId) claimed.insert(*unsent.savedId);
    std::vector<const ChecklistStep*> fresh;
    for (const auto& step : answer.checklistSteps)
        if (!heldIds.contains(step.id) && !claimed.contains(step.id)) fresh.push_back(&step);
    for (auto step = fresh.rbegin(); step != fresh.rend(); ++step)
        if ((*step)->title == title) return (*step)->id;
    if (fresh.size() == 1) return fresh.front()->id;
    return std::nullopt;
}

std::int64_t* namedStep(TaskEdit& edit)
{
    if (auto* set = std::get_if<TaskEdit::SetStep>(&edit.value)) return &set->id;
    if (auto* removal = std::get_if<TaskEdit::RemoveStep>(&edit.value)) return &removal->id;
    return nullptr;
}

// Other pending edits that name the unsent step: moved to the saved step, or dropped when there
// is none (their requests are refused). Then the add's own edit goes.
void settleUnsentStep(WorkspaceStore& store, std::int64_t unsentId, std::optional<std::int64_t> savedId,
                      const std::optional<std::string>& editId)
{
    if (const auto unsent = store.unsentSteps().find(unsentId); unsent != store.unsentSteps().end())
        unsent->second.savedId = savedId;
    std::vector<std::string> orphans;
    std::optional<LocalEdit> retargeted;
    for (auto& pending : store.localEdits())
        for (auto& edit : pending.edits)
            if (auto* stepId = namedStep(edit); stepId && *stepId == unsentId) {
                if (!savedId) {
                    orphans.push_back(pending.id);
                    continue;
                }
                *stepId = *savedId;
                retargeted = pending;
            }
    for (const auto& orphan : orphans) store.dropLocalEdit(orphan);
    if (editId)
        store.dropLocalEdit(*editId);
    else if (retargeted)
        store.replayLocalEdits(retargeted->taskId, retargeted->projectId);
}

// The add's request and its settling, spawned so that a tick or removal of the new step can wait
// for it.
Task<TaskDetail> saveStep(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t unsentId,
                          std::string title, std::optional<std::string> editId, IdSet heldIds)
{
    std::optional<TaskDetail> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await store->sendTaskEdit(API::addChecklistStep(idRef(taskId), title), true));
    } catch (...) {
        failure = std::current_exception();
    }
    const auto savedId = answer ? addedStepOf(*store, *answer, heldIds, title) : std::nullopt;
    settleUnsentStep(*store, unsentId, savedId, editId);
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*answer);
}

Task<TaskDetail> addStep(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string title)
{
    const auto unsentId = --store->unsentStepIds();
    std::optional<std::int64_t> highest;
    IdSet heldIds;
    if (const auto detail = store->taskDetails().find(taskId); detail != store->taskDetails().end())
        for (const auto& step : detail->second.checklistSteps) {
            highest = std::max(highest.value_or(step.position), step.position);
            heldIds.insert(step.id);
        }
    // A step whose removal is pending is not shown, yet it is no new step.
    if (const auto confirmed = store->confirmedDetails().find(taskId); confirmed != store->confirmedDetails().end())
        for (const auto& step : confirmed->second.checklistSteps) heldIds.insert(step.id);
    std::optional<std::string> editId;
    if (const auto projectId = store->projectOfTask(taskId)) {
        editId = platform::makeUuid();
        auto step = newChecklistStep(unsentId, title, highest ? *highest + 1 : 0);
        store->addLocalEdit(LocalEdit{*editId, taskId, *projectId, {TaskEdit::addStep(std::move(step))}, std::nullopt});
    }
    auto add = spawn(store->executor(), saveStep(store, taskId, unsentId, title, editId, std::move(heldIds)));
    store->unsentSteps().insert_or_assign(unsentId, UnsentStep{add, std::nullopt});
    co_return co_await add;
}

// The server's id of a step: its own, or for an unsent step the one its add was answered with.
Task<std::int64_t> savedStepId(std::shared_ptr<WorkspaceStore> store, std::int64_t stepId)
{
    if (stepId >= 0) co_return stepId;
    const auto unsent = store->unsentSteps().find(stepId);
    if (unsent == store->unsentSteps().end()) throw notSaved();
    if (!unsent->second.savedId) {
        const auto add = unsent->second.add;
        bool failed = false;
        try {
            co_await add;
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            failed = true;
        }
        if (failed) throw notSaved();
    }
    // Looked up again: a reset may have emptied the table meanwhile.
    const auto settled = store->unsentSteps().find(stepId);
    if (settled == store->unsentSteps().end() || !settled->second.savedId) throw notSaved();
    co_return *settled->second.savedId;
}

// None removes the step.
Task<Endpoint<TaskDetail>> stepRequest(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId,
                                       std::int64_t stepId, std::optional<bool> done)
{
    const auto savedId = co_await savedStepId(store, stepId);
    if (done) co_return API::updateChecklistStep(idRef(taskId), savedId, std::nullopt, std::nullopt, *done);
    co_return API::deleteChecklistStep(idRef(taskId), savedId);
}

} // namespace

Task<TaskDetail> WorkspaceStore::addChecklistStep(std::int64_t taskId, std::string title)
{
    return addStep(shared_from_this(), taskId, std::move(title));
}

Task<TaskDetail> WorkspaceStore::setChecklistStepDone(std::int64_t taskId, std::int64_t stepId, bool done)
{
    const auto* step = shownStep(*this, taskId, stepId);
    std::optional<Person> by;
    if (const auto& signedIn = account()) by = Person{signedIn->id, signedIn->name, signedIn->initials, signedIn->kind};
    auto edit = TaskEdit::setStep(stepId, done, step ? step->done : !done, std::move(by), clock()());
    return sendShownTaskRequest(taskId, {std::move(edit)}, stepRequest(shared_from_this(), taskId, stepId, done));
}

Task<TaskDetail> WorkspaceStore::removeChecklistStep(std::int64_t taskId, std::int64_t stepId)
{
    const auto* step = shownStep(*this, taskId, stepId);
    auto edit = TaskEdit::removeStep(stepId, step && step->done);
    return sendShownTaskRequest(taskId, {std::move(edit)},
                                stepRequest(shared_from_this(), taskId, stepId, std::nullopt));
}

} // namespace kestrove
