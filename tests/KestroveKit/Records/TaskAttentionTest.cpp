#include "KestroveKit/Records/TaskAttention.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove {
namespace {

struct Row {
    std::string identifier;
    std::int64_t number = 0;
};

TEST(TaskAttention, RawValuesAreTheUrgencyOrder)
{
    for (std::size_t i = 0; i < allTaskAttentions.size(); ++i) {
        EXPECT_EQ(attentionRawValue(allTaskAttentions[i]), static_cast<int>(i));
        EXPECT_EQ(attentionFromRawValue(static_cast<int>(i)), allTaskAttentions[i]);
    }
    EXPECT_LT(TaskAttention::blocked, TaskAttention::agent);
    EXPECT_EQ(attentionFromRawValue(5), std::nullopt);
    EXPECT_EQ(attentionFromRawValue(-1), std::nullopt);
}

TEST(TaskAttention, TasksSortByAttentionThenNumberKeepingTies)
{
    std::vector<std::pair<Row, TaskAttention>> pairs{
        {{"KV-12", 12}, TaskAttention::blocked},  {{"KV-3", 3}, TaskAttention::unconfirmed},
        {{"KV-7", 7}, TaskAttention::blocked},    {{"KV-1", 1}, TaskAttention::agent},
        {{"KV-7b", 7}, TaskAttention::blocked},   {{"KV-2", 2}, TaskAttention::review},
    };
    sortByUrgency(pairs);
    std::vector<std::string> order;
    for (const auto& [row, attention] : pairs)
        order.push_back(row.identifier);
    EXPECT_EQ(order, (std::vector<std::string>{"KV-7", "KV-7b", "KV-12", "KV-3", "KV-2", "KV-1"}));
}

// A Task in progress, approved, confirmed, unblocked and worked by a person: it asks for nothing.
TaskSummary quietTask(std::int64_t number)
{
    TaskSummary task;
    task.id = 1000 + number;
    task.number = number;
    task.identifier = "KV-" + std::to_string(number);
    task.stage = Stage{3, "Doing", StageCategory::inProgress, 0};
    task.readinessStatus = ReadinessStatus::approved;
    task.confidence.level = ConfidenceLevel::confirmed;
    return task;
}

TEST(TaskAttention, OfATaskTakesTheFirstRuleThatHolds)
{
    struct Row {
        std::string what;
        std::function<void(TaskSummary&)> change;
        std::optional<TaskAttention> attention;
    };
    const auto in = [](StageCategory category) { return [category](TaskSummary& t) { t.stage.category = category; }; };
    const auto blocked = [](TaskSummary& t) { t.openBlockerCount = 2; };
    const auto unconfirmed = [](TaskSummary& t) { t.confidence.level = ConfidenceLevel::unconfirmed; };
    const auto agent = [](TaskSummary& t) { t.executionAgent = ExecutionAgent{"Codex"}; };
    const auto readiness = [](ReadinessStatus status) {
        return [status](TaskSummary& t) { t.readinessStatus = status; };
    };
    const auto all = [](std::vector<std::function<void(TaskSummary&)>> changes) {
        return [changes](TaskSummary& t) {
            for (const auto& change : changes)
                change(t);
        };
    };
    const std::vector<Row> rows{
        {"quiet", [](TaskSummary&) {}, std::nullopt},
        {"complete with blockers", all({in(StageCategory::complete), blocked, unconfirmed, agent}), std::nullopt},
        {"blocked in review", all({in(StageCategory::review), blocked, unconfirmed}), TaskAttention::blocked},
        {"unconfirmed in review", all({in(StageCategory::review), unconfirmed}), TaskAttention::unconfirmed},
        {"review, not approved", all({in(StageCategory::review), readiness(ReadinessStatus::notApproved)}),
         TaskAttention::review},
        {"not approved, agent", all({readiness(ReadinessStatus::notApproved), agent}), TaskAttention::readiness},
        {"reassessment", readiness(ReadinessStatus::reassessmentNeeded), TaskAttention::readiness},
        {"readiness unknown", readiness(ReadinessStatus::unknown), std::nullopt},
        {"readiness unknown, agent", all({readiness(ReadinessStatus::unknown), agent}), TaskAttention::agent},
        {"agent", agent, TaskAttention::agent},
        {"human reported", [](TaskSummary& t) { t.confidence.level = ConfidenceLevel::humanReported; }, std::nullopt},
        {"unknown stage, blocked", all({in(StageCategory::unknown), blocked}), TaskAttention::blocked},
    };
    for (const Row& row : rows) {
        TaskSummary task = quietTask(1);
        row.change(task);
        EXPECT_EQ(attentionOf(task), row.attention) << row.what;
    }
}

std::vector<std::int64_t> numbers(const AttentionQueue& queue)
{
    std::vector<std::int64_t> out;
    for (const auto& [task, attention] : queue.pairs)
        out.push_back(task.number);
    return out;
}

TEST(TaskAttention, QueueIsSortedAndCutOff)
{
    std::vector<TaskSummary> reviews;
    for (std::int64_t number : {7, 2, 5}) {
        reviews.push_back(quietTask(number));
        reviews.back().stage.category = StageCategory::review;
    }
    const AttentionQueue two = attentionQueue(reviews, 2);
    EXPECT_EQ(numbers(two), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(two.leftOut, 1u);

    std::vector<TaskSummary> mixed = reviews;
    mixed.push_back(quietTask(9)); // asks for nothing
    mixed.push_back(quietTask(8));
    mixed.back().openBlockerCount = 1;
    mixed.push_back(quietTask(1));
    mixed.back().executionAgent = ExecutionAgent{"Claude Code"};
    const AttentionQueue all = attentionQueue(mixed, 10);
    EXPECT_EQ(numbers(all), (std::vector<std::int64_t>{8, 2, 5, 7, 1}));
    EXPECT_EQ(all.pairs.front().second, TaskAttention::blocked);
    EXPECT_EQ(all.pairs.back().second, TaskAttention::agent);
    EXPECT_EQ(all.leftOut, 0u);

    EXPECT_EQ(attentionQueue(mixed, 0).leftOut, 5u);
    EXPECT_TRUE(attentionQueue(mixed, 0).pairs.empty());
    const AttentionQueue none = attentionQueue({}, 3);
    EXPECT_TRUE(none.pairs.empty());
    EXPECT_EQ(none.leftOut, 0u);
}

} // namespace
} // namespace kestrove
