#pragma once

// Small texts and symbols many screens share: days and times by the time reference, the look of
// each inbox kind, why a Task needs attention, a Task's pull-request label, acceptance-criteria
// lines.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {
struct TaskCode;
struct TaskSummary;
enum class TaskAttention : int;
} // namespace kestrove

namespace kestrove::app {

// "UTC" for zulu; the system's current zone (followed as it changes) for local.
std::string timeZone(TimeReference reference);

// "Tue, 15 Dec, 09:05Z": the day in the reference's zone, then the time. `localZone` and
// `locale` default to the system's.
std::string formatDayAndTime(platform::Instant instant, TimeReference reference, std::string_view locale,
                             std::string_view localZone);
std::string formatDayAndTime(platform::Instant instant, TimeReference reference);

// "Today", "Yesterday" or the day, in the reference's zone; no time.
std::string formatRelativeDay(platform::Instant instant, TimeReference reference, platform::Instant now,
                              std::string_view locale, std::string_view localZone);
std::string formatRelativeDay(platform::Instant instant, TimeReference reference);

std::string_view inboxSymbol(InboxKind kind) noexcept;
Tone inboxTone(InboxKind kind) noexcept;
std::string_view inboxTitle(InboxKind kind) noexcept;

// Why the Task asks for this attention, in a few words.
std::string attentionHelp(TaskAttention attention, const TaskSummary& task);

// The number that ends the pull-request address's path; none without an address or number.
std::optional<std::int64_t> pullRequestNumber(const TaskCode& code);
// "Pull request #42", else "Pull request".
std::string pullRequestLabel(const TaskCode& code);

// The lines of an acceptance-criteria text, without list markers and blank lines.
std::vector<std::string> criteriaLines(const std::optional<std::string>& text);

} // namespace kestrove::app
