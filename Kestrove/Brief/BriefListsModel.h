#pragma once

// What the brief's section lists show, decided from the brief's records without drawing: the
// tiers of the waiting section, the batch panel, and the rows of the due, stuck and next lists.
// The lists keep the server's order; they count only for their own summaries.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::app {

class AppModel;

// ---- Waiting on you

enum class WaitingTierKind { decisions, questions, batches };

// One decision or question row: which item and how it offers its action.
struct WaitingRowFlags {
    std::string key;
    bool primary = false;
    bool secondaryButton = false;

    friend bool operator==(const WaitingRowFlags&, const WaitingRowFlags&) = default;
};

struct WaitingTier {
    WaitingTierKind kind = WaitingTierKind::decisions;
    std::string label;
    std::int64_t count = 0;
    // Space above the tier label: a gap after an earlier tier, none for the first.
    int topPadding = 0;
    // The decision or question rows; empty for the batches.
    std::vector<WaitingRowFlags> rows;

    friend bool operator==(const WaitingTier&, const WaitingTier&) = default;
};

struct WaitingListContent {
    std::vector<WaitingTier> tiers;
    // The batch panel's button is the page's default action: only without decisions.
    bool batchPrimary = false;

    friend bool operator==(const WaitingListContent&, const WaitingListContent&) = default;
};
WaitingListContent waitingListContent(const BriefWaiting& waiting);

// ---- Ready to batch

struct BatchRowContent {
    InboxKind kind = InboxKind::unknown;
    std::string symbol;
    Tone tone = Tone::neutral;
    // "3 reviews"
    std::string label;
    // "APP-1, APP-2, APP-3, APP-4 and 2 more": the items that name a Task.
    std::string identifiers;
    // A faint rule over its top edge: every row after the first.
    bool rule = false;

    friend bool operator==(const BatchRowContent&, const BatchRowContent&) = default;
};

struct BatchPanelContent {
    std::vector<BatchRowContent> rows;
    std::int64_t total = 0;
    // "Review 7 in a row"
    std::string buttonText;
    bool primary = false;

    friend bool operator==(const BatchPanelContent&, const BatchPanelContent&) = default;
};
BatchPanelContent batchPanelContent(const std::vector<BriefBatch>& batches, bool primary);
// The sum of the batches' own counts.
std::int64_t batchTotal(const std::vector<BriefBatch>& batches);
// Every batch's items, batch after batch: what the button starts a Review run with.
std::vector<InboxItem> batchRunItems(const std::vector<BriefBatch>& batches);

// ---- Due, stuck, next

// A compact pill: its label, symbol and tone.
struct BriefPillContent {
    std::string label;
    std::string symbol;
    Tone tone = Tone::neutral;

    friend bool operator==(const BriefPillContent&, const BriefPillContent&) = default;
};

struct DueRowContent {
    std::int64_t taskId = 0;
    ProjectReference project;
    std::string identifier;
    std::string title;
    BriefPillContent pill;
    // A hairline over its top edge: every row after the first.
    bool hairline = false;

    friend bool operator==(const DueRowContent&, const DueRowContent&) = default;
};

struct DueListContent {
    // "Two Tasks due today, one past due"
    std::string summary;
    std::vector<DueRowContent> rows;

    friend bool operator==(const DueListContent&, const DueListContent&) = default;
};
// `locale` writes the dates of past-due pills.
DueListContent dueListContent(const std::vector<BriefDueItem>& items, std::string_view locale);

struct StuckKindLook {
    std::string symbol;
    std::string name;
    Tone tone = Tone::neutral;

    friend bool operator==(const StuckKindLook&, const StuckKindLook&) = default;
};
StuckKindLook stuckKindLook(BriefStuckKind kind);

struct StuckRowContent {
    std::string key;
    // "59m", "1h", "1d"
    std::string age;
    StuckKindLook kind;
    // Empty for an item about no Task; the lane keeps its width.
    std::string identifier;
    std::string title;
    std::string detail;
    ProjectReference project;
    // "Stuck since 3 hr. ago"
    std::string help;

    friend bool operator==(const StuckRowContent&, const StuckRowContent&) = default;
};
// The age and the help are one reckoning to `now` (the brief's making): the help says the whole
// minutes, hours or days the age shows ("21h", "Stuck since 21 hr. ago").
std::vector<StuckRowContent> stuckRows(const std::vector<BriefStuckItem>& items, platform::Instant now,
                                       std::string_view locale);

struct NextOwnerContent {
    // None: "No Execution Owner", whether or not an agent is set.
    std::optional<Person> owner;
    // The agent whose badge sits on the owner's avatar; only with an owner.
    std::optional<std::string> agent;
    // The owner's name, "You" for the signed-in account, else "No Execution Owner".
    std::string text;

    friend bool operator==(const NextOwnerContent&, const NextOwnerContent&) = default;
};

struct NextRowContent {
    std::int64_t taskId = 0;
    ProjectReference project;
    std::string identifier;
    std::string title;
    NextOwnerContent owner;
    bool hairline = false;

    friend bool operator==(const NextRowContent&, const NextRowContent&) = default;
};
// `accountId` is the signed-in account's, when there is one.
std::vector<NextRowContent> nextRows(const std::vector<BriefNextItem>& items, std::optional<std::int64_t> accountId);

// ---- Actions

// A stuck row's click: the Task when the item has one, else its Project's Knowledge page with
// the Project's category unfolded and its board focus cleared.
void openStuckItem(AppModel& model, const BriefStuckItem& item);

} // namespace kestrove::app
