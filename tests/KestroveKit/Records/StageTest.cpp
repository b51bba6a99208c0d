#include "KestroveKit/Records/Stage.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(StageDecoding, CategoriesAndPresence)
{
    EXPECT_EQ(decodeJSON<Stage>(stageJSON(3, "Doing", "in_progress", 2).dump()),
              (Stage{.id = 3, .name = "Doing", .category = StageCategory::inProgress, .position = 2}));
    checkPresenceRules<Stage>(stageJSON(3, "Doing", "in_progress", 2),
                              {{"/id", Presence::required},
                               {"/name", Presence::required},
                               {"/category", Presence::required},
                               {"/position", Presence::required}});
    checkUnknownEnumTexts<Stage>(stageJSON(3, "Doing", "in_progress", 2), {"/category"});
}

TEST(StageBoardOrder, RankThenPositionThenIdStably)
{
    const auto stage = [](std::int64_t id, StageCategory category, std::int64_t position, std::string name = "") {
        return Stage{.id = id, .name = std::move(name), .category = category, .position = position};
    };
    struct Case {
        const char* name;
        std::vector<Stage> stages;
        std::vector<std::int64_t> ids;
    };
    const std::vector<Case> cases{
        {"position then id within a rank",
         {stage(9, StageCategory::backlog, 3), stage(4, StageCategory::backlog, 3), stage(1, StageCategory::ready, 0)},
         {4, 9, 1}},
        {"position counts only within a rank",
         {stage(1, StageCategory::complete, 0), stage(2, StageCategory::backlog, 9)},
         {2, 1}},
        {"unknown categories first",
         {stage(1, StageCategory::complete, 0), stage(2, StageCategory::backlog, 1), stage(3, StageCategory::backlog, 0),
          stage(4, StageCategory::unknown, 9)},
         {4, 3, 2, 1}},
        {"every rank", 
         {stage(5, StageCategory::complete, 0), stage(4, StageCategory::review, 0),
          stage(3, StageCategory::inProgress, 0), stage(2, StageCategory::ready, 0), stage(1, StageCategory::backlog, 0)},
         {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int64_t> ids;
        for (const Stage& s : inBoardOrder(c.stages))
            ids.push_back(s.id);
        EXPECT_EQ(ids, c.ids);
    }

    // Equal in all three keys: the given order stands; the name plays no part.
    const auto sorted = inBoardOrder({stage(7, StageCategory::ready, 1, "B"), stage(7, StageCategory::ready, 1, "A")});
    EXPECT_EQ(sorted[0].name, "B");
    EXPECT_FALSE(boardOrderBefore(sorted[0], sorted[1]));
    EXPECT_FALSE(boardOrderBefore(sorted[1], sorted[0]));
}

TEST(StageEquality, SameFieldsAreEqualWhicheverProjectTheyCameFrom)
{
    const auto a = decodeJSON<Stage>(stageJSON(3, "Doing", "in_progress", 2).dump());
    const auto b = decodeJSON<Stage>(stageJSON(3, "Doing", "in_progress", 2).dump());
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Stage>{}(a), std::hash<Stage>{}(b));
    EXPECT_NE(a, decodeJSON<Stage>(stageJSON(3, "Doing", "review", 2).dump()));
}

} // namespace
} // namespace kestrove::test
