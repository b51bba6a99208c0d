#include "KestroveKit/Records/TaskAttention.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kestrove
