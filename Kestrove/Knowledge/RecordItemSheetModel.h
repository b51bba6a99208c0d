#pragma once

// What the record-item sheet decides, as pure functions of its fields and of what the store knows
// of the person and the Project's Tasks: who may record as agreed, the texts that follow the kind,
// the scope choices, and the item and toast one press sends.

#include "KestroveKit/API/RequestBodies.h"
#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

struct RecordItemFields {
    KnowledgeItemKind kind = KnowledgeItemKind::decision;
    std::string statement;
    std::string rationale;
    // The Task the item applies to; none for the whole Project.
    std::optional<std::int64_t> scope;
    // The switch's position, kept while an open question hides it.
    bool agreed = false;
    bool saving = false;

    friend bool operator==(const RecordItemFields&, const RecordItemFields&) = default;
};

// What the sheet knows beyond its own fields.
struct RecordItemContext {
    bool leadOrAdmin = false;
    std::optional<std::int64_t> accountId;
    // The Project's Tasks by number.
    std::vector<TaskSummary> tasks;
};

// The Tasks as the store lists them, sorted by number; none loaded gives none.
std::vector<TaskSummary> recordItemTasks(const std::vector<TaskSummary>* listed);

// A lead or admin; otherwise the signed-in Primary Owner of the Task the item applies to.
bool canRecordAgreed(const RecordItemFields& fields, const RecordItemContext& context);
// The switch is on, may be, and the kind is not an open question.
bool recordsAgreed(const RecordItemFields& fields, const RecordItemContext& context);

struct ScopeChoice {
    std::optional<std::int64_t> taskId;
    std::string label;

    friend bool operator==(const ScopeChoice&, const ScopeChoice&) = default;
};
// "The whole Project", then each Task as "<identifier> · <title>".
std::vector<ScopeChoice> scopeChoices(const RecordItemContext& context);

struct RecordItemFace {
    std::string statementTitle;
    std::string statementPrompt;
    std::string rationaleTitle;
    bool showsAgreedSwitch = false;
    std::string consequenceSymbol;
    std::string consequence;
    std::string actionTitle;
    bool actionEnabled = false;
    // The scope picker's label: the chosen Task, or the whole Project.
    std::string scopeLabel;

    friend bool operator==(const RecordItemFace&, const RecordItemFace&) = default;
};
RecordItemFace recordItemFace(const RecordItemFields& fields, const RecordItemContext& context);

// The item one press sends: trimmed texts, a blank rationale left out.
NewKnowledgeItem recordedItem(const RecordItemFields& fields, const RecordItemContext& context);
std::string_view recordSuccessMessage(const RecordItemFields& fields, const RecordItemContext& context);

} // namespace kestrove::app
