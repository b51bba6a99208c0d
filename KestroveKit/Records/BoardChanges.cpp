/*
 * Holds a feed of board changes and answers which of them matter for a given list of tasks. Feeds
 * decoded or derived here go through the one constructor that drops changes with an unknown word,
 * so the queries do not test for it. allSeen and removing return new feeds and leave the original
 * alone; the queries match changes to tasks by task id.
 */
#include "KestroveKit/Records/BoardChanges.h"

#include <charconv>
#include <unordered_map>

namespace kestrove {
namespace {

// The plain record shape for JSON; decoding into it first lets the BoardChanges constructor apply
// its filter.
struct BoardChangesFields {
    Instant generatedAt;
    Instant since;
    std::vector<BoardChange> changes;
};
KESTROVE_RECORD(BoardChangesFields, (generatedAt, since, changes));

// Seconds since 1970 with their fraction, the whole and fractional parts apart so that the
// fraction keeps its digits.
double secondsSince1970(Instant instant)
{
    const auto sinceEpoch = instant.time_since_epoch();
    // floor rounds towards minus infinity, so the fraction is never negative: -0.25 s splits into
    // -1 and 0.75.
    const auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::chrono::duration<double> fraction = sinceEpoch - whole;
    return static_cast<double>(whole.count()) + fraction.count();
}

} // namespace

std::string BoardChange::id() const
{
    char seconds[64];
    const auto result = std::to_chars(seconds, seconds + sizeof seconds, secondsSince1970(occurredAt),
                                      std::chars_format::fixed);
    std::string text(seconds, result.ptr);
    // Whole seconds print without a point, so 100 becomes "100.0" while 100.5 stays as it is.
    if (text.find('.') == std::string::npos)
        text += ".0";
    return std::to_string(taskId) + "-" + std::string(rawValue(word)) + "-" + text;
}

BoardChanges::BoardChanges(Instant generatedAt, Instant since, std::vector<BoardChange> changes)
    : generatedAt(generatedAt), since(since), changes(std::move(changes))
{
    // `this->` is needed: the plain name is the parameter, which has already been moved from.
    std::erase_if(this->changes, [](const BoardChange& change) { return change.word == BoardChangeWord::unknown; });
}

BoardChanges BoardChanges::allSeen() const { return BoardChanges(generatedAt, generatedAt, {}); }

std::optional<BoardChange> BoardChanges::change(std::int64_t taskId) const
{
    // The first match in feed order wins when a task has several changes.
    for (const BoardChange& change : changes)
        if (change.taskId == taskId)
            return change;
    return std::nullopt;
}

std::vector<BoardChange> BoardChanges::visibleChanges(const std::vector<TaskSummary>& tasks) const
{
    std::unordered_map<std::int64_t, bool> complete;
    for (const TaskSummary& task : tasks)
        complete.try_emplace(task.id, task.stage.category == StageCategory::complete);
    std::vector<BoardChange> visible;
    for (const BoardChange& change : changes) {
        const auto found = complete.find(change.taskId);
        // A change to a task outside the list is dropped; one to a complete task is kept only with
        // an arrival time.
        if (found != complete.end() && (!found->second || change.arrivedAt))
            visible.push_back(change);
    }
    return visible;
}

std::int64_t BoardChanges::arrivedCount(const std::vector<TaskSummary>& tasks, const Stage& stage) const
{
    // A set, so that a task with two arrivals counts once. The stage compared below is where the
    // task stands in the list, not where a change put it.
    std::unordered_set<std::int64_t> arrived;
    for (const BoardChange& change : changes)
        if (change.arrivedAt)
            arrived.insert(change.taskId);
    std::int64_t count = 0;
    for (const TaskSummary& task : tasks)
        if (task.stage.id == stage.id && arrived.contains(task.id))
            ++count;
    return count;
}

BoardChanges BoardChanges::removing(const std::unordered_set<std::int64_t>& taskIds) const
{
    std::vector<BoardChange> kept;
    for (const BoardChange& change : changes)
        if (!taskIds.contains(change.taskId))
            kept.push_back(change);
    return BoardChanges(generatedAt, since, std::move(kept));
}

std::unordered_set<std::int64_t> BoardChanges::movedTaskIds(const std::vector<TaskSummary>& earlier,
                                                            const std::vector<TaskSummary>& later)
{
    std::unordered_map<std::int64_t, std::int64_t> stageOf;
    for (const TaskSummary& task : earlier)
        stageOf.try_emplace(task.id, task.stage.id);
    std::unordered_set<std::int64_t> moved;
    for (const TaskSummary& task : later) {
        const auto found = stageOf.find(task.id);
        // Tasks new to the later list count as moved, tasks gone from it do not: going from 1 and
        // 2 in stage A to 1 in B, 2 in A and 3 in A gives 1 and 3.
        if (found == stageOf.end() || found->second != task.stage.id)
            moved.insert(task.id);
    }
    return moved;
}

BoardChanges JSONCoding<BoardChanges>::decode(const JSONValue& value, const CodingPath& path)
{
    auto fields = coding::decodeValue<BoardChangesFields>(value, path);
    return BoardChanges(fields.generatedAt, fields.since, std::move(fields.changes));
}

JSONValue JSONCoding<BoardChanges>::encode(const BoardChanges& feed)
{
    return encodeRecord(BoardChangesFields{feed.generatedAt, feed.since, feed.changes});
}

void JSONCoding<BoardChanges>::feedHash(Hasher& hasher, const BoardChanges& feed)
{
    // Feeds the same three fields that encode writes.
    coding::feedValue(hasher, feed.generatedAt);
    coding::feedValue(hasher, feed.since);
    coding::feedValue(hasher, feed.changes);
}

} // namespace kestrove

std::size_t std::hash<kestrove::BoardChanges>::operator()(const kestrove::BoardChanges& feed) const
{
    kestrove::Hasher hasher;
    kestrove::JSONCoding<kestrove::BoardChanges>::feedHash(hasher, feed);
    return static_cast<std::size_t>(hasher.result());
}
