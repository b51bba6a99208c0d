#pragma once

#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/ProjectReference.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The decisions inbox: one bucket at a time, newest first, proposals about one Task or
// deliverable folded into a batch, set out under day headings.
namespace kestrove {

namespace platform {
class Calendar;
}

KESTROVE_STRING_ENUM(InboxBucket, (decide, "decide"), (review, "review"), (answer, "answer"));

// The bucket an item of this kind waits in; kinds the app does not know wait for review.
InboxBucket inboxBucket(InboxKind kind) noexcept;

// Ordered by its value.
enum class InboxDay { today = 0, yesterday = 1, thisWeek = 2, earlier = 3 };

std::optional<InboxDay> inboxDayFromRaw(int raw) noexcept;
// By whole calendar days from the day of `date` to the day of `now`: under 1 (also a date after
// now) today, 1 yesterday, 2 to 6 this week, more earlier.
InboxDay inboxDayOf(Instant date, Instant now, const platform::Calendar& calendar);

// Proposals about one Task or deliverable of one Project, to accept together.
struct InboxBatch {
    // "batch-" and the batch key.
    std::string id;
    // The Task's or deliverable's title, else the Project's name.
    std::string title;
    // The Project of the newest item.
    ProjectReference project;
    // Newest first.
    std::vector<InboxItem> items;
};
KESTROVE_RECORD(InboxBatch, (id, title, project, items));

struct InboxEntry {
    std::variant<InboxItem, InboxBatch> value;

    // The item's key or the batch's id.
    const std::string& id() const noexcept;
    std::vector<InboxItem> items() const;

    friend bool operator==(const InboxEntry&, const InboxEntry&) = default;
};

struct InboxDayGroup {
    InboxDay day = InboxDay::today;
    std::vector<InboxEntry> entries;

    friend bool operator==(const InboxDayGroup&, const InboxDayGroup&) = default;
};

struct InboxQueue {
    static constexpr std::array<InboxBucket, 3> buckets{InboxBucket::decide, InboxBucket::review,
                                                        InboxBucket::answer};
    static constexpr std::array<InboxDay, 4> dayOrder{InboxDay::today, InboxDay::yesterday, InboxDay::thisWeek,
                                                      InboxDay::earlier};

    // "p<project id>-task-<id>" or "p<project id>-deliverable-<id>" for a proposal whose knowledge
    // item names a Task or a deliverable (the Task first); none for anything else.
    static std::optional<std::string> batchKey(const InboxItem& item);
    static std::vector<InboxDayGroup> groups(const std::vector<InboxItem>& items, InboxBucket bucket, Instant now,
                                             const platform::Calendar& calendar);
    // Every item's key in display order, a batch's items at its place.
    static std::vector<std::string> keys(const std::vector<InboxDayGroup>& groups);
};

} // namespace kestrove

template <>
struct std::hash<kestrove::InboxEntry> {
    std::size_t operator()(const kestrove::InboxEntry& entry) const;
};

template <>
struct std::hash<kestrove::InboxDayGroup> {
    std::size_t operator()(const kestrove::InboxDayGroup& group) const;
};
