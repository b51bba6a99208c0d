/*
 * Turns recorded work stories into the English sentences, labels and headings of Work History.
 * Stories are classified by their outcome for a list of stages, and that outcome picks the wording
 * here. A day's stories are first tallied by dayCounts, from which both the long summary and the
 * short headline are built, while finishedSummary walks several days itself to credit people. The
 * functions keep no state between calls, so the signed-in id, the stages and the calendar come in
 * as arguments. Entry order matters throughout: the first matching entry is taken as the latest
 * one.
 */
#include "KestroveKit/Copy/CopyHistory.h"

#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopyDayText.h"
#include "KestroveKit/Records/HistoryStory.h"
#include "Platform/DateFormatting.h"
#include "Platform/Text.h"

#include <algorithm>
#include <chrono>
#include <variant>

namespace kestrove {

namespace {

using Copy::Dates::britishDate;

using Copy::countWord;
using Copy::joinedList;

// Both ids must be present: comparing the optionals directly would make two absent ids equal, and
// an actor without an id would then read "You" when nobody is signed in.
bool isSignedIn(const std::optional<std::int64_t>& id, const std::optional<std::int64_t>& signedInId)
{
    return id && signedInId && *id == *signedInId;
}

std::string actorWords(const HistoryActor& actor, std::optional<std::int64_t> signedInId)
{
    return isSignedIn(actor.id, signedInId) ? "You" : actor.personName();
}

std::string personWords(const HistoryPerson& person, std::optional<std::int64_t> signedInId)
{
    return isSignedIn(person.id, signedInId) ? "You" : person.name;
}

// Inside a sentence: the signed-in person, or a name that is exactly "You", reads "you".
std::string inSentence(std::string words) { return words == "You" ? "you" : words; }

// Returns the newest entry with this action, as entries are held newest first, or null when there
// is none. The pointer leads into the story's own entries, so it must not outlive the story.
const WorkHistoryEntry* firstWithAction(const HistoryStory& story, std::string_view action)
{
    for (const auto& entry : story.entries)
        if (entry.action == action) return &entry;
    return nullptr;
}

// Uppercases the first character only and leaves the rest as it stands, so "Complete" later in a
// headline keeps its capital.
std::string capitalisedFirst(std::string text)
{
    if (text.empty()) return text;
    // The byte length of the first character, so that a character of several bytes is not cut in
    // two. Decoding at 0 needs a non-empty text, hence the return above.
    const std::size_t first = platform::decodeCharacter(text, 0).second;
    return platform::uppercased(std::string_view(text).substr(0, first)) + text.substr(first);
}

template <class T>
bool holds(const StoryOutcome& outcome)
{
    return std::holds_alternative<T>(outcome.value);
}

} // namespace

// Keeps the last non-empty segment between slashes and adds it only when it is numeric throughout.
// "pull/42" and "pull/42/" both give "Pull request 42", while "pull/42/files" ends in "files" and
// gives the plain label.
std::string Copy::History::pullRequestLabel(std::string_view address)
{
    std::string_view last;
    for (std::size_t start = 0; start <= address.size();) {
        // With no slash left, find returns npos and min turns it into the address's size; start
        // then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(address.find('/', start), address.size());
        if (end > start) last = address.substr(start, end - start);
        start = end + 1;
    }
    if (last.empty()) return std::string(pullRequest);
    for (std::size_t i = 0; i < last.size();) {
        const auto [c, length] = platform::decodeCharacter(last, i);
        if (!platform::isNumeric(c)) return std::string(pullRequest);
        i += length;
    }
    return std::string(pullRequest) + " " + std::string(last);
}

std::string Copy::History::peopleAndAgents(const std::vector<HistoryPerson>& people,
                                           const std::vector<std::string>& agentNames,
                                           std::optional<std::int64_t> signedInId)
{
    std::vector<std::string> names;
    for (const auto& person : people) names.push_back(personWords(person, signedInId));
    // The agents are added after this fallback too, so no people and one agent reads "Kestrove,
    // with" and that agent's name.
    std::string out = names.empty() ? "Kestrove" : joinedList(names, "and");
    if (!agentNames.empty()) out += ", with " + joinedList(agentNames, "and");
    return out;
}

std::string Copy::History::withPrefix(std::string_view name) { return "With " + std::string(name); }
std::string Copy::History::openPrefix(std::string_view name) { return "Open " + std::string(name); }

// The person and the agent's name are optional independently. With neither it reads "Reported by
// an agent.", with the signed-in person and no agent name "Reported by your agent."
std::string Copy::History::reportedBy(const std::optional<std::string>& agentName,
                                      const std::optional<HistoryPerson>& person,
                                      std::optional<std::int64_t> signedInId)
{
    std::string owner;
    if (!person)
        owner = "an";
    else if (isSignedIn(person->id, signedInId))
        owner = "your";
    else
        owner = person->name + "\u2019s";
    const std::string agent = agentName ? " agent, " + *agentName : " agent";
    return "Reported by " + owner + agent + ". Kestrove has not checked it.";
}

// The word names what pressing will do, not the present state: steps already shown give "Hide".
// Only 1 is singular, so 0 reads "0 steps".
std::string Copy::History::stepsToggle(std::int64_t steps, bool shown)
{
    return std::string(shown ? "Hide " : "Show ") + std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

const std::vector<std::string_view>& Copy::History::reasonActions()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference. storyText looks for these exact action strings.
    static const std::vector<std::string_view> actions{"human_update.added", "blocker.raised", "readiness.revoked",
                                                       "readiness.reassessment_needed"};
    return actions;
}

std::string Copy::History::countPhrase(std::int64_t count, std::string_view noun)
{
    std::string out = countWord(count, true) + " ";
    out += noun;
    // The plural is a bare "s", so pass only nouns that form it that way. Zero takes the plural
    // too.
    if (count != 1) out += 's';
    return out;
}

std::optional<std::string> Copy::History::duration(platform::Instant later, platform::Instant earlier)
{
    using namespace std::chrono;
    // Whole minutes, rounded down: 119 seconds count as 1. A later instant that is in fact the
    // earlier one gives a negative number, which also ends as no duration.
    const std::int64_t minutes = duration_cast<seconds>(later - earlier).count() / 60;
    if (minutes < 1) return std::nullopt;
    if (minutes < 60) return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
    // Hours run on to two full days: 2879 minutes give 47 hours and 2880 give 2 days. That is why
    // the last line needs no singular "day".
    if (minutes < 2880) {
        const std::int64_t hours = minutes / 60;
        return std::to_string(hours) + (hours == 1 ? " hour" : " hours");
    }
    return std::to_string(minutes / 1440) + " days";
}

// Writes one main sentence chosen by the outcome, then perhaps a remark on missing reasons or on a
// hand-off. The order of the branches counts: the Project wording is reached only when none of the
// outcomes tested before it applies.
std::string Copy::History::storyText(const HistoryStory& story, const std::vector<Stage>& stages,
                                     std::optional<std::int64_t> signedInId)
{
    // Kept in a local because the get_if pointers below lead into it.
    const StoryOutcome outcome = story.outcome(stages);
    // The latest stage change names the mover. A story without one credits the move to Kestrove.
    const WorkHistoryEntry* move = firstWithAction(story, "task.stage_changed");
    const std::string mover = move ? actorWords(move->actor, signedInId) : "Kestrove";
    // One entry that reads as a hand-off is enough for " built it and". The sentence for a move
    // back leaves that phrase out.
    const bool built = std::any_of(story.entries.begin(), story.entries.end(),
                                   [](const WorkHistoryEntry& entry) { return HandOff::fromEntry(entry).has_value(); });
    const std::string builtPhrase = built ? " built it and" : "";

    std::vector<std::string> sentences;
    if (const auto* back = std::get_if<StoryOutcome::MovedBack>(&outcome.value)) {
        sentences.push_back(mover + " moved it back to " + back->stage + ".");
        const auto& reasons = reasonActions();
        // Any entry of the story can supply the reason, whether it was recorded before or after
        // the move back.
        const bool hasReason = std::any_of(story.entries.begin(), story.entries.end(), [&](const auto& entry) {
            return std::find(reasons.begin(), reasons.end(), entry.action) != reasons.end();
        });
        if (!hasReason) sentences.push_back("No reason was recorded.");
    } else if (const auto* moved = std::get_if<StoryOutcome::Moved>(&outcome.value)) {
        sentences.push_back(mover + builtPhrase + " moved it to " + moved->stage + ".");
    } else if (holds<StoryOutcome::Complete>(outcome)) {
        // Stays empty unless the story includes its own creation; without that entry the earliest
        // one would not mark the start, and the time given would be too short. Created 90 minutes
        // before the latest entry, it becomes " in 1 hour".
        std::string clause;
        // Stories hold their entries newest first: the span runs from the earliest to the latest.
        if (firstWithAction(story, "task.created") != nullptr)
            if (auto span = duration(story.latestAt(), story.earliestAt())) clause = " in " + *span;
        sentences.push_back(mover + builtPhrase + " moved it to Complete" + clause + ".");
    } else if (holds<StoryOutcome::Raised>(outcome)) {
        const WorkHistoryEntry* created = firstWithAction(story, "task.created");
        const std::string by = created ? inSentence(actorWords(created->actor, signedInId)) : "Kestrove";
        sentences.push_back("Raised by " + by + ".");
    } else if (holds<StoryOutcome::Access>(outcome)) {
        const auto people = story.people();
        const std::string who = people.empty() ? "Kestrove" : personWords(people.front(), signedInId);
        sentences.push_back(who + " gave them access.");
    } else if (std::holds_alternative<HistoryStory::Project>(story.kind)) {
        const auto people = story.people();
        const std::string who = people.empty() ? "Kestrove" : inSentence(personWords(people.front(), signedInId));
        sentences.push_back("Recorded by " + who + ".");
    } else {
        // No set wording fits, so the newest entry's own summary speaks for the story.
        sentences.push_back(story.entries.empty() ? std::string() : story.entries.front().summary);
    }

    // Looks only at the newest hand-off. The break stands outside the test on remaining, so when
    // that hand-off leaves nothing open, an older one with open points is not mentioned.
    for (const auto& entry : story.entries) {
        auto handOff = HandOff::fromEntry(entry);
        if (!handOff) continue;
        if (handOff->remaining) {
            const std::string owner = isSignedIn(entry.actor.id, signedInId) ? "Your"
                                                                              : entry.actor.personName() + "\u2019s";
            sentences.push_back(owner + " hand-off lists what is not checked yet.");
        }
        break;
    }
    return joined(sentences, " ");
}

// The short counterpart of storyText. An outcome without a label of its own, Other among them,
// falls through to "Updated".
std::string Copy::History::outcomeLabel(const StoryOutcome& outcome)
{
    if (holds<StoryOutcome::MovedBack>(outcome)) return "Moved back";
    if (const auto* moved = std::get_if<StoryOutcome::Moved>(&outcome.value)) return "Moved to " + moved->stage;
    if (holds<StoryOutcome::Complete>(outcome)) return "Complete";
    if (holds<StoryOutcome::Raised>(outcome)) return "Raised";
    if (holds<StoryOutcome::Access>(outcome)) return "Project access";
    return "Updated";
}

// Makes handles by lowercasing each name and dropping its white space: "Team Lead" becomes
// "@teamlead".
std::string Copy::History::joinedAs(const std::vector<std::string>& names)
{
    if (names.empty()) return "People joined the Project";
    std::vector<std::string> handles;
    for (const auto& name : names) {
        std::string handle = "@";
        // Lowercased before the walk, so the offsets and lengths below belong to this text and not
        // to the name.
        const std::string lower = platform::lowercased(name);
        for (std::size_t i = 0; i < lower.size();) {
            const auto [c, length] = platform::decodeCharacter(lower, i);
            if (!platform::isWhiteSpace(c, platform::WhiteSpace::unicode)) handle.append(lower, i, length);
            i += length;
        }
        handles.push_back(std::move(handle));
    }
    return joinedList(handles, "and") + " joined as " + (names.size() == 1 ? "a member" : "members");
}

// Each story adds to at most one of the outcome counters. People are counted apart from that, by
// the story's kind.
Copy::History::DayCounts Copy::History::dayCounts(const HistoryDay& day, const std::vector<Stage>& stages)
{
    DayCounts counts;
    for (const auto& story : day.stories) {
        const StoryOutcome outcome = story.outcome(stages);
        if (holds<StoryOutcome::Complete>(outcome))
            ++counts.complete;
        else if (holds<StoryOutcome::MovedBack>(outcome))
            ++counts.movedBack;
        else if (holds<StoryOutcome::Moved>(outcome))
            ++counts.moved;
        else if (holds<StoryOutcome::Raised>(outcome))
            ++counts.raised;
        else if (holds<StoryOutcome::Other>(outcome))
            ++counts.other;
        // Tests the kind, not the outcome. An access story that lists no names still counts as one
        // person, so it does not vanish from the day.
        if (const auto* access = std::get_if<HistoryStory::Access>(&story.kind))
            counts.people += std::max<std::int64_t>(1, static_cast<std::int64_t>(access->names.size()));
    }
    return counts;
}

std::string Copy::History::daySummary(const HistoryDay& day, const std::vector<Stage>& stages)
{
    const DayCounts counts = dayCounts(day, stages);
    std::vector<std::string> sentences;
    if (counts.complete >= 1) sentences.push_back(countPhrase(counts.complete, "Task") + " reached Complete.");
    // Only the first sentence names the Task; later ones lean on it. Counts of 2, 1 and 3 read
    // "Two Tasks reached Complete. One moved back. Three moved on." The lambda checks sentences
    // when it is called, so the calls must stay in reading order.
    auto movement = [&](std::int64_t count, std::string_view tail) {
        if (count < 1) return;
        const std::string subject = sentences.empty() ? countPhrase(count, "Task") : countWord(count, true);
        sentences.push_back(subject + std::string(tail));
    };
    movement(counts.movedBack, " moved back.");
    movement(counts.moved, " moved on.");
    if (counts.raised == 1)
        sentences.push_back("One new Task was raised.");
    else if (counts.raised > 1)
        sentences.push_back(countWord(counts.raised, true) + " new Tasks were raised.");
    if (counts.people == 1)
        sentences.push_back("One person joined.");
    else if (counts.people > 1)
        sentences.push_back(countWord(counts.people, true) + " people joined.");
    // Other changes are mentioned only when nothing else was: one completed Task and four other
    // changes give just the sentence on the Task.
    if (sentences.empty())
        sentences.push_back(counts.other == 1 ? "One change." : countWord(counts.other, true) + " changes.");
    return joined(sentences, " ");
}

std::string Copy::History::dayHeadline(const std::optional<HistoryDay>& day, bool stillToday,
                                       const std::vector<Stage>& stages)
{
    if (!day || day->stories.empty()) return stillToday ? "Nothing yet" : "Nothing recorded";
    const DayCounts counts = dayCounts(*day, stages);
    // The order is the order of importance, since only the first two counts above zero reach the
    // headline. With 3 complete, 1 moved back and 2 raised, the raised ones are dropped.
    const std::pair<std::int64_t, std::string_view> pairs[] = {
        {counts.complete, "Complete"}, {counts.movedBack, "moved back"}, {counts.moved, "moved on"},
        {counts.raised, "raised"},     {counts.people, "joined"},
    };
    std::vector<std::string> parts;
    for (const auto& [count, label] : pairs) {
        if (count <= 0 || parts.size() == 2) continue;
        parts.push_back(countWord(count) + " " + std::string(label));
    }
    if (!parts.empty()) return capitalisedFirst(joined(parts));
    // Counts every story of the day, as none of the five counts above was positive.
    const auto stories = static_cast<std::int64_t>(day->stories.size());
    return stories == 1 ? "One change" : countWord(stories, true) + " changes";
}

std::string Copy::History::weekSummary(std::int64_t completed)
{
    if (completed == 0) return "Nothing reached Complete this week.";
    return countPhrase(completed, "Task") + " reached Complete this week.";
}

// Credits each completed story to the actor of its latest stage change and gathers the stories
// that moved back, then words the two groups one after the other.
std::string Copy::History::finishedSummary(const std::vector<HistoryDay>& days, bool stillToday,
                                           const std::vector<Stage>& stages, std::optional<std::int64_t> signedInId)
{
    struct Finisher {
        HistoryActor actor;
        std::int64_t count = 0;
    };
    std::vector<Finisher> finishers;
    // Points into days, which the caller keeps alive for the length of the call.
    std::vector<const HistoryStory*> goneBack;
    for (const auto& day : days)
        for (const auto& story : day.stories) {
            const StoryOutcome outcome = story.outcome(stages);
            if (holds<StoryOutcome::MovedBack>(outcome)) {
                goneBack.push_back(&story);
                continue;
            }
            if (!holds<StoryOutcome::Complete>(outcome)) continue;
            const WorkHistoryEntry* move = firstWithAction(story, "task.stage_changed");
            // A completed story without a recorded stage change has nobody to credit and is left
            // out of the totals.
            if (move == nullptr) continue;
            const std::string name = move->actor.personName();
            // Both the id and the person's name must match, so equal ids under different names are
            // counted apart.
            auto same = std::find_if(finishers.begin(), finishers.end(), [&](const Finisher& f) {
                return f.actor.id == move->actor.id && f.actor.personName() == name;
            });
            if (same != finishers.end())
                ++same->count;
            else
                finishers.push_back({move->actor, 1});
        }

    std::vector<std::string> sentences;
    if (finishers.size() == 1) {
        const auto& only = finishers.front();
        const std::string words = actorWords(only.actor, signedInId);
        if (only.count == 1)
            sentences.push_back(words + " finished it.");
        else if (only.count == 2)
            sentences.push_back(words + " finished both.");
        else
            sentences.push_back(words + " finished all " + countWord(only.count) + ".");
    } else if (finishers.size() > 1) {
        // Most finished first; the stable sort keeps people with equal counts in the order they
        // were met. Counts of 5, 3, 2 and 1 name the first two people and give "Others" 2 + 1 = 3.
        std::stable_sort(finishers.begin(), finishers.end(),
                         [](const Finisher& a, const Finisher& b) { return a.count > b.count; });
        for (std::size_t i = 0; i < 2; ++i)
            sentences.push_back(actorWords(finishers[i].actor, signedInId) + " finished " +
                                countWord(finishers[i].count) + ".");
        std::int64_t others = 0;
        for (std::size_t i = 2; i < finishers.size(); ++i) others += finishers[i].count;
        if (finishers.size() > 2) sentences.push_back("Others finished " + countWord(others) + ".");
    }
    if (goneBack.size() == 1) {
        const HistoryStory& story = *goneBack.front();
        // Worked out again because only the story was kept. The local must live as long as back,
        // which points into it.
        const auto outcome = story.outcome(stages);
        const auto* back = std::get_if<StoryOutcome::MovedBack>(&outcome.value);
        sentences.push_back(story.subject.label + " went back to " + (back ? back->stage : std::string()) + ".");
    } else if (goneBack.size() > 1) {
        sentences.push_back(countPhrase(static_cast<std::int64_t>(goneBack.size()), "Task") + " moved back.");
    }
    if (stillToday) sentences.push_back("Nothing has been recorded today.");
    return joined(sentences, " ");
}

// Only the last day carries a month: a week from Monday 30 November reads "MON 30 – SUN 6
// DECEMBER".
std::string Copy::History::weekRange(platform::Instant first, platform::Instant last,
                                     const platform::Calendar& calendar)
{
    return platform::uppercased("This week" + std::string(dot) + britishDate(first, "EEE d", calendar) +
                                " \u2013 " + britishDate(last, "EEE d MMMM", calendar));
}

std::string Copy::History::dayHeading(platform::Instant day, const platform::Calendar& calendar)
{
    std::string text = britishDate(day, "EEE d MMM", calendar);
    // Removes any comma the date format puts after the weekday, so the heading stays "MON 9 NOV".
    std::erase(text, ',');
    return platform::uppercased(text);
}

// Counts calendar days, not spans of 24 hours. An instant after now gives a negative count and so
// goes on to dayName.
std::string Copy::History::relativeDay(platform::Instant instant, platform::Instant now,
                                       const platform::Calendar& calendar)
{
    const int days = calendar.daysBetween(instant, now);
    if (days == 0) return "Today";
    if (days == 1) return "Yesterday";
    return dayName(instant, now, calendar);
}

std::string Copy::History::dayName(platform::Instant instant, platform::Instant reference,
                                   const platform::Calendar& calendar)
{
    // Stops short of 7 because an instant a full week back shares the reference's weekday, and its
    // name alone would not tell the two apart. Negative counts pass as well.
    if (calendar.daysBetween(instant, reference) < 7) return britishDate(instant, "EEEE", calendar);
    return britishDate(instant, "d MMMM", calendar);
}

} // namespace kestrove
