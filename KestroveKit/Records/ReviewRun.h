#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kestrove {

// The raw texts are the case names; a text that is none of them gives no verdict.
KESTROVE_STRING_ENUM(ReviewRunVerdict, (approved, "approved"), (sentBack, "sentBack"), (settled, "settled"));

// One item of a review run. It has a verdict whatever `skipped` says; it is open with neither.
struct ReviewRunStop {
    std::string key;
    InboxKind kind = InboxKind::unknown;
    std::optional<ReviewRunVerdict> verdict;
    bool skipped = false;

    bool hasVerdict() const { return verdict.has_value(); }
    bool isOpen() const { return !verdict && !skipped; }
};
KESTROVE_RECORD(ReviewRunStop, (key, kind, verdict, skipped));

// An Inbox item as a run takes it.
struct ReviewRunItem {
    std::string key;
    InboxKind kind = InboxKind::unknown;

    friend bool operator==(const ReviewRunItem&, const ReviewRunItem&) = default;
};

// A walk through the items that wait on the signed-in person, one at a time. The current stop is
// the first open one; a run without an open stop is finished. Key lookups act on the first stop
// with the key.
struct ReviewRun {
    using Stop = ReviewRunStop;
    using Verdict = ReviewRunVerdict;
    using Item = ReviewRunItem;

    std::vector<Stop> stops;
    // Keys of stops decided or skipped, oldest first; going back undoes the last.
    std::vector<std::string> trail;

    ReviewRun() = default;
    explicit ReviewRun(const std::vector<Item>& items);
    // Earliest `occurredAt` first; equal times keep their given order. Takes any item with
    // `key`, `kind` and `occurredAt` (the Inbox's items).
    template <class InboxItemT>
    static ReviewRun oldestFirst(std::vector<InboxItemT> items)
    {
        std::ranges::stable_sort(items, {}, [](const InboxItemT& item) { return item.occurredAt; });
        std::vector<Item> taken;
        taken.reserve(items.size());
        for (const InboxItemT& item : items)
            taken.push_back({item.key, item.kind});
        return ReviewRun(taken);
    }

    // The kinds a run walks through.
    static bool coversKind(InboxKind kind) { return kind == InboxKind::review || kind == InboxKind::readinessReassessment; }
    static std::optional<std::size_t> firstOpenIndex(const std::vector<Stop>& stops);

    std::optional<Item> current() const;
    std::optional<std::size_t> currentIndex() const { return firstOpenIndex(stops); }
    // 1-based place of the current stop; the number of stops once finished.
    std::size_t place() const;
    bool isFinished() const { return !currentIndex().has_value(); }
    std::int64_t decidedCount() const;
    // Skipped stops count as left.
    std::int64_t leftCount() const;
    std::int64_t remainingAfterCurrent() const;
    std::int64_t count(Verdict verdict) const;
    std::int64_t count(InboxKind kind) const;
    std::optional<Stop> lastActed() const;
    // `total` less the waiting keys whose stop here has a verdict; never below 0.
    std::int64_t stillWaiting(std::int64_t total, const std::set<std::string>& waitingKeys) const;

    // Each gives the stop as it now is, or nothing when there is no current stop.
    std::optional<Stop> decide(Verdict verdict);
    std::optional<Stop> skip();
    // Reopens the last stop acted on; gives that stop as it was.
    std::optional<Stop> undo();
    void reopen(const std::string& key);
    // Puts back a stop's verdict and skip, as after a failed optimistic change.
    void restore(const Stop& stop);
    // Items that no longer wait: their undecided stops become settled.
    void settle(const std::set<std::string>& keys);
    // Settled items that wait again: open when the run still reaches them, else skipped.
    void bringBack(const std::set<std::string>& keys);

private:
    Stop* stopWithKey(const std::string& key);
    void removeLastFromTrail(const std::string& key);
};
KESTROVE_RECORD(ReviewRun, (stops, trail));

} // namespace kestrove
