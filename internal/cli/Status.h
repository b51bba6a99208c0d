#pragma once

#include "internal/api/Overview.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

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

} // namespace kestrove::cli
