/*
 * Checks the plain functions behind the Project list, without creating a widget. Sections are
 * built first from a Project and its Tasks, and the row order, header texts, sibling moves and
 * layout are then worked out from those sections. Most tests run a table of cases and trace the
 * case at hand, so one failing row does not hide the others.
 */
#include "Kestrove/ProjectScreen/ProjectListModel.h"

#include "tests/Kestrove/ProjectScreen/ProjectListTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::ListMoveCommand;
using app::ProjectListSection;

// Each section as its id and its rows as "id@depth".
std::vector<std::pair<std::string, std::vector<std::string>>> listShape(const std::vector<ProjectListSection>& sections)
{
    // Sections and rows keep the order they came in, so comparing shapes also checks the sorting.
    // Parent ids and the child flag are not part of the shape and are tested separately.
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    for (const auto& section : sections) {
        std::vector<std::string> rows;
        for (const auto& row : section.rows) rows.push_back(std::to_string(row.task.id) + "@" + std::to_string(row.depth));
        shown.emplace_back(section.id, rows);
    }
    return shown;
}

// A standalone top-level Task whose number is chosen by the caller, for cases where the position
// alone does not settle the order.
TaskSummary listNumbered(std::int64_t id, std::int64_t number, std::int64_t position)
{
    TaskSummary task = listTask(id, std::nullopt, std::nullopt, position);
    task.number = number;
    return task;
}

// Each Task is the parent of the next, so a length of 3 gives 1, then 2 under 1, then 3 under 2.
// Task 1 is the single root, and a length of 0 gives no Tasks.
std::vector<TaskSummary> listChain(int length)
{
    std::vector<TaskSummary> tasks;
    for (int id = 1; id <= length; ++id)
        tasks.push_back(listTask(id, std::nullopt, id == 1 ? std::nullopt : std::optional<std::int64_t>(id - 1)));
    return tasks;
}

TEST(ProjectListModel, SectionsFollowTheProjectsDeliverablesAndNestSubtasksWithinTheirSection)
{
    struct Case {
        const char* name;
        std::vector<TaskSummary> tasks;
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    };
    // In the depth-first case Tasks 1 and 2 are roots at positions 0 and 1. Under Task 1, Task 4
    // at position 2 comes before Task 3 at position 5, and Task 5 follows its parent 4, which
    // gives 1, 4, 5, 3, 2. In the tie case the input runs 5, 4, 9, so keeping the input order
    // would fail. In the loop case 1 and 2 are each other's parent, 3 hangs under 1 and 6 is its
    // own parent, so no walk from a root reaches them.
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"only Tasks of a Deliverable the Project lacks", {listTask(1, 99), listTask(2, 99)}, {}},
        {"the Project's order; no section for A-less B; standalone last",
         {listTask(1, std::nullopt), listTask(3, 2), listTask(4, 99)},
         {{"d2", {"3@0"}}, {"standalone", {"1@0"}}}},
        {"a parent in another section or filtered out leaves a top-level row",
         {listTask(1, 1), listTask(2, 2, 1), listTask(3, 2, 42)},
         {{"d2", {"2@0", "3@0"}}, {"d1", {"1@0"}}}},
        {"children follow their parent depth first, each group in column order",
         {listTask(1, 1, std::nullopt, 0), listTask(2, 1, std::nullopt, 1), listTask(3, 1, 1, 5), listTask(4, 1, 1, 2),
          listTask(5, 1, 4, 0)},
         {{"d1", {"1@0", "4@1", "5@2", "3@1", "2@0"}}}},
        {"equal positions fall back to the number", {listNumbered(5, 5, 3), listNumbered(4, 4, 3), listNumbered(9, 9, 1)},
         {{"standalone", {"9@0", "4@0", "5@0"}}}},
        {"eight nested Tasks list seven", listChain(8),
         {{"standalone", {"1@0", "2@1", "3@2", "4@3", "5@4", "6@5", "7@6"}}}},
        {"a loop of parents has no root and is left out",
         {listTask(1, std::nullopt, 2), listTask(2, std::nullopt, 1), listTask(3, std::nullopt, 1),
          listTask(6, std::nullopt, 6), listTask(7)},
         {{"standalone", {"7@0"}}}},
    };
    // This Project puts Deliverable 2 before Deliverable 1, so sorting sections by id would fail
    // the cases that have both.
    const auto project = listProject();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(listShape(app::projectListSections(project, test.tasks)), test.expected);
    }
}

TEST(ProjectListModel, EntriesNameTheirParentAndWhetherRowsHangUnderThem)
{
    // Eight Tasks are one more than the list nests: depths 0 to 6 are listed, and Task 8 would be
    // at depth 7.
    const auto sections = app::projectListSections(listProject(), listChain(8));
    ASSERT_EQ(sections.size(), 1u);
    const auto& rows = sections[0].rows;
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_FALSE(rows[0].parentId);
    EXPECT_TRUE(rows[0].hasChildren);
    // Row 3 is Task 4, whose parent in the chain is Task 3.
    EXPECT_EQ(rows[3].parentId, 3);
    // The deepest listed row shows no children, though Task 8 hangs under it.
    EXPECT_FALSE(rows[6].hasChildren);
    // The standalone section has no Deliverable to name.
    EXPECT_FALSE(sections[0].deliverable);
}

TEST(ProjectListModel, OrderPositionsAndTheKeysWalkEveryRowSectionAfterSection)
{
    const auto sections = app::projectListSections(
        listProject(), {listTask(10, 1), listTask(20, 2), listTask(30, 2, 20), listTask(40, std::nullopt)});
    // Deliverable 2 comes first with Task 20 and its subtask 30, then Deliverable 1 with Task 10,
    // then the standalone Task 40.
    const auto order = app::projectListOrder(sections);
    EXPECT_EQ(order, (std::vector<std::int64_t>{20, 30, 10, 40}));
    const auto positions = app::projectListPositions(order);
    // The stagger is the row's place in the order, counted from zero, plus two: Task 20 at place 0
    // gives 2 and Task 40 at place 3 gives 5. An id outside the order gives 0. Task 10 at place 2
    // gives 4, the value its header must share below.
    EXPECT_EQ(app::projectListStagger(positions, 20), 2);
    EXPECT_EQ(app::projectListStagger(positions, 40), 5);
    EXPECT_EQ(app::projectListStagger(positions, 99), 0);
    // A header enters with its first row.
    EXPECT_EQ(app::projectListHeaderStagger(positions, sections[1]), 4);

    struct Key {
        std::optional<std::int64_t> selected;
        std::optional<std::int64_t> next;
        std::optional<std::int64_t> previous;
    };
    // With nothing selected, or with an id that is not listed such as 99, both keys go to the
    // first row. At either end the selection stays put instead of wrapping round: previous from 20
    // is 20, and next from 40 is 40.
    const std::vector<Key> keys{
        {std::nullopt, 20, 20}, {20, 30, 20}, {30, 10, 20}, {40, 40, 10}, {99, 20, 20},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.selected.value_or(-1));
        EXPECT_EQ(app::projectListNext(order, key.selected), key.next);
        EXPECT_EQ(app::projectListPrevious(order, key.selected), key.previous);
    }
    // An empty order has no row to go to, even when an id is still selected.
    EXPECT_EQ(app::projectListNext({}, std::nullopt), std::nullopt);
    EXPECT_EQ(app::projectListPrevious({}, 3), std::nullopt);
}

TEST(ProjectListModel, HeadersNameTheDeliverableOrTheProjectAndCountNestedRows)
{
    // Tasks 1, 2 and 3 are nested one under the other in Deliverable 1, so a count of top-level
    // rows would give 1 where the header must say 3.
    const auto sections =
        app::projectListSections(listProject(), {listTask(1, 1), listTask(2, 1, 1), listTask(3, 1, 2), listTask(4)});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(app::projectListHeaderLook(sections[0], RouteColour::orange),
              (app::ProjectListHeaderLook{"A", RouteColour::orange, "Ticket hall", "3"}));
    // The colour passed in applies to a Deliverable's header; the standalone one comes back as
    // unknown although orange is passed.
    EXPECT_EQ(app::projectListHeaderLook(sections[1], RouteColour::orange),
              (app::ProjectListHeaderLook{std::nullopt, RouteColour::unknown, "Project Tasks", "1"}));
}

TEST(ProjectListModel, MovesStayAmongSiblingsAndAreDisabledAtEitherEnd)
{
    // Tasks 1 and 6 are roots, 2, 3 and 4 are children of 1, and 5 is the one child of 3.
    const auto sections = app::projectListSections(
        listProject(), {listTask(1, std::nullopt, std::nullopt, 0), listTask(2, std::nullopt, 1, 0),
                        listTask(3, std::nullopt, 1, 1), listTask(4, std::nullopt, 1, 2), listTask(5, std::nullopt, 3, 0),
                        listTask(6, std::nullopt, std::nullopt, 1)});
    ASSERT_EQ(sections.size(), 1u);
    const auto& section = sections[0];
    // Returns a copy. An unknown id is reported as a failure and the first row stands in, so the
    // lambda has something to return.
    const auto entry = [&](std::int64_t id) {
        for (const auto& row : section.rows)
            if (row.task.id == id) return row;
        ADD_FAILURE() << id;
        return section.rows.front();
    };
    const auto ids = [](const std::vector<TaskSummary>& tasks) {
        std::vector<std::int64_t> shown;
        for (const auto& task : tasks) shown.push_back(task.id);
        return shown;
    };
    // Siblings share a parent and include the row itself. Tasks 1 and 6 belong together although
    // the whole subtree of 1 is listed between them.
    EXPECT_EQ(ids(app::projectListSiblings(section, entry(1))), (std::vector<std::int64_t>{1, 6}));
    EXPECT_EQ(ids(app::projectListSiblings(section, entry(3))), (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(ids(app::projectListSiblings(section, entry(5))), (std::vector<std::int64_t>{5}));

    using P = std::optional<TaskPlace>;
    struct Case {
        std::int64_t id;
        std::vector<P> places; // top, up, down, bottom
    };
    // An empty place means the move is disabled. Task 2 is first among its siblings, so it has no
    // way up, while bottom puts it below 4. Task 3 in the middle has all four, with top and up
    // both above 2. Task 5 has no sibling to move past, so all four are empty.
    const std::vector<Case> cases{
        {2, {std::nullopt, std::nullopt, TaskPlace::below(3), TaskPlace::below(4)}},
        {3, {TaskPlace::above(2), TaskPlace::above(2), TaskPlace::below(4), TaskPlace::below(4)}},
        {4, {TaskPlace::above(2), TaskPlace::above(3), std::nullopt, std::nullopt}},
        {5, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    const auto project = listProject();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id);
        const auto row = entry(test.id);
        const auto siblings = app::projectListSiblings(section, row);
        const auto moves = app::projectListMoves(row.task, siblings, project);
        // A disabled move keeps its entry, so the count is four for each case and the indexes
        // below are valid.
        ASSERT_EQ(moves.size(), 4u);
        std::vector<P> places;
        for (const auto& move : moves) places.push_back(move.place);
        EXPECT_EQ(places, test.places);
        EXPECT_EQ(moves[0].title, "Move to Top");
        EXPECT_EQ(moves[3].title, "Move to Bottom");
        std::vector<std::string> offered;
        // The accessible list leaves disabled moves out: Task 2 is offered two, Task 3 four and
        // Task 5 none.
        for (const auto& move : app::projectListAccessibleMoves(row.task, siblings, project)) {
            EXPECT_TRUE(move.place);
            offered.push_back(move.title);
        }
        // The predicate returns the optional itself, which counts as true when it holds a place.
        const auto expected = std::count_if(test.places.begin(), test.places.end(), [](const P& p) { return p; });
        EXPECT_EQ(offered.size(), static_cast<std::size_t>(expected));
    }
    const auto row = entry(3);
    // A guest gets no entries at all, not four disabled ones.
    EXPECT_TRUE(app::projectListMoves(row.task, app::projectListSiblings(section, row), listProject(ProjectRole::guest)).empty());
    EXPECT_TRUE(app::projectListAccessibleMoves(row.task, app::projectListSiblings(section, row),
                                                listProject(ProjectRole::guest))
                    .empty());
}

TEST(ProjectListModel, TheMenuOffersWhatTheRoleAndTheSampleDataAllow)
{
    struct Case {
        const char* name;
        std::optional<ProjectRole> role;
        bool labels;
        bool sample;
        bool offersLabels;
        bool offersMoves;
        bool offersDelete;
    };
    // A guest is offered none of the three. A missing or unknown role still gets labels and moves
    // but no delete, as does the lead on sample data. A Project without labels loses the label
    // offer and nothing else.
    const std::vector<Case> cases{
        {"guest", ProjectRole::guest, true, false, false, false, false},
        {"member", ProjectRole::member, true, false, true, true, true},
        {"lead on sample data", ProjectRole::lead, true, true, true, true, false},
        {"admin without labels", ProjectRole::admin, false, false, false, true, true},
        {"unknown role", ProjectRole::unknown, true, false, true, true, false},
        {"no role", std::nullopt, true, false, true, true, false},
    };
    const TaskSummary task = listTask(3);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The Task is its own sole sibling, so it has nowhere to move, yet the menu must still
        // list the moves for those allowed them.
        const auto menu = app::projectListMenu(task, {task}, listProject(test.role, test.labels), test.sample);
        EXPECT_EQ(menu.openTitle, "Open KV-3");
        EXPECT_EQ(menu.offersLabels, test.offersLabels);
        EXPECT_EQ(!menu.moves.empty(), test.offersMoves);
        EXPECT_EQ(menu.offersDelete, test.offersDelete);
    }
}

TEST(ProjectListModel, HeadersPinWhileTheirSectionPassesAndRowsAreFoundByHeight)
{
    // Tasks 1 and 2 fall under Deliverable 2 and Task 3 is standalone, which makes two headers and
    // three rows.
    const auto sections = app::projectListSections(listProject(), {listTask(1, 2), listTask(2, 2), listTask(3)});
    const auto layout = app::projectListLayout(sections);
    namespace M = app::ProjectListMetrics;
    ASSERT_EQ(layout.headers.size(), 2u);
    ASSERT_EQ(layout.rows.size(), 3u);
    EXPECT_EQ(layout.headers[0].top, 0);
    EXPECT_EQ(layout.rows[0].top, M::headerHeight);
    // A section ends where its last row ends, and the next header starts there without a gap.
    EXPECT_EQ(layout.headers[0].end, M::headerHeight + 2 * M::rowHeight);
    EXPECT_EQ(layout.headers[1].top, layout.headers[0].end);
    EXPECT_EQ(layout.rows[2].top, layout.headers[1].top + M::headerHeight);
    // The padding comes once, after the last row; an empty list has height 0 and no padding.
    EXPECT_EQ(layout.height, layout.rows[2].top + M::rowHeight + M::bottomPadding);
    EXPECT_EQ(app::projectListLayout({}).height, 0);

    // A pinned header follows the scroll position but stops one header height before its section
    // ends. With 10 left of the section, it therefore stays at the end minus its height and just
    // its lowest 10 show.
    const auto& first = layout.headers[0];
    struct Pin {
        double scrollTop;
        double top;
    };
    // Pinned at the top, then pushed up once only its section's last row is left beneath it.
    for (const Pin& pin : std::vector<Pin>{{0, 0}, {30, 30}, {first.end - M::headerHeight, first.end - M::headerHeight},
                                           {first.end - 10, first.end - M::headerHeight}}) {
        SCOPED_TRACE(pin.scrollTop);
        EXPECT_EQ(app::ProjectListLayout::pinnedTop(first, pin.scrollTop), pin.top);
    }
    // A header further down than the scroll position keeps its own top.
    EXPECT_EQ(app::ProjectListLayout::pinnedTop(layout.headers[1], 0), layout.headers[1].top);

    // The first row starts exactly at the header's height, so a span that stops there touches no
    // row. The next span reaches one unit to each side of the border between the first two rows
    // and takes in both. A span far beyond the list is cut to the three rows there are.
    EXPECT_EQ(layout.rowsWithin(0, M::headerHeight), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(layout.rowsWithin(M::headerHeight + M::rowHeight - 1, M::headerHeight + M::rowHeight + 1),
              (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(layout.rowsWithin(-1000, 10000), (std::pair<std::size_t, std::size_t>{0, 3}));
    // Looks a row up by Task id, not by index: Task 3 is at index 2. An id that is not listed
    // gives a null pointer.
    EXPECT_EQ(layout.row(3)->top, layout.rows[2].top);
    EXPECT_EQ(layout.row(99), nullptr);
}

} // namespace
} // namespace kestrove::test
