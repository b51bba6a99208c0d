#pragma once

#include "internal/api/Project.h"
#include "internal/api/Task.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove::cli {

// A Task as the calendar answers it: the Task's own keys and its day of completion.
struct calendarTask : api::TaskSummary {
    std::optional<api::ProjectRef> project;
    std::optional<std::string> completedOn;
    bool overdue = false;

    bool operator==(const calendarTask&) const = default;
};
BOOST_DESCRIBE_STRUCT(calendarTask, (api::TaskSummary), (project, completedOn, overdue))

// What GET calendar holds under "calendar".
struct calendarBody {
    std::string from;
    std::string to;
    std::string timeZone;
    std::string today;
    std::vector<calendarTask> tasks;

    bool operator==(const calendarBody&) const = default;
};
BOOST_DESCRIBE_STRUCT(calendarBody, (), (from, to, timeZone, today, tasks))

// The answer of GET calendar.
struct calendarAnswer {
    calendarBody calendar;

    bool operator==(const calendarAnswer&) const = default;
};
BOOST_DESCRIBE_STRUCT(calendarAnswer, (), (calendar))

// One entry of a day: "completed", "due" or "starts", and its Task.
struct calendarMark {
    std::string kind;
    calendarTask task;
};

using Day = std::chrono::sys_days;

// "today", "tomorrow", "yesterday" (any case, blanks trimmed) or a 2026-11-20 date; else a usage
// error.
Day parseDay(std::string_view text, Day reference);
// A YYYY-MM-DD text as a day, when it is one.
std::optional<Day> dayFromText(std::string_view text);
std::string dayText(Day day);
// The marks of each day between the answer's own bounds, kinds limited by `only` when not empty.
std::map<std::string, std::vector<calendarMark>> marksByDay(const calendarAnswer& answer, std::string_view only);
// Completed, then due, then starting; the server's order within a kind.
std::vector<calendarMark> orderMarks(const std::vector<calendarMark>& marks);
// "One Task completed. Two Tasks due." or that nothing happened on the day.
std::string daySummary(const std::vector<calendarMark>& marks);

} // namespace kestrove::cli
