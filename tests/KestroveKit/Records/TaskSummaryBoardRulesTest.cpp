/*
 * Checks the rules that decide what a board shows for a Task and in which order: the readiness
 * mark, the time in stage, the longest waiting Task and the lists of finished Tasks. Each test
 * takes Tasks with their times cleared, sets the few that matter relative to one fixed instant,
 * and compares the chosen ids.
 */
#include "KestroveKit/Records/TaskSummary.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// A fixed instant instead of the clock, so boundary cases down to a millisecond come out the same
// on each run.
const Instant now = *platform::parseISO8601("2026-03-02T12:00:00Z");

// Clears the two optional times that the fixture brings along, so a test sees just the ones it
// sets itself. The update time is 100 hours back, a little over four days.
TaskSummary task(std::int64_t id, std::int64_t number = 1)
{
    auto t = decodeJSON<TaskSummary>(taskSummaryFixture().dump());
    t.id = id;
    t.number = number;
    t.completedAt.reset();
    t.stageChangedAt.reset();
    t.updatedAt = now - 100h;
    return t;
}

std::vector<std::int64_t> ids(const std::vector<TaskSummary>& tasks)
{
    std::vector<std::int64_t> out;
    for (const auto& t : tasks)
        out.push_back(t.id);
    return out;
}

TEST(TaskSummaryBoardRules, ReadinessMarkByStatusAndStage)
{
    using R = ReadinessStatus;
    using C = StageCategory;
    // Not being approved is normal in the backlog and gets no mark there, while a needed
    // reassessment is marked even there. An approved or unknown status gives no mark.
    const struct {
        R status;
        C category;
        std::optional<R> mark;
    } cases[] = {
        {R::notApproved, C::backlog, std::nullopt},     {R::notApproved, C::ready, R::notApproved},
        {R::notApproved, C::complete, R::notApproved},  {R::notApproved, C::unknown, R::notApproved},
        {R::reassessmentNeeded, C::backlog, R::reassessmentNeeded},
        {R::reassessmentNeeded, C::review, R::reassessmentNeeded},
        {R::approved, C::inProgress, std::nullopt},     {R::unknown, C::ready, std::nullopt},
    };
    for (const auto& c : cases) {
        TaskSummary t = task(1);
        t.readinessStatus = c.status;
        t.stage.category = c.category;
        EXPECT_EQ(t.readinessMark(), c.mark) << rawValue(c.status) << " in " << rawValue(c.category);
    }
}

TEST(TaskSummaryBoardRules, TimeInStageOnlyInProgressOrReviewWithAChangeTime)
{
    for (StageCategory category : allCases<StageCategory>()) {
        TaskSummary t = task(1);
        t.stage.category = category;
        // No change time is set yet, so even a Task in progress or in review shows nothing.
        EXPECT_FALSE(t.showsTimeInStage()) << rawValue(category);
        t.stageChangedAt = now;
        EXPECT_EQ(t.showsTimeInStage(), category == StageCategory::inProgress || category == StageCategory::review)
            << rawValue(category);
    }
}

TEST(TaskSummaryBoardRules, LongestInStage)
{
    TaskSummary noTime = task(1);
    TaskSummary yearAgo = task(2);
    yearAgo.stageChangedAt = now - 365 * 24h;
    TaskSummary sameTime = task(3);
    sameTime.stageChangedAt = now - 365 * 24h;
    TaskSummary older = task(4);
    older.stageChangedAt = now - 400 * 24h;
    const std::vector<TaskSummary> tasks = {noTime, yearAgo, sameTime, older};

    // A Task with a change time beats one without.
    EXPECT_EQ(TaskSummary::longestInStage({1, 2}, tasks)->id, 2);
    // Tasks 2 and 3 changed at the same instant. The tie goes to 2, which stands earlier in the
    // list, although 3 is named first.
    EXPECT_EQ(TaskSummary::longestInStage({3, 2}, tasks)->id, 2);
    EXPECT_EQ(TaskSummary::longestInStage({1, 2, 3, 4}, tasks)->id, 4);
    // Id 9 is in no Task and is passed over. Task 1 is still returned without a change time, since
    // no other candidate is left.
    EXPECT_EQ(TaskSummary::longestInStage({1, 9}, tasks)->id, 1);
    EXPECT_FALSE(TaskSummary::longestInStage({}, tasks));
    EXPECT_FALSE(TaskSummary::longestInStage({9}, tasks));
}

TEST(TaskSummaryBoardRules, NewestFirstThenLargerNumber)
{
    TaskSummary seven = task(1, 7);
    seven.completedAt = now - 1h;
    TaskSummary twelve = task(2, 12);
    twelve.completedAt = now - 1h;
    TaskSummary updatedToday = task(3, 1);
    updatedToday.updatedAt = now - 2h;
    TaskSummary completedYesterday = task(4, 99);
    completedYesterday.completedAt = now - 24h;
    // Updated just now, yet it sorts last: the completion time counts when there is one, and the
    // update time stands in when there is none.
    completedYesterday.updatedAt = now;
    TaskSummary twin = task(5, 7);
    twin.completedAt = now - 1h;

    // Tasks 2, 1 and 5 were completed at the same instant. Number 12 goes before the two with
    // number 7, and those keep their given order, 1 before 5. Task 3 follows by its update two
    // hours ago.
    EXPECT_EQ(ids(TaskSummary::newestFirst({completedYesterday, seven, updatedToday, twelve, twin})),
              (std::vector<std::int64_t>{2, 1, 5, 3, 4}));
}

TEST(TaskSummaryBoardRules, FinishedSinceKeepsTheBoundaryAndTheOrder)
{
    TaskSummary atStart = task(1);
    atStart.completedAt = now - 7 * 24h;
    TaskSummary before = task(2);
    // One millisecond too early. Its update time lies within the seven days but does not count,
    // because the Task has a completion time.
    before.completedAt = now - 7 * 24h - 1ms;
    TaskSummary updatedOnly = task(3);
    updatedOnly.updatedAt = now - 1h;
    TaskSummary completedLongAgo = task(4);
    completedLongAgo.completedAt = now - 30 * 24h;
    completedLongAgo.updatedAt = now;
    // The start itself is included, so Task 1 stays. Task 3 has no completion time and stays
    // through its update. Task 4 was completed 30 days ago, and its recent update does not bring
    // it back.
    EXPECT_EQ(ids(TaskSummary::finishedSince(now - 7 * 24h, {updatedOnly, before, completedLongAgo, atStart})),
              (std::vector<std::int64_t>{3, 1}));
}

} // namespace
} // namespace kestrove::test
