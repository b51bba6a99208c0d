/*
 * Turns a Task's feed, code answer and story into plain values a view can draw: flags, strings and
 * small structs. Nothing is kept between calls, so a change in the data or the time takes effect
 * when the functions are called again. The id from `signedInId` serves as the `you` argument of
 * `actorChip` and `updateByline`, and the answer of `handOffAtTop` as the flag of
 * `handOffStepRole`, which keeps the card at the top and the step below in agreement. A null feed
 * or code pointer means not loaded yet, which is told apart from loaded but empty.
 */
#include "Kestrove/History/WorkHistoryModel.h"

#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/Tones.h"
#include "KestroveKit/Copy/Copy.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Records/HistoryStepLine.h"
#include "KestroveKit/Records/TaskCommits.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "KestroveKit/Records/Account.h"
#include "Kestrove/Model/AppModel.h"

namespace kestrove::app {

std::optional<std::int64_t> signedInId(const AppModel& model)
{
    const auto store = model.store();
    if (!store || !store->account()) return std::nullopt;
    return store->account()->id;
}

WorkHistoryBody workHistoryBody(const HistoryFeed* feed, const TaskCommits* code, const TaskHistoryStory& story)
{
    if (!feed) return WorkHistoryBody::loading;
    if (feed->entries.empty()) {
        // With an empty feed the code decides: no commits gives `empty`, commits without story
        // steps give `none`, and commits with steps fall through to `steps`. A feed with entries
        // gives `steps` without a look at the story.
        if (!code || code->commits.empty()) return WorkHistoryBody::empty;
        if (story.steps.empty()) return WorkHistoryBody::none;
    }
    return WorkHistoryBody::steps;
}

bool workHistoryStepsOpen(std::optional<bool> stepsOpen, StageCategory stage)
{
    // An explicit false from the viewer counts as a choice and wins over the stage; the stage
    // decides only while the optional is empty.
    return stepsOpen.value_or(!TaskHistoryStory::startsFolded(stage));
}

bool handOffAtTop(const TaskHistoryStory& story, const TaskCommits* code)
{
    if (!story.handOff || !code) return false;
    // A summary counts only in these two states. One held in another state leaves the hand-off
    // card standing.
    const bool summaryTells =
        code->summary.has_value() && (code->state == CodeState::written || code->state == CodeState::newCommits);
    return !summaryTells;
}

HistoryPerson handOffCardPerson(const TaskHistoryStory& story)
{
    if (story.leftOpen) return story.leftOpen->person;
    if (!story.people.empty()) return story.people.front();
    return {};
}

bool handOffCardShowsPullRequest(const HandOff& handOff, const std::vector<WorkHistoryEntry>& entries)
{
    // A hand-off without an address cannot be matched to a step, so it answers true here, before
    // the address is dereferenced below.
    if (!handOff.pullRequestURL) return true;
    return !HistoryStepLine::pullRequestURLs(entries).contains(*handOff.pullRequestURL);
}

std::optional<Instant> quietSince(StageCategory stage, const HistoryFeed* feed, Instant now)
{
    if (stage == StageCategory::complete || !feed || feed->entries.empty()) return std::nullopt;
    // Takes the feed to be ordered newest first; in another order the wrong entry would set the
    // time.
    const Instant since = feed->entries.front().occurredAt;
    // Elapsed time counts, not calendar days: exactly 24 hours is quiet, 23 hours 59 minutes is
    // not, even past midnight.
    if (now - since < std::chrono::hours(24)) return std::nullopt;
    return since;
}

std::vector<std::optional<std::string>> workHistoryDays(const TaskHistoryStory& story, TimeReference reference,
                                                        Instant now, std::string_view locale,
                                                        std::string_view localZone)
{
    std::vector<std::optional<std::string>> days;
    days.reserve(story.steps.size());
    std::optional<std::string> previous;
    for (const auto& step : story.steps) {
        const auto date = step.date();
        if (!date) {
            days.emplace_back();
            // Forgetting the last heading makes the next dated step name its day again: steps
            // dated today, undated, today give "Today", nothing, "Today".
            previous.reset();
            continue;
        }
        std::string text = formatRelativeDay(*date, reference, now, locale, localZone);
        // The heading texts are compared, not the dates, so neighbours that read the same share
        // one heading. An empty `previous` differs from every text, so the first dated step gets a
        // heading. This must run before `text` is moved away.
        days.push_back(text != previous ? std::optional(text) : std::nullopt);
        previous = std::move(text);
    }
    return days;
}

std::string stepClock(const TaskHistoryStory::Step& step, bool showsTime, TimeReference reference,
                      std::string_view localZone, std::string_view locale)
{
    const auto date = step.date();
    if (!showsTime || !date) return {};
    return KestroveTime::clock(*date, reference, localZone, locale);
}

namespace {

bool isSignedIn(std::optional<std::int64_t> id, std::optional<std::int64_t> you)
{
    // Two missing ids do not match, so an entry without an id is not taken for a signed-out
    // viewer.
    return id && you && *id == *you;
}

} // namespace

std::optional<ActorChip> actorChip(const WorkHistoryEntry& entry, const TaskHistoryStory& story,
                                   std::optional<std::int64_t> you)
{
    if (entry.actor.kind == ActorKind::system || entry.isAutomatic()) return std::nullopt;
    HistoryPerson person{entry.actor.id, entry.actor.personName()};
    if (!story.people.empty() && story.people.front() == person) return std::nullopt;
    // The label copies the name before `person` is moved into the chip on the next line.
    std::string label = isSignedIn(person.id, you) ? std::string(Copy::Brief::you) : person.name;
    return ActorChip{std::move(person), std::move(label)};
}

HandOffStepRole handOffStepRole(std::int64_t entryId, const TaskHistoryStory& story, bool handOffAtTop)
{
    // The newest hand-off never shows its remaining work on the step, and offers its reading only
    // while no card stands at the top. Older hand-offs do both.
    const bool newest = story.handOffEntryId == entryId;
    return {!(handOffAtTop && newest), !newest};
}

std::string commitHelp(const PushedCommit& commit)
{
    return std::string(Copy::History::openOnGitHub) + ": " + commit.url.text;
}

ShownStops shownStops(const std::vector<TaskHistoryStory::Stop>& stops)
{
    constexpr std::size_t most = 4;
    // Four stops or fewer pass through uncut, which also keeps `end() - most` within the vector.
    // Of six stops, the third to the sixth remain and `clipped` is true.
    if (stops.size() <= most) return {stops, false};
    return {std::vector(stops.end() - most, stops.end()), true};
}

std::string stopsSpoken(const std::vector<TaskHistoryStory::Stop>& stops)
{
    std::string spoken;
    for (const auto& stop : stops) {
        if (!spoken.empty()) spoken += ", ";
        spoken += stop.name;
    }
    return spoken;
}

std::string updateByline(const WorkHistoryEntry& entry, std::optional<std::int64_t> you, TimeReference reference,
                         std::string_view localZone, std::string_view locale)
{
    const std::string reporter =
        isSignedIn(entry.actor.id, you) ? std::string(Copy::Brief::you) : entry.actor.personName();
    return reporter + std::string(Copy::dot) + KestroveTime::clock(entry.occurredAt, reference, localZone, locale);
}

AttributionPill updatePill(Attribution attribution)
{
    // The fallback serves each attribution for which `attributionPill` returns nothing.
    return attributionPill(attribution).value_or(AttributionPill{"Observed", "eye", Tone::positive});
}

} // namespace kestrove::app
