/*
 * Checks split-flap tiles from the bottom up: first the geometry of one flip, then the timed list
 * of flips that a cascade plan gives, then live rows of tiles in a window. The plan tests need no
 * widget or clock, since a plan is plain data. The row tests share a fixture whose hand-driven
 * executor moves time, so a test builds a row, shows the host, advances by exact amounts and reads
 * what is shown in between. The advances lean on the landing times that the plan tests pin down,
 * so a change to the plan's timing reaches the later tests too.
 */
#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/FlapTile.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StepTiles.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/StepRiffle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

namespace kestrove {
namespace {

using app::CascadingTiles;
using app::StepTiles;
namespace Cascade = app::Cascade;
using namespace std::chrono_literals;

std::vector<Character> chars(std::string_view text)
{
    return characters(text);
}

TEST(TileFace, ThePhaseTurnsOneFlapEdgeOnAtItsMiddle)
{
    // The values fit progress minus (flips - 1), held to 0..1: 2.5 of 3 gives 0.5, while 1 of 3
    // would give -1 and is held at 0.
    EXPECT_DOUBLE_EQ(app::TileFace::phase(2.5, 3), 0.5);
    EXPECT_DOUBLE_EQ(app::TileFace::phase(1, 3), 0) << "clamped: never outside one flip";
    EXPECT_DOUBLE_EQ(app::TileFace::phase(3, 3), 1);

    using Flap = app::TileFace::Flap;
    // Up to the middle the angle is -180 times the phase; from there on it is 180 times (1 -
    // phase). The middle itself belongs to the new lower half, hence 90 and not -90. The darkening
    // follows the angle: 0.18 edge-on, and 45/90 of that, 0.09, at a quarter.
    struct Case {
        double phase;
        Flap flap;
    } cases[] = {
        {0, {true, 0, 0}},          // the old character whole
        {0.25, {true, -45, 0.09}},  // the old upper half falling
        {0.5, {false, 90, 0.18}},   // edge-on
        {0.75, {false, 45, 0.09}},  // the new lower half coming down
        {1, {false, 0, 0}},         // the new character whole
    };
    for (const auto& c : cases) {
        const auto flap = app::TileFace::flap(c.phase);
        EXPECT_EQ(flap.upperOfFrom, c.flap.upperOfFrom) << c.phase;
        EXPECT_NEAR(flap.degrees, c.flap.degrees, 1e-12) << c.phase;
        EXPECT_NEAR(flap.darken, c.flap.darken, 1e-12) << c.phase;
    }
}

// Per position: the characters it flips through, and when it lands.
std::map<std::size_t, std::vector<Cascade::Flip>> byPosition(const std::vector<Cascade::Flip>& flips)
{
    std::map<std::size_t, std::vector<Cascade::Flip>> positions;
    // Appending keeps the plan's order within a position, so back() is the flip that lands it. A
    // position without flips gets no key, which the tests use to see that nothing moved there.
    for (const auto& flip : flips) positions[flip.index].push_back(flip);
    return positions;
}

TEST(CascadePlan, CascadeInRifflesThreeToSixLettersPerPosition)
{
    const auto flips = Cascade::plan(chars("READY"), chars("     "), false);
    // Later lines take back() as the latest flip, which holds only while the plan is in time
    // order.
    EXPECT_TRUE(std::is_sorted(flips.begin(), flips.end(), [](const auto& a, const auto& b) { return a.at < b.at; }));
    const auto positions = byPosition(flips);
    // The count goes 3 + i % 4, so the fifth position starts again at 3. One more flip than this
    // is expected, for the target itself.
    const std::size_t letters[] = {3, 4, 5, 6, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& flipsAt = positions.at(i);
        ASSERT_EQ(flipsAt.size(), letters[i] + 1) << i;
        EXPECT_EQ(flipsAt.back().character, chars("READY")[i]);
        // Each position starts 0.05 s after its neighbour and spends 0.09 s on each letter.
        // Position 3 lands at 0.15 + 0.54 = 0.69, position 4 already at 0.20 + 0.27 = 0.47, so the
        // last to land is not the last in the row.
        EXPECT_NEAR(flipsAt.back().at, 0.05 * static_cast<double>(i) + 0.09 * static_cast<double>(letters[i]), 1e-12);
    }
    EXPECT_EQ(flips.back().index, 3u) << "position 3 lands last";
    EXPECT_NEAR(flips.back().at, 0.69, 1e-12);
}

TEST(CascadePlan, NoLetterRepeatsTheOneBeforeItOrTheTarget)
{
    // A draw that keeps offering the same letters forces the redraws.
    std::size_t calls = 0;
    // Offers 0, 0, 1, 1, 2, 2 and round again, so taking each draw as it comes would repeat
    // letters. Three different values are the least that work: with the previous letter and the
    // target both barred, one is still left.
    const Cascade::Draw sticky = [&calls](std::size_t) { return (calls++ / 2) % 3; };
    for (const auto* word : {"AB", "BA", "A7", "AAAA"}) {
        SCOPED_TRACE(word);
        const auto text = chars(word);
        for (const bool refresh : {false, true}) {
            // A refresh starts from the text itself, so there the shown character and the target
            // are the same. Otherwise four blanks cover the longest word.
            const auto shown = refresh ? text : chars("    ");
            for (const auto& [index, flips] : byPosition(Cascade::plan(text, shown, refresh, sticky))) {
                Character before = shown[index];
                // The last flip is left out because it is the target. Writing j + 1 < size()
                // rather than subtracting keeps the unsigned bound from wrapping.
                for (std::size_t j = 0; j + 1 < flips.size(); ++j) {
                    EXPECT_NE(flips[j].character, before);
                    EXPECT_NE(flips[j].character, text[index]);
                    EXPECT_FALSE(flips[j].character.isNumber()) << "digits land after letters";
                    before = flips[j].character;
                }
            }
        }
    }
}

TEST(CascadePlan, SpacesNeverRiffleAndRefreshesTakeTwoLetters)
{
    const auto flips = Cascade::plan(chars("A B"), chars("X  "), false);
    const auto positions = byPosition(flips);
    EXPECT_FALSE(positions.contains(1)) << "a space over a shown space makes no flip";
    // A space over a letter clears it in a single flip at time 0, with no letters on the way.
    const auto clears = byPosition(Cascade::plan(chars(" "), chars("X"), false));
    ASSERT_EQ(clears.at(0).size(), 1u);
    EXPECT_EQ(clears.at(0)[0], (Cascade::Flip{0, 0, Character(" ")}));

    const auto refresh = byPosition(Cascade::plan(chars("GO ON"), chars("GO ON"), true));
    EXPECT_FALSE(refresh.contains(2));
    for (const std::size_t i : {0u, 1u, 3u, 4u}) {
        ASSERT_EQ(refresh.at(i).size(), 3u) << i;
        // Two letters at 0.09 s make the 0.18, whatever the position: the last, 4, lands at 0.20 +
        // 0.18 = 0.38.
        EXPECT_NEAR(refresh.at(i).back().at, 0.05 * static_cast<double>(i) + 0.18, 1e-12);
    }

    const auto longer = byPosition(Cascade::plan(chars("AB"), chars("A"), true));
    EXPECT_EQ(longer.at(1).size(), 3u) << "a shown row shorter than the text reads as blanks";
}

// The host owns the rows made under it. It is declared after the executor and so destroyed before
// it, taking its rows along while the fixture still holds the clock they ran on.
class TilesTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QWidget host;
    int landed = 0;

    // Comes before a test builds its rows, so that their timers run on the manual clock and time
    // moves only by advance().
    void SetUp() override { app::setMotionExecutor(host, executor); }
    void TearDown() override { host.hide(); }

    // Random waits at their shortest.
    static double lowest(double low, double) { return low; }

    // The row belongs to the host, so the reference stays good until the host goes or the test
    // deletes the row. The random sources are set before the test shows the row.
    CascadingTiles& tiles(std::string text, bool cascadesIn, bool refreshes)
    {
        auto* row = new CascadingTiles(std::move(text), cascadesIn, app::TileSize::mark, refreshes,
                                       [this] { ++landed; }, &host);
        row->setRandom(&lowest, Cascade::drawIndex);
        return *row;
    }
};

TEST_F(TilesTest, CascadeInLandsThenRefreshesWhileOnScreen)
{
    auto& row = tiles("READY", true, true);
    EXPECT_EQ(joined(row.shown()), "     ");
    host.show();
    // READY lands at 690 ms, when its fourth letter arrives, so 680 is the last stretch before it
    // and the next 10 ms complete it.
    executor->advance(680ms);
    EXPECT_EQ(landed, 0);
    EXPECT_NE(joined(row.shown()), "READY");
    EXPECT_FALSE(row.grab().isNull()) << "tiles draw mid-flip";
    executor->advance(10ms);
    EXPECT_EQ(joined(row.shown()), "READY");
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(row.running()) << "waits to refresh";

    executor->advance(25s);
    EXPECT_NE(joined(row.shown()), "READY") << "the refresh riffles";
    // A refresh of five letters takes 380 ms by the plan, so 400 sees it through.
    executor->advance(400ms);
    EXPECT_EQ(joined(row.shown()), "READY");
    EXPECT_EQ(landed, 1) << "told once";

    host.hide();
    EXPECT_FALSE(row.running()) << "leaving the screen ends the run";
}

TEST_F(TilesTest, StillOrNotCascadingShowsTheTextAtOnceAndNeverRefreshes)
{
    struct Case {
        const char* name;
        bool cascadesIn;
        bool flapMotion;
        bool reduceMotion;
    } cases[] = {
        {"not cascading", false, true, false},
        {"split-flap motion off", true, false, false},
        {"Reduce Motion", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::setFlapMotionEnabled(host, c.flapMotion);
        // Lives for one pass of the loop, so a case's Reduce Motion setting does not carry into
        // the next.
        app::ManualReduceMotion reduce(c.reduceMotion, QCoreApplication::instance());
        landed = 0;
        auto* row = &tiles("REVIEW", c.cascadesIn, true);
        host.show();
        EXPECT_EQ(joined(row->shown()), "REVIEW");
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(row->running());
        host.hide();
        // Deleted here so that the next host.show() does not bring this row back beside the new
        // one; both would count into the same landed.
        delete row;
    }
}

TEST_F(TilesTest, TurningMotionOffMidCascadeShowsTheTextAndTellsAgain)
{
    auto& row = tiles("GO", true, false);
    host.show();
    // GO would land at 0.05 + 4 × 0.09 = 0.41 s, so at 100 ms the row is still cascading and the
    // one landing counted below comes from switching motion off.
    executor->advance(100ms);
    ASSERT_TRUE(row.running());
    app::setFlapMotionEnabled(host, false);
    EXPECT_EQ(joined(row.shown()), "GO");
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(row.running());
    EXPECT_TRUE(row.still());
    // Progress equal to the number of flips is phase 1, the new character whole.
    for (auto* tile : row.tiles()) EXPECT_DOUBLE_EQ(tile->progress(), tile->flips()) << "still tiles do not animate";
}

TEST_F(TilesTest, DepartureBoardStatusShowsItsWordInCapitalsNamedAsGiven)
{
    // On the stack, though it has a parent: it is destroyed before the host and takes itself off
    // the host's children, so it is not deleted twice.
    app::DepartureBoardStatus status(false, "In review", &host);
    EXPECT_EQ(joined(status.tiles().shown()), "IN REVIEW");
    EXPECT_EQ(status.accessibleName(), "In review");
}

// The status is heard as its word, as written, and none of its tiles apart; step tiles are not
// heard at all, the line beside them says the step.
TEST_F(TilesTest, StatusTilesAreHeardAsTheirWordAndStepTilesNotAtAll)
{
    auto* status = new app::DepartureBoardStatus(false, "In review", &host);
    auto* step = new StepTiles({"PLAN", std::chrono::system_clock::time_point{}}, false, &host);
    host.show();
    const test::AccessibleRead heard = test::accessibleRead(*status);
    EXPECT_EQ(heard.role, QAccessible::StaticText);
    EXPECT_EQ(heard.name, "In review");
    EXPECT_EQ(heard.children, 0);
    EXPECT_TRUE(test::accessibleRead(*step).hidden);
}

TEST_F(TilesTest, StepWordRifflesEachLetterDimmedThenLands)
{
    // Step times are data that tell one step from the next; they do not drive the riffle, which
    // runs on the executor.
    const auto t0 = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    auto* row = new StepTiles({"PLAN", t0}, false, &host);
    row->setRandom(&lowest, Cascade::drawIndex);
    host.show();
    EXPECT_EQ(joined(row->shown()), "PLAN");

    row->setStep({"CODE", t0 + 1min});
    executor->advance(1ms);
    EXPECT_TRUE(row->riffling().contains(0)) << "the first letter shows its riffle letter";
    EXPECT_TRUE(row->tiles()[0]->dimmed());
    executor->advance(80ms);
    // At 81 ms the first letter has landed while the others may still be to come; the row is whole
    // by 281 ms.
    EXPECT_EQ(row->shown()[0], Character("C"));
    EXPECT_FALSE(row->riffling().contains(0));
    executor->advance(200ms);
    EXPECT_EQ(joined(row->shown()), "CODE");
    EXPECT_TRUE(row->riffling().empty());
    EXPECT_FALSE(row->riffles());

    // The same word at a new time riffles again.
    row->setStep({"CODE", t0 + 2min});
    executor->advance(1ms);
    // One millisecond in, just one letter riffles, since the letters take their turns rather than
    // starting together.
    EXPECT_EQ(row->riffling().size(), 1u);
    EXPECT_NE(joined(row->shown()), "CODE");

    // A change mid-riffle stops it, undims everything and starts from what is shown.
    executor->advance(30ms);
    row->setStep({"TEST", t0 + 3min});
    // Read before time moves on, so the old riffle must end within setStep itself and not at its
    // next timer.
    EXPECT_TRUE(row->riffling().empty());
    executor->advance(300ms);
    EXPECT_EQ(joined(row->shown()), "TEST");

    row->setStep({"GO", t0 + 4min});
    EXPECT_EQ(row->shown().size(), 2u) << "a shorter word cuts the row at once";
    executor->advance(300ms);
    row->setStep({"REVIEW", t0 + 5min});
    EXPECT_EQ(joined(row->shown()), "GO    ") << "a longer one starts padded with blanks";
    executor->advance(300ms);
    EXPECT_EQ(joined(row->shown()), "REVIEW");
}

TEST_F(TilesTest, StepWithoutAWordOrHiddenOrStillRifflesNothing)
{
    auto* row = new StepTiles({"PLAN", std::nullopt}, false, &host);
    host.show();
    row->setStep({std::nullopt, std::nullopt});
    EXPECT_TRUE(row->shown().empty());
    EXPECT_FALSE(row->riffles());

    row->setHiddenTiles(true);
    row->setStep({"CODE", std::nullopt});
    // A hidden row still keeps its word, so shown() and tiles() can differ in length here.
    EXPECT_EQ(joined(row->shown()), "CODE");
    EXPECT_TRUE(row->tiles().empty()) << "hidden: no tiles";
    EXPECT_FALSE(row->riffles());

    row->setHiddenTiles(false);
    app::setFlapMotionEnabled(host, false);
    row->setStep({"TEST", std::nullopt});
    EXPECT_EQ(joined(row->shown()), "TEST");
    EXPECT_FALSE(row->riffles());
    // Checks the clock as well as the flags: a riffle merely scheduled for later would leave a
    // timer behind.
    EXPECT_FALSE(executor->hasPendingTimers());
}

TEST_F(TilesTest, AStillRowCrossFadesToItsNewWordAndARowLeftWithoutAWordFadesOut)
{
    auto* row = new StepTiles({"PLAN", std::nullopt}, false, &host);
    host.show();
    app::setFlapMotionEnabled(host, false);
    row->setStep({"TEST", std::nullopt});
    ASSERT_FALSE(row->leavingRow().isNull()) << "the old row fades out beneath the new one";
    EXPECT_EQ(row->leavingOpacity(), 1);
    // The new tiles exist at once but start unseen, so the row already has its new word while the
    // old picture still covers the change.
    for (auto* tile : row->tiles()) EXPECT_EQ(app::motionLookOf(*tile).opacity, 0);
    EXPECT_EQ(test::runningDurations(*row), std::vector<int>{120});
    test::stepMotions(*row, 0.5);
    EXPECT_GT(row->leavingOpacity(), 0);
    EXPECT_LT(row->leavingOpacity(), 1);
    // Old and new add up to 1 at this point. The test compares them with each other instead of
    // with 0.5, so it does not depend on the easing curve.
    EXPECT_NEAR(app::motionLookOf(*row->tiles().front()).opacity, 1 - row->leavingOpacity(), 1e-9);
    test::stepMotions(*row, 1);
    EXPECT_TRUE(row->leavingRow().isNull());
    for (auto* tile : row->tiles()) EXPECT_EQ(app::motionLookOf(*tile), app::MotionLook{});

    // Motion is back on, yet a row losing its word still fades: there is no next word to riffle
    // to.
    app::setFlapMotionEnabled(host, true);
    row->setStep({std::nullopt, std::nullopt});
    EXPECT_TRUE(row->tiles().empty());
    ASSERT_FALSE(row->leavingRow().isNull()) << "the tiles go with the short ease";
    test::stepMotions(*row, 1);
    EXPECT_TRUE(row->leavingRow().isNull());
}

TEST_F(TilesTest, AStillRowThatTakesMoreOrFewerTilesLetsTheWordsBesideItGlide)
{
    test::AnimationClock animations{*executor};
    // Moves the executor and the running animations together, so timers and motions see the same
    // frame.
    const auto play = [&](Duration by) { test::playFrame(*executor, animations, by); };
    // As a step line stands: the tiles, then the sentence.
    auto* line = new QHBoxLayout(&host);
    // Without margins the sentence starts at exactly the row's width plus the spacing, which is
    // how the target is worked out below.
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* row = new StepTiles({"PLAN", std::nullopt}, false, &host);
    auto* words = new QLabel(QStringLiteral("Planning the change"), &host);
    line->addWidget(row, 0, Qt::AlignVCenter);
    line->addWidget(words, 1, Qt::AlignVCenter);
    host.resize(400, 30);
    app::setFlapMotionEnabled(host, false);
    host.show();
    play(16ms);
    play(16ms);

    struct Case {
        const char* word;
        bool grows;
    } cases[] = {{"REVIEW", true}, {"PLAN", false}};
    // The order matters: PLAN grows from four tiles to six, then shrinks back from what the first
    // case left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const int from = words->x();
        row->setStep({c.word, std::nullopt});
        // Read after setStep, as the size hint already gives the new word's width while the
        // sentence has still to glide there.
        const int to = row->sizeHint().width() + line->spacing();
        ASSERT_NE(from, to);
        play(16ms);
        EXPECT_GT(std::abs(words->x() - to), std::abs(to - from) / 2) << "no jump in the first frame";
        // Now 60 ms in, halfway through the 120 ms fade, so the sentence must have left its start
        // without having arrived.
        play(44ms);
        EXPECT_GT(std::abs(words->x() - from), 0) << "the sentence moves while the tiles fade";
        EXPECT_GT(std::abs(words->x() - to), 0);
        if (!c.grows)
            EXPECT_NE(host.findChild<QWidget*>(QStringLiteral("leavingPicture")), nullptr)
                << "the tiles that go fade where they stood";
        // Brings the total to 260 ms, well past the fade, so places and looks must have settled
        // exactly.
        play(200ms);
        EXPECT_EQ(words->x(), to);
        EXPECT_TRUE(row->leavingRow().isNull());
        for (auto* tile : row->tiles()) EXPECT_EQ(app::motionLookOf(*tile), app::MotionLook{});
    }
}

TEST_F(TilesTest, AStepRowThatLeavesTheScreenComesBackWithThePlainWord)
{
    auto* row = new StepTiles({"PLAN", std::nullopt}, false, &host);
    row->setRandom(&lowest, Cascade::drawIndex);
    host.show();
    row->setStep({"CODE", std::nullopt});
    executor->advance(1ms);
    // Makes sure there is a riffle to interrupt; without it the checks after hiding would pass on
    // a row that never moved.
    ASSERT_TRUE(row->riffles());
    host.hide();
    EXPECT_FALSE(row->riffles());
    EXPECT_TRUE(row->riffling().empty());
    // The word is complete without any further advance, so hiding settles the letters at once
    // rather than freezing them mid-riffle.
    EXPECT_EQ(joined(row->shown()), "CODE");
}

} // namespace
} // namespace kestrove
