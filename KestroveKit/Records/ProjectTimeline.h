#pragma once

#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Records/TimelineCode.h"
#include "KestroveKit/Records/TimelineCredit.h"
#include "KestroveKit/Records/TimelinePicture.h"
#include "KestroveKit/Records/TimelineShare.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kestrove::platform {
class Calendar;
}

namespace kestrove {

// Closed: a status text that names none of these falls back on the entry's other keys.
KESTROVE_STRING_ENUM(TimelineEntryStatus, (complete, "complete"), (inReview, "in_review"), (sentBack, "sent_back"));

// One Task on a Project's timeline; identified by `taskId` when pages are joined.
//
// Read from the server: `completedAt` falls back on "in_review_since"; a status that is missing,
// null or names no case becomes inReview when "in_review" is true, else complete when
// "completed_at" is given, else sentBack. A blank body is no body; blank notes are dropped.
struct TimelineEntry {
    using Status = TimelineEntryStatus;

    std::int64_t taskId = 0;
    std::string identifier;
    Instant completedAt{};
    Status status = Status::complete;
    bool reviewWaitsOnYou = false;
    bool small = false;
    std::string headline;
    std::optional<std::string> body;
    bool written = false;
    bool writing = false;
    std::vector<std::string> worthKnowing;
    std::optional<TimelinePicture> picture;
    std::optional<TimelineCredit> credit;
    std::optional<TimelineCode> code;
    std::optional<TimelineShare> share;

    TimelineEntry() = default;
    // Applies the same clean-ups of `body` and `worthKnowing` as reading does.
    TimelineEntry(std::int64_t taskId, std::string identifier, Instant completedAt, Status status,
                  bool reviewWaitsOnYou, bool small, std::string headline, std::optional<std::string> body,
                  bool written, bool writing, std::vector<std::string> worthKnowing,
                  std::optional<TimelinePicture> picture, std::optional<TimelineCredit> credit,
                  std::optional<TimelineCode> code, std::optional<TimelineShare> share);

    bool isComplete() const { return status == Status::complete; }
    bool isInReview() const { return status == Status::inReview; }
};
BOOST_DESCRIBE_STRUCT(TimelineEntry, (),
                      (taskId, identifier, completedAt, status, reviewWaitsOnYou, small, headline, body, written,
                       writing, worthKnowing, picture, credit, code, share))
[[maybe_unused]] constexpr bool kestroveIsRecord(TimelineEntry*) noexcept { return true; }
bool operator==(const TimelineEntry& a, const TimelineEntry& b);

template <>
struct JSONCoding<TimelineEntry> {
    static TimelineEntry decode(const JSONValue& value, const CodingPath& path);
    // Field names as keys; the app never sends an entry, this is for logs and tests.
    static JSONValue encode(const TimelineEntry& entry);
    static void feedHash(Hasher& hasher, const TimelineEntry& entry);
};

// Closed: any other text fails the item and with it the whole timeline.
KESTROVE_STRING_ENUM(ComingNextItemStage, (review, "review"), (inProgress, "in_progress"));

// A Task shown under "coming next".
struct ComingNextItem {
    using Stage = ComingNextItemStage;

    std::int64_t taskId = 0;
    std::string identifier;
    std::string title;
    Stage stage = Stage::review;
    std::optional<Instant> since;
    std::optional<Person> person;
    bool reviewWaitsOnYou = false;
    bool questionForYou = false;

    bool waitsOnYou() const { return reviewWaitsOnYou || questionForYou; }
};
KESTROVE_RECORD(ComingNextItem,
                (taskId, identifier, title, stage, since, person, reviewWaitsOnYou, questionForYou));
KESTROVE_FIELD_RULES(ComingNextItem, {.field = "reviewWaitsOnYou", .absentAsDefault = true},
                     {.field = "questionForYou", .absentAsDefault = true});

// The Project's client as the timeline names it.
struct TimelineClient {
    std::string companyName;
    std::string title;
    std::optional<std::string> testSiteUrl;
};
KESTROVE_RECORD(TimelineClient, (companyName, title, testSiteUrl));

// The answer to marking a timeline read.
struct TimelineRead {
    std::optional<Instant> readAt;
};
KESTROVE_RECORD(TimelineRead, (readAt));

// Which entries the timeline page shows. The texts are the app's own, not server values.
KESTROVE_STRING_ENUM(TimelineStatusFilter, (everything, "everything"), (inReview, "inReview"), (shipped, "shipped"));

// The line between new and seen entries.
enum class TimelineMarker { newAbove, upToDate, noneShownAbove };

// One calendar day of entries, all new or all seen.
struct TimelineDay {
    Instant day{};
    std::vector<TimelineEntry> entries;
    std::vector<TimelineEntry> small;
    bool isNew = false;

    // Whole seconds since 1970 (cut toward zero), "-", then "new" or "read".
    std::string id() const;
    std::int64_t inReviewCount() const;
    std::int64_t sentBackCount() const;
};
KESTROVE_RECORD(TimelineDay, (day, entries, small, isNew));

// One item of the timeline page's list: a day or the marker.
struct TimelineSection {
    std::variant<TimelineDay, TimelineMarker> content;

    static TimelineSection day(TimelineDay day) { return {std::move(day)}; }
    static TimelineSection marker(TimelineMarker marker) { return {marker}; }

    // "day-" and the day's id, or "marker".
    std::string id() const;
    const TimelineDay* asDay() const { return std::get_if<TimelineDay>(&content); }
    std::optional<TimelineMarker> asMarker() const;

    friend bool operator==(const TimelineSection&, const TimelineSection&) = default;
};

// One page of a Project's timeline, or several pages joined (the store updates it in place).
struct ProjectTimeline {
    Instant generatedAt{};
    std::optional<Instant> readAt;
    std::int64_t newCount = 0;
    std::int64_t newInReviewCount = 0;
    std::int64_t inProgressCount = 0;
    std::int64_t inReviewCount = 0;
    std::vector<ComingNextItem> comingNext;
    std::vector<TimelineEntry> entries;
    std::optional<std::string> nextBefore;
    std::optional<TimelineClient> client;

    // Only an absent cursor means there is no earlier page; an empty one still leads somewhere.
    bool hasEarlier() const { return nextBefore.has_value(); }
    bool hasInReview() const;
    // Completed strictly after `readAt`, or never read.
    bool isNew(const TimelineEntry& entry) const;
    // Everyone credited, each once by id, first occurrence wins, in that order.
    std::vector<Person> creditedPeople() const;

    // The page's list: new days, the marker, seen days. Days start in `calendar`'s zone.
    std::vector<TimelineSection> sections(const platform::Calendar& calendar, std::optional<std::int64_t> personId,
                                          TimelineStatusFilter filter) const;

    // This timeline with an earlier page added: entries not held yet, and the earlier page's
    // cursor when it brought any (no cursor when it brought none, which ends the paging).
    ProjectTimeline appending(const ProjectTimeline& earlier) const;
    // A fresh first page folded in: held entries older than the fresh page's last one are kept
    // when the fresh page has an earlier page; the held read time stays.
    ProjectTimeline merging(const ProjectTimeline& fresh) const;
};
KESTROVE_RECORD(ProjectTimeline, (generatedAt, readAt, newCount, newInReviewCount, inProgressCount, inReviewCount,
                                  comingNext, entries, nextBefore, client));
KESTROVE_FIELD_RULES(ProjectTimeline, {.field = "newCount", .absentAsDefault = true},
                     {.field = "newInReviewCount", .absentAsDefault = true},
                     {.field = "inProgressCount", .absentAsDefault = true},
                     {.field = "inReviewCount", .absentAsDefault = true},
                     {.field = "comingNext", .absentAsDefault = true}, {.field = "entries", .absentAsDefault = true});

} // namespace kestrove

template <>
struct std::hash<kestrove::TimelineSection> {
    std::size_t operator()(const kestrove::TimelineSection& section) const;
};
