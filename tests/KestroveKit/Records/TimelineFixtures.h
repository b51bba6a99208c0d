/*
 * Builds timelines from short specs, so that a test states just the values its case turns on. A
 * spec becomes an entry, a list of specs becomes a timeline, and the ids read back out serve to
 * compare contents and order.
 */
#pragma once

#include "KestroveKit/Records/ProjectTimeline.h"

#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <vector>

// Small timelines built in code: entries with an id, a time and what the readings look at.
namespace kestrove::test {

// The text must parse, since the result is dereferenced at once.
inline Instant instantOf(const char* iso)
{
    return *platform::parseISO8601(iso);
}

// Tests fill this by position as well as by name, so the order of the fields matters.
struct EntrySpec {
    std::int64_t taskId = 0;
    const char* completedAt = "2026-03-02T09:00:00Z";
    TimelineEntry::Status status = TimelineEntry::Status::complete;
    bool small = false;
    std::optional<std::vector<std::int64_t>> credited = std::nullopt; // none: no credit at all
};

inline TimelineEntry entryOf(const EntrySpec& spec)
{
    std::optional<TimelineCredit> credit;
    // An empty list still makes a credit, one without people.
    if (spec.credited) {
        credit.emplace();
        for (std::int64_t id : *spec.credited)
            credit->people.push_back(Person{id, "Person " + std::to_string(id), "P", ActorKind::human});
    }
    return TimelineEntry(spec.taskId, "KV-" + std::to_string(spec.taskId), instantOf(spec.completedAt), spec.status,
                         false, spec.small, "Entry " + std::to_string(spec.taskId), std::nullopt, true, false, {},
                         std::nullopt, credit, std::nullopt, std::nullopt);
}

inline ProjectTimeline timelineOf(const std::vector<EntrySpec>& specs, const char* readAt = nullptr,
                                  std::optional<std::string> nextBefore = std::nullopt)
{
    ProjectTimeline timeline;
    timeline.generatedAt = instantOf("2026-03-10T00:00:00Z");
    // A null pointer leaves the timeline never read.
    if (readAt)
        timeline.readAt = instantOf(readAt);
    // Entries keep the order given; nothing sorts them here.
    for (const EntrySpec& spec : specs)
        timeline.entries.push_back(entryOf(spec));
    timeline.nextBefore = std::move(nextBefore);
    return timeline;
}

inline std::vector<std::int64_t> taskIds(const std::vector<TimelineEntry>& entries)
{
    std::vector<std::int64_t> ids;
    for (const TimelineEntry& entry : entries)
        ids.push_back(entry.taskId);
    return ids;
}

} // namespace kestrove::test
