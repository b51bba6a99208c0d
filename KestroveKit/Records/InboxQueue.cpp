/*
 * Sorts waiting items into buckets and days, and folds related proposals into batches. `groups`
 * filters one bucket, orders it newest first, gathers items by `batchKey`, then files single items
 * and batches under their day. `keys` flattens such groups back into item keys in the same order.
 * Nothing is kept between calls; the current time and calendar are passed in.
 */
#include "KestroveKit/Records/InboxQueue.h"

#include "KestroveKit/Wire/Hasher.h"
#include "Platform/Calendar.h"

#include <algorithm>
#include <map>
#include <set>

namespace kestrove {
namespace {

void feedEntry(Hasher& hasher, const InboxEntry& entry)
{
    // The index tells an item from a batch before their fields are fed.
    hasher.feed(entry.value.index());
    std::visit([&](const auto& value) { coding::feedValue(hasher, value); }, entry.value);
}

} // namespace

InboxBucket inboxBucket(InboxKind kind) noexcept
{
    switch (kind) {
    case InboxKind::decisionRequest:
    case InboxKind::proposal:
    case InboxKind::assignExecutionOwner:
    case InboxKind::clientRequest: return InboxBucket::decide;
    case InboxKind::openQuestion:
    case InboxKind::question: return InboxBucket::answer;
    case InboxKind::review:
    case InboxKind::readinessReassessment:
    case InboxKind::pastDue:
    case InboxKind::confirmation:
    case InboxKind::executionHandover:
    case InboxKind::unknown: return InboxBucket::review;
    }
    // Reached for a value outside the listed kinds, which is treated like `unknown`.
    return InboxBucket::review;
}

std::optional<InboxDay> inboxDayFromRaw(int raw) noexcept
{
    // The range is checked before the cast and must match the enumerators; 3 passes, 4 gives
    // nothing.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<InboxDay>(raw);
}

InboxDay inboxDayOf(Instant date, Instant now, const platform::Calendar& calendar)
{
    // A count of zero or below is today, which takes in dates later than `now`. Six days ago is
    // still this week; seven is earlier.
    const int days = calendar.daysBetween(date, now);
    if (days < 1)
        return InboxDay::today;
    if (days == 1)
        return InboxDay::yesterday;
    if (days <= 6)
        return InboxDay::thisWeek;
    return InboxDay::earlier;
}

// The reference points into this entry, so it must not outlive the entry or a change of its value.
const std::string& InboxEntry::id() const noexcept
{
    if (const auto* item = std::get_if<InboxItem>(&value))
        return item->key;
    return std::get<InboxBatch>(value).id;
}

std::vector<InboxItem> InboxEntry::items() const
{
    if (const auto* item = std::get_if<InboxItem>(&value))
        return {*item};
    return std::get<InboxBatch>(value).items;
}

// Names the Task or deliverable a proposal is about, such as "p12-task-34"; the Task wins when
// both are set. Without a key an item stays single.
std::optional<std::string> InboxQueue::batchKey(const InboxItem& item)
{
    if (item.kind != InboxKind::proposal || !item.knowledgeItem)
        return std::nullopt;
    const std::string project = "p" + std::to_string(item.project.id);
    if (item.knowledgeItem->task)
        return project + "-task-" + std::to_string(item.knowledgeItem->task->id);
    if (item.knowledgeItem->deliverable)
        return project + "-deliverable-" + std::to_string(item.knowledgeItem->deliverable->id);
    return std::nullopt;
}

std::vector<InboxDayGroup> InboxQueue::groups(const std::vector<InboxItem>& items, InboxBucket bucket, Instant now,
                                              const platform::Calendar& calendar)
{
    std::vector<InboxItem> sorted;
    std::copy_if(items.begin(), items.end(), std::back_inserter(sorted),
                 [&](const InboxItem& item) { return inboxBucket(item.kind) == bucket; });
    // A stable sort keeps items with equal times in the order they came.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const InboxItem& a, const InboxItem& b) { return a.occurredAt > b.occurredAt; });

    // Filled from the sorted list, so each batch is newest first too.
    std::map<std::string, std::vector<InboxItem>> byKey;
    for (const InboxItem& item : sorted)
        if (auto key = batchKey(item))
            byKey[*key].push_back(item);

    // Indexed by the value of InboxDay, so every enumerator must stay below the size of
    // `dayOrder`.
    std::array<std::vector<InboxEntry>, dayOrder.size()> byDay;
    std::set<std::string> emitted;
    for (const InboxItem& item : sorted) {
        const auto key = batchKey(item);
        const auto batch = key ? byKey.find(*key) : byKey.end();
        const std::size_t day = static_cast<std::size_t>(inboxDayOf(item.occurredAt, now, calendar));
        // A key with a single item is shown as that item, not as a batch of one. The short-circuit
        // also keeps an end iterator from being read.
        if (batch == byKey.end() || batch->second.size() < 2) {
            byDay[day].push_back(InboxEntry{item});
            continue;
        }
        // Emitted at the newest item of the key; its older items are inside it.
        if (!emitted.insert(*key).second)
            continue;
        // `knowledgeItem` is set here, since `batchKey` gives no key without it.
        std::string title = item.project.name;
        if (item.knowledgeItem->task)
            title = item.knowledgeItem->task->title;
        else if (item.knowledgeItem->deliverable)
            title = item.knowledgeItem->deliverable->title;
        // The whole batch lands on its newest item's day: with proposals from today and three days
        // ago, both sit under today.
        byDay[day].push_back(InboxEntry{InboxBatch{"batch-" + *key, std::move(title), item.project, batch->second}});
    }

    // Days without entries are left out, and `dayOrder` sets the sequence.
    std::vector<InboxDayGroup> groups;
    for (InboxDay day : dayOrder)
        if (auto& entries = byDay[static_cast<std::size_t>(day)]; !entries.empty())
            groups.push_back(InboxDayGroup{day, std::move(entries)});
    return groups;
}

std::vector<std::string> InboxQueue::keys(const std::vector<InboxDayGroup>& groups)
{
    std::vector<std::string> keys;
    for (const InboxDayGroup& group : groups)
        for (const InboxEntry& entry : group.entries)
            for (const InboxItem& item : entry.items())
                keys.push_back(item.key);
    return keys;
}

} // namespace kestrove

std::size_t std::hash<kestrove::InboxEntry>::operator()(const kestrove::InboxEntry& entry) const
{
    kestrove::Hasher hasher;
    kestrove::feedEntry(hasher, entry);
    return static_cast<std::size_t>(hasher.result());
}

std::size_t std::hash<kestrove::InboxDayGroup>::operator()(const kestrove::InboxDayGroup& group) const
{
    kestrove::Hasher hasher;
    hasher.feed(static_cast<std::uint64_t>(group.day));
    // The day and the number of entries go in before the entries themselves.
    hasher.feed(group.entries.size());
    for (const auto& entry : group.entries)
        kestrove::feedEntry(hasher, entry);
    return static_cast<std::size_t>(hasher.result());
}
