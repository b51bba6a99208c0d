#pragma once

#include "KestroveKit/Records/CalendarDate.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// The texts the week sign takes from the text catalogue; the catalogue fills it in.
class WeekSignCopy {
public:
    virtual ~WeekSignCopy() = default;
    // A count as a lower-case word from 0 to 9, in decimal digits above.
    virtual std::string number(std::int64_t count) const = 0;
    // "One Task", "Three Tasks", "12 Tasks".
    virtual std::string taskCount(std::int64_t count) const = 0;
    virtual std::string headline(std::int64_t completed) const = 0;
    virtual std::string projectsLabel(std::int64_t projects) const = 0;
    // Nothing without people.
    virtual std::optional<std::string> credit(const std::vector<std::string>& names, bool reviewed, bool approved,
                                              bool answered, bool showNames) const = 0;
    // Nothing below 1.
    virtual std::optional<std::string> reviewedForOthers(std::int64_t count) const = 0;
    // "Sun" to "Sat".
    virtual std::string weekday(const CalendarDate& day) const = 0;
    virtual std::string dateRange(const CalendarDate& first, const CalendarDate& last) const = 0;
    virtual std::string fileName(const CalendarDate& first) const = 0;
};

// What the sign reads of a personal week.
struct WeekSignWeek {
    struct Item {
        std::int64_t id = 0;
        std::string identifier;
        std::string title;
        std::int64_t projectId = 0;
        RouteColour route = RouteColour::unknown;
        CalendarDate day;
        // The stage moved to; only for moves.
        std::string stageName;
    };

    CalendarDate from;
    CalendarDate to;
    CalendarDate today;
    std::string personName;
    std::string companyName;
    std::vector<Item> completed;
    std::optional<std::int64_t> inReview;
    std::vector<Item> movedForward;
    std::vector<std::string> creditedNames;
    bool reviewed = false;
    bool approved = false;
    bool answered = false;
    std::int64_t reviewedForOthers = 0;

    static WeekSignWeek of(const PersonalWeek& week);
};

KESTROVE_STRING_ENUM(WeekSignEmphasis, (landed, "landed"), (moved, "moved"), (none, "none"));

struct WeekSignStop {
    CalendarDate date;
    std::string weekday;
    std::int64_t count = 0;
    // Empty when nothing happened that day.
    std::string caption;
    WeekSignEmphasis emphasis = WeekSignEmphasis::none;
};
KESTROVE_RECORD(WeekSignStop, (date, weekday, count, caption, emphasis));

struct WeekSignRow {
    std::int64_t id = 0;
    RouteColour route = RouteColour::unknown;
    std::string identifier;
    std::string title;
    std::string trailing;
};
KESTROVE_RECORD(WeekSignRow, (id, route, identifier, title, trailing));

struct WeekSignProjectCount {
    std::int64_t id = 0;
    RouteColour route = RouteColour::unknown;
    std::int64_t count = 0;
};
KESTROVE_RECORD(WeekSignProjectCount, (id, route, count));

// Everything the week sign shows, worked out once from a personal week. With names hidden the
// sign keeps only numbers: counts per Project instead of Tasks, a count instead of teammates.
struct WeekSignContent {
    using Stop = WeekSignStop;
    using Row = WeekSignRow;
    using ProjectCount = WeekSignProjectCount;
    using Emphasis = WeekSignEmphasis;

    // A week has seven days; a longer span is malformed and gets no stops at all.
    static constexpr int maxStops = 7;

    std::string name;
    std::string dateRange;
    std::string headline;
    std::optional<std::string> subline;
    std::vector<Stop> stops;
    std::optional<std::string> listLabel;
    std::vector<Row> rows;
    std::vector<ProjectCount> projectCounts;
    std::optional<std::string> credit;
    std::optional<std::string> reviewed;
    std::string company;
    std::string fileName;

    WeekSignContent() = default;
    WeekSignContent(const WeekSignWeek& week, bool showNames, const WeekSignCopy& copy);
    WeekSignContent(const PersonalWeek& week, bool showNames, const WeekSignCopy& copy);

    // Numbers of rows to try when fitting the list, most first.
    std::vector<std::int64_t> rowCounts() const;

    struct FittedRows {
        std::vector<Row> rows;
        // "and four more" in the last place, when rows are left out.
        std::optional<std::string> closing;
    };
    // The rows to draw when `fitting` rows fit.
    FittedRows fittedRows(std::int64_t fitting, const WeekSignCopy& copy) const;

    // Everything the sign says, as one text.
    std::string accessibilityText() const;
};
KESTROVE_RECORD(WeekSignContent, (name, dateRange, headline, subline, stops, listLabel, rows, projectCounts, credit,
                                  reviewed, company, fileName));

} // namespace kestrove
