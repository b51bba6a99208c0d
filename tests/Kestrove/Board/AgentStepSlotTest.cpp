/*
 * Checks the slot on a board card that shows an agent's latest step for ten minutes, then gives
 * its place to quiet content. Plain tests call the two functions that decide whether a step shows
 * and how its line reads. Fixture tests put a real slot in the shared host and drive it by
 * advancing the clock from 10:00 UTC, setting a new task or telling it that it went quiet. Motions
 * are stepped by hand, so a look can be read at the start, halfway and at rest. Posted deletions
 * are flushed before a test checks what has gone.
 */
#include "Kestrove/Board/AgentStepSlot.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Views/KeyedTask.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <chrono>

namespace kestrove::test {
namespace {

// The step's time has no default because freshness is measured from it. cardTask sets neither an
// agent nor a step, so both are filled in here.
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
    // The ten-minute limit is exclusive: at 10:00 a step from 09:55 is five minutes old and shows,
    // while one from 09:50 is exactly ten minutes old and does not.
    EXPECT_TRUE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z"), now, std::nullopt));
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:50:00Z"), now, std::nullopt));
    auto noAgent = agentTask("2026-03-05T09:55:00Z");
    noAgent.executionAgent.reset();
    EXPECT_FALSE(app::agentSlotStep(noAgent, now, std::nullopt));
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z", AgentStepWord::unknown), now, std::nullopt));
    // Once it went quiet at its stale time, the same step stays quiet; a newer step shows again.
    EXPECT_FALSE(app::agentSlotStep(agentTask("2026-03-05T09:55:00Z"), now, at("2026-03-05T10:05:00Z")));
    // This step goes stale at 10:08, later than the recorded 10:05, so it counts as newer. The
    // 09:55 step's own stale time is 10:05, which the record covers even though the clock still
    // reads 10:00.
    EXPECT_TRUE(app::agentSlotStep(agentTask("2026-03-05T09:58:00Z"), now, at("2026-03-05T10:05:00Z")));
}

TEST(AgentStepSlotRules, LineWordsAndColours)
{
    const AgentStep pushed{AgentStepWord::pushed, "3 commits", at("2026-03-05T09:55:00Z")};
    auto look = app::agentStepLineLook(pushed, std::nullopt, false);
    EXPECT_EQ(look.word, std::optional<std::string>("PUSHED"));
    EXPECT_EQ(look.text, "pushed 3 commits");
    EXPECT_EQ(look.colour, Tokens::Palette::text2);
    // The fact matters to the colour: these failed checks take the error tone, where the push
    // above has a plain text colour.
    look = app::agentStepLineLook(AgentStep{AgentStepWord::checks, "failed", pushed.at}, std::nullopt, false);
    EXPECT_EQ(look.word, std::optional<std::string>("CHECKS"));
    EXPECT_EQ(look.colour, app::toneColor(app::Tone::error));
    // A sentence passed in takes the place of the text built from the step, while the tile word
    // still comes from the step itself.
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
    // isVisibleTo asks whether the label would show along with the slot, so the answer does not
    // rest on the window being on screen.
    EXPECT_FALSE(quiet->isVisibleTo(slot));
    // The watch is keyed by the stale time, ten minutes after the step: 09:55 gives 10:05.
    EXPECT_EQ(slot->quietWatch().key(), std::optional(at("2026-03-05T10:05:00Z")));
    EXPECT_TRUE(slot->quietWatch().running());

    // At 10:04 the line is still there; at 10:05 exactly it must be gone, so the boundary belongs
    // to the quiet side.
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
    // An unseen change takes away the tiles but not the line. The host is not shown yet, so the
    // constructor alone must have built it.
    auto* fresh = new app::AgentStepSlot(*model, agentTask("2026-03-05T09:59:00Z"), true, nullptr, &host);
    ASSERT_NE(fresh->line(), nullptr);
    EXPECT_TRUE(fresh->line()->tiles().tiles().empty());

    auto* quiet = new QLabel(QStringLiteral("3 days"));
    // Two hours old from the start, this step gets no line, so there is no stale time to wait for
    // and the watch stays stopped.
    auto* stale = new app::AgentStepSlot(*model, agentTask("2026-03-05T08:00:00Z"), false, quiet, &host);
    host.show();
    run();
    EXPECT_EQ(stale->line(), nullptr);
    EXPECT_TRUE(quiet->isVisibleTo(stale));
    EXPECT_FALSE(stale->quietWatch().running());
}

// On screen the slot cross-fades: the step's line fades out where it stood as the quiet content
// fades in at the stale time, and a newer step's line fades in over the quiet content fading out;
// tiles an unseen change hides fade where they stood while the words beside them glide over.
TEST_F(AgentStepSlotTest, OnScreenTheLineAndTheQuietContentCrossFadeAndHiddenTilesMakeWay)
{
    AnimationClock animations{*executor};
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* quiet = new QLabel(QStringLiteral("2 hours"));
    auto* slot = new app::AgentStepSlot(*model, agentTask("2026-03-05T09:55:00Z"), false, quiet, &host);
    // Sizes and a first round of events come before any change, because the checks compare
    // positions that a layout must already have set.
    host.resize(320, 40);
    slot->resize(320, 24);
    host.show();
    QApplication::processEvents();
    // Ends the motions, then flushes deleteLater by hand: processEvents does not deliver those
    // deletions by itself here, and a faded picture could still be found among the children.
    const auto settle = [&] {
        stepMotions(host, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    // Call this straight after a change, since it first expects an opacity of exactly 0. It ends
    // settled, so the next call starts with nothing leaving. A failed ASSERT returns from the
    // lambda alone.
    const auto fadingIn = [&](QWidget& view) {
        EXPECT_EQ(app::motionLookOf(view).opacity, 0);
        stepMotions(host, 0.5);
        EXPECT_GT(app::motionLookOf(view).opacity, 0);
        EXPECT_LT(app::motionLookOf(view).opacity, 1);
        QWidget* going = leavingPicture(*slot);
        ASSERT_NE(going, nullptr) << "what it replaces fades out where it stood";
        EXPECT_GT(app::motionLookOf(*going).opacity, 0);
        EXPECT_LT(app::motionLookOf(*going).opacity, 1);
        settle();
        EXPECT_EQ(app::motionLookOf(view), app::MotionLook{});
        EXPECT_EQ(leavingPicture(*slot), nullptr);
    };
    // The tiles that an unseen change hides go with a fade, and the words glide to their place.
    auto* line = slot->line();
    ASSERT_NE(line, nullptr);
    auto* words = boardChild<app::ThemedLabel>(*line);
    ASSERT_NE(words, nullptr);
    const int wordsStood = words->x();
    slot->setTask(agentTask("2026-03-05T09:55:00Z"), true, quiet);
    EXPECT_TRUE(line->tiles().tiles().empty());
    EXPECT_NE(leavingPicture(*line), nullptr) << "the tiles fade where they stood";
    // Delivering the layout request gives the words their new x at once, and the motion's offset
    // must make up the difference. If they moved from 60 to 10, say, the offset would start at 50,
    // shrink on the way and end at 0.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const auto drawnAt = [words] { return words->x() + app::motionLookOf(*words).offset.x(); };
    EXPECT_NEAR(drawnAt(), wordsStood, 1) << "the words start where they stood";
    stepMotions(host, 0.5);
    EXPECT_LT(drawnAt(), wordsStood);
    EXPECT_GT(drawnAt(), words->x());
    settle();
    EXPECT_EQ(drawnAt(), words->x());
    // The same step without an unseen change brings the tiles back on the same line; settling ends
    // that motion before the cross-fades below.
    slot->setTask(agentTask("2026-03-05T09:55:00Z"), false, quiet);
    EXPECT_FALSE(line->tiles().tiles().empty());
    settle();

    // Told directly, with the clock left alone. The time given is the 09:55 step's stale time, so
    // the 09:58 step set afterwards still counts as newer.
    slot->wentQuiet(at("2026-03-05T10:05:00Z"));
    ASSERT_EQ(slot->line(), nullptr);
    ASSERT_TRUE(quiet->isVisibleTo(slot));
    fadingIn(*quiet);
    slot->setTask(agentTask("2026-03-05T09:58:00Z"), false, quiet);
    ASSERT_NE(slot->line(), nullptr);
    EXPECT_FALSE(quiet->isVisibleTo(slot));
    fadingIn(*slot->line());
}

// A newer step on the line shown: while its tiles riffle to the new word, the words beside them
// cross-fade where they stand, under Reduce Motion too.
TEST_F(AgentStepSlotTest, ANewerStepsWordsCrossFadeBesideItsRifflingTiles)
{
    AnimationClock animations{*executor};
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* slot = new app::AgentStepSlot(*model, agentTask("2026-03-05T09:55:00Z"), false, nullptr, &host);
        slot->resize(320, 24);
        host.resize(320, 40);
        host.show();
        // On the second pass the host is already visible, and a child added to a visible parent
        // stays hidden until it is shown itself.
        slot->show();
        stepMotions(host, 1);
        QApplication::processEvents();
        // A guarded pointer turns null if the slot deletes its line, so the later comparison
        // proves that the same line took the newer step.
        const QPointer<app::AgentStepLine> line = slot->line();
        ASSERT_TRUE(line);
        auto* words = boardChild<app::ThemedLabel>(*line);
        ASSERT_NE(words, nullptr);
        const int wordsAt = words->x();
        const QString was = words->text();

        slot->setTask(agentTask("2026-03-05T09:58:00Z", AgentStepWord::checks, "failed"), false, nullptr);
        ASSERT_EQ(slot->line(), line.data()) << "the line shown takes the newer step";
        EXPECT_NE(words->text(), was);
        // The old words are drawn by a widget of their own, held here by a guarded pointer so that
        // its deletion can be checked at the end.
        const QPointer<QWidget> old = app::fadingTextOf(*words);
        ASSERT_TRUE(old) << "the old words fade out where they stood";
        stepMotions(host, 0.5);
        EXPECT_GT(app::motionLookOf(*words).opacity, 0);
        EXPECT_LT(app::motionLookOf(*words).opacity, 1);
        EXPECT_EQ(words->x() + app::motionLookOf(*words).offset.x(), wordsAt) << "the words stand still";
        stepMotions(host, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app::motionLookOf(*words), app::MotionLook{});
        EXPECT_FALSE(old);
        // Deleting the slot also takes it out of the host, so the next pass starts with an empty
        // one.
        delete slot;
    }
}

} // namespace
} // namespace kestrove::test
