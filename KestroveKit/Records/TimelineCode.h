#pragma once

#include "KestroveKit/Wire/RecordCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {

// One row of a code summary: a file, or an area of the code when no file is named.
struct TimelineCodeRow {
    std::optional<std::string> path;
    std::string area;
    std::optional<std::int64_t> added;
    std::optional<std::int64_t> removed;

    // `path` up to and including its last "/"; empty without a path or without a "/".
    std::string folder() const;
    // The last non-empty piece of `path`; the path itself when it has none; `area` without a path.
    std::string displayName() const;
};
KESTROVE_RECORD(TimelineCodeRow, (path, area, added, removed));

// What a Task changed in the code.
struct TimelineCode {
    using Row = TimelineCodeRow;

    std::int64_t commits = 0;
    bool merged = false;
    std::int64_t files = 0;
    std::optional<std::int64_t> added;
    std::optional<std::int64_t> removed;
    std::vector<Row> top;
    std::vector<std::string> moreAreas;

    bool hasLineCounts() const { return added.has_value() && removed.has_value(); }
    // Files that `top` leaves out; never below 0.
    std::int64_t moreFileCount() const;
};
KESTROVE_RECORD(TimelineCode, (commits, merged, files, added, removed, top, moreAreas));

} // namespace kestrove
