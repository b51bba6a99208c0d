/*
 * Turns a Project and its Tasks into the values the list mode draws and navigates by, using free
 * functions with no shared state. Tasks are sorted once, split by Deliverable and nested into
 * rows; those sections then feed the flat order for the arrow keys, the entrance indices and the
 * geometry. Because order and layout both walk the sections the same way, index n means the same
 * row in each. Menus and moves are worked out per row from its siblings in the section.
 */
#include "Kestrove/ProjectScreen/ProjectListModel.h"

#include "KestroveKit/Copy/CopyBoardMenus.h"
#include "KestroveKit/Copy/CopyPriority.h"
#include "KestroveKit/Copy/CopyProjectList.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <algorithm>
#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace kestrove::app {

std::vector<ProjectListEntry> projectListEntries(const std::vector<TaskSummary>& sectionTasks)
{
    // Ids are gathered before any Task is placed, so a child sorted ahead of its parent still
    // finds it. A Task whose parent is not in this section becomes a top-level row here.
    std::unordered_set<std::int64_t> ids;
    for (const auto& task : sectionTasks) ids.insert(task.id);
    std::unordered_map<std::int64_t, std::vector<const TaskSummary*>> children;
    std::vector<const TaskSummary*> roots;
    for (const auto& task : sectionTasks) {
        if (task.parentId && ids.contains(*task.parentId))
            children[*task.parentId].push_back(&task);
        else
            roots.push_back(&task);
    }

    std::vector<ProjectListEntry> rows;
    // Depth is bounded, so a loop in the parents cannot recurse for ever; a Task in a loop has no
    // root above it and is never reached.
    const std::function<void(const TaskSummary&, int, std::optional<std::int64_t>)> append =
        [&](const TaskSummary& task, int depth, std::optional<std::int64_t> parent) {
            // Gives `group` something to refer to when there are no children, so neither branch
            // copies a vector.
            static const std::vector<const TaskSummary*> none;
            const auto found = children.find(task.id);
            // At the deepest level the group is empty, so the row also reports no children. In a
            // chain of eight Tasks the first seven get depths 0 to 6 and the eighth gets no row.
            const auto& group = depth < ProjectListRules::deepest && found != children.end() ? found->second : none;
            rows.push_back({task, depth, parent, !group.empty()});
            for (const TaskSummary* child : group) append(*child, depth + 1, task.id);
        };
    for (const TaskSummary* root : roots) append(*root, 0, std::nullopt);
    return rows;
}

std::vector<ProjectListSection> projectListSections(const ProjectDetail& project, std::vector<TaskSummary> tasks)
{
    // Sorting once is enough: the filters below keep this order, and nesting keeps it among
    // siblings.
    const auto sorted = TaskSummary::inColumnOrder(std::move(tasks));
    std::vector<ProjectListSection> sections;
    for (const Deliverable& deliverable : project.deliverables) {
        std::vector<TaskSummary> own;
        for (const auto& task : sorted)
            if (task.deliverableId == deliverable.id) own.push_back(task);
        auto rows = projectListEntries(own);
        // Tested on the rows, not on the Tasks: a section whose Tasks all sit in parent loops has
        // Tasks but no rows, and would otherwise show a bare header.
        if (rows.empty()) continue;
        sections.push_back({"d" + std::to_string(deliverable.id), deliverable, std::move(rows)});
    }
    std::vector<TaskSummary> standalone;
    for (const auto& task : sorted)
        if (!task.deliverableId) standalone.push_back(task);
    auto rows = projectListEntries(standalone);
    if (!rows.empty()) sections.push_back({std::string(ProjectListRules::standaloneId), std::nullopt, std::move(rows)});
    return sections;
}

std::vector<std::int64_t> projectListOrder(const std::vector<ProjectListSection>& sections)
{
    std::vector<std::int64_t> order;
    for (const auto& section : sections)
        for (const auto& row : section.rows) order.push_back(row.task.id);
    return order;
}

std::map<std::int64_t, int> projectListPositions(const std::vector<std::int64_t>& order)
{
    // Order {40, 7, 19} gives 40 index 2, 7 index 3 and 19 index 4, so the 0 returned for an
    // unlisted Task never equals a listed row's index.
    std::map<std::int64_t, int> positions;
    for (std::size_t index = 0; index < order.size(); ++index)
        positions.emplace(order[index], static_cast<int>(index) + 2);
    return positions;
}

int projectListStagger(const std::map<std::int64_t, int>& positions, std::int64_t taskId)
{
    const auto found = positions.find(taskId);
    return found == positions.end() ? 0 : found->second;
}

int projectListHeaderStagger(const std::map<std::int64_t, int>& positions, const ProjectListSection& section)
{
    return section.rows.empty() ? 0 : projectListStagger(positions, section.rows.front().task.id);
}

std::optional<std::int64_t> projectListNext(const std::vector<std::int64_t>& order,
                                            std::optional<std::int64_t> selected)
{
    if (order.empty()) return std::nullopt;
    // No selection and a selected Task that has left the list both end up at `end()`, and both
    // start again from the first row.
    const auto at = selected ? std::find(order.begin(), order.end(), *selected) : order.end();
    if (at == order.end()) return order.front();
    // Stays on the last row instead of wrapping round.
    return std::next(at) == order.end() ? *at : *std::next(at);
}

std::optional<std::int64_t> projectListPrevious(const std::vector<std::int64_t>& order,
                                                std::optional<std::int64_t> selected)
{
    if (order.empty()) return std::nullopt;
    const auto at = selected ? std::find(order.begin(), order.end(), *selected) : order.end();
    // With nothing selected, Up also goes to the first row, not the last.
    if (at == order.end() || at == order.begin()) return order.front();
    return *std::prev(at);
}

std::vector<TaskSummary> projectListSiblings(const ProjectListSection& section, const ProjectListEntry& entry)
{
    std::vector<TaskSummary> siblings;
    // Compares the rows' parents, not the Tasks' own `parentId`: a subtask whose parent is in
    // another section is top-level here and counts among the top-level rows.
    for (const auto& row : section.rows)
        if (row.parentId == entry.parentId) siblings.push_back(row.task);
    return siblings;
}

ProjectListHeaderLook projectListHeaderLook(const ProjectListSection& section, RouteColour route)
{
    ProjectListHeaderLook look;
    if (section.deliverable) {
        look.letter = section.deliverable->letter;
        look.route = route;
        look.title = section.deliverable->title;
    } else {
        look.title = std::string(Copy::ProjectList::projectTasks);
    }
    look.count = std::to_string(section.rows.size());
    return look;
}

std::vector<ListMoveCommand> projectListMoves(const TaskSummary& task, const std::vector<TaskSummary>& siblings,
                                              const ProjectDetail& project)
{
    std::vector<ListMoveCommand> moves;
    if (project.isGuest()) return moves;
    // A move without a place is kept, so the menu can show it disabled.
    for (const PriorityMove move : PriorityMoves::allCases)
        moves.push_back({move, Copy::Priority::moveTitle(move), placeFor(move, task.id, siblings)});
    return moves;
}

std::vector<ListMoveCommand> projectListAccessibleMoves(const TaskSummary& task,
                                                        const std::vector<TaskSummary>& siblings,
                                                        const ProjectDetail& project)
{
    auto moves = projectListMoves(task, siblings, project);
    std::erase_if(moves, [](const ListMoveCommand& command) { return !command.place; });
    return moves;
}

ProjectListMenu projectListMenu(const TaskSummary& task, const std::vector<TaskSummary>& siblings,
                                const ProjectDetail& project, bool isSample)
{
    ProjectListMenu menu;
    menu.openTitle = Copy::BoardMenus::openTask(task.identifier);
    menu.offersLabels = !project.isGuest() && !project.sortedLabels().empty();
    menu.moves = projectListMoves(task, siblings, project);
    menu.offersDelete = project.isTeamMember() && !isSample;
    return menu;
}

double ProjectListLayout::pinnedTop(const Header& header, double scrollTop)
{
    using namespace ProjectListMetrics;
    // With top 100 and two rows, end is 100 + 46 + 68 = 214. Scrolled to 150 the header stands at
    // 150; scrolled to 200 it stops at 168, its foot on the section's end.
    return std::max(header.top, std::min(scrollTop, header.end - headerHeight));
}

std::pair<std::size_t, std::size_t> ProjectListLayout::rowsWithin(double top, double bottom) const
{
    using namespace ProjectListMetrics;
    // Binary search, which relies on `rows` being sorted by top, as projectListLayout builds them.
    // For rows at 46, 80 and 114, the range [80, 114) gives {1, 2}: rows that only touch an edge
    // are left out.
    const auto first = std::partition_point(rows.begin(), rows.end(),
                                            [top](const Row& row) { return row.top + rowHeight <= top; });
    const auto last = std::partition_point(first, rows.end(), [bottom](const Row& row) { return row.top < bottom; });
    return {static_cast<std::size_t>(first - rows.begin()), static_cast<std::size_t>(last - rows.begin())};
}

// The pointer leads into `rows` and lasts only until that vector changes or the layout is
// replaced.
const ProjectListLayout::Row* ProjectListLayout::row(std::int64_t taskId) const
{
    for (const auto& row : rows)
        if (row.taskId == taskId) return &row;
    return nullptr;
}

ProjectListLayout projectListLayout(const std::vector<ProjectListSection>& sections)
{
    using namespace ProjectListMetrics;
    ProjectListLayout layout;
    double y = 0;
    for (const auto& section : sections) {
        ProjectListLayout::Header header{section.id, y, 0};
        y += headerHeight;
        for (const auto& row : section.rows) {
            layout.rows.push_back({row.task.id, y});
            y += rowHeight;
        }
        // Known only once the rows are placed. With two rows the first section ends at 46 + 68 =
        // 114, which is also where the next header starts.
        header.end = y;
        layout.headers.push_back(std::move(header));
    }
    layout.height = sections.empty() ? 0 : y + bottomPadding;
    return layout;
}

} // namespace kestrove::app
