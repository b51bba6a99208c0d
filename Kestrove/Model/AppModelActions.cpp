/*
 * Turns a choice made in the interface into a request that reports success as a bool. An action
 * packs its arguments into an Operation, a callable that makes a new task on every call, and
 * passes it to perform or performRetryable with the toast text for success, if there is one.
 * Closures own copies of what they need, because they run after the action has returned. Choices
 * that change nothing, and updates with no text, are answered through finished without starting an
 * operation.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/AppModelState.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Copy/CopyFields.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/BriefSettings.h"
#include "KestroveKit/Records/DayText.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Records/TaskField.h"
#include "Platform/Text.h"

#include <QPointer>

namespace kestrove::app {

namespace {

constexpr std::string_view updateAdded = "Update added.";
constexpr std::string_view blockerRaised = "Blocker raised.";

// A ready-made answer for actions that are not coroutines themselves: they must return a
// Task<bool> even when there is nothing to send.
Task<bool> finished(bool succeeded)
{
    co_return succeeded;
}

// The actions report success or failure only; what the store answers it keeps itself.
template <class T>
Task<void> discarded(Task<T> task)
{
    // The answer of the awaited task is dropped, but an exception from it still passes through to
    // whoever awaits this one.
    co_await std::move(task);
}

// The operation `call` makes on the store held when the action starts; it may run again (retry).
template <class Call>
AppModel::Operation onStore(std::shared_ptr<WorkspaceStore> store, Call call)
{
    // The closure keeps the callable rather than a started task, since a task can only be consumed
    // once while a retry needs a new one. Holding the shared pointer keeps the store alive for as
    // long as the operation exists.
    return [store = std::move(store), call = std::move(call)] { return discarded(call(*store)); };
}

// Both parameters are taken by value so that the coroutine owns them while it is suspended.
Task<void> answerInto(std::function<Task<bool>()> operation, std::shared_ptr<bool> answer)
{
    // The answer is written only after the operation has finished. If it throws, the shared value
    // stays as it was; a null pointer means the caller does not want the answer.
    const bool answered = co_await operation();
    if (answer) *answer = answered;
}

// The value a field change names in its toast; none for a change that clears.
std::optional<std::string> shownValue(const TaskFieldChange& change)
{
    return std::visit(
        [](const auto& part) -> std::optional<std::string> {
            using Part = std::decay_t<decltype(part)>;
            // The last branch takes the remaining alternatives, whose value must already convert
            // to an optional string. A new alternative with another kind of value needs its own
            // branch.
            if constexpr (std::is_same_v<Part, TaskFieldChange::Number>)
                return TaskFieldFormat::number(part.value);
            else if constexpr (std::is_same_v<Part, TaskFieldChange::Date>)
                return DayText::dayMonthYear(part.value);
            else if constexpr (std::is_same_v<Part, TaskFieldChange::Clear>)
                return std::nullopt;
            else
                return part.value;
        },
        change.change);
}

} // namespace

// Keeps two results apart: the returned bool is what perform reports, while the operation's own
// bool goes out through `answer`. An operation that finishes with false has still run to its end,
// so a caller who cares must read `answer` too.
Task<bool> AppModel::performForReviewRun(std::optional<std::string> successMessage,
                                         std::function<Task<bool>()> operation, std::shared_ptr<bool> answer)
{
    // The closure is not mutable, so each run copies `operation` into answerInto and leaves the
    // original for another run.
    Operation step = [operation = std::move(operation), answer = std::move(answer)] {
        return answerInto(operation, answer);
    };
    return perform(std::move(successMessage), std::move(step));
}

Task<bool> AppModel::chooseDefaultProjectMode(ProjectMode mode)
{
    if (mode == defaultProjectMode()) return finished(true);
    // The operation may run after the model is gone, so it holds a QPointer and falls back to
    // doing nothing.
    Operation save = [model = QPointer<AppModel>(this), mode] {
        return model ? model->setDefaultProjectMode(mode) : nothingToDo();
    };
    return perform(std::nullopt, std::move(save));
}

Task<bool> AppModel::saveBriefSettings(BriefSettingsChange change)
{
    return perform(std::nullopt, onStore(state_->store, [change = std::move(change)](WorkspaceStore& store) {
                       return store.updateBriefSettings(change);
                   }));
}

Task<bool> AppModel::changeProjectSetting(std::function<Task<ProjectDetail>(bool)> change, bool on)
{
    // The caller supplies the request; `change(on)` is called anew on each run, and the
    // ProjectDetail it answers is discarded.
    Operation switched = [change = std::move(change), on] { return discarded(change(on)); };
    return perform(std::nullopt, std::move(switched));
}

Task<bool> AppModel::chooseNewTaskPlacement(NewTaskPlacement placement)
{
    const auto& account = state_->store->account();
    // With no account there is nothing to compare with, so the request is sent regardless.
    if (account) {
        // The settings show top for anything but a stored bottom.
        const bool bottom = account->settings && account->settings->newTaskPlacement == NewTaskPlacement::bottom;
        // With no stored setting, `bottom` is false: choosing top returns true without a request,
        // and choosing bottom sends one.
        if (placement == (bottom ? NewTaskPlacement::bottom : NewTaskPlacement::top)) return finished(true);
    }
    return perform(std::nullopt, onStore(state_->store, [placement](WorkspaceStore& store) {
                       return store.setNewTaskPlacement(placement);
                   }));
}

Task<bool> AppModel::setClarifyTasks(bool on)
{
    return perform(std::nullopt,
                   onStore(state_->store, [on](WorkspaceStore& store) { return store.setClarifyTasks(on); }));
}

Task<bool> AppModel::deleteCategory(std::int64_t categoryId)
{
    return perform(std::nullopt, onStore(state_->store, [categoryId](WorkspaceStore& store) {
                       return store.deleteCategory(categoryId);
                   }));
}

Task<bool> AppModel::stopSharing(std::int64_t taskId, std::int64_t projectId, std::string clientName)
{
    return perform(Copy::Concourse::Share::stoppedSharing(clientName),
                   onStore(state_->store, [taskId, projectId](WorkspaceStore& store) {
                       return store.stopSharing(taskId, projectId);
                   }));
}

Task<bool> AppModel::addHumanUpdate(std::int64_t taskId, HumanUpdateKind kind, std::string text)
{
    // Trimming comes first, so text that is empty afterwards reports false with no request and no
    // toast, and the store receives the trimmed body.
    auto body = platform::trimmed(text);
    if (body.empty()) return finished(false);
    return perform(std::string(updateAdded),
                   onStore(state_->store, [taskId, kind, body = std::move(body)](WorkspaceStore& store) {
                       return store.addHumanUpdate(taskId, kind, body);
                   }));
}

Task<bool> AppModel::raiseBlocker(std::int64_t taskId, std::string description)
{
    return perform(std::string(blockerRaised),
                   onStore(state_->store, [taskId, description = std::move(description)](WorkspaceStore& store) {
                       return store.addBlocker(taskId, description);
                   }));
}

Task<bool> AppModel::assignLabel(TaskLabel label, std::int64_t taskId)
{
    // Only the id goes into the closure; the name is needed just for the toast.
    return perform(Copy::Labels::changedTo(label.name),
                   onStore(state_->store, [taskId, labelId = label.id](WorkspaceStore& store) {
                       return store.setTaskLabel(taskId, labelId);
                   }));
}

Task<bool> AppModel::setTaskLabel(std::int64_t taskId, std::int64_t labelId, std::string labelName)
{
    // Sends the same store request as assignLabel, but through performRetryable.
    return performRetryable(Copy::Labels::changedTo(labelName),
                            onStore(state_->store, [taskId, labelId](WorkspaceStore& store) {
                                return store.setTaskLabel(taskId, labelId);
                            }));
}

Task<bool> AppModel::setTaskFieldValue(std::int64_t taskId, std::int64_t fieldId, std::string fieldName,
                                       TaskFieldChange change)
{
    // Must come before both uses of `change` below, so that toast and request agree. A Text of ""
    // becomes Clear, shownValue then gives no value, and the store is asked to clear the field.
    if (const auto* text = std::get_if<TaskFieldChange::Text>(&change.change); text && text->value.empty())
        change = TaskFieldChange::clear();
    // `change` is copied into the closure, not moved: shownValue reads it in the same call, and
    // the order in which arguments are evaluated is not fixed.
    return performRetryable(Copy::Fields::changeNote(fieldName, shownValue(change)),
                            onStore(state_->store, [taskId, fieldId, change](WorkspaceStore& store) {
                                return store.setTaskFieldValue(taskId, fieldId, change);
                            }));
}

} // namespace kestrove::app
