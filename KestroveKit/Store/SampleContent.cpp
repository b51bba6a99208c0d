/*
 * Builds the sample project hub, timeline and board changes as JSON texts, and gathers the sample
 * histories into feeds by scope. The three JSON builders take `now` and set their instants
 * relative to it, so the content is equally fresh whenever it is built. Helpers in the unnamed
 * namespace turn the cast, the task titles and the ages in seconds into the objects that recur;
 * each builder joins them under its top-level fields and encodes the whole at the end. For a
 * guest, the timeline leaves out file paths and the board changes leave out two entries.
 */
#include "KestroveKit/Store/SampleContent.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/WorkHistoryEntry.h"
#include "KestroveKit/Store/SampleData.h"
#include "KestroveKit/Store/WorkspaceStoreTypes.h"
#include "KestroveKit/Wire/JSONDecodingError.h"
#include "KestroveKit/Wire/JSONValue.h"
#include "KestroveKit/Wire/KestroveJSON.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kestrove::SampleData {
namespace {

// The cast, as the sample files name them.
struct CastMember {
    std::int64_t id;
    // Views, not copies: a cast member must point at text that lasts, as the literals below do.
    std::string_view name;
    std::string_view initials;
};
constexpr CastMember member1{1, "Maya Okafor", "MO"};
constexpr CastMember member2{2, "Theo Lindqvist", "TL"};
constexpr CastMember member3{3, "Priya Nair", "PN"};
constexpr CastMember contact1{41, "Elena Marsh", "EM"};
constexpr CastMember contact2{42, "Oskar Brandt", "OB"};
constexpr CastMember contact3{43, "Ines Duarte", "ID"};
// Taken from the contact, so that the hub's request line and its list of people name the same
// person.
constexpr std::string_view clientPerson = contact1.name;
constexpr std::string_view clientCompany = "Harbour Hotels";
constexpr std::string_view agent = "Claude Code";

// An id without a case gets an empty title and no error, so an id passed to task() needs its case
// here first.
std::string_view taskTitle(std::int64_t id)
{
    switch (id) {
    case 17: return "Let clients attach screenshots to requests";
    case 18: return "Record work from the pushes to git";
    case 24: return "Order the Backlog per person, newest first";
    case 30: return "Send the morning brief by e-mail";
    case 59: return "Show who reviewed a Task on its card";
    case 60: return "Fix a typo in the sign-in error message";
    case 61: return "Bring the code style checker up to date";
    case 62: return "Tidy the server log settings";
    default: return "";
    }
}

JSONValue task(std::int64_t id)
{
    return taskReferenceJSON(id, taskTitle(id));
}

JSONValue person(const CastMember& who)
{
    return personJSON(who.id, who.name, who.initials);
}

// The instant less `seconds`, as the wire writes it.
JSONValue before(platform::Instant now, std::int64_t seconds)
{
    // The ages below are plain seconds: 7200 is two hours ago, 172800 two days.
    return jsonTimestamp(now - std::chrono::seconds(seconds));
}

// The five named fields stand in every line, null where a line has nothing for them, as with the
// task of a request. `further` adds what only some kinds carry, such as the stage of a new Task.
JSONValue hubLine(std::string_view kind, JSONValue occurredAt, JSONValue taskRef, JSONValue request, JSONValue by,
                  std::vector<JSONValue::Member> further)
{
    std::vector<JSONValue::Member> members{{"kind", kind},           {"occurred_at", std::move(occurredAt)},
                                           {"task", std::move(taskRef)}, {"request", std::move(request)},
                                           {"by", std::move(by)}};
    for (auto& member : further) members.push_back(std::move(member));
    return JSONValue::object(std::move(members));
}

// Both times come as ready JSON, so a caller can pass null for a contact who was never seen.
JSONValue hubContact(const CastMember& who, JSONValue lastSeenAt, JSONValue invitedAt)
{
    return JSONValue::object({{"id", who.id},
                              {"name", who.name},
                              {"initials", who.initials},
                              {"last_seen_at", std::move(lastSeenAt)},
                              {"invited_at", std::move(invitedAt)}});
}

// The wording of one timeline entry. The views do not own their text. A missing body is written as
// null, while missing notes give an empty array.
struct EntryText {
    std::string_view headline;
    std::optional<std::string_view> body;
    std::vector<std::string_view> worthKnowing;
};

// Every entry gets the same set of keys, and always counts as written. Picture, code and credit
// come as ready JSON and are moved in; a caller passes null for a picture or code the entry lacks.
JSONValue timelineEntry(platform::Instant now, std::int64_t taskId, std::int64_t secondsAgo, bool small,
                        const EntryText& text, JSONValue picture, JSONValue code, JSONValue credit)
{
    JSONValue::Array notes;
    for (auto note : text.worthKnowing) notes.emplace_back(note);
    return JSONValue::object({{"task_id", taskId},
                              {"identifier", taskIdentifier(taskId)},
                              {"completed_at", before(now, secondsAgo)},
                              {"small", small},
                              {"headline", text.headline},
                              {"body", text.body ? JSONValue(*text.body) : JSONValue()},
                              {"written", true},
                              {"writing", false},
                              {"worth_knowing", JSONValue::array(std::move(notes))},
                              {"picture", std::move(picture)},
                              {"code", std::move(code)},
                              {"credit", std::move(credit)}});
}

JSONValue codeSummary(bool asGuest)
{
    struct Row {
        std::string_view area;
        std::int64_t added;
        std::int64_t removed;
        std::string_view path;
    };
    // In order of lines changed, added plus removed: 210, 184, 142, 124 and 64. A new row should
    // keep that order.
    constexpr Row rows[] = {
        {"Tests", 210, 0, "test/recording/push_report_test.rb"},
        {"CLI", 184, 0, "cli/internal/recording/queue.go"},
        {"API", 142, 0, "app/controllers/api/v1/pushes_controller.rb"},
        {"Mac app", 120, 4, "mac/Kestrove/Recording/RecordingPill.swift"},
        {"API", 6, 58, "app/models/push_report.rb"},
    };
    JSONValue::Array top;
    for (const auto& row : rows) {
        std::vector<JSONValue::Member> members{{"area", row.area}, {"added", row.added}, {"removed", row.removed}};
        // For a guest the key is left out altogether, not set to null; the area and the line
        // counts stay.
        if (!asGuest) members.emplace_back("path", row.path);
        top.push_back(JSONValue::object(std::move(members)));
    }
    // The totals are set by hand for the whole work and are not the sum of the rows, which come to
    // 662 added and 62 removed in five of the 23 files.
    return JSONValue::object({{"commits", 7},
                              {"merged", true},
                              {"files", 23},
                              {"added", 1542},
                              {"removed", 212},
                              {"top", JSONValue::array(std::move(top))},
                              {"more_areas", JSONValue::array({"API", "Mac app", "Plugin"})}});
}

JSONValue boardChange(platform::Instant now, std::int64_t taskId, std::string_view word, std::int64_t secondsAgo,
                      std::optional<std::string_view> fromStage, const CastMember& by, bool byAgent, bool arrived)
{
    // One value serves both time fields: a change that arrived did so at the instant it occurred,
    // and one that did not has a null arrival.
    const JSONValue occurredAt = before(now, secondsAgo);
    // The person is named in either case; `byAgent` only puts the agent beside them. A change
    // without a stage it came from writes null there.
    return JSONValue::object(
        {{"task_id", taskId},
         {"word", word},
         {"occurred_at", occurredAt},
         {"from_stage", fromStage ? JSONValue(*fromStage) : JSONValue()},
         {"by", boardChangeActorJSON(by.name, byAgent ? std::optional<std::string>(agent) : std::nullopt)},
         {"arrived_at", arrived ? occurredAt : JSONValue()}});
}

} // namespace

std::string projectHubData(platform::Instant now)
{
    // Newest first, at 2, 5, 20, 26 and 30 hours before `now`. All fall after the hub's `since`,
    // which lies 40 hours back; an older line would fall outside the span the hub claims to cover.
    const JSONValue lines = JSONValue::array({
        hubLine("complete", before(now, 7200), task(60), nullptr, hubActorJSON(member2.name, true),
                {{"shared", true}, {"company_name", clientCompany}}),
        hubLine("review", before(now, 18000), task(18), nullptr, hubActorJSON(member1.name, true),
                {{"waits_on_you", true}}),
        hubLine("request", before(now, 72000), nullptr,
                JSONValue::object({{"id", 128}, {"title", "Room numbers on the booking e-mail"}}),
                hubActorJSON(clientPerson, false), {{"company_name", clientCompany}, {"unread", true}}),
        hubLine("question", before(now, 93600), task(17), nullptr, hubActorJSON(member2.name, false),
                {{"asked_of", member3.name},
                 {"for_you", false},
                 {"text", "Should a screenshot stay with the request after the request is closed?"}}),
        hubLine("new", before(now, 108000), task(59), nullptr, hubActorJSON(member2.name, true),
                {{"stage", "Backlog"}}),
    });
    // One request to read, matching the single line marked unread above. Two contacts were invited
    // 21 days ago and seen 4 hours and 6 days ago; the third was invited 2 days ago and has no
    // visit yet, so both cases appear.
    const JSONValue client = JSONValue::object(
        {{"company_name", clientCompany},
         {"open", true},
         {"requests_to_read", 1},
         {"shared_count", 3},
         {"people", JSONValue::array({hubContact(contact1, before(now, 14400), before(now, 1814400)),
                                      hubContact(contact2, before(now, 518400), before(now, 1814400)),
                                      hubContact(contact3, nullptr, before(now, 172800))})}});
    // The counts are written by hand, not taken from the lines: with a sixth line above,
    // moved_count would still say 5 until it is changed here too.
    const JSONValue hub = JSONValue::object({{"generated_at", jsonTimestamp(now)},
                                             {"since", before(now, 144000)},
                                             {"moved_count", 5},
                                             {"latest", false},
                                             {"lines", lines},
                                             {"blocked", JSONValue::object({{"count", 0}, {"oldest_at", nullptr}})},
                                             {"recorded", JSONValue::object({{"commits", 14}, {"tasks", 5}})},
                                             {"client", client}});
    // The hub sits under one key of its own, unlike the timeline and the board changes, whose
    // fields stand at the top level.
    return encoded(JSONValue::object({{"overview", hub}}));
}

std::string timelineData(platform::Instant now, bool asGuest)
{
    // Fills in the agent's name and the guest flag, so that each entry below states only its
    // people, whether the agent took part, and a number or none.
    const auto credit = [asGuest](std::vector<JSONValue> people, bool byAgent, std::optional<std::int64_t> number) {
        return creditJSON(std::move(people), byAgent ? std::optional<std::string>(agent) : std::nullopt, number,
                          asGuest);
    };
    const JSONValue picture =
        JSONValue::object({{"id", 702},
                           {"filename", "backlog-per-person.png"},
                           {"caption", "The Backlog with each person's Tasks together, the newest on top."}});
    // Newest first, from 2 to 75 hours ago. The first three are full entries with a body and
    // notes; the last three are small ones with a headline alone. Only the second has a code
    // summary, the one part here that differs for a guest besides the credits.
    const JSONValue entries = JSONValue::array({
        timelineEntry(now, 24, 7200, false,
                      {"Everyone's Backlog, newest first",
                       "The Backlog now gathers each person's Tasks together and puts the newest at the top, so "
                       "what just came in is the first thing you see.",
                       {"Agents' Tasks keep a group of their own.", "The old order is one click away."}},
                      picture, nullptr, credit({person(member1)}, true, 110)),
        timelineEntry(now, 18, 23400, false,
                      {"Work is recorded from the pushes to git",
                       "Every push that names a Task now shows on it: the commits, the files touched and the "
                       "lines added and removed, never the code itself.",
                       {"Pushes without a Task name are kept for the Project.",
                        "Recording is set up once per computer."}},
                      nullptr, codeSummary(asGuest), credit({person(member2)}, true, 109)),
        timelineEntry(now, 30, 252000, false,
                      {"The morning brief comes by e-mail",
                       "Priya wanted the brief before opening her laptop. Now it waits in her inbox at eight: what "
                       "moved, what waits on her, and what is due.",
                       {"Each person chooses the hour."}},
                      nullptr, nullptr, credit({person(member3), person(member1)}, false, 79)),
        timelineEntry(now, 60, 255600, true, {"A typo in the sign-in error message is fixed", std::nullopt, {}},
                      nullptr, nullptr, credit({person(member2)}, true, std::nullopt)),
        timelineEntry(now, 61, 262800, true, {"The code style checker is up to date", std::nullopt, {}}, nullptr,
                      nullptr, credit({person(member2)}, true, std::nullopt)),
        timelineEntry(now, 62, 270000, true, {"The server's log settings are tidied", std::nullopt, {}}, nullptr,
                      nullptr, credit({person(member3)}, false, std::nullopt)),
    });
    // The new_count of 2 agrees with read_at: two entries, 2 and 6.5 hours old, are newer than the
    // 40 hours of read_at, and the next is 70 hours old. Neither is computed, so a change to the
    // entries' ages may need both adjusted.
    return encoded(JSONValue::object({{"generated_at", jsonTimestamp(now)},
                                      {"read_at", before(now, 144000)},
                                      {"new_count", 2},
                                      {"in_progress_count", 2},
                                      {"in_review_count", 1},
                                      {"entries", entries},
                                      {"next_before", nullptr}}));
}

std::string boardChangesData(platform::Instant now, bool asGuest)
{
    JSONValue::Array changes;
    // A guest gets three changes instead of five: the question and the review are left out of the
    // list, not blanked.
    if (!asGuest) {
        // The one change that has not arrived, so its arrived_at is null while the others repeat
        // their own time.
        changes.push_back(boardChange(now, 17, "asked", 10800, std::nullopt, member2, false, false));
        changes.push_back(boardChange(now, 18, "review", 7200, std::nullopt, member1, true, true));
    }
    // The list is not in order of time: these three lie 4, 6 and 1.5 hours back. The two moves
    // name the stage the Task left; the new Task has none.
    changes.push_back(boardChange(now, 24, "moved", 14400, "Backlog", member2, false, true));
    changes.push_back(boardChange(now, 59, "new", 21600, std::nullopt, member2, true, true));
    changes.push_back(boardChange(now, 60, "moved", 5400, "Review", member2, true, true));
    // `since` lies 13 hours back, well before the oldest change at 6 hours, so each change falls
    // within the span.
    return encoded(JSONValue::object({{"generated_at", jsonTimestamp(now)},
                                      {"since", before(now, 46800)},
                                      {"changes", JSONValue::array(std::move(changes))}}));
}

std::unordered_map<HistoryScope, HistoryFeed> historiesFrom(const HistoryPage& taskHistory,
                                                            const std::vector<ProjectDetail>& projects,
                                                            const HistoryPage& projectHistory)
{
    std::unordered_map<HistoryScope, HistoryFeed> feeds;
    // The scope's id comes from the first entry, so all entries are filed under that one Task. An
    // empty page has no id to file under and gets no feed; front() would also be undefined on it.
    if (!taskHistory.entries.empty())
        feeds.insert_or_assign(HistoryScope::task(taskHistory.entries.front().subject.id),
                               HistoryFeed{taskHistory.entries, taskHistory.nextBefore});
    // Only the first project gets the feed. Its id comes from the project and not from an entry,
    // so the feed is there even when the history is empty.
    if (!projects.empty())
        feeds.insert_or_assign(HistoryScope::project(projects.front().id),
                               HistoryFeed{projectHistory.entries, projectHistory.nextBefore});
    return feeds;
}

std::unordered_map<HistoryScope, HistoryFeed> histories(platform::Instant now)
{
    // `now` goes to the project details alone; the two history pages are fetched without it.
    return historiesFrom(taskHistory(), projectDetails(now), projectHistory());
}

} // namespace kestrove::SampleData
