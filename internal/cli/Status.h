#pragma once

#include "internal/api/Overview.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>

#include "Platform/Time.h"

namespace kestrove::cli {

// A stage kind and the label lines of counts print for it.
struct StageCategory {
    std::string_view kind;
    std::string_view label;
};

// The five stage kinds in route order.
inline constexpr StageCategory stageCategories[] = {
    {"backlog", "Backlog"}, {"ready", "Ready"}, {"in_progress", "In progress"},
    {"review", "Review"},   {"complete", "Complete"},
};

// "Backlog 1 · Review 2": the kinds with a count above 0 in route order; "No Tasks" with none.
std::string stageLine(const std::map<std::string, std::int64_t>& counts);
// "One Task is blocked and two are unconfirmed." and its kin.
std::string subline(std::int64_t blocked, std::int64_t unconfirmed);
// ", 2 blocked, 1 unconfirmed" behind a stage line; empty when neither.
std::string attention(const api::Summary& summary);
// "One Task" for 1, else "Three Tasks", "12 Tasks".
std::string tasksSubject(std::int64_t count);

// The calendar parts of a moment, in UTC or in local time.
std::tm brokenDownTime(platform::Instant time, bool utc);

} // namespace kestrove::cli
