/*
 * Checks which board columns show, where the set of hidden ones is taken from, and how changes to
 * it are queued for sending. HiddenColumns holds stage ids and is given the stage list on each
 * query, so ids that match no stage can sit in it. The outbox test steps through begin and finish
 * in order, as each result depends on the calls before it.
 */
#include "KestroveKit/Records/HiddenColumns.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// Ids start at 1, so stages[0] is the stage with id 1.
const std::vector<Stage> stages = {{1, "Backlog", StageCategory::backlog, 0},
                                   {2, "Ready", StageCategory::ready, 0},
                                   {3, "Doing", StageCategory::inProgress, 0}};

std::vector<std::int64_t> ids(const std::vector<Stage>& list)
{
    std::vector<std::int64_t> out;
    for (const auto& s : list)
        out.push_back(s.id);
    return out;
}

TEST(HiddenColumns, AtLeastOneColumnShows)
{
    // Id 99 belongs to no stage: it hides nothing and stays in the set until pruned drops it.
    HiddenColumns hidden{{2, 99}};
    EXPECT_EQ(ids(hidden.visibleStages(stages)), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(ids(hidden.hiddenStages(stages)), std::vector<std::int64_t>{2});
    EXPECT_TRUE(hidden.isHidden(stages[1], stages));
    // A stage that is already hidden cannot be hidden again.
    EXPECT_FALSE(hidden.canHide(2, stages));
    EXPECT_TRUE(hidden.canHide(1, stages));

    hidden.hide(stages[0], stages);
    EXPECT_EQ(ids(hidden.visibleStages(stages)), std::vector<std::int64_t>{3});
    EXPECT_FALSE(hidden.canHide(3, stages));
    // Stage 3 is the last one showing, so hide leaves the set as it was.
    hidden.hide(stages[2], stages);
    EXPECT_FALSE(hidden.stageIds.contains(3));

    // A set that covers the whole board is treated as hiding nothing, so the board never comes up
    // empty.
    const HiddenColumns everything{{1, 2, 3}};
    EXPECT_EQ(ids(everything.visibleStages(stages)), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(everything.hiddenStages(stages).empty());
    EXPECT_FALSE(everything.isHidden(stages[0], stages));

    hidden.show(stages[0]);
    EXPECT_EQ(hidden.stageIds, (std::unordered_set<std::int64_t>{2, 99}));
    EXPECT_EQ(hidden.pruned(stages), HiddenColumns{{2}});
    hidden.showAll();
    EXPECT_TRUE(hidden.stageIds.empty());
}

TEST(HiddenColumns, ResolveAndMigrate)
{
    const HiddenColumns pending{{1}};
    const HiddenColumns local{{3}};
    const std::vector<std::int64_t> server = {2};
    // The order is pending, then server if the flag is true, then local, then an empty set.
    EXPECT_EQ(HiddenColumns::resolve(pending, server, true, local), pending);
    EXPECT_EQ(HiddenColumns::resolve(std::nullopt, server, true, local), HiddenColumns{{2}});
    EXPECT_EQ(HiddenColumns::resolve(std::nullopt, server, false, local), local);
    EXPECT_EQ(HiddenColumns::resolve(std::nullopt, std::nullopt, true, local), local);
    EXPECT_EQ(HiddenColumns::resolve(std::nullopt, std::nullopt, true, std::nullopt), HiddenColumns{});

    // Migration needs a true flag, no instant yet and a local set that is not empty; each check
    // below breaks one of these.
    EXPECT_TRUE(HiddenColumns::shouldMigrate(true, std::nullopt, local));
    EXPECT_FALSE(HiddenColumns::shouldMigrate(true, Instant{}, local));
    EXPECT_FALSE(HiddenColumns::shouldMigrate(true, std::nullopt, HiddenColumns{}));
    EXPECT_FALSE(HiddenColumns::shouldMigrate(true, std::nullopt, std::nullopt));
    EXPECT_FALSE(HiddenColumns::shouldMigrate(false, std::nullopt, local));
}

TEST(HiddenColumns, CountInStage)
{
    auto task = [](std::int64_t id, std::int64_t stageId) {
        auto t = decodeJSON<TaskSummary>(taskSummaryFixture().dump());
        t.id = id;
        t.stage.id = stageId;
        return t;
    };
    const std::vector<TaskSummary> tasks = {task(1, 2), task(2, 2), task(3, 3), task(4, 2)};
    // Tasks 1, 2 and 4 are in stage 2, but 2 is not among the given ids, which leaves two. Id 9
    // has no task and adds nothing.
    EXPECT_EQ(HiddenColumns::countInStage(2, tasks, {1, 3, 4, 9}), 2);
    EXPECT_EQ(HiddenColumns::countInStage(2, tasks, {}), 0);
}

TEST(HiddenColumnsOutbox, ChangesDuringASendFoldIntoTheNewest)
{
    HiddenColumnsOutbox outbox;
    EXPECT_TRUE(outbox.isIdle());
    const HiddenColumns first{{1}}, second{{1, 2}}, third{{2}};

    EXPECT_EQ(outbox.begin(first), first);
    EXPECT_EQ(outbox.showing, first);
    EXPECT_FALSE(outbox.isIdle());
    // With a send under way, begin returns nothing to send and just updates what is showing.
    EXPECT_EQ(outbox.begin(second), std::nullopt);
    EXPECT_EQ(outbox.showing, second);
    EXPECT_EQ(outbox.begin(third), std::nullopt);
    EXPECT_EQ(outbox.showing, third);

    // The second set is never sent: finish hands out the newest one, and sending stays true until
    // a finish finds nothing waiting.
    EXPECT_EQ(outbox.finish(), third);
    EXPECT_EQ(outbox.showing, third);
    EXPECT_TRUE(outbox.sending);
    EXPECT_EQ(outbox.finish(), std::nullopt);
    EXPECT_EQ(outbox, HiddenColumnsOutbox{});
    EXPECT_TRUE(outbox.isIdle());
}

} // namespace
} // namespace kestrove::test
