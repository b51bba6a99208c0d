/*
 * Turns a newest-first list of history entries into days of stories, and answers questions about a
 * story from the entries it holds. `days` cuts the list at calendar days and hands each run to
 * `stories`, which groups it by the key from `storyKey` and fixes the story's kind. Outcome,
 * people and stage moves are worked out anew on every call, so they follow whatever `entries`
 * holds. Order carries meaning throughout: the front entry is the newest and the back entry the
 * oldest.
 */
#include "KestroveKit/Records/HistoryStory.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Calendar.h"
#include "Platform/Text.h"

#include <algorithm>
#include <map>
#include <memory>

namespace kestrove {

// Cuts by position: in "Moved from Ready to Review, then" the first name starts at 11, " to " is
// found at 16, and the rest is "Review, then", cut at the comma to "Review". Without a comma or
// full stop, `find_first_of` gives npos and the whole rest becomes the second name.
std::optional<std::pair<std::string, std::string>> StageMove::sentence(std::string_view summary)
{
    constexpr std::string_view opening = "Moved from ";
    constexpr std::string_view middle = " to ";
    const std::size_t start = summary.find(opening);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t fromStart = start + opening.size();
    const std::size_t to = summary.find(middle, fromStart);
    if (to == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = summary.substr(to + middle.size());
    return std::pair<std::string, std::string>(summary.substr(fromStart, to - fromStart),
                                               rest.substr(0, rest.find_first_of(",.")));
}

std::optional<StageMove> StageMove::fromEntry(const WorkHistoryEntry& entry)
{
    if (entry.action != "task.stage_changed")
        return std::nullopt;
    // Ids come from the details and names from the summary, independently. A summary of another
    // shape still yields a move, with both names absent, so callers must cope with ids alone,
    // names alone or neither.
    StageMove move{entry.detailsInteger("fromStageId"), entry.detailsInteger("toStageId"), std::nullopt,
                   std::nullopt};
    if (auto names = sentence(entry.summary)) {
        move.fromName = std::move(names->first);
        move.toName = std::move(names->second);
    }
    return move;
}

std::optional<HandOff> HandOff::fromEntry(const WorkHistoryEntry& entry)
{
    if (entry.action != "task.handed_off")
        return std::nullopt;
    HandOff handOff;
    // The details' own summary wins; the entry's summary line stands in when the details have
    // none. Either way `changes` holds at least one string.
    handOff.changes = historySentences(entry.detailsText("summary").value_or(entry.summary));
    handOff.remaining = entry.detailsText("remaining");
    handOff.pullRequestURL = entry.detailsText("pullRequestUrl");
    handOff.agentName = entry.actor.agentName();
    return handOff;
}

std::vector<std::string> historySentences(std::string_view text)
{
    std::vector<std::string> sentences;
    for (const std::string& piece : platform::sentences(text))
        if (std::string sentence = platform::trimmed(piece); !sentence.empty())
            sentences.push_back(std::move(sentence));
    // Keeps the result non-empty for callers. Here the text goes in untrimmed, so an empty text
    // gives one empty string.
    if (sentences.empty())
        sentences.emplace_back(text);
    return sentences;
}

namespace {

void feedOutcome(Hasher& hasher, const StoryOutcome& outcome) noexcept
{
    // The index goes in first so that MovedBack and Moved with the same stage name feed different
    // input. The alternatives without a stage are told apart by the index alone.
    hasher.feed(outcome.value.index());
    if (const auto* back = std::get_if<StoryOutcome::MovedBack>(&outcome.value))
        hasher.feedBytes(back->stage);
    else if (const auto* moved = std::get_if<StoryOutcome::Moved>(&outcome.value))
        hasher.feedBytes(moved->stage);
}

// Shared by the hashes of a story and of a day, so both cover the same fields. A field added to
// the story's equality may be left out here, but a field that equality ignores must not be fed, or
// equal stories could hash differently.
void feedStory(Hasher& hasher, const HistoryStory& story)
{
    hasher.feed(story.kind.index());
    if (const auto* access = std::get_if<HistoryStory::Access>(&story.kind))
        coding::feedValue(hasher, access->names);
    coding::feedValue(hasher, story.subject);
    coding::feedValue(hasher, story.entries);
}

// Decides which entries share a story. Tasks and deliverables group by subject id, while
// Project-level entries use their own entry id, so entry 31 gets "project-31" and stands alone.
// `stories` reads the kind back from these strings, so the "access" and "project-" spellings must
// match there.
std::string storyKey(const WorkHistoryEntry& entry)
{
    switch (entry.subject.type) {
    case SubjectType::task: return "task-" + std::to_string(entry.subject.id);
    case SubjectType::deliverable: return "deliverable-" + std::to_string(entry.subject.id);
    case SubjectType::project:
    case SubjectType::unknown: break;
    }
    // Reached just for project and unknown subjects; a membership entry about a Task stays with
    // that Task's story.
    if (entry.action == "membership.added")
        return "access";
    return "project-" + std::to_string(entry.id);
}

} // namespace

// Walks the name by decoded character and takes a letter where a word starts, stopping after the
// second word: "ada king lovelace" gives "AK". A plain space alone separates words, so "Mary-Ann
// Lee" gives "ML". Leading and repeated spaces add nothing, and an empty name gives an empty
// string.
std::string HistoryPerson::initials() const
{
    std::string letters;
    int words = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < name.size() && words < 2;) {
        const auto [character, length] = platform::decodeCharacter(name, i);
        if (character == U' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
            // A whole user-perceived character, marks included.
            letters += platform::prefixCharacters(std::string_view(name).substr(i), 1);
        }
        i += length;
    }
    return platform::uppercased(letters);
}

std::string HistoryPerson::mention() const
{
    // Lower-casing comes before the walk because it can change byte lengths; the offsets below
    // belong to `lower`, not to `name`. "Ada Lovelace" becomes "@adalovelace".
    const std::string lower = platform::lowercased(name);
    std::string out = "@";
    for (std::size_t i = 0; i < lower.size();) {
        const auto [character, length] = platform::decodeCharacter(lower, i);
        if (!platform::isWhiteSpace(character, platform::WhiteSpace::unicode))
            out.append(lower, i, length);
        i += length;
    }
    return out;
}

bool StageMove::isBackward(const std::vector<Stage>& stages) const
{
    const auto destination = historyStageCategory(toStageId, toName, stages);
    const auto origin = historyStageCategory(fromStageId, fromName, stages);
    if (!destination || !origin)
        return false;
    return boardRank(*destination) < boardRank(*origin);
}

std::optional<StageCategory> historyStageCategory(std::optional<std::int64_t> id, const std::optional<std::string>& name,
                                                  const std::vector<Stage>& stages)
{
    // The id is tried first, so a stage's category holds even when its name is not one of those
    // below. An id absent from `stages` falls through to the name instead of ending the search.
    if (id) {
        const auto found = std::find_if(stages.begin(), stages.end(), [&](const Stage& stage) { return stage.id == *id; });
        if (found != stages.end())
            return found->category;
    }
    if (!name)
        return std::nullopt;
    const std::string lower = platform::lowercased(*name);
    if (lower == "backlog")
        return StageCategory::backlog;
    if (lower == "ready")
        return StageCategory::ready;
    if (lower == "in progress")
        return StageCategory::inProgress;
    if (lower == "review" || lower == "in review")
        return StageCategory::review;
    if (lower == "complete" || lower == "done")
        return StageCategory::complete;
    return std::nullopt;
}

std::optional<std::string> accessName(const WorkHistoryEntry& entry)
{
    if (entry.action != "membership.added")
        return std::nullopt;
    // In "Gave Ada access" the name starts at 5 and " access" is found at 8, which leaves 8 - 0 -
    // 5 = 3 characters: "Ada".
    constexpr std::string_view gave = "Gave ";
    constexpr std::string_view access = " access";
    const std::size_t start = entry.summary.find(gave);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t end = entry.summary.find(access, start + gave.size());
    if (end == std::string::npos)
        return std::nullopt;
    return entry.summary.substr(start + gave.size(), end - start - gave.size());
}

std::string HistoryStory::id() const
{
    return std::string(rawValue(subject.type)) + "-" + std::to_string(subject.id) + "-"
           + std::to_string(entries.empty() ? 0 : entries.back().id);
}

std::optional<HandOff> HistoryStory::handOff() const
{
    // Entries run newest first, so the first match is the latest hand-off.
    for (const WorkHistoryEntry& entry : entries)
        if (entry.action == "task.handed_off")
            return HandOff::fromEntry(entry);
    return std::nullopt;
}

bool HistoryStory::raisesTask() const
{
    return std::any_of(entries.begin(), entries.end(),
                       [](const WorkHistoryEntry& entry) { return entry.action == "task.created"; });
}

Instant HistoryStory::latestAt() const { return entries.empty() ? Instant::min() : entries.front().occurredAt; }

Instant HistoryStory::earliestAt() const { return entries.empty() ? Instant::min() : entries.back().occurredAt; }

std::vector<HistoryPerson> HistoryStory::people() const
{
    std::vector<HistoryPerson> people;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // Comparing with true means an entry without the flag still counts as a person's doing.
        if (entry->actor.kind == ActorKind::system || entry->detailsFlag("automatic") == true)
            continue;
        HistoryPerson person{entry->actor.id, entry->actor.personName()};
        // A linear search instead of a set keeps the order of first appearance, which the reverse
        // walk makes oldest first.
        if (std::find(people.begin(), people.end(), person) == people.end())
            people.push_back(std::move(person));
    }
    return people;
}

std::vector<WorkHistoryEntry> HistoryStory::entriesOldestFirst() const { return {entries.rbegin(), entries.rend()}; }

std::vector<StageMove> HistoryStory::stageMoves() const
{
    std::vector<StageMove> moves;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (auto move = StageMove::fromEntry(*entry))
            moves.push_back(std::move(*move));
    return moves;
}

// Judges a story by its last stage move alone, so a Task sent back and later finished is Complete.
// The kind is tested first; stage moves are read just for Work stories.
StoryOutcome HistoryStory::outcome(const std::vector<Stage>& stages) const
{
    if (std::holds_alternative<Project>(kind))
        return {StoryOutcome::Other{}};
    if (std::holds_alternative<Access>(kind))
        return {StoryOutcome::Access{}};
    const std::vector<StageMove> moves = stageMoves();
    // A creation entry matters when there are no moves; once the Task has moved, the move decides.
    if (moves.empty())
        return raisesTask() ? StoryOutcome{StoryOutcome::Raised{}} : StoryOutcome{StoryOutcome::Other{}};
    const StageMove& last = moves.back();
    // The label prefers the name recorded in the entry, then the present name of the stage with
    // that id, then this wording. The category below looks the other way round, id before name.
    std::string destination = "the next stage";
    if (last.toName) {
        destination = *last.toName;
    } else if (last.toStageId) {
        const auto found =
            std::find_if(stages.begin(), stages.end(), [&](const Stage& stage) { return stage.id == *last.toStageId; });
        if (found != stages.end())
            destination = found->name;
    }
    // Completion is tested before direction, so reaching a complete stage counts as Complete
    // wherever the move began.
    if (historyStageCategory(last.toStageId, last.toName, stages) == StageCategory::complete)
        return {StoryOutcome::Complete{}};
    if (last.isBackward(stages))
        return {StoryOutcome::MovedBack{std::move(destination)}};
    return {StoryOutcome::Moved{std::move(destination)}};
}

std::vector<HistoryDay> HistoryStories::days(const std::vector<WorkHistoryEntry>& entries,
                                              const platform::Calendar& calendar)
{
    // A new group opens when the day differs from the last group's, with no look at earlier
    // groups. Entries must therefore arrive in time order, or one day would appear twice.
    std::vector<std::pair<Instant, std::vector<WorkHistoryEntry>>> groups;
    for (const WorkHistoryEntry& entry : entries) {
        const Instant start = calendar.startOfDay(entry.occurredAt);
        if (groups.empty() || groups.back().first != start)
            groups.emplace_back(start, std::vector<WorkHistoryEntry>{});
        groups.back().second.push_back(entry);
    }
    std::vector<HistoryDay> days;
    // Stories are built within one day, so a Task with entries on two days gets a story in each.
    for (auto& [start, dayEntries] : groups)
        days.push_back(HistoryDay{start, stories(dayEntries)});
    return days;
}

std::vector<HistoryStory> HistoryStories::stories(const std::vector<WorkHistoryEntry>& entries)
{
    // The map sorts by key, so this list remembers the order in which keys first appeared. Entries
    // for tasks 9, 2, 9 give the stories 9, then 2.
    std::vector<std::string> order;
    std::map<std::string, std::vector<WorkHistoryEntry>> byKey;
    for (const WorkHistoryEntry& entry : entries) {
        std::string key = storyKey(entry);
        // `try_emplace` copies the key, which leaves `key` free to be moved into `order`
        // afterwards.
        auto [slot, added] = byKey.try_emplace(key);
        if (added)
            order.push_back(std::move(key));
        slot->second.push_back(entry);
    }
    std::vector<HistoryStory> stories;
    for (const std::string& key : order) {
        std::vector<WorkHistoryEntry>& storyEntries = byKey.at(key);
        HistoryStory story;
        if (key == "access") {
            HistoryStory::Access access;
            // Read backwards to list the people oldest first. An entry whose summary holds no name
            // adds none but stays in the story.
            for (auto entry = storyEntries.rbegin(); entry != storyEntries.rend(); ++entry)
                if (auto name = accessName(*entry))
                    access.names.push_back(std::move(*name));
            story.kind = std::move(access);
        } else if (key.starts_with("project-")) {
            story.kind = HistoryStory::Project{};
        } else {
            story.kind = HistoryStory::Work{};
        }
        // The subject must be read before the next line moves the entries out. `front` is valid
        // because a key exists only once an entry has been filed under it.
        story.subject = storyEntries.front().subject;
        story.entries = std::move(storyEntries);
        stories.push_back(std::move(story));
    }
    return stories;
}

} // namespace kestrove

std::size_t std::hash<kestrove::StoryOutcome>::operator()(const kestrove::StoryOutcome& outcome) const noexcept
{
    kestrove::Hasher hasher;
    kestrove::feedOutcome(hasher, outcome);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::HistoryStory>::operator()(const kestrove::HistoryStory& story) const
{
    kestrove::Hasher hasher;
    kestrove::feedStory(hasher, story);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::HistoryDay>::operator()(const kestrove::HistoryDay& day) const
{
    kestrove::Hasher hasher;
    kestrove::coding::feedValue(hasher, day.start);
    // The count goes in ahead of the stories, so a day without stories still feeds a definite
    // value.
    hasher.feed(day.stories.size());
    for (const auto& story : day.stories)
        kestrove::feedStory(hasher, story);
    return static_cast<std::size_t>(hasher.result());
}
