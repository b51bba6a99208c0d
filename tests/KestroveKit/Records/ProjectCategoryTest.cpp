/*
 * Checks decoding of categories, singly and in their envelopes, and the arithmetic that turns a
 * drop position into a new list index. The decoding tests share one small JSON builder, while the
 * move test works on records held in memory.
 */
#include "KestroveKit/Records/ProjectCategory.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

json categoryJSON(std::int64_t id, std::string name, std::int64_t position)
{
    return {{"id", id}, {"name", std::move(name)}, {"position", position}};
}

TEST(ProjectCategoryDecoding, PresenceRules)
{
    checkPresenceRules<ProjectCategory>(categoryJSON(4, "Clients", 1), {{"/id", Presence::required},
                                                                       {"/name", Presence::required},
                                                                       {"/position", Presence::required}});
}

TEST(ProjectCategoryEnvelopes, ListKeepsServerOrderAndFailsWhole)
{
    // The list is in neither position nor id order, so any sorting while decoding would break the
    // comparison.
    const json list = {{"categories", json::array({categoryJSON(9, "Zeta", 2), categoryJSON(4, "Alpha", 0)})}};
    EXPECT_EQ(decodeJSON<ProjectCategoriesEnvelope>(list.dump()).categories,
              (std::vector<ProjectCategory>{{9, "Zeta", 2}, {4, "Alpha", 0}}));
    EXPECT_TRUE(decodeJSON<ProjectCategoriesEnvelope>(R"({"categories": []})").categories.empty());
    // The path to the second entry's name shows that one incomplete category fails the whole list.
    checkPresenceRules<ProjectCategoriesEnvelope>(list, {{"/categories", Presence::required},
                                                         {"/categories/1/name", Presence::required}});
}

TEST(ProjectCategoryEnvelopes, SingleCategory)
{
    const json one = {{"category", categoryJSON(4, "Clients", 1)}};
    EXPECT_EQ(decodeJSON<ProjectCategoryEnvelope>(one.dump()).category, (ProjectCategory{4, "Clients", 1}));
    checkPresenceRules<ProjectCategoryEnvelope>(one, {{"/category", Presence::required},
                                                      {"/category/name", Presence::required}});
}

} // namespace
} // namespace kestrove::test

namespace kestrove::test {
namespace {

TEST(ProjectCategoryMoves, DestinationIndex)
{
    const std::vector<ProjectCategory> abc = {{1, "A", 0}, {2, "B", 1}, {3, "C", 2}};
    struct Case {
        std::int64_t id;
        std::int64_t drop;
        std::optional<std::int64_t> expected;
    };
    // A drop counts the gaps of the list before the move, and a downward move loses one because
    // the moved entry leaves its place. Id 1 dropped at 2 lands at 1, between B and C. Drops
    // outside 0 to 3 are clamped: 99 becomes 3, then 2. The entry's own gap, the gap just below it
    // and an unknown id give nullopt, as nothing moves.
    const std::vector<Case> cases = {
        {1, 2, 1},  {1, 3, 2},  {3, 0, 0},  {1, 0, std::nullopt}, {1, 1, std::nullopt}, {2, 1, std::nullopt},
        {2, 2, std::nullopt}, {3, -5, 0}, {1, 99, 2}, {3, 99, std::nullopt}, {9, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectCategory::destinationIndex(c.id, c.drop, abc), c.expected) << c.id << " at " << c.drop;
    // With no categories no id can match, so even drop 0 gives nullopt.
    EXPECT_EQ(ProjectCategory::destinationIndex(1, 0, {}), std::nullopt);
}

} // namespace
} // namespace kestrove::test
