#pragma once

// The sample content built in code so that its dates stay close to the present: the sample
// Project's hub, timeline and board changes (every date the given instant less a fixed number of
// seconds), and the history feeds a sample store starts with.

#include "Platform/Time.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kestrove {

struct HistoryFeed;
struct HistoryPage;
struct HistoryScope;
struct ProjectDetail;

namespace SampleData {

// {"overview": <ProjectHub>}. A guest never gets one.
std::string projectHubData(platform::Instant now);
// A ProjectTimeline, no envelope; the guest's form has no credits and no file paths.
std::string timelineData(platform::Instant now, bool asGuest);
// A BoardChanges, no envelope; the guest's form leaves out the first two changes.
std::string boardChangesData(platform::Instant now, bool asGuest);
// The Task's history under its first entry's Task (when it has an entry) and the Project's
// history under the first Project (when there is one).
std::unordered_map<HistoryScope, HistoryFeed> historiesFrom(const HistoryPage& taskHistory,
                                                            const std::vector<ProjectDetail>& projects,
                                                            const HistoryPage& projectHistory);
// historiesFrom the bundled sample files, the Project's as of `now`.
std::unordered_map<HistoryScope, HistoryFeed> histories(platform::Instant now);

} // namespace SampleData
} // namespace kestrove
