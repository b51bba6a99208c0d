#include "Kestrove/ProjectScreen/RowDrop.h"

#include "Kestrove/Board/PriorityDrag.h"
#include "Kestrove/Views/DragTypes.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/Kestrove/ProjectScreen/ProjectListTestSupport.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::RowDrop;

TEST(RowDrop, ADropTakesTheUpperOrLowerHalfOfASiblingAndNeverBetweenAParentAndItsChildren)
{
    const std::vector<TaskSummary> siblings{listTask(1), listTask(2), listTask(3)};
    struct Case {
        const char* name;
        std::optional<std::int64_t> dragged;
        std::int64_t row;
        bool hasChildren;
        double y;
        std::optional<TaskPlace> expected;
    };
    const std::vector<Case> cases{
        {"no drag", std::nullopt, 3, false, 5, std::nullopt},
        {"onto itself", 3, 3, false, 5, std::nullopt},
        {"upper half", 1, 3, false, 5, TaskPlace::above(3)},
        {"lower half from its middle on", 1, 3, false, 17, TaskPlace::below(3)},
        {"lower half of a row with nested rows", 3, 1, true, 30, TaskPlace::above(1)},
        {"a place that leaves the order as it is", 1, 2, false, 5, std::nullopt},
        {"a Task from under another parent", 9, 2, false, 5, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const TaskSummary& row = siblings[static_cast<std::size_t>(test.row - 1)];
        EXPECT_EQ(RowDrop::place(test.dragged, row, test.hasChildren, siblings, test.y), test.expected);
    }
}

class RowDropTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::shared_ptr<app::PriorityDrag> drag = std::make_shared<app::PriorityDrag>(executor);
    std::vector<std::pair<std::int64_t, TaskPlace>> dropped;

    RowDrop rowDrop(std::int64_t id)
    {
        RowDrop made;
        made.task = listTask(id);
        made.siblings = std::make_shared<const std::vector<TaskSummary>>(
            std::vector<TaskSummary>{listTask(1), listTask(2), listTask(3)});
        made.drag = drag;
        made.drop = [this](std::int64_t taskId, TaskPlace place) { dropped.emplace_back(taskId, place); };
        return made;
    }
};

TEST_F(RowDropTest, OnlyASiblingsTaskPayloadOfThisListsDragIsTaken)
{
    auto row = rowDrop(2);
    const auto payload = app::makeDragData(app::DragKind::task, 3, "3");
    QMimeData plain;
    plain.setText(QStringLiteral("3"));
    EXPECT_FALSE(row.validate(*payload)) << "no drag of this list";
    drag->begin(9, {});
    EXPECT_FALSE(row.validate(*payload)) << "not a sibling";
    drag->begin(3, {});
    EXPECT_FALSE(row.validate(plain));
    EXPECT_TRUE(row.validate(*payload));
}

TEST_F(RowDropTest, TheTargetFollowsThePointerAndLeavingTheTargetedRowClearsIt)
{
    auto second = rowDrop(2);
    auto third = rowDrop(3);
    const auto payload = app::makeDragData(app::DragKind::task, 1, "1");
    drag->begin(1, {});
    third.updated(25);
    EXPECT_EQ(drag->target(), (app::PriorityDrag::Target{std::nullopt, TaskPlace::below(3)}));
    // Leaving another row leaves this one's line.
    second.exited();
    EXPECT_TRUE(drag->target());
    // Over a place that changes nothing the line goes.
    second.updated(5);
    EXPECT_EQ(drag->target(), (app::PriorityDrag::Target{std::nullopt, std::nullopt}));
    third.updated(5);
    third.exited();
    EXPECT_FALSE(drag->target());

    // A refused drop keeps the drag; a taken one resets it and hands over the id later.
    EXPECT_FALSE(second.perform(*payload, 5));
    EXPECT_EQ(drag->taskId(), 1);
    EXPECT_TRUE(third.perform(*payload, 25));
    EXPECT_FALSE(drag->taskId());
    EXPECT_TRUE(dropped.empty());
    executor->runUntilIdle();
    EXPECT_EQ(dropped, (std::vector<std::pair<std::int64_t, TaskPlace>>{{1, TaskPlace::below(3)}}));
}

} // namespace
} // namespace kestrove::test
