/*
 * Pins the menu titles for moving a Task by priority, the names of the places a new Task can go,
 * and the sentence reported after a group of Tasks is moved. The builders are called with plain
 * values and compared as whole strings.
 */
#include "KestroveKit/Copy/CopyPriority.h"

#include "KestroveKit/Records/TaskPlace.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

TEST(CopyPriority, MoveTitlesAndPlacementNames)
{
    EXPECT_EQ(Copy::Priority::moveTitle(PriorityMove::top), "Move to Top");
    EXPECT_EQ(Copy::Priority::moveTitle(PriorityMove::up), "Move Up");
    EXPECT_EQ(Copy::Priority::moveTitle(PriorityMove::down), "Move Down");
    EXPECT_EQ(Copy::Priority::moveTitle(PriorityMove::bottom), "Move to Bottom");
    EXPECT_EQ(Copy::Priority::placementName(NewTaskPlacement::top), "Top of Backlog");
    EXPECT_EQ(Copy::Priority::placementName(NewTaskPlacement::bottom), "Bottom of Backlog");
    // An unknown placement reads the same as bottom.
    EXPECT_EQ(Copy::Priority::placementName(NewTaskPlacement::unknown), "Bottom of Backlog");
}

TEST(CopyMoves, MovedSentenceNamesAtMostTwoHeldTasks)
{
    struct Case {
        std::int64_t moved;
        std::vector<std::string> held;
        const char* expected;
    };
    // The total is moved plus held: 2 moved and 2 held gives "2 of 4". Up to two held Tasks are
    // named and three or more are counted. When none moved, the held ones are neither named nor
    // counted apart.
    const Case cases[] = {
        {1, {}, "1 Task moved to Review."},
        {0, {}, "0 Tasks moved to Review."},
        {3, {}, "3 Tasks moved to Review."},
        {1, {"KV-7"}, "1 of 2 Tasks moved to Review. KV-7 stays where it is."},
        {2, {"KV-7", "KV-9"}, "2 of 4 Tasks moved to Review. KV-7 and KV-9 stay where they are."},
        {10, {"A", "B", "C"}, "10 of 13 Tasks moved to Review. 3 stay where they are."},
        {0, {"A"}, "None of the 1 Tasks moved to Review."},
        {0, {"A", "B", "C", "D", "E"}, "None of the 5 Tasks moved to Review."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy::Moves::movedSentence(c.moved, "Review", c.held), c.expected);
}

} // namespace
} // namespace kestrove
