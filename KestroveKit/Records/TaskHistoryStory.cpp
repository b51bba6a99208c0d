/*
 * Builds the whole story in the constructor. Entries arrive newest first and are turned round
 * once; that oldest-first copy feeds the steps, the stage stops, the people and the agents, while
 * the updates and the last hand-off are read from the list as given. Dated commits are then placed
 * among the steps by time. showsTime compares neighbouring steps, so it relies on the order the
 * constructor left.
 */
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <algorithm>
#include <chrono>

namespace kestrove {
namespace {

constexpr std::string_view humanUpdateAction = "human_update.added";

// A step without a time counts as later than every time.
bool isLaterThan(const TaskHistoryStory::Step& step, Instant time)
{
    const std::optional<Instant> date = step.date();
    return !date || *date > time;
}

// Searches the list with ==, so the first appearance keeps its place and a later duplicate is
// dropped.
template <class T>
void addOnce(std::vector<T>& list, T item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

} // namespace

std::string TaskHistoryStory::Step::id() const
{
    if (const WorkHistoryEntry* e = entry())
        return "entry-" + std::to_string(e->id);
    return "commit-" + commit()->sha;
}

std::optional<Instant> TaskHistoryStory::Step::date() const
{
    if (const WorkHistoryEntry* e = entry())
        return e->occurredAt;
    return commit()->committedAt;
}

TaskHistoryStory::TaskHistoryStory(const std::vector<WorkHistoryEntry>& entries,
                                   const std::vector<PushedCommit>& commits)
{
    for (const WorkHistoryEntry& entry : entries)
        if (entry.action == humanUpdateAction)
            updates.push_back(entry);

    const std::vector<WorkHistoryEntry> oldestFirst(entries.rbegin(), entries.rend());
    for (const WorkHistoryEntry& entry : oldestFirst)
        if (entry.action != humanUpdateAction)
            steps.push_back(Step{entry});

    // Holds copies, since the weaving loop moves commits out of this list while the undated ones
    // are still to be read from `commits`.
    std::vector<PushedCommit> dated;
    for (const PushedCommit& commit : commits)
        if (commit.committedAt)
            dated.push_back(commit);
    std::stable_sort(dated.begin(), dated.end(),
                     [](const PushedCommit& a, const PushedCommit& b) { return *a.committedAt < *b.committedAt; });
    for (PushedCommit& commit : dated) {
        // Taken before the commit is moved into its step.
        const Instant time = *commit.committedAt;
        // The commit goes before the first later step, so it follows steps of an equal time: with
        // entries at 10:00 and 10:05, a commit of 10:00 lands between them.
        const auto place = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return isLaterThan(s, time); });
        steps.insert(place, Step{std::move(commit)});
    }
    // Undated commits go to the very end in their given order, once the dated ones have found
    // their places.
    for (const PushedCommit& commit : commits)
        if (!commit.committedAt)
            steps.push_back(Step{commit});

    // The first entry that reads as a hand-off is the latest one, and the search stops there. If
    // it names nothing remaining, leftOpen stays empty even when an older hand-off did.
    for (const WorkHistoryEntry& entry : entries) {
        if (auto found = HandOff::fromEntry(entry)) {
            handOff = std::move(found);
            handOffEntryId = entry.id;
            if (handOff->remaining)
                leftOpen = LeftOpen{*handOff->remaining, handOff->agentName,
                                    HistoryPerson{entry.actor.id, entry.actor.personName()}, entry.occurredAt};
            break;
        }
    }

    bool firstMove = true;
    for (const WorkHistoryEntry& entry : oldestFirst) {
        if (entry.action != "task.stage_changed")
            continue;
        const auto names = StageMove::sentence(entry.summary);
        if (firstMove && names)
            stops.push_back(Stop{names->first, std::nullopt});
        // Cleared even when the summary gave no names, so a later move never supplies the starting
        // stage. Moves from A to B and B to C give the stops A, B, C, with no time on A.
        firstMove = false;
        if (names)
            stops.push_back(Stop{names->second, entry.occurredAt});
    }

    for (const WorkHistoryEntry& entry : oldestFirst) {
        if (entry.isAutomatic())
            continue;
        addOnce(people, HistoryPerson{entry.actor.id, entry.actor.personName()});
        if (auto agent = entry.actor.agentName())
            addOnce(agents, std::move(*agent));
    }
}

bool TaskHistoryStory::showsTime(std::size_t index) const
{
    const std::optional<Instant> date = steps.at(index).date();
    if (!date)
        return false;
    if (index == 0)
        return true;
    const std::optional<Instant> before = steps[index - 1].date();
    if (!before)
        return true;
    using std::chrono::floor;
    using std::chrono::minutes;
    // Compares whole minutes, not elapsed time: 10:04:59 and 10:05:00 differ, 10:05:00 and
    // 10:05:59 do not.
    return floor<minutes>(*date) != floor<minutes>(*before);
}

} // namespace kestrove

std::size_t std::hash<kestrove::TaskHistoryStory::Step>::operator()(const kestrove::TaskHistoryStory::Step& step) const
{
    kestrove::Hasher hasher;
    hasher.feed(step.value.index());
    if (const auto* entry = step.entry())
        hasher.feed(kestrove::recordHash(*entry));
    else
        hasher.feed(kestrove::recordHash(*step.commit()));
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::TaskHistoryStory>::operator()(const kestrove::TaskHistoryStory& story) const
{
    kestrove::Hasher hasher;
    hasher.feed(story.steps.size());
    for (const auto& step : story.steps)
        hasher.feed(std::hash<kestrove::TaskHistoryStory::Step>{}(step));
    hasher.feed(kestrove::recordHash(story.updates));
    hasher.feed(kestrove::recordHash(story.leftOpen));
    hasher.feed(kestrove::recordHash(story.handOff));
    hasher.feed(kestrove::recordHash(story.handOffEntryId));
    hasher.feed(kestrove::recordHash(story.stops));
    hasher.feed(kestrove::recordHash(story.people));
    hasher.feed(kestrove::recordHash(story.agents));
    return static_cast<std::size_t>(hasher.result());
}
