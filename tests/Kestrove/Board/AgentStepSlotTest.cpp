#include "Kestrove/Board/AgentStepSlot.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/KeyedTask.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QLabel>

#include <chrono>

namespace kestrove::test {
namespace {

TaskSummary agentTask(const char* stepAt, AgentStepWord word = AgentStepWord::pushed, std::string fact = "3 commits")
{
    auto task = cardTask(StageCategory::inProgress);
    task.executionAgent = ExecutionAgent{"Claude Code"};
    task.agentStep = AgentStep{word, std::move(fact), at(stepAt)};
    return task;
}

TEST(AgentStepSlotRules, TheFreshStepShowsUntilItGoesQuiet)
{
    const auto now = at("2026-03-05T10:00:00Z");
    EXPECT_TRUE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z"), now, std::nullopt));
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:50:00Z"), now, std::nullopt));
    auto noAgent = agentTask("2026-03-05T09:55:00Z");
    noAgent.executionAgent.reset();
    EXPECT_FALSE(app::agentSlotStep(noAgent, now, std::nullopt));
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z", AgentStepWord::unknown), now, std::nullopt));
    // Once it went quiet at its stale time, the same step stays quiet; a newer step shows again.
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z"), now, at("2026-03-05T10:05:00Z")));
    EXPECT_TRUE(app::agentSlotStep(agentTask("2026-03-05T09:58:00Z"), now, at("2026-03-05T10:05:00Z")));
}

TEST(AgentStepSlotRules, LineWordsAndColours)
{
    const AgentStep pushed{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    auto look = app::agentStepLineLook(pushed, std::nullopt, false);
    EXPECT_EQ(look.word, std::optional<std::string>("PUSHED"));
    EXPECT_EQ(look.text, "pushed 3 commits");
    EXPECT_EQ(look.colour, Tokens::Palette::text2);
    look = app::agentStepLineLook(AgentStep{AgentStepWord::checks, "failed", pushed.at}, std::nullopt, false);
    EXPECT_EQ(look.word, std::optional<std::string>("CHECKS"));
    EXPECT_EQ(look.colour, app::toneColor(app::Tone::error));
    look = app::agentStepLineLook(AgentStep{AgentStepWord::pullRequestOpen, "#42", pushed.at}, "Opened #42.", true);
    EXPECT_EQ(look.word, std::optional<std::string>("PR OPEN"));
    EXPECT_EQ(look.text, "Opened #42.");
    EXPECT_EQ(look.colour, app::toneColor(app::Tone::attention));
}

class AgentStepSlotTest : public BoardCardViewTest {};

TEST_F(AgentStepSlotTest, TheSlotGivesItsPlaceBackAtTheStepsStaleTime)
{
    auto* quiet = new QLabel(QStringLiteral("2 hours"));
    auto* slot = new app::AgentStepSlot(*model, agentTask("2026-03-05T09:55:00Z"), false, quiet, &host);
    host.show();
    QApplication::processEvents();
    ASSERT_NE(slot->line(), nullptr);
    EXPECT_FALSE(quiet->isVisibleTo(slot));
    EXPECT_EQ(slot->quietWatch().key(), std::optional(at("2026-03-05T10:05:00Z")));
    EXPECT_TRUE(slot->quietWatch().running());

    advance(std::chrono::minutes(4));
    EXPECT_NE(slot->line(), nullptr);
    advance(std::chrono::minutes(1));
    EXPECT_EQ(slot->line(), nullptr);
    EXPECT_TRUE(quiet->isVisibleTo(slot));
    EXPECT_EQ(slot->wentQuietAt(), std::optional(at("2026-03-05T10:05:00Z")));
    EXPECT_FALSE(slot->quietWatch().running());
}

TEST_F(AgentStepSlotTest, AnUnseenChangeKeepsTheStepsTilesStillAndAStaleStepShowsTheQuietContent)
{
    auto* fresh = new app::AgentStepSlot(*model, agentTask("2026-03-05T09:59:00Z"), true, nullptr, &host);
    ASSERT_NE(fresh->line(), nullptr);
    EXPECT_TRUE(fresh->line()->tiles().tiles().empty());

    auto* quiet = new QLabel(QStringLiteral("3 days"));
    auto* stale = new app::AgentStepSlot(*model, agentTask("2026-03-05T08:00:00Z"), false, quiet, &host);
    host.show();
    run();
    EXPECT_EQ(stale->line(), nullptr);
    EXPECT_TRUE(quiet->isVisibleTo(stale));
    EXPECT_FALSE(stale->quietWatch().running());
}

} // namespace
} // namespace kestrove::test
