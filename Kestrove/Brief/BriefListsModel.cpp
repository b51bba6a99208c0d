/*
 * Turns the brief's records into plain row and tier values that can be compared and drawn. The
 * builders walk their lists in the given order and settle dividers, labels and tones as they go;
 * waitingListContent also works out batchPrimary, which fits the `primary` argument of
 * batchPanelContent. Nothing is kept between calls: the time, the locale and the account come in
 * as arguments. Only openStuckItem acts on the AppModel.
 */
#include "Kestrove/Brief/BriefListsModel.h"

#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Copy/CopyDates.h"

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace {

// The gap above a tier that follows another.
constexpr int briefTierGap = 32;
// Identifiers a batch row names before "and N more".
constexpr std::size_t batchIdentifierLimit = 4;

// rows.empty() is read before the push, so with `firstPrimary` set just the first item is primary:
// three decisions give true, false, false.
std::vector<WaitingRowFlags> waitingRows(const std::vector<InboxItem>& items, bool firstPrimary, bool secondaryButton)
{
    std::vector<WaitingRowFlags> rows;
    rows.reserve(items.size());
    for (const InboxItem& item : items)
        rows.push_back({item.key, firstPrimary && rows.empty(), secondaryButton});
    return rows;
}

} // namespace

WaitingListContent waitingListContent(const BriefWaiting& waiting)
{
    namespace B = Copy::Brief;
    WaitingListContent content;
    // Runs while a tier's value is being built, before push_back adds it, so the first tier
    // present gets 0 and later ones 32. Without decisions, the questions tier comes first and gets
    // 0.
    const auto gap = [&content] { return content.tiers.empty() ? 0 : briefTierGap; };
    if (!waiting.decisions.empty())
        content.tiers.push_back({WaitingTierKind::decisions, std::string(B::decisions),
                                 static_cast<std::int64_t>(waiting.decisions.size()), gap(),
                                 waitingRows(waiting.decisions, true, false)});
    if (!waiting.questions.empty())
        content.tiers.push_back({WaitingTierKind::questions, std::string(B::askedOfYou),
                                 static_cast<std::int64_t>(waiting.questions.size()), gap(),
                                 waitingRows(waiting.questions, false, true)});
    // The count is of the work in the batches, not of the batches: two batches counting 3 and 4
    // show 7.
    if (!waiting.batches.empty())
        content.tiers.push_back(
            {WaitingTierKind::batches, std::string(B::readyToBatch), batchTotal(waiting.batches), gap(), {}});
    content.batchPrimary = waiting.decisions.empty();
    return content;
}

// Adds the count fields and not items.size(), so the total can differ from the length of
// batchRunItems when a batch lists fewer items than it counts.
std::int64_t batchTotal(const std::vector<BriefBatch>& batches)
{
    std::int64_t total = 0;
    for (const BriefBatch& batch : batches) total += batch.count;
    return total;
}

std::vector<InboxItem> batchRunItems(const std::vector<BriefBatch>& batches)
{
    std::vector<InboxItem> items;
    for (const BriefBatch& batch : batches) items.insert(items.end(), batch.items.begin(), batch.items.end());
    return items;
}

BatchPanelContent batchPanelContent(const std::vector<BriefBatch>& batches, bool primary)
{
    BatchPanelContent content;
    for (const BriefBatch& batch : batches) {
        BatchRowContent row;
        row.kind = batch.kind;
        row.symbol = std::string(inboxSymbol(batch.kind));
        row.tone = inboxTone(batch.kind);
        row.label = Copy::Brief::inboxKindCount(batch.kind, batch.count);
        // Items without a Task give no name but still belong to batch.count: a batch of 5 with one
        // such item hands 5 to the label and 4 identifiers to namesWithMore.
        std::vector<std::string> identifiers;
        for (const InboxItem& item : batch.items)
            if (item.task) identifiers.push_back(item.task->identifier);
        row.identifiers = Copy::Brief::namesWithMore(identifiers, batchIdentifierLimit);
        row.rule = !content.rows.empty();
        content.rows.push_back(std::move(row));
    }
    content.total = batchTotal(batches);
    content.buttonText = Copy::Brief::reviewRun(content.total);
    content.primary = primary;
    return content;
}

DueListContent dueListContent(const std::vector<BriefDueItem>& items, std::string_view locale)
{
    DueListContent content;
    std::int64_t dueToday = 0;
    std::int64_t pastDue = 0;
    // One pass feeds both the tallies and the rows: two items due today and one past due leave
    // dueToday at 2 and pastDue at 1.
    for (const BriefDueItem& item : items) {
        (item.pastDue ? pastDue : dueToday) += 1;
        DueRowContent row;
        row.taskId = item.task.id;
        row.project = item.project;
        row.identifier = item.task.identifier;
        row.title = item.task.title;
        // Measured against the day after, the catalogue writes the date as past due.
        row.pill = item.pastDue
                       ? BriefPillContent{Copy::Dates::dueText(item.dueOn, item.dueOn.addingDays(1), locale), "clock",
                                          Tone::attention}
                       : BriefPillContent{std::string(Copy::Brief::dueToday), "flag", Tone::neutral};
        row.hairline = !content.rows.empty();
        content.rows.push_back(std::move(row));
    }
    content.summary = Copy::Brief::dueLine(dueToday, pastDue);
    return content;
}

StuckKindLook stuckKindLook(BriefStuckKind kind)
{
    const std::string name = Copy::Brief::stuckKindName(kind);
    switch (kind) {
    case BriefStuckKind::blocked: return {"exclamationmark.octagon", name, Tone::error};
    case BriefStuckKind::unconfirmed: return {"circle.dashed", name, Tone::info};
    case BriefStuckKind::proposal: return {"checkmark.seal", name, Tone::info};
    case BriefStuckKind::openQuestion: return {"questionmark.circle", name, Tone::info};
    case BriefStuckKind::decisionRequest: return {"questionmark.bubble", name, Tone::info};
    // Goes on to the neutral fallback below, as does a value outside the enumerators. With no
    // default case, the compiler can warn when a new kind is not handled here.
    case BriefStuckKind::unknown: break;
    }
    return {"circle.dashed", name, Tone::neutral};
}

namespace {

// `since` moved to the whole unit its age shows, so the help does not round what the age cuts
// off ("21h" beside "22 hr. ago"); one not yet come is stuck since now.
platform::Instant stuckSinceAsShown(platform::Instant since, platform::Instant now)
{
    using std::chrono::minutes;
    // The cast drops the part minute, so 59 minutes 30 seconds counts as 59 and still shows in
    // minutes.
    const minutes whole = std::max(std::chrono::duration_cast<minutes>(now - since), minutes(0));
    const minutes unit = whole < minutes(60) ? minutes(1) : whole < minutes(1440) ? minutes(60) : minutes(1440);
    // 22 hours 40 minutes is 1360 minutes: the unit is 60, 1360 / 60 cuts to 22, and the result is
    // `now` less 1320 minutes. At 1500 minutes the unit is 1440, and the result is one day back.
    // The division must come first, or nothing would be cut off.
    return now - whole / unit * unit;
}

} // namespace

std::vector<StuckRowContent> stuckRows(const std::vector<BriefStuckItem>& items, platform::Instant now,
                                       std::string_view locale)
{
    std::vector<StuckRowContent> rows;
    rows.reserve(items.size());
    for (const BriefStuckItem& item : items) {
        StuckRowContent row;
        row.key = item.key;
        row.age = Copy::Brief::compactAge(item.since, now);
        row.kind = stuckKindLook(item.kind);
        if (item.task) row.identifier = item.task->identifier;
        row.title = item.title;
        row.detail = item.detail;
        row.project = item.project;
        row.help = Copy::Brief::stuckSince(stuckSinceAsShown(item.since, now), now, locale);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<NextRowContent> nextRows(const std::vector<BriefNextItem>& items, std::optional<std::int64_t> accountId)
{
    std::vector<NextRowContent> rows;
    rows.reserve(items.size());
    for (const BriefNextItem& item : items) {
        NextRowContent row;
        row.taskId = item.task.id;
        row.project = item.project;
        row.identifier = item.task.identifier;
        row.title = item.task.title;
        if (item.executionOwner) {
            row.owner.owner = item.executionOwner;
            if (item.executionAgent) row.owner.agent = item.executionAgent->name;
            // An empty accountId equals no id, so without a signed-in account the owner's name
            // shows and never "You".
            row.owner.text = accountId == item.executionOwner->id ? std::string(Copy::Brief::you)
                                                                  : item.executionOwner->name;
        } else {
            row.owner.text = std::string(Copy::Brief::noExecutionOwner);
        }
        row.hairline = !rows.empty();
        rows.push_back(std::move(row));
    }
    return rows;
}

void openStuckItem(AppModel& model, const BriefStuckItem& item)
{
    if (item.task) {
        model.openTask(item.task->id);
        return;
    }
    // Copied out so that both lambdas hold the number itself and do not refer to `item`.
    const std::int64_t projectId = item.project.id;
    model.revealProject(projectId);
    model.editProjectModes([projectId](auto& modes) { modes[projectId] = ProjectMode::knowledge; });
    model.editBoardFocus([projectId](auto& focus) { focus.erase(projectId); });
    // Comes last, so that the mode and the board focus are already changed when the Project is
    // navigated to.
    model.navigate(Destination::project(projectId));
}

} // namespace kestrove::app
