/*
 * Reads one snapshot of the inbox as ordered lists of keys per bucket, and works out from them
 * where the selection lands, what the header counts and which pane shows. Transcripts and day
 * groups feed DecisionsQueue::keys, which in turn feeds the first waiting bucket, the counts and
 * the selection functions, so a change to its order shifts them together. The free functions take
 * the current state and return the next, which the caller must store before it asks decisionsPage
 * for the page.
 */
#include "Kestrove/Decisions/DecisionsQueue.h"

// TranscriptQueue.h reads the label type it hands out.
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Company/TranscriptQueue.h"
#include "KestroveKit/Copy/CopyCapture.h"
#include "KestroveKit/Copy/CopyQuestions.h"
#include "KestroveKit/Copy/CopySettle.h"
#include "KestroveKit/Copy/CopyTopLevel.h"

#include <algorithm>
#include <string_view>

namespace kestrove::app {

namespace {

// bucketOfKey tells a transcript's key from an item's by this prefix alone, so it has to match
// what transcriptInboxKey puts in front.
constexpr std::string_view decisionsTranscriptPrefix = "transcript-";

std::optional<std::string> firstOf(const std::vector<std::string>& keys)
{
    if (keys.empty()) return std::nullopt;
    return keys.front();
}

bool holdsKey(const std::vector<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The place of a bucket in DecisionsPage::counts. A bucket missing from InboxQueue::buckets would
// give the list's size, one past its end, so callers may pass only listed ones.
std::size_t bucketIndex(InboxBucket bucket)
{
    const auto& order = InboxQueue::buckets;
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), bucket) - order.begin());
}

} // namespace

// ---- The queue ------------------------------------------------------------------------------------

DecisionsQueue::DecisionsQueue(std::optional<Inbox> inbox, platform::Instant now, platform::Calendar calendar)
    : inbox_(std::move(inbox)), now_(now), calendar_(std::move(calendar))
{
}

std::vector<CallTranscript> DecisionsQueue::transcripts(InboxBucket bucket) const
{
    if (bucket != InboxBucket::decide || !inbox_) return {};
    return inbox_->transcriptList();
}

std::vector<InboxDayGroup> DecisionsQueue::groups(InboxBucket bucket) const
{
    if (!inbox_) return {};
    return InboxQueue::groups(inbox_->items, bucket, now_, calendar_);
}

std::vector<std::string> DecisionsQueue::keys(InboxBucket bucket) const
{
    std::vector<std::string> keys;
    // Transcripts go first because the view draws their section above the days, which keeps the
    // arrow keys in step with what is seen.
    for (const CallTranscript& transcript : transcripts(bucket)) keys.push_back(transcriptInboxKey(transcript.id));
    for (std::string& key : InboxQueue::keys(groups(bucket))) keys.push_back(std::move(key));
    return keys;
}

std::optional<InboxBucket> DecisionsQueue::bucketOfKey(const std::string& key) const
{
    // Decided without looking at the inbox, so a transcript's key still maps to decide after the
    // transcript has gone or before an inbox has come. An item's key needs its item present.
    if (key.starts_with(decisionsTranscriptPrefix)) return InboxBucket::decide;
    if (const InboxItem* found = item(key)) return inboxBucket(found->kind);
    return std::nullopt;
}

InboxBucket DecisionsQueue::firstWaitingBucket() const
{
    for (const InboxBucket bucket : {InboxBucket::decide, InboxBucket::answer, InboxBucket::review})
        if (!keys(bucket).empty()) return bucket;
    return InboxBucket::decide;
}

const InboxItem* DecisionsQueue::item(const std::string& key) const
{
    if (!inbox_) return nullptr;
    const auto& items = inbox_->items;
    const auto found = std::find_if(items.begin(), items.end(), [&key](const InboxItem& item) { return item.key == key; });
    // Points into this queue's own inbox, so it must not be used once the DecisionsQueue is gone.
    return found == items.end() ? nullptr : &*found;
}

std::optional<CallTranscript> DecisionsQueue::transcript(const std::string& key) const
{
    for (const CallTranscript& transcript : transcripts(InboxBucket::decide))
        if (transcriptInboxKey(transcript.id) == key) return transcript;
    return std::nullopt;
}

std::optional<std::int64_t> DecisionsQueue::total() const
{
    // None, unlike 0, is what lets decisionsPage tell loading from nothing waiting.
    if (!inbox_) return std::nullopt;
    return inbox_->waitingCount();
}

// ---- The selection ----------------------------------------------------------------------------------

ShownItems rememberShown(const std::optional<Inbox>& inbox)
{
    ShownItems shown;
    if (!inbox) return shown;
    // try_emplace leaves an entry that is already there alone, so this agrees with
    // DecisionsQueue::item on duplicate keys.
    for (const InboxItem& item : inbox->items) shown.try_emplace(item.key, item);
    return shown;
}

DecisionsSelection decisionsArrive(const DecisionsSelection& current, const DecisionsQueue& queue,
                                   const std::optional<std::string>& focused)
{
    DecisionsSelection next = current;
    const std::optional<InboxBucket> focusedBucket = focused ? queue.bucketOfKey(*focused) : std::nullopt;
    // Without a focused key that has a bucket, the bucket shown before is dropped: coming back to
    // review with "r1" selected while "d1" waits in decide lands on decide and "d1".
    next.bucket = focusedBucket ? *focusedBucket : queue.firstWaitingBucket();
    const auto keys = queue.keys(next.bucket);
    // A focused key is kept even when the queue does not hold it; any other selection survives
    // only if it is among the chosen bucket's keys.
    if (focused)
        next.selectedKey = focused;
    else if (!current.selectedKey || !holdsKey(keys, *current.selectedKey))
        next.selectedKey = firstOf(keys);
    return next;
}

std::optional<DecisionsSelection> decisionsFocus(const DecisionsSelection& current, const DecisionsQueue& queue,
                                                 const std::optional<std::string>& key)
{
    if (!key) return std::nullopt;
    DecisionsSelection next = current;
    // A key with no known bucket is still selected, but the bucket stays as it was.
    if (const auto bucket = queue.bucketOfKey(*key)) next.bucket = *bucket;
    next.selectedKey = key;
    return next;
}

DecisionsSelection decisionsSelectBucket(const DecisionsQueue& queue, InboxBucket bucket)
{
    return {firstOf(queue.keys(bucket)), bucket};
}

QueueChange decisionsQueueDidChange(const DecisionsSelection& current, const std::vector<std::string>& oldKeys,
                                    const std::vector<std::string>& newKeys, const DecisionsQueue& queue,
                                    const ShownItems& shown, const std::set<std::string>& settled)
{
    QueueChange change{current, std::nullopt};
    if (!current.selectedKey) {
        change.selection.selectedKey = firstOf(newKeys);
        return change;
    }
    // Refers to the caller's selection, not the copy in change, so it stays intact while
    // change.selection is rewritten below.
    const std::string& gone = *current.selectedKey;
    if (holdsKey(newKeys, gone)) return change;

    // Transcripts are not in shown, so they go without a toast, as does an item the user settled
    // here or one with neither a Knowledge item nor a question.
    if (const auto described = shown.find(gone); described != shown.end() && !settled.contains(gone)) {
        const InboxItem& item = described->second;
        if (item.knowledgeItem)
            change.toast = Copy::Settle::settledElsewhere(item.knowledgeItem->reference);
        else if (item.question)
            change.toast = std::string(Copy::Questions::noLongerOpen);
    }

    // firstWaitingBucket also answers decide when nothing waits at all, hence the check that its
    // queue has keys. If review empties with nothing left elsewhere, the screen stays on review
    // with no selection.
    const InboxBucket waiting = queue.firstWaitingBucket();
    if (newKeys.empty() && waiting != current.bucket && !queue.keys(waiting).empty()) {
        change.selection = decisionsSelectBucket(queue, waiting);
        return change;
    }
    if (newKeys.empty()) {
        change.selection.selectedKey.reset();
        return change;
    }
    // The selection takes the place the lost key had. From a, b, c, losing b (place 1) selects c;
    // losing c (place 2) is capped to 1 and selects b. A key not in oldKeys counts as place 0.
    // newKeys is not empty here, so size() - 1 cannot wrap.
    const auto old = std::find(oldKeys.begin(), oldKeys.end(), gone);
    const std::size_t position = old == oldKeys.end() ? 0 : static_cast<std::size_t>(old - oldKeys.begin());
    change.selection.selectedKey = newKeys[std::min(position, newKeys.size() - 1)];
    return change;
}

std::optional<std::string> decisionsMoveSelection(const std::optional<std::string>& selectedKey,
                                                  const std::vector<std::string>& keys, int delta)
{
    if (keys.empty()) return std::nullopt;
    // Starting at -1, a step of 1 gives 0 and a step of -1 gives -2, which the clamp raises to 0.
    // At the end of three keys, 2 + 1 is clamped to 2, so the same key comes back and the press
    // still counts as handled.
    long index = -1;
    if (selectedKey) {
        const auto found = std::find(keys.begin(), keys.end(), *selectedKey);
        if (found != keys.end()) index = static_cast<long>(found - keys.begin());
    }
    const long target = std::clamp(index + delta, 0L, static_cast<long>(keys.size()) - 1);
    return keys[static_cast<std::size_t>(target)];
}

std::optional<std::int64_t> decisionsTaskToOpen(const std::optional<std::string>& selectedKey,
                                                const DecisionsQueue& queue)
{
    if (!selectedKey) return std::nullopt;
    const InboxItem* item = queue.item(*selectedKey);
    if (!item || !item->task) return std::nullopt;
    return item->task->id;
}

std::vector<SettledProposal> batchProposals(const InboxBatch& batch)
{
    std::vector<SettledProposal> proposals;
    for (const InboxItem& item : batch.items)
        if (item.knowledgeItem) proposals.push_back({item.key, item.knowledgeItem->id});
    return proposals;
}

std::vector<InboxItem> reviewRunItems(const DecisionsQueue& queue, InboxBucket bucket)
{
    std::vector<InboxItem> items;
    for (const std::string& key : queue.keys(bucket))
        if (const InboxItem* item = queue.item(key)) items.push_back(*item);
    return items;
}

// ---- The page -------------------------------------------------------------------------------------

DecisionsPage decisionsPage(const DecisionsQueue& queue, const DecisionsSelection& selection)
{
    DecisionsPage page;
    page.title = std::string(Copy::waitingOnYou);
    const auto total = queue.total();
    if (!total)
        page.subtitle = std::string(Copy::Waiting::loading);
    else if (*total == 0)
        page.subtitle = std::string(Copy::Waiting::nothingWaiting);
    else
        page.subtitle = Copy::Waiting::itemCount(*total);
    page.total = total ? std::to_string(*total) : std::string(Copy::Waiting::totalWhileLoading);

    // Counts keys, not rows, so a batch of three items adds three.
    for (const InboxBucket bucket : InboxQueue::buckets)
        page.counts[bucketIndex(bucket)] = static_cast<std::int64_t>(queue.keys(bucket).size());
    const std::int64_t shownCount = page.counts[bucketIndex(selection.bucket)];
    page.countLine = total ? Copy::Waiting::bucketCount(selection.bucket, shownCount)
                           : std::string(Copy::Waiting::loading);
    const std::int64_t reviews = page.counts[bucketIndex(InboxBucket::review)];
    if (selection.bucket == InboxBucket::review && reviews > 1) page.reviewRunCount = reviews;

    page.transcripts = queue.transcripts(selection.bucket);
    page.transcriptsLabel = std::string(Copy::Waiting::callTranscripts);
    int position = 0;
    for (InboxDayGroup& group : queue.groups(selection.bucket)) {
        page.sections.push_back({group.day, Copy::Waiting::dayTitle(group.day), std::move(group.entries), position + 1});
        ++position;
    }

    // Both lookups ignore the selected bucket. A key that names nothing falls through to the empty
    // pane, even if other items wait, or to loading while there is no inbox.
    if (selection.selectedKey && queue.transcript(*selection.selectedKey)) {
        page.pane = DecisionsPane::transcript;
        page.paneKey = selection.selectedKey;
    } else if (selection.selectedKey && queue.item(*selection.selectedKey)) {
        page.pane = DecisionsPane::item;
        page.paneKey = selection.selectedKey;
    } else {
        page.pane = queue.inbox() ? DecisionsPane::empty : DecisionsPane::loading;
    }
    return page;
}

} // namespace kestrove::app
