/*
 * Checks the places a Task can be moved to in a column, where a place names a neighbouring Task
 * and the side of it to stand on. Places come from two sources, a priority move or a drop at a
 * height, and are then applied to a list or written as a request field. An empty result means that
 * there is no move to make, either because the order would stay the same or because the Tasks
 * named do not fit the list.
 */
#include "KestroveKit/Records/TaskPlace.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kestrove::test {
namespace {

// The fixture is decoded once and copied for each Task. A number of 0 means "use the id", which
// keeps ties in position predictable unless a test picks its own numbers.
TaskSummary placedTask(std::int64_t id, std::int64_t position, std::int64_t number = 0)
{
    static const TaskSummary base = decodeJSON<TaskSummary>(taskSummaryFixture().dump());
    TaskSummary t = base;
    t.id = id;
    t.position = position;
    t.number = number == 0 ? id : number;
    return t;
}

// Tasks 1, 2, 3, ... standing in that order.
std::vector<TaskSummary> column(std::initializer_list<std::int64_t> ids)
{
    std::vector<TaskSummary> tasks;
    // Positions rise by 10 in the order the ids are listed, so column order equals the listed
    // order even when the ids do not ascend.
    std::int64_t position = 10;
    for (std::int64_t id : ids) {
        tasks.push_back(placedTask(id, position));
        position += 10;
    }
    return tasks;
}

std::vector<std::int64_t> idsOf(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::int64_t> ids;
    for (const TaskSummary& t : tasks)
        ids.push_back(t.id);
    return ids;
}

TEST(PriorityMoves, PlacesWithinTheColumn)
{
    // The table below is indexed by this order, so a reordered enumeration has to fail here before
    // its rows can be trusted.
    EXPECT_EQ(PriorityMoves::allCases,
              (std::array{PriorityMove::top, PriorityMove::up, PriorityMove::down, PriorityMove::bottom}));
    using P = std::optional<TaskPlace>;
    struct Case {
        std::vector<TaskSummary> column;
        std::int64_t taskId;
        std::array<P, 4> places; // top, up, down, bottom
    };
    // A first Task cannot go up and a last one cannot go down, so those places are empty. For Task
    // 3 of 4, down and bottom are the same place, below 4. Task 9 is not in the column and gets no
    // place at all.
    const std::vector<Case> cases = {
        {column({1}), 1, {P{}, P{}, P{}, P{}}},
        {column({1, 2, 3, 4}), 1, {P{}, P{}, TaskPlace::below(2), TaskPlace::below(4)}},
        {column({1, 2, 3, 4}), 4, {TaskPlace::above(1), TaskPlace::above(3), P{}, P{}}},
        {column({1, 2, 3, 4}), 3, {TaskPlace::above(1), TaskPlace::above(2), TaskPlace::below(4), TaskPlace::below(4)}},
        {column({1, 2, 3, 4}), 9, {P{}, P{}, P{}, P{}}},
        {{}, 1, {P{}, P{}, P{}, P{}}},
    };
    for (const Case& c : cases) {
        for (std::size_t m = 0; m < 4; ++m) {
            SCOPED_TRACE("task " + std::to_string(c.taskId) + " move " + std::to_string(m));
            // The index m picks the move and its expected place alike.
            EXPECT_EQ(placeFor(PriorityMoves::allCases[m], c.taskId, c.column), c.places[m]);
        }
    }
}

TEST(TaskPlaceApplied, Table)
{
    using Ids = std::vector<std::int64_t>;
    struct Case {
        const char* name;
        TaskPlace place;
        Ids moving;
        std::optional<Ids> result;
    };
    // Each row starts from the column 1, 2, 3. Moving 2 below 1 changes nothing and gives no
    // result, while moving 3 above 1 gives 3, 1, 2. One moving id missing from the list rejects
    // the whole move, and so does a neighbour that is itself moving. Several moving Tasks land in
    // the order they are named: {2, 1} above 3 gives 2, 1, 3.
    const std::vector<Case> cases = {
        {"below x onto the Task after x", TaskPlace::below(1), {2}, std::nullopt},
        {"above y onto the Task before y", TaskPlace::above(2), {1}, std::nullopt},
        {"last above first", TaskPlace::above(1), {3}, Ids{3, 1, 2}},
        {"first below last", TaskPlace::below(3), {1}, Ids{2, 3, 1}},
        {"neighbour is moving", TaskPlace::above(2), {2}, std::nullopt},
        {"neighbour among several moving", TaskPlace::above(1), {3, 1}, std::nullopt},
        {"moving Task not in list", TaskPlace::above(1), {9}, std::nullopt},
        {"one of two moving Tasks not in list", TaskPlace::above(1), {3, 9}, std::nullopt},
        {"neighbour not in list", TaskPlace::above(9), {1}, std::nullopt},
        {"two in the given order", TaskPlace::above(3), {2, 1}, Ids{2, 1, 3}},
        {"no moving ids", TaskPlace::above(1), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = c.place.applied(c.moving, column({1, 2, 3}));
        // Stops the row when one side is empty, because the lines below read both optionals.
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result) {
            EXPECT_EQ(idsOf(*result), *c.result);
            // The result is renumbered from 0: positions 10, 20 and 30 on the way in become 0, 1
            // and 2.
            for (std::size_t i = 0; i < result->size(); ++i)
                EXPECT_EQ((*result)[i].position, static_cast<std::int64_t>(i));
        }
    }
}

TEST(TaskPlaceApplied, ReadsTheListInColumnOrder)
{
    // Positions 5, 5, 2 with numbers 7, 3, 9 stand as (2, 9), (5, 3), (5, 7).
    const std::vector<TaskSummary> tasks = {placedTask(70, 5, 7), placedTask(30, 5, 3), placedTask(90, 2, 9)};
    EXPECT_EQ(idsOf(TaskSummary::inColumnOrder(tasks)), (std::vector<std::int64_t>{90, 30, 70}));
    // Column order is 90, 30, 70, so moving 70 above 90 gives 70, 90, 30. Taken in the given order
    // 70, 30, 90, the same move would end as 30, 70, 90.
    const auto moved = TaskPlace::above(90).applied(70, tasks);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(idsOf(*moved), (std::vector<std::int64_t>{70, 90, 30}));
    // Task 30 already stands right below 90 in column order, so nothing moves, although 90 comes
    // last in the list as given.
    EXPECT_EQ(TaskPlace::below(90).applied(30, tasks), std::nullopt);
}

TEST(TaskPlaceForDrop, Table)
{
    const std::vector<TaskSummary> tasks = column({1, 2, 3});
    // The vertical middle of each card, growing downwards. A drop goes above the first card not
    // being dragged whose middle lies below the drop height.
    const std::map<std::int64_t, double> middles = {{1, 20}, {2, 60}, {3, 100}};
    using P = std::optional<TaskPlace>;
    struct Case {
        const char* name;
        std::vector<std::int64_t> dragged;
        std::vector<TaskSummary> column;
        std::map<std::int64_t, double> middles;
        double y;
        P expected;
    };
    // At height 40 the middle of card 1 (20) is passed and that of card 2 (60) is not, so the
    // place is above 2. Dragging 2 to height 50 points above 3, where it already stands, so there
    // is no place. A card without a known middle accepts the drop as soon as it is reached. An
    // empty column offers no neighbour to name, so it gives no place either.
    const std::vector<Case> cases = {
        {"above the first middle", {3}, tasks, middles, 5, TaskPlace::above(1)},
        {"below every middle", {1}, tasks, middles, 500, TaskPlace::below(3)},
        {"below every middle, last dragged", {3}, tasks, middles, 500, P{}},
        {"back between its neighbours", {2}, tasks, middles, 50, P{}},
        {"into an empty column", {7}, {}, {}, 10, P{}},
        {"only Task is the dragged one", {1}, column({1}), {{1, 20}}, 10, P{}},
        {"from another column", {7}, tasks, middles, 40, TaskPlace::above(2)},
        {"from another column, below all", {7}, tasks, middles, 900, TaskPlace::below(3)},
        {"a card without a middle takes any drop", {1}, tasks, {{1, 20}, {2, 60}}, 80, TaskPlace::above(3)},
        {"two dragged to the top", {3, 2}, tasks, middles, 0, TaskPlace::above(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TaskPlace::forDrop(c.dragged, c.middles, c.column, c.y), c.expected);
    }
    // The form for a single id follows the same rule as a list holding one id.
    EXPECT_EQ(TaskPlace::forDrop(std::int64_t{3}, middles, tasks, 5), TaskPlace::above(1));
}

TEST(TaskPlaceBody, OneFieldByCase)
{
    // The names turn around: standing above Task 42 is sent as being before it, standing below as
    // being after it. One field is sent, never both.
    EXPECT_EQ(TaskPlace::above(42).bodyFields(), (std::map<std::string, JSONValue>{{"before_task_id", 42}}));
    EXPECT_EQ(TaskPlace::below(42).bodyFields(), (std::map<std::string, JSONValue>{{"after_task_id", 42}}));
    // The repeated place collapses and leaves 2 entries. The side counts as well as the id,
    // otherwise above 1 and below 1 would collapse too.
    const std::unordered_set<TaskPlace> set = {TaskPlace::above(1), TaskPlace::below(1), TaskPlace::above(1)};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_NE(TaskPlace::above(1), TaskPlace::above(2));
}

} // namespace
} // namespace kestrove::test
