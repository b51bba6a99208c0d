/*
 * Plain data records for a context pack, built from the inside out: small parts first, then the
 * Task and Project contexts, then the context that gathers them, and last the pack that pairs this
 * context with its Markdown. Parts are held by value, so a pack owns everything in it and copying
 * one copies the whole tree. The KESTROVE_RECORD line after each struct names its fields in the
 * order they are declared.
 */
#pragma once

#include "KestroveKit/Records/KnowledgeItem.h"
#include "KestroveKit/Records/KnowledgePassage.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// Defined ahead of the Task context, which holds it by value in an optional and so needs the
// complete type. The alias there also lets it be named as
// ContextPackTaskContext::DeliverableContext.
struct ContextPackDeliverableContext {
    std::string letter;
    std::string title;
    std::optional<std::string> completionCriteria;
};
KESTROVE_RECORD(ContextPackDeliverableContext, (letter, title, completionCriteria));

struct ContextPackPrerequisite {
    std::string identifier;
    std::string title;
    bool satisfied = false;
};
KESTROVE_RECORD(ContextPackPrerequisite, (identifier, title, satisfied));

struct ContextPackStep {
    std::string title;
    bool done = false;
};
KESTROVE_RECORD(ContextPackStep, (title, done));

// The Task as the pack presents it: names and states as texts.
struct ContextPackTaskContext {
    using DeliverableContext = ContextPackDeliverableContext;
    using Prerequisite = ContextPackPrerequisite;
    using Step = ContextPackStep;

    std::int64_t id = 0;
    std::string identifier;
    std::string title;
    std::string stage;
    std::string readiness;
    std::string primaryOwner;
    // May be none, which is distinct from an empty text; primaryOwner has no such state.
    std::optional<std::string> executionOwner;
    std::optional<std::string> description;
    std::optional<std::string> acceptanceCriteria;
    std::optional<DeliverableContext> deliverable;
    // Each entry carries its own satisfied flag, so a met prerequisite can stay listed;
    // openBlockers holds bare texts with no state.
    std::vector<Prerequisite> prerequisites;
    std::vector<std::string> openBlockers;
    std::vector<Step> checklist;
};
KESTROVE_RECORD(ContextPackTaskContext, (id, identifier, title, stage, readiness, primaryOwner, executionOwner,
                                         description, acceptanceCriteria, deliverable, prerequisites, openBlockers,
                                         checklist));

struct ContextPackProjectContext {
    std::string name;
    std::string key;
    std::optional<std::string> brief;
    std::optional<std::string> completionCriteria;
};
KESTROVE_RECORD(ContextPackProjectContext, (name, key, brief, completionCriteria));

struct ContextPackContext {
    ContextPackTaskContext task;
    ContextPackProjectContext project;
    // agreed, openQuestions and proposals share one item type, so here the list an item sits in is
    // what tells its role.
    std::vector<KnowledgeItem> agreed;
    std::vector<KnowledgeItem> openQuestions;
    std::vector<KnowledgePassage> passages;
    std::vector<KnowledgeItem> proposals;
    std::vector<WorkHistoryEntry> recentHistory;
    // Sources left out because they are excluded from AI.
    std::int64_t excludedSources = 0;
    std::string guidance;
    Instant assembledAt{};
    std::int64_t budgetTokens = 0;
    // The server's estimate; it may exceed the budget.
    std::int64_t estimatedTokens = 0;
};
KESTROVE_RECORD(ContextPackContext, (task, project, agreed, openQuestions, passages, proposals, recentHistory,
                                     excludedSources, guidance, assembledAt, budgetTokens, estimatedTokens));

// What a coding agent is given before it works on a Task: the exact Markdown it receives, and the
// same pack as data for the app's summary.
struct ContextPack {
    using Context = ContextPackContext;
    using TaskContext = ContextPackTaskContext;
    using ProjectContext = ContextPackProjectContext;

    Context context;
    // Held apart from context: changing one field does not update the other.
    std::string markdown;
};
KESTROVE_RECORD(ContextPack, (context, markdown));

} // namespace kestrove
