#pragma once

// The decisions of a Project's list mode as plain values: its sections by Deliverable with the
// nested rows, the order of the rows and their entrance indices, where the arrow keys go, the
// headers' words, a row's menu and move commands, and where each header and row stands.

#include "KestroveKit/Records/Deliverable.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskPlace.h"
#include "KestroveKit/Records/TaskSummary.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

// One listed row.
struct ProjectListEntry {
    TaskSummary task;
    int depth = 0;
    // The row this one hangs under; none for a top-level row.
    std::optional<std::int64_t> parentId;
    bool hasChildren = false;

    friend bool operator==(const ProjectListEntry&, const ProjectListEntry&) = default;
};

struct ProjectListSection {
    // "d<deliverable id>", or "standalone".
    std::string id;
    std::optional<Deliverable> deliverable;
    std::vector<ProjectListEntry> rows;

    friend bool operator==(const ProjectListSection&, const ProjectListSection&) = default;
};

namespace ProjectListRules {
// Rows nest to this depth; a row there lists none of its own.
inline constexpr int deepest = 6;
inline constexpr std::string_view standaloneId = "standalone";
} // namespace ProjectListRules

// The rows of one section, given its Tasks in column order: depth first, each row followed by
// the rows nested under it. Tasks whose parent chain within the section loops are left out.
std::vector<ProjectListEntry> projectListEntries(const std::vector<TaskSummary>& sectionTasks);

// A section per Deliverable that lists a Task, in the Project's order, then the Tasks without a
// Deliverable. A Task naming a Deliverable the Project does not have is not listed.
std::vector<ProjectListSection> projectListSections(const ProjectDetail& project, std::vector<TaskSummary> tasks);

// Every row's Task id, section after section.
std::vector<std::int64_t> projectListOrder(const std::vector<ProjectListSection>& sections);
// Task id to entrance index: its place in `order` plus 2.
std::map<std::int64_t, int> projectListPositions(const std::vector<std::int64_t>& order);
// The index of a row (0 for one not listed) and of a section's header (its first row's).
int projectListStagger(const std::map<std::int64_t, int>& positions, std::int64_t taskId);
int projectListHeaderStagger(const std::map<std::int64_t, int>& positions, const ProjectListSection& section);

// Where Down and Up go from `selected`; none when the list has no rows (the key is not taken).
std::optional<std::int64_t> projectListNext(const std::vector<std::int64_t>& order,
                                            std::optional<std::int64_t> selected);
std::optional<std::int64_t> projectListPrevious(const std::vector<std::int64_t>& order,
                                                std::optional<std::int64_t> selected);

// The Tasks of the rows of `section` that hang under the same row as `entry` (both top-level
// counting as the same), in display order, its own included.
std::vector<TaskSummary> projectListSiblings(const ProjectListSection& section, const ProjectListEntry& entry);

// ---- Headers

struct ProjectListHeaderLook {
    // A Deliverable's letter on the Project's route colour; none for the standalone section.
    std::optional<std::string> letter;
    RouteColour route = RouteColour::unknown;
    std::string title;
    // The rows of the section, nested ones included.
    std::string count;

    friend bool operator==(const ProjectListHeaderLook&, const ProjectListHeaderLook&) = default;
};
ProjectListHeaderLook projectListHeaderLook(const ProjectListSection& section, RouteColour route);

// ---- A row's commands

struct ListMoveCommand {
    PriorityMove move = PriorityMove::top;
    std::string title;
    // None: the move is not possible (the command is disabled).
    std::optional<TaskPlace> place;

    friend bool operator==(const ListMoveCommand&, const ListMoveCommand&) = default;
};

// The four priority moves among the row's siblings; none for a guest.
std::vector<ListMoveCommand> projectListMoves(const TaskSummary& task, const std::vector<TaskSummary>& siblings,
                                              const ProjectDetail& project);
// The moves screen readers are offered: those that have a place.
std::vector<ListMoveCommand> projectListAccessibleMoves(const TaskSummary& task,
                                                        const std::vector<TaskSummary>& siblings,
                                                        const ProjectDetail& project);

struct ProjectListMenu {
    std::string openTitle;
    // The "Label" submenu over the Project's sorted labels.
    bool offersLabels = false;
    // Empty for a guest; then no divider either.
    std::vector<ListMoveCommand> moves;
    bool offersDelete = false;

    friend bool operator==(const ProjectListMenu&, const ProjectListMenu&) = default;
};
ProjectListMenu projectListMenu(const TaskSummary& task, const std::vector<TaskSummary>& siblings,
                                const ProjectDetail& project, bool isSample);

// ---- Geometry

namespace ProjectListMetrics {
inline constexpr double rowHeight = 34;
inline constexpr double headerTop = 18;
inline constexpr double headerBottom = 8;
inline constexpr double headerContent = 20;
inline constexpr double headerHeight = headerTop + headerContent + headerBottom;
inline constexpr double sidePadding = 20;
inline constexpr double bottomPadding = 32;
inline constexpr double emptyTop = 40;
} // namespace ProjectListMetrics

// Where every header and row stands in the list's content, top to bottom.
struct ProjectListLayout {
    struct Header {
        std::string sectionId;
        double top = 0;
        // Where the section's last row ends: a pinned header is pushed up from there.
        double end = 0;
        friend bool operator==(const Header&, const Header&) = default;
    };
    struct Row {
        std::int64_t taskId = 0;
        double top = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Header> headers;
    std::vector<Row> rows;
    double height = 0;

    // The header's top while the content is scrolled to `scrollTop`: pinned at the top of the
    // view while its section passes under it, pushed up by the end of its section.
    static double pinnedTop(const Header& header, double scrollTop);
    // The rows that reach into [top, bottom), as an index range into `rows`.
    std::pair<std::size_t, std::size_t> rowsWithin(double top, double bottom) const;
    // The row of that Task; none when not listed.
    const Row* row(std::int64_t taskId) const;

    friend bool operator==(const ProjectListLayout&, const ProjectListLayout&) = default;
};
ProjectListLayout projectListLayout(const std::vector<ProjectListSection>& sections);

} // namespace kestrove::app
