#pragma once

// What the decisions screen decides, worked out from the inbox, the clock and the screen's own
// state without drawing: the queue of each bucket, where the selection goes on every event, the
// texts and counts of the header and which pane shows.

#include "Kestrove/Decisions/SettledProposal.h"
#include "KestroveKit/Records/Inbox.h"
#include "KestroveKit/Records/InboxQueue.h"
#include "Platform/Calendar.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrove::app {

// The inbox as the screen reads it at one moment: nothing is cached, a new one per render.
class DecisionsQueue {
public:
    DecisionsQueue(std::optional<Inbox> inbox, platform::Instant now, platform::Calendar calendar);

    const std::optional<Inbox>& inbox() const noexcept { return inbox_; }
    // The call transcripts, listed in the decide bucket only.
    std::vector<CallTranscript> transcripts(InboxBucket bucket) const;
    std::vector<InboxDayGroup> groups(InboxBucket bucket) const;
    // Keyboard order: the transcripts' keys (decide only), then every item's key, a batch's items
    // each on its own.
    std::vector<std::string> keys(InboxBucket bucket) const;
    // Decide for a transcript's key, else the bucket of the first item with the key.
    std::optional<InboxBucket> bucketOfKey(const std::string& key) const;
    // The first of decide, answer, review with anything waiting; decide when none has.
    InboxBucket firstWaitingBucket() const;
    // The first item with the key, in the inbox's order.
    const InboxItem* item(const std::string& key) const;
    std::optional<CallTranscript> transcript(const std::string& key) const;
    // Items and call transcripts of all buckets; none without an inbox.
    std::optional<std::int64_t> total() const;

private:
    std::optional<Inbox> inbox_;
    platform::Instant now_;
    platform::Calendar calendar_;
};

// The screen's own choices.
struct DecisionsSelection {
    std::optional<std::string> selectedKey;
    InboxBucket bucket = InboxBucket::decide;

    friend bool operator==(const DecisionsSelection&, const DecisionsSelection&) = default;
};

// The inbox's items by key as last seen; the first of two items with one key wins.
using ShownItems = std::unordered_map<std::string, InboxItem>;
ShownItems rememberShown(const std::optional<Inbox>& inbox);

// Coming into view, with the model's focus request (consumed by the caller).
DecisionsSelection decisionsArrive(const DecisionsSelection& current, const DecisionsQueue& queue,
                                   const std::optional<std::string>& focused);
// A focus request while shown; none (nothing to do) for no key.
std::optional<DecisionsSelection> decisionsFocus(const DecisionsSelection& current, const DecisionsQueue& queue,
                                                 const std::optional<std::string>& key);
// The bucket and its first key.
DecisionsSelection decisionsSelectBucket(const DecisionsQueue& queue, InboxBucket bucket);

struct QueueChange {
    DecisionsSelection selection;
    // Why the selected item went, when someone else settled it.
    std::optional<std::string> toast;

    friend bool operator==(const QueueChange&, const QueueChange&) = default;
};
// The queue of the shown bucket went from `oldKeys` to `newKeys`; `shown` is from before the
// change, `settled` the keys the user answered in this app.
QueueChange decisionsQueueDidChange(const DecisionsSelection& current, const std::vector<std::string>& oldKeys,
                                    const std::vector<std::string>& newKeys, const DecisionsQueue& queue,
                                    const ShownItems& shown, const std::set<std::string>& settled);

// The arrow keys: the key `delta` places on, clamped to the list; none (unhandled) for an empty
// list. From no selection, or one not in the list, both arrows land on the first key.
std::optional<std::string> decisionsMoveSelection(const std::optional<std::string>& selectedKey,
                                                  const std::vector<std::string>& keys, int delta);
// Return: the Task of the selected item; none (unhandled) for anything else.
std::optional<std::int64_t> decisionsTaskToOpen(const std::optional<std::string>& selectedKey,
                                                const DecisionsQueue& queue);

// What accepting a batch sends: its items with a Knowledge item, in the batch's order.
std::vector<SettledProposal> batchProposals(const InboxBatch& batch);
// What a Review run walks through: the first item of each key of the bucket's queue, in order.
std::vector<InboxItem> reviewRunItems(const DecisionsQueue& queue, InboxBucket bucket);

enum class DecisionsPane { transcript, item, loading, empty };

struct DecisionsSection {
    InboxDay day = InboxDay::today;
    std::string label;
    std::vector<InboxEntry> entries;
    // Its place in the staggered arrival, after the header's 0.
    int stagger = 1;

    friend bool operator==(const DecisionsSection&, const DecisionsSection&) = default;
};

struct DecisionsPage {
    std::string title;
    // "Loading", "Nothing waiting", "3 items".
    std::string subtitle;
    // The whole inbox's count, "–" while there is none.
    std::string total;
    // "Loading", "3 to decide", "Nothing to answer".
    std::string countLine;
    // Queue keys per bucket, in the picker's order (decide, review, answer).
    std::array<std::int64_t, 3> counts{};
    // The review bucket holds more than one key: the Review run can start over them.
    std::optional<std::int64_t> reviewRunCount;
    // Under "Call transcripts", above the days; decide only.
    std::vector<CallTranscript> transcripts;
    std::string transcriptsLabel;
    std::vector<DecisionsSection> sections;
    DecisionsPane pane = DecisionsPane::loading;
    // The transcript's or item's key for those panes.
    std::optional<std::string> paneKey;

    friend bool operator==(const DecisionsPage&, const DecisionsPage&) = default;
};
DecisionsPage decisionsPage(const DecisionsQueue& queue, const DecisionsSelection& selection);

// The loading and empty states' texts.
struct DecisionsEmptyTexts {
    static constexpr double markSize = 56;
    static constexpr double markOpacity = 0.35;
    static constexpr std::size_t loadingCells = 7;
};

} // namespace kestrove::app
