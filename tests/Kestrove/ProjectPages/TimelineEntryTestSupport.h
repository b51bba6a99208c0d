/*
 * Supplies fixed timeline records that tests adjust and then compare with spelled-out text. The
 * smaller builders feed one another: a credit takes its people from the cast, and a test hangs
 * credit, share and sharing context on a bare entry as its case needs.
 */
#pragma once

// Timeline entries of the sample cast for the entry, small-fix and gallery tests.

#include "Kestrove/ProjectPages/TimelineSharing.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#include "tests/support/TestTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::test {

inline Person timelinePerson(std::int64_t id, std::string name, std::string initials)
{
    return Person{id, std::move(name), std::move(initials), ActorKind::human};
}

// Takes the first count people in a fixed order, so a count of 2 gives Tasks 1 and 2's namesakes
// by id. The count must be 0 to 5, as the end iterator is computed from it unchecked.
inline std::vector<Person> timelineCast(std::size_t count)
{
    const std::vector<Person> cast{timelinePerson(1, "Maya Okafor", "MO"), timelinePerson(2, "Theo Lindqvist", "TL"),
                                   timelinePerson(3, "Priya Nair", "PN"), timelinePerson(4, "Ana Ruiz", "AR"),
                                   timelinePerson(5, "Ben Ito", "BI")};
    return {cast.begin(), cast.begin() + static_cast<std::ptrdiff_t>(count)};
}

// A complete entry of Task 24 at 15:04 UTC on 5 March 2026, with only the headline.
inline TimelineEntry bareTimelineEntry(std::int64_t taskId = 24, std::string identifier = "KV-24")
{
    TimelineEntry entry;
    entry.taskId = taskId;
    entry.identifier = std::move(identifier);
    entry.completedAt = at("2026-03-05T15:04:00Z");
    entry.headline = "Everyone's Backlog, newest first";
    return entry;
}

inline TimelineCredit timelineCredit(std::size_t people, std::optional<std::int64_t> pullRequest = std::nullopt)
{
    TimelineCredit credit;
    credit.people = timelineCast(people);
    // With no number given the credit holds people alone.
    if (pullRequest) credit.pullRequest = TimelinePullRequest{*pullRequest, std::nullopt};
    return credit;
}

inline TimelineShare timelineShare(bool shared, std::optional<Instant> sharedAt = std::nullopt,
                                   std::vector<std::string> steps = {})
{
    TimelineShare share;
    share.shared = shared;
    share.sharedAt = sharedAt;
    share.steps = std::move(steps);
    return share;
}

inline app::TimelineSharing harbourSharing(std::int64_t projectId = 1)
{
    // The Project id becomes part of a share request, so a test can pass its own to trace it.
    return app::TimelineSharing{projectId, TimelineClient{"Harbour Hotels", "Harbour Hotels portal", std::nullopt}};
}

} // namespace kestrove::test
