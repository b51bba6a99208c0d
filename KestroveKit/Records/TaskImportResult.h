#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The server's account of a Task import: what it creates (or, in a dry run, would create), what
// it finds already there and what it cannot carry over. Read, never written.
namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(AlreadyImportedTaskMatch, (earlierImport, "earlier_import"),
                                 (sameTitle, "same_title"), (unknown, "unknown"));

struct ImportedDeliverable {
    std::string letter;
    std::string title;
};
KESTROVE_RECORD(ImportedDeliverable, (letter, title));

// The stage a created Task starts in.
struct ImportedTaskPlacement {
    std::string name;
    StageCategory category = StageCategory::unknown;
};
KESTROVE_RECORD(ImportedTaskPlacement, (name, category));

// Identified by `identifier`.
struct ImportedTask {
    using Placement = ImportedTaskPlacement;

    std::string identifier;
    std::string title;
    // The item's reference in the imported file.
    std::optional<std::string> from;
    Placement stage;
    std::optional<ImportedDeliverable> deliverable;
    // The parent Task, as a text reference, when the item becomes a subtask.
    std::optional<std::string> parent;
    Person primaryOwner;
    ReadinessStatus readinessStatus = ReadinessStatus::unknown;
    std::int64_t checklistSteps = 0;
    std::vector<std::string> prerequisites;

    const std::string& id() const noexcept { return identifier; }
    // The file's reference differs from the new identifier (letter case counts).
    bool identifierChanged() const;
};
KESTROVE_RECORD(ImportedTask, (identifier, title, from, stage, deliverable, parent, primaryOwner, readinessStatus,
                               checklistSteps, prerequisites));

// An item of the file that matches a Task already in the Project; identified by `identifier`.
struct AlreadyImportedTask {
    using Match = AlreadyImportedTaskMatch;

    std::string identifier;
    std::string title;
    std::optional<std::string> from;
    Match matchedBy = Match::unknown;

    const std::string& id() const noexcept { return identifier; }
};
KESTROVE_RECORD(AlreadyImportedTask, (identifier, title, from, matchedBy));

struct TaskImportResult {
    bool dryRun = false;
    // The file format the server read the text as.
    std::string format;
    std::optional<std::string> sourceName;
    std::vector<ImportedTask> created;
    std::vector<AlreadyImportedTask> existing;
    std::vector<ImportedDeliverable> deliverables;
    // Prerequisite links carried over from the file.
    std::int64_t dependencyCount = 0;
    std::vector<std::string> warnings;
};
KESTROVE_RECORD(TaskImportResult,
                (dryRun, format, sourceName, created, existing, deliverables, dependencyCount, warnings));

// The answer arrives as {"import": {...}}, or as {"result": {...}} where there is no "import";
// under any other key it is unreadable. Written under "import".
struct TaskImportEnvelope {
    TaskImportResult result;

    friend bool operator==(const TaskImportEnvelope&, const TaskImportEnvelope&) = default;
};

template <>
struct JSONCoding<TaskImportEnvelope> {
    static TaskImportEnvelope decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const TaskImportEnvelope& envelope);
};

} // namespace kestrove
