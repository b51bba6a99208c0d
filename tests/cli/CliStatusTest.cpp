#include "internal/cli/Status.h"

#include "tests/cli/CliHarness.h"

namespace kestrove::test {
namespace {

TEST(StageLine, KindsInRouteOrderUnknownKindsLeftOut)
{
    EXPECT_EQ(cli::stageLine({{"review", 2}, {"backlog", 1}, {"archived", 5}}), "Backlog 1 · Review 2");
    EXPECT_EQ(cli::stageLine({{"in_progress", 3}, {"ready", 0}, {"complete", -1}}), "In progress 3");
    EXPECT_EQ(cli::stageLine({}), "No Tasks");
    EXPECT_EQ(cli::stageLine({{"ready", 0}}), "No Tasks");
}

} // namespace
} // namespace kestrove::test
