#pragma once

#include "KestroveKit/Records/SharedEnums.h"
#include "Platform/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct TaskDetail;
}

namespace kestrove::platform {
class Calendar;
}

namespace kestrove::Copy {

// The day of `date` seen from `now`, for use inside a sentence: "today", "yesterday", a weekday
// within the week, else the locale's short month and day. Days turn in the calendar's zone.
std::string dayText(platform::Instant date, platform::Instant now, const platform::Calendar& calendar,
                    std::string_view locale);
// 'A', 'A and B', 'A, B and C' with the conjunction given ("and", "or").
std::string joinedList(const std::vector<std::string>& items, std::string_view conjunction);

} // namespace kestrove::Copy

namespace kestrove::Copy::TaskPage {

// Where the Task stands, in one sentence.
std::string standing(const TaskDetail& task, platform::Instant now, const platform::Calendar& calendar,
                     std::string_view locale);
// The same decision with the derived values given directly.
std::string standingLine(StageCategory stage, const std::optional<std::string>& agentName,
                         const std::optional<std::string>& ownerName, std::int64_t openBlockerCount,
                         ReadinessStatus readiness, ConfidenceLevel confidence,
                         std::optional<platform::Instant> stageEnteredAt, const std::optional<std::string>& asker,
                         const std::vector<std::string>& agentWaitsOn, platform::Instant now,
                         const platform::Calendar& calendar, std::string_view locale);

} // namespace kestrove::Copy::TaskPage
