/*
 * Turns the sheet's fields and context into what it shows and what it sends, holding no state of
 * its own. The face, the sent item and the success message all ask recordsAgreed whether an item
 * counts as agreed, so button, request and toast match as long as they are given the same fields
 * and context. That answer rests on canRecordAgreed, which may need the chosen Task, looked up by
 * id in the context's list.
 */
#include "Kestrove/Knowledge/RecordItemSheetModel.h"

#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace RecordWords = Copy::RecordItem;

namespace {

// The pointer leads into context.tasks, so it holds only while that vector lives unchanged. Null
// covers both no scope and an id the list doesn't contain.
const TaskSummary* scopedTask(const RecordItemFields& fields, const RecordItemContext& context)
{
    if (!fields.scope) return nullptr;
    const auto found = std::find_if(context.tasks.begin(), context.tasks.end(),
                                    [&](const TaskSummary& task) { return task.id == *fields.scope; });
    return found == context.tasks.end() ? nullptr : &*found;
}

std::string_view statementPrompt(KnowledgeItemKind kind)
{
    switch (kind) {
    case KnowledgeItemKind::requirement: return RecordWords::requirementPrompt;
    case KnowledgeItemKind::constraint: return RecordWords::constraintPrompt;
    case KnowledgeItemKind::assumption: return RecordWords::assumptionPrompt;
    case KnowledgeItemKind::openQuestion: return RecordWords::openQuestionPrompt;
    // Decisions land here, as does any kind without a case of its own.
    default: return RecordWords::decisionPrompt;
    }
}

} // namespace

std::vector<TaskSummary> recordItemTasks(const std::vector<TaskSummary>* listed)
{
    if (listed == nullptr) return {};
    std::vector<TaskSummary> tasks = *listed;
    // Stable, so Tasks with equal numbers keep the order in which they were listed.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskSummary& a, const TaskSummary& b) { return a.number < b.number; });
    return tasks;
}

bool canRecordAgreed(const RecordItemFields& fields, const RecordItemContext& context)
{
    // The role settles it before the scope is looked at, so a lead or admin needs neither an
    // account id nor a listed Task. For others the whole Project gives no Task and therefore
    // false.
    if (context.leadOrAdmin) return true;
    const TaskSummary* task = scopedTask(fields, context);
    return context.accountId && task != nullptr && task->primaryOwner.id == *context.accountId;
}

bool recordsAgreed(const RecordItemFields& fields, const RecordItemContext& context)
{
    // The switch alone isn't enough: fields.agreed can be true while the scope or kind rules
    // agreement out. Switched on for the person's own Task and then rescoped to the whole Project,
    // the item of someone who is no lead or admin goes out as a proposal.
    return fields.agreed && canRecordAgreed(fields, context) && fields.kind != KnowledgeItemKind::openQuestion;
}

std::vector<ScopeChoice> scopeChoices(const RecordItemContext& context)
{
    // The entry without an id comes first even when there are no Tasks, so the list is never
    // empty.
    std::vector<ScopeChoice> choices{{std::nullopt, std::string(RecordWords::wholeProject)}};
    for (const auto& task : context.tasks) choices.push_back({task.id, RecordWords::taskChoice(task.identifier, task.title)});
    return choices;
}

RecordItemFace recordItemFace(const RecordItemFields& fields, const RecordItemContext& context)
{
    const bool question = fields.kind == KnowledgeItemKind::openQuestion;
    const bool agreed = recordsAgreed(fields, context);
    RecordItemFace face;
    face.statementTitle = std::string(question ? RecordWords::question : RecordWords::statement);
    face.statementPrompt = std::string(statementPrompt(fields.kind));
    face.rationaleTitle = std::string(question ? RecordWords::whyItMatters : RecordWords::rationale);
    face.showsAgreedSwitch = canRecordAgreed(fields, context) && !question;
    face.consequenceSymbol = agreed ? "checkmark.seal" : "circle.dashed";
    face.consequence = std::string(question ? RecordWords::questionStaysOpen
                                   : agreed ? RecordWords::recordedAsAgreedNote
                                            : Copy::proposalsWaitForPerson);
    // Saving is tested first, so the progress wording replaces the kind's own wording while a
    // request runs.
    face.actionTitle = std::string(fields.saving ? RecordWords::recording
                                   : question    ? RecordWords::raiseQuestion
                                   : agreed      ? RecordWords::recordAsAgreed
                                                 : RecordWords::propose);
    face.actionEnabled = !fields.saving && !platform::trimmed(fields.statement).empty();
    const TaskSummary* task = scopedTask(fields, context);
    face.scopeLabel = task != nullptr ? RecordWords::taskChoice(task->identifier, task->title)
                                      : std::string(RecordWords::wholeProject);
    return face;
}

NewKnowledgeItem recordedItem(const RecordItemFields& fields, const RecordItemContext& context)
{
    NewKnowledgeItem item;
    item.kind = fields.kind;
    // An all-blank statement would become an empty one here; the check behind actionEnabled is
    // what rules that out, so consult it before sending.
    item.statement = platform::trimmed(fields.statement);
    if (auto rationale = platform::trimmed(fields.rationale); !rationale.empty()) item.rationale = std::move(rationale);
    item.taskId = fields.scope;
    item.agreed = recordsAgreed(fields, context);
    return item;
}

std::string_view recordSuccessMessage(const RecordItemFields& fields, const RecordItemContext& context)
{
    // Tested first because recordsAgreed is false for a question, which would otherwise be
    // announced as a proposal.
    if (fields.kind == KnowledgeItemKind::openQuestion) return RecordWords::questionRaised;
    return recordsAgreed(fields, context) ? RecordWords::recordedAsAgreed : RecordWords::proposed;
}

} // namespace kestrove::app
