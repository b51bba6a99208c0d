/*
 * Supplies two inputs for week-sign tests: the JSON body of a week answer, and a finished
 * WeekSignContent that skips decoding. Both come from inline functions that keep no state, so a
 * test can alter its copy without touching another's. The JSON is joined from raw pieces with no
 * escaping, so text put into a WeekFixture must already be valid inside a JSON string.
 */
#pragma once

// Weeks as the server sends them and sign contents made to measure, for the week-sign tests.

#include "KestroveKit/Records/WeekSign.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrove::test {

// The defaults form one consistent running week: `today` lies between `from` and `to`, and
// `weeksAgo` is 0. Nothing derives one date from another, so a test that moves one has to move the
// rest with it.
struct WeekFixture {
    std::string from = "2026-03-02";
    std::string to = "2026-03-08";
    std::string today = "2026-03-06";
    std::int64_t weeksAgo = 0;
    std::string firstWeek = "2025-09-01";
    // Completed Tasks, each on `completedOn`.
    int completed = 1;
    std::string completedOn = "2026-03-04";
    int teammates = 2;
};

// {"week": ...} as GET "week" answers it.
inline std::string weekJSON(const WeekFixture& week)
{
    const std::string project =
        R"({"id":1,"name":"Kestrel Vista","key":"KV","route_colour":"blue"})";
    std::string completed;
    // Ids start at 100, so `completed` = 2 gives KV-100 "Task number 1" and KV-101 "Task number
    // 2". The comma precedes all but the first item, and 0 leaves an empty array.
    for (int i = 0; i < week.completed; ++i)
        completed += (i == 0 ? "" : ",") + std::string(R"({"id":)") + std::to_string(100 + i) +
                     R"(,"identifier":"KV-)" + std::to_string(100 + i) + R"(","title":"Task number )" +
                     std::to_string(i + 1) + R"(","project":)" + project + R"(,"completed_on":")" + week.completedOn +
                     "\"}";
    std::string people;
    for (int i = 0; i < week.teammates; ++i)
        people += (i == 0 ? "" : ",") + std::string(R"({"id":)") + std::to_string(20 + i) + R"(,"name":"Mate )" +
                  std::to_string(i + 1) + R"(","initials":"M","kind":"human"})";
    return R"({"week":{"from":")" + week.from + R"(","to":")" + week.to + R"(","today":")" + week.today +
           R"(","time_zone":"UTC","weeks_ago":)" + std::to_string(week.weeksAgo) + R"(,"first_week":")" +
           week.firstWeek +
           R"(","person":{"id":9,"name":"Maya Okafor","initials":"MO","kind":"human"},)"
           R"("company":{"id":3,"name":"Larkfield Software"},"completed":[)" +
           completed + R"(],"in_review":1,"moved_forward":[],"credits":{"people":[)" + people +
           R"(],"reviewed":true,"approved":false,"answered":false},"reviewed_for_others":0}})";
}

// A sign with `rows` Task rows and nothing else below the route but what is asked for.
inline WeekSignContent signContent(int rows, bool credit = false)
{
    WeekSignContent content;
    content.name = "Maya Okafor";
    content.dateRange = "Mon 2 – Fri 6 Mar 2026";
    content.headline = "Three Tasks reached Complete.";
    for (int day = 0; day < 5; ++day) {
        WeekSignStop stop;
        stop.date = CalendarDate{2026, 3, 2 + day};
        stop.weekday = std::vector<std::string>{"Mon", "Tue", "Wed", "Thu", "Fri"}[static_cast<std::size_t>(day)];
        // Monday to Friday get 0, 1, 12, 1 and 0, which covers blank stops, single digits and a
        // two-digit count. These counts do not follow `rows`.
        stop.count = day == 2 ? 12 : day % 2;
        stop.caption = stop.count > 0 ? std::to_string(stop.count) + " complete" : "";
        stop.emphasis = stop.count > 0 ? WeekSignEmphasis::landed : WeekSignEmphasis::none;
        content.stops.push_back(stop);
    }
    if (rows > 0) content.listLabel = "Reached Complete";
    // Row ids start at 100 too, so 20 rows end at KV-119, the identifier the spoken-text test
    // looks for.
    for (int i = 0; i < rows; ++i)
        content.rows.push_back({100 + i, RouteColour::blue, "KV-" + std::to_string(100 + i),
                                "Task number " + std::to_string(i + 1), "Wed"});
    if (credit) content.credit = "With Theo Lindqvist and Priya Nair, who reviewed.";
    content.company = "Larkfield Software";
    content.fileName = "Kestrove week of 2 Mar 2026.png";
    return content;
}

} // namespace kestrove::test
