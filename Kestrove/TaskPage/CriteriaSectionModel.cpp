/*
 * Decides what the criteria section shows, and saves an added criterion by rewriting the whole
 * criteria text. addCriterion() turns the draft into a submission and spawns saveCriterion(),
 * passing on the handle of the save before it. Each save waits for that one to end and only then
 * reads the store, so a second quick Return builds on what is held after the first.
 */
#include "Kestrove/TaskPage/CriteriaSectionModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"
#include "Platform/Text.h"

#include <utility>

namespace kestrove::app {

namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmedOfBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The store and the submission come by value, so the coroutine's own frame keeps them alive across
// the co_await.
Task<void> editCriteria(std::shared_ptr<WorkspaceStore> store, CriterionSubmission submission)
{
    std::optional<std::string> stored;
    const auto& details = store->taskDetails();
    if (const auto found = details.find(submission.taskId); found != details.end())
        stored = found->second.acceptanceCriteria;
    TaskChanges changes;
    changes.acceptanceCriteria = appendedCriteria(criteriaBase(stored, submission.notedCriteria), submission.criterion);
    co_await store->editTask(submission.taskId, std::move(changes));
}

} // namespace

CriteriaSectionLook criteriaSectionLook(const TaskDetail& task, std::string_view draft, bool focused)
{
    CriteriaSectionLook look;
    look.count = static_cast<int>(criteriaLines(task.acceptanceCriteria).size());
    // Goes by the lines found, not by whether a text is set: a text that yields no line counts as
    // no criteria.
    const bool some = look.count > 0;
    look.showsCount = some;
    look.showsNoneAgreed = !some;
    look.showsList = some;
    look.showsAddRow = task.permissions.canEdit;
    look.addRowPadding = some ? 8 : 12;
    look.addRowHeight = some ? 30 : 40;
    if (!some) look.addRowBorder = focused ? CriteriaAddBorder::focused : CriteriaAddBorder::dashed;
    look.showsReassessmentNote = task.permissions.canEdit && task.readinessStatus == ReadinessStatus::approved &&
                                 !trimmedOfBlanks(draft).empty();
    look.showsNoCriteria = !task.permissions.canEdit && !some;
    return look;
}

std::optional<CriterionSubmission> criterionSubmission(const TaskDetail& task, std::string draft)
{
    auto lines = criteriaLines(draft);
    if (lines.empty()) return std::nullopt;
    return CriterionSubmission{task.id, std::move(lines.front()), task.acceptanceCriteria, std::move(draft)};
}

std::string criteriaBase(const std::optional<std::string>& stored, const std::optional<std::string>& noted)
{
    // A stored text wins even when it is empty; the noted one serves only if the store lacks the
    // Task or its criteria.
    if (stored) return *stored;
    return noted.value_or(std::string());
}

std::string appendedCriteria(std::string_view base, std::string_view criterion)
{
    // A base of "- A" with a newline after it and the criterion "B" give "- A" and "- B" with no
    // blank line between; a base of blanks gives "- B" alone.
    const std::string trimmedBase = platform::trimmed(base, platform::WhiteSpace::unicode);
    if (trimmedBase.empty()) return "- " + std::string(criterion);
    return trimmedBase + "\n- " + std::string(criterion);
}

bool addCriterion(AppModel& model, const std::shared_ptr<CriteriaDraftState>& state, const TaskDetail& task)
{
    auto submission = criterionSubmission(task, state->draft);
    if (!submission) return false;
    auto previous = state->adding;
    // Emptied before the save starts, because saveCriterion() takes a draft that isn't empty for
    // newer typing.
    state->draft.clear();
    state->adding = spawn(model.executor(), saveCriterion(QPointer<AppModel>(&model), state, std::move(*submission),
                                                          std::move(previous)));
    return true;
}

Task<void> saveCriterion(QPointer<AppModel> model, std::shared_ptr<CriteriaDraftState> state,
                         CriterionSubmission submission, std::optional<TaskHandle<void>> previous)
{
    if (previous) {
        // Only its end matters; it reported its own failure.
        try {
            co_await *previous;
        } catch (const Cancelled&) {
            // Cancellation is passed on, so a cancelled wait doesn't go on to write.
            throw;
        } catch (...) {
        }
    }
    // The model may have gone during the wait, so it is checked only now.
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    // Computes its text when it runs, so "Try again" builds on the criteria held then.
    AppModel::Operation operation = [store, submission] { return editCriteria(store, submission); };
    const bool saved = co_await model->performRetryable(std::string(Copy::TaskPage::criteriaUpdated), operation);
    // If "C" is typed while "B" is being saved and that save fails, "C" stays and "B" isn't put
    // back over it.
    if (saved || !state->draft.empty()) co_return;
    state->draft = submission.draft;
    if (state->restored) state->restored();
}

} // namespace kestrove::app
