#include "Kestrove/Knowledge/RecordItemSheetModel.h"

#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "Platform/Text.h"

#include <algorithm>

namespace kestrove::app {

namespace Words = Copy::RecordItem;

namespace {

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
    case KnowledgeItemKind::requirement: return Words::requirementPrompt;
    case KnowledgeItemKind::constraint: return Words::constraintPrompt;
    case KnowledgeItemKind::assumption: return Words::assumptionPrompt;
    case KnowledgeItemKind::openQuestion: return Words::openQuestionPrompt;
    default: return Words::decisionPrompt;
    }
}

} // namespace

std::vector<TaskSummary> recordItemTasks(const std::vector<TaskSummary>* listed)
{
    if (listed == nullptr) return {};
    std::vector<TaskSummary> tasks = *listed;
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const TaskSummary& a, const TaskSummary& b) { return a.number < b.number; });
    return tasks;
}

bool canRecordAgreed(const RecordItemFields& fields, const RecordItemContext& context)
{
    if (context.leadOrAdmin) return true;
    const TaskSummary* task = scopedTask(fields, context);
    return context.accountId && task != nullptr && task->primaryOwner.id == *context.accountId;
}

bool recordsAgreed(const RecordItemFields& fields, const RecordItemContext& context)
{
    return fields.agreed && canRecordAgreed(fields, context) && fields.kind != KnowledgeItemKind::openQuestion;
}

std::vector<ScopeChoice> scopeChoices(const RecordItemContext& context)
{
    std::vector<ScopeChoice> choices{{std::nullopt, std::string(Words::wholeProject)}};
    for (const auto& task : context.tasks) choices.push_back({task.id, Words::taskChoice(task.identifier, task.title)});
    return choices;
}

RecordItemFace recordItemFace(const RecordItemFields& fields, const RecordItemContext& context)
{
    const bool question = fields.kind == KnowledgeItemKind::openQuestion;
    const bool agreed = recordsAgreed(fields, context);
    RecordItemFace face;
    face.statementTitle = std::string(question ? Words::question : Words::statement);
    face.statementPrompt = std::string(statementPrompt(fields.kind));
    face.rationaleTitle = std::string(question ? Words::whyItMatters : Words::rationale);
    face.showsAgreedSwitch = canRecordAgreed(fields, context) && !question;
    face.consequenceSymbol = agreed ? "checkmark.seal" : "circle.dashed";
    face.consequence = std::string(question ? Words::questionStaysOpen
                                   : agreed ? Words::recordedAsAgreedNote
                                            : Copy::proposalsWaitForPerson);
    face.actionTitle = std::string(fields.saving ? Words::recording
                                   : question    ? Words::raiseQuestion
                                   : agreed      ? Words::recordAsAgreed
                                                 : Words::propose);
    face.actionEnabled = !fields.saving && !platform::trimmed(fields.statement).empty();
    const TaskSummary* task = scopedTask(fields, context);
    face.scopeLabel = task != nullptr ? Words::taskChoice(task->identifier, task->title)
                                      : std::string(Words::wholeProject);
    return face;
}

NewKnowledgeItem recordedItem(const RecordItemFields& fields, const RecordItemContext& context)
{
    NewKnowledgeItem item;
    item.kind = fields.kind;
    item.statement = platform::trimmed(fields.statement);
    if (auto rationale = platform::trimmed(fields.rationale); !rationale.empty()) item.rationale = std::move(rationale);
    item.taskId = fields.scope;
    item.agreed = recordsAgreed(fields, context);
    return item;
}

std::string_view recordSuccessMessage(const RecordItemFields& fields, const RecordItemContext& context)
{
    if (fields.kind == KnowledgeItemKind::openQuestion) return Words::questionRaised;
    return recordsAgreed(fields, context) ? Words::recordedAsAgreed : Words::proposed;
}

} // namespace kestrove::app
