/*
 * Checks the menu bar label at three levels: the text it gives assistive technology, the geometry
 * and pixels of its image, and the sequence of frames it shows when its inputs change. The turn
 * tests run on virtual time through LabelRun, which owns a ManualExecutor and a label and records
 * each changed frame with its millisecond. A test gives the first inputs, changes them with set(),
 * moves the clock with at() and then compares the recorded list with the expected one. Frames are
 * written as shown number, mark squash, number squash, where 1 is full height.
 */
#include "Kestrove/Brief/MenuBarLabel.h"

#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kestrove::app {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the frame's own
// namespace. It makes a failed comparison of frame lists readable, as in {2, k 1, c 0.7}.
void PrintTo(const MenuBarLabelFrame& frame, std::ostream* out)
{
    *out << "{" << frame.shown << ", k " << frame.kSquash << ", c " << frame.countSquash << "}";
}
} // namespace kestrove::app

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::MenuBarLabelFrame;
using app::MenuBarLabelInputs;

TEST(MenuBarLabelRules, TheAccessibilityLabelCountsWhatWaits)
{
    // Zero and a negative count both give the bare name, and one takes the singular.
    const struct {
        std::int64_t count;
        const char* label;
    } cases[] = {{0, "Kestrove"}, {-1, "Kestrove"}, {1, "Kestrove, 1 decision waiting"},
                 {12, "Kestrove, 12 decisions waiting"}};
    for (const auto& c : cases) {
        auto executor = std::make_shared<ManualExecutor>();
        // The test never advances the executor, so the label's words have to follow the inputs
        // without waiting for a turn to play.
        app::MenuBarLabel label(executor, {});
        label.setInputs({c.count, std::nullopt, true});
        EXPECT_EQ(label.accessibilityLabel(), c.label) << c.count;
    }
}

// The image is 18 points high, the mark alone without a number; both parts squash about the
// centre line.
TEST(MenuBarLabelRules, TheImageWidensWithTheNumberAndSquashesAboutItsCentreLine)
{
    // The number's expected width and height come from this font's own metrics, so the checks hold
    // whatever font the machine resolves.
    const QFont font = app::menuBarLabelFont();
    const QFontMetricsF metrics(font);
    const auto markOnly = app::menuBarLabelLayout({0, 1, 1}, font);
    EXPECT_EQ(markOnly.width, 15);
    EXPECT_TRUE(markOnly.text.isEmpty());
    EXPECT_EQ(markOnly.mark, QRectF(0, 1.5, 15, 15));

    // The mark is 15 points wide and a gap of 3 follows, which puts the number's left edge at 18.
    // Squashed to 0.1 the mark is 1.5 points high, still centred on 9, half of the 18 point
    // height.
    const auto withNumber = app::menuBarLabelLayout({37, 0.1, 0.36}, font);
    EXPECT_EQ(withNumber.text, "37");
    EXPECT_EQ(withNumber.width, std::ceil(15 + 3 + metrics.horizontalAdvance(QStringLiteral("37"))));
    EXPECT_DOUBLE_EQ(withNumber.mark.height(), 1.5);
    EXPECT_DOUBLE_EQ(withNumber.mark.center().y(), 9);
    EXPECT_DOUBLE_EQ(withNumber.number.left(), 18);
    EXPECT_DOUBLE_EQ(withNumber.number.height(), metrics.height() * 0.36);
    EXPECT_DOUBLE_EQ(withNumber.number.center().y(), 9);

    // Drawn: the image is as wide as the layout, and a mark squashed to a tenth leaves the rows
    // above and below the centre line clear.
    const QImage full = app::menuBarLabelImage({3, 1, 1}, Qt::black, 2);
    const QImage squashed = app::menuBarLabelImage({3, 0.1, 1}, Qt::black, 2);
    // At scale 2 the 18 points become 36 pixels. The layout's width is already a whole number, so
    // the cast to int loses nothing.
    EXPECT_EQ(full.size(), QSize(static_cast<int>(app::menuBarLabelLayout({3, 1, 1}, font).width * 2), 36));
    EXPECT_EQ(app::menuBarLabelImage({0, 1, 1}, Qt::black, 2).width(), 30);
    // Pixel row 8 lies at 4 points. The full mark covers 1.5 to 16.5 points and so inks it, while
    // the squashed mark covers only 8.25 to 9.75 points, which is pixels 16.5 to 19.5. Row 18 is
    // inside that band.
    EXPECT_GT(full.pixelColor(15, 8).alpha(), 200);
    EXPECT_EQ(squashed.pixelColor(15, 8).alpha(), 0);
    EXPECT_GT(squashed.pixelColor(4, 18).alpha(), 0);
}

// A label on virtual time, with every frame it shows and when (ms after the start).
struct LabelRun {
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::unique_ptr<app::MenuBarLabel> label;
    // Initialised after the executor it reads, so the order of these members matters.
    TimePoint start = executor->now();
    std::vector<std::pair<int, MenuBarLabelFrame>> frames;
    MenuBarLabelFrame last;

    explicit LabelRun(MenuBarLabelInputs first)
    {
        // The callback holds this, so a LabelRun has to stay where it was built and can't be
        // copied or moved while its label lives.
        label = std::make_unique<app::MenuBarLabel>(executor, [this] { note(); });
        label->setInputs(first);
        executor->runUntilIdle();
        // What the first inputs show is set-up and is dropped. The label's own turns() is not
        // reset, so the expected totals also require that first inputs start no turn.
        frames.clear();
        last = label->frame();
    }
    void note()
    {
        const auto frame = label->frame();
        // The label may notify without a visible change. Only a frame that differs from the last
        // one is recorded.
        if (frame == last) return;
        last = frame;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(executor->now() - start).count();
        frames.emplace_back(static_cast<int>(ms), frame);
    }
    void at(int ms)
    {
        // Takes a moment counted from the start, not a step: at(50) followed by at(130) advances
        // 50 and then 80 ms. Calls within a test therefore have to go forward.
        executor->advance(start + std::chrono::milliseconds(ms) - executor->now());
        executor->runUntilIdle();
    }
    void set(std::int64_t count, std::optional<platform::Instant> handedOffAt = std::nullopt)
    {
        auto inputs = label->inputs();
        inputs.count = count;
        // Leaving the hand-off out keeps the one the label already has, so a test can change the
        // count alone.
        if (handedOffAt) inputs.handedOffAt = handedOffAt;
        label->setInputs(inputs);
        executor->runUntilIdle();
    }
};

// Each turn as the frames it shows on the executor's clock: the turning part squashes to 0.7, 0.36
// and 0.1 of its height, swaps to the count at the fourth step and opens again, 0.04 s a step.
TEST(MenuBarLabelTurns, FramesOnTheExecutorsClock)
{
    const auto handed = at("2026-03-05T09:00:00Z");
    const auto later = at("2026-03-05T09:30:00Z");
    // Each case gives the first inputs, the changes played on them, the frames expected afterwards
    // and the number of turns begun. A turn superseded before it shows a frame still counts, which
    // is why the case that turns both parts expects 2.
    const struct {
        const char* name;
        MenuBarLabelInputs first;
        std::function<void(LabelRun&)> play;
        std::vector<std::pair<int, MenuBarLabelFrame>> frames;
        std::int64_t turns;
    } cases[] = {
        {"2 to 5: the number turns, the mark stays",
         {2, std::nullopt, true},
         [](LabelRun& run) { run.set(5); },
         {{0, {2, 1, 0.7}}, {40, {2, 1, 0.36}}, {80, {2, 1, 0.1}}, {120, {5, 1, 0.36}}, {160, {5, 1, 0.7}},
          {200, {5, 1, 1}}},
         1},
        {"0 to 3: the number comes in at the fourth step",
         {0, std::nullopt, true},
         [](LabelRun& run) { run.set(3); },
         {{0, {0, 1, 0.7}}, {40, {0, 1, 0.36}}, {80, {0, 1, 0.1}}, {120, {3, 1, 0.36}}, {160, {3, 1, 0.7}},
          {200, {3, 1, 1}}},
         1},
        {"3 to 0: the number shrinks and goes at the fourth step",
         {3, std::nullopt, true},
         [](LabelRun& run) { run.set(0); },
         {{0, {3, 1, 0.7}}, {40, {3, 1, 0.36}}, {80, {3, 1, 0.1}}, {120, {0, 1, 0.36}}, {160, {0, 1, 0.7}},
          {200, {0, 1, 1}}},
         1},
        {"2 to 5 to 7 within the turn: one turn, straight to 7",
         {2, std::nullopt, true},
         [](LabelRun& run) {
             run.set(5);
             run.at(50);
             run.set(7);
         },
         {{0, {2, 1, 0.7}}, {40, {2, 1, 0.36}}, {80, {2, 1, 0.1}}, {120, {7, 1, 0.36}}, {160, {7, 1, 0.7}},
          {200, {7, 1, 1}}},
         1},
        {"2 to 5 and back during the collapse: 5 is held, the swap shows 2",
         {2, std::nullopt, true},
         [](LabelRun& run) {
             // At 50 ms the count is back at the 2 still on show. The frame changes to 5 at the
             // same squash of 0.36, so that the swap at 120 ms still has a different number to
             // replace.
             run.set(5);
             run.at(50);
             run.set(2);
         },
         {{0, {2, 1, 0.7}}, {40, {2, 1, 0.36}}, {50, {5, 1, 0.36}}, {80, {5, 1, 0.1}}, {120, {2, 1, 0.36}},
          {160, {2, 1, 0.7}}, {200, {2, 1, 1}}},
         1},
        {"a change after the swap shows at once, without a turn of its own",
         {2, std::nullopt, true},
         [](LabelRun& run) {
             run.set(5);
             run.at(130);
             run.set(6);
         },
         {{0, {2, 1, 0.7}}, {40, {2, 1, 0.36}}, {80, {2, 1, 0.1}}, {120, {5, 1, 0.36}}, {130, {6, 1, 0.36}},
          {160, {6, 1, 0.7}}, {200, {6, 1, 1}}},
         1},
        {"a later hand-off turns the mark after 0.3 s; the number stays",
         {4, handed, true},
         [later](LabelRun& run) { run.set(4, later); },
         {{300, {4, 0.7, 1}}, {340, {4, 0.36, 1}}, {380, {4, 0.1, 1}}, {420, {4, 0.36, 1}}, {460, {4, 0.7, 1}},
          {500, {4, 1, 1}}},
         1},
        {"a hand-off during a count's turn supersedes it and turns both",
         {2, handed, true},
         [later](LabelRun& run) { run.set(5, later); },
         {{300, {2, 0.7, 0.7}}, {340, {2, 0.36, 0.36}}, {380, {2, 0.1, 0.1}},
          {420, {5, 0.36, 0.36}}, {460, {5, 0.7, 0.7}}, {500, {5, 1, 1}}},
         2},
        {"an earlier hand-off turns nothing",
         {4, later, true},
         [handed](LabelRun& run) { run.set(4, handed); },
         {},
         0},
        {"a first hand-off turns nothing",
         {4, std::nullopt, true},
         [handed](LabelRun& run) { run.set(4, handed); },
         {},
         0},
        {"without split-flap motion the count changes at once and the mark never turns",
         {2, handed, false},
         [later](LabelRun& run) { run.set(5, later); },
         {{0, {5, 1, 1}}},
         0},
    };
    for (const auto& c : cases) {
        LabelRun run(c.first);
        c.play(run);
        // The longest case ends at 500 ms, so by 1000 ms any stray later frame would have been
        // recorded too.
        run.at(1000);
        EXPECT_EQ(run.frames, c.frames) << c.name;
        EXPECT_EQ(run.label->turns(), c.turns) << c.name;
        // Every turn ends at rest.
        EXPECT_FALSE(run.label->turning()) << c.name;
        EXPECT_FALSE(run.label->held()) << c.name;
        EXPECT_EQ(run.label->latest(), run.label->inputs().count) << c.name;
    }
}

TEST(MenuBarLabelTurns, ReduceMotionChangesTheCountAtOnce)
{
    // Created before the label and destroyed after it, so the setting holds for the whole run.
    // Both a new count and a later hand-off arrive, yet one frame at rest is all that shows.
    auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
    LabelRun run({2, at("2026-03-05T09:00:00Z"), true});
    run.set(5, at("2026-03-05T09:30:00Z"));
    run.at(1000);
    EXPECT_EQ(run.frames, (std::vector<std::pair<int, MenuBarLabelFrame>>{{0, {5, 1, 1}}}));
    EXPECT_EQ(run.label->turns(), 0);
}

// The accessibility label follows the count while the turn still shows the old number, and a
// label that goes away mid-turn leaves its sleeping step harmless.
TEST(MenuBarLabelTurns, TheSpokenCountLeadsTheTurnAndALabelGoneMidTurnChangesNothing)
{
    LabelRun run({2, std::nullopt, true});
    run.set(5);
    EXPECT_EQ(run.label->frame().shown, 2);
    EXPECT_EQ(run.label->accessibilityLabel(), "Kestrove, 5 decisions waiting");
    // By 60 ms the steps at 0 and 40 ms have shown and the next is due at 80 ms, so the label is
    // destroyed with a step pending. If that step still notified, note() would run with no label
    // to read.
    run.at(60);
    const auto seen = run.frames.size();
    run.label.reset();
    run.executor->advance(1s);
    run.executor->runUntilIdle();
    EXPECT_EQ(run.frames.size(), seen);
}

} // namespace
} // namespace kestrove::test
