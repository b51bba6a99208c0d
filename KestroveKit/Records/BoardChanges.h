#pragma once

#include "KestroveKit/Records/Stage.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// What changed on a Project's board since the user last looked at it.
namespace kestrove {

KESTROVE_FORWARD_COMPATIBLE_ENUM(BoardChangeWord, (moved, "moved"), (new_, "new"), (blocked, "blocked"),
                                 (asked, "asked"), (review, "review"), (clear, "clear"), (unknown, "unknown"));

struct BoardChangeActor {
    // The person.
    std::string name;
    // The agent that acted for the person.
    std::optional<std::string> agent;
};
KESTROVE_RECORD(BoardChangeActor, (name, agent));

struct BoardChange {
    std::int64_t taskId = 0;
    BoardChangeWord word = BoardChangeWord::unknown;
    Instant occurredAt;
    // For a move, the stage the Task left.
    std::optional<std::string> fromStage;
    std::optional<BoardChangeActor> by;
    // Present when the change counts as the Task's arrival in its column.
    std::optional<Instant> arrivedAt;

    // "<taskId>-<word>-<seconds since 1970, shortest round-trip form, always with a fraction>".
    std::string id() const;
};
KESTROVE_RECORD(BoardChange, (taskId, word, occurredAt, fromStage, by, arrivedAt));

// The feed of one board. It never holds a change whose word is unknown: reading drops them.
struct BoardChanges {
    Instant generatedAt;
    Instant since;
    std::vector<BoardChange> changes;

    BoardChanges() = default;
    // Keeps the changes in order, without those whose word is unknown.
    BoardChanges(Instant generatedAt, Instant since, std::vector<BoardChange> changes);

    // Everything up to generatedAt seen: no changes, both times generatedAt.
    BoardChanges allSeen() const;
    bool isEmpty() const noexcept { return changes.empty(); }
    // The first change of the Task.
    std::optional<BoardChange> change(std::int64_t taskId) const;
    // The changes of the board's Tasks, without those of completed Tasks that did not arrive.
    std::vector<BoardChange> visibleChanges(const std::vector<TaskSummary>& tasks) const;
    // The board's Tasks standing in `stage` that have an arrival, each counted once.
    std::int64_t arrivedCount(const std::vector<TaskSummary>& tasks, const Stage& stage) const;
    // The same feed without the changes of these Tasks.
    BoardChanges removing(const std::unordered_set<std::int64_t>& taskIds) const;
    // The Tasks of `later` that `earlier` does not hold or held in another stage.
    static std::unordered_set<std::int64_t> movedTaskIds(const std::vector<TaskSummary>& earlier,
                                                         const std::vector<TaskSummary>& later);

    friend bool operator==(const BoardChanges&, const BoardChanges&) = default;
};

// Read field by field like any record, then built through the constructor, so a change whose
// word is unknown is dropped instead of failing or reaching the board.
template <>
struct JSONCoding<BoardChanges> {
    static BoardChanges decode(const JSONValue& value, const CodingPath& path);
    static JSONValue encode(const BoardChanges& feed);
    static void feedHash(Hasher& hasher, const BoardChanges& feed);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::BoardChanges> {
    std::size_t operator()(const kestrove::BoardChanges& feed) const;
};
