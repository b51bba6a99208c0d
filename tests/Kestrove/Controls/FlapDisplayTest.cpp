/*
 * Checks the split-flap display from the inside out: how content becomes tiles, how a flip's
 * angles run over time, how one cell flips or fades, and how a row of cells changes, loads and
 * resizes. The first tests call plain functions with explicit times. The later ones share a
 * fixture that puts a manual executor on a host widget before any cell or display is created
 * inside it, then move that executor's time forward step by step. Many of them compare grabbed
 * pictures, because the rules concern what is drawn and not just the stored state.
 */
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/FlapTile.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/MotionFrames.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/FlapPlan.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/EventCount.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kestrove {
namespace {

using app::FlapCell;
using app::FlapDisplay;
using app::FlapDisplayContent;
using namespace std::chrono_literals;

std::string text(const std::vector<Character>& characters)
{
    return joined(characters);
}

// Without a length the row takes as many tiles as the value needs; with one, the value is padded
// or cut to fit.
FlapDisplayContent content(std::string value, std::optional<std::size_t> length = std::nullopt, bool zeroPad = false)
{
    FlapDisplayContent c;
    c.value = std::move(value);
    c.length = length;
    c.zeroPad = zeroPad;
    return c;
}

TEST(FlapDisplayTiles, CharactersCapitalisedPaddedOrCutToTheLength)
{
    // Zero padding applies to "7", giving "007", but not to "7a", which is filled with a blank on
    // the right even though zeroPad is set. A value that is too long loses its end: "12345" at
    // length 3 gives "123".
    struct Case {
        FlapDisplayContent content;
        std::string tiles;
    } cases[] = {
        {content("ab"), "AB"},
        {content("7", 3, true), "007"},
        {content("7a", 3, true), "7A "},
        {content("12345", 3), "123"},
        {content("7", 3), "7  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.value);
        EXPECT_EQ(text(app::flapDisplayTiles(c.content, false, 0).characters), c.tiles);
    }
}

TEST(FlapDisplayTiles, StaggerKeepsTheWholeChangeWithinItsWindow)
{
    // The step between tiles shrinks as the row grows. With eleven tiles the last starts after 10
    // × 0.016 = 0.16 s; at the two-tile step of 0.024 it would start after 0.24 s.
    struct Case {
        std::size_t tiles;
        double stagger;
    } cases[] = {{1, 0}, {2, 0.024}, {11, 0.016}};
    for (const auto& c : cases)
        EXPECT_NEAR(app::flapDisplayTiles(content(std::string(c.tiles, 'A')), false, 0).stagger, c.stagger, 1e-12)
            << c.tiles;
}

TEST(FlapDisplayTiles, LoadingRiffleAndItsStillForm)
{
    auto loading = content("");
    loading.loading = true;
    // A spoken text is set to show that loading outranks it: the accessible value further down is
    // still "Loading".
    loading.spoken = "ignored";
    const auto riffling = app::flapDisplayTiles(loading, false, 5);
    ASSERT_EQ(riffling.characters.size(), 2u) << "at least two tiles without a length";
    const auto& alphabet = FlapSequence::alphabet();
    // At period 5 the first tile takes index 35 % 33 = 2 and the second 48 % 33 = 15. At period 6
    // they move on to 9 and 22, so both letters change.
    EXPECT_EQ(riffling.characters[0], alphabet[(7 * 5) % 33]);
    EXPECT_EQ(riffling.characters[1], alphabet[(7 * 5 + 13) % 33]);
    EXPECT_TRUE(riffling.dimmed);
    EXPECT_TRUE(riffling.riffles);
    EXPECT_NE(app::flapDisplayTiles(loading, false, 6).characters, riffling.characters) << "every redraw flips";

    loading.length = 7;
    // Passing true asks for the still form: an en dash on all seven tiles, and no riffling.
    const auto still = app::flapDisplayTiles(loading, true, 5);
    EXPECT_EQ(still.characters, std::vector<Character>(7, Character("\u2013")));
    EXPECT_FALSE(still.riffles);
    EXPECT_EQ(app::flapAccessibleValue(loading), "Loading");

    auto shown = content("12");
    EXPECT_EQ(app::flapAccessibleValue(shown), "12");
    shown.spoken = "twelve";
    EXPECT_EQ(app::flapAccessibleValue(shown), "twelve");

    // 2001-01-01 plus 6.5 s is the tenth period.
    const auto reference = std::chrono::system_clock::time_point(std::chrono::seconds(978307200));
    // A period lasts 0.65 s and counts whole ones: 6500 / 650 is exactly 10, while 6499 / 650 is
    // just short of it and rounds down to 9.
    EXPECT_EQ(app::FlapLoading::periodAt(reference + 6500ms), 10);
    EXPECT_EQ(app::FlapLoading::periodAt(reference + 6499ms), 9);
}

TEST(FlapFlip, TheUpperFlapFallsThenTheLowerLandsWithABounce)
{
    using app::FlapFlip::anglesAt;
    // The arguments are the time, the delay and the flip's duration, all in seconds.
    EXPECT_DOUBLE_EQ(anglesAt(0.05, 0.1, 0.24).fall, 0) << "waits its delay";
    EXPECT_DOUBLE_EQ(anglesAt(0.05, 0.1, 0.24).land, 90);
    // The upper flap has half the flip, 0.12 s, to fall. At 0.16 it has used 0.06 s of that, which
    // is half its time.
    const auto falling = anglesAt(0.16, 0.1, 0.24);
    EXPECT_LT(falling.fall, 0);
    EXPECT_GT(falling.fall, -45) << "it accelerates: less than half way at half time";
    // The flaps change over at 0.1 + 0.12 = 0.22 s, when both stand edge-on at 90 degrees from
    // flat, so neither face is seen to jump.
    EXPECT_DOUBLE_EQ(anglesAt(0.22, 0.1, 0.24).fall, -90);
    EXPECT_DOUBLE_EQ(anglesAt(0.22, 0.1, 0.24).land, 90);
    double lowest = 90;
    // Samples the landing every 2 ms up to the settling time of 0.388 s, since the overshoot past
    // flat is brief and a single sample could miss it.
    for (double t = 0.22; t < 0.388; t += 0.002) lowest = std::min(lowest, anglesAt(t, 0.1, 0.24).land);
    EXPECT_LT(lowest, 0) << "the landing flap overshoots a little";
    EXPECT_GT(lowest, -20);
    // Settling takes 1.2 flips after the delay: 1.2 × 0.24 = 0.288. The landing with its bounce
    // therefore runs longer than the fall.
    EXPECT_DOUBLE_EQ(app::FlapFlip::settlesAfter(0.1, 0.24), 0.1 + 0.288);
}

// Member order matters: the clock is built on the executor, so the executor comes first. The host
// is declared last and is destroyed first, taking its cells with it while the clock and executor
// still exist.
class FlapCellTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    test::AnimationClock clock{*executor};
    QWidget host;

    void SetUp() override { app::setMotionExecutor(host, executor); }
    void play(Duration by) { test::playFrame(*executor, clock, by); }
    // The host owns the new cell as its Qt parent, so the reference stays valid for the test and
    // nothing here deletes it.
    FlapCell& cell(double delay = 0)
    {
        FlapCell::Options options;
        options.delay = delay;
        return *new FlapCell(Character("A"), options, &host);
    }
};

TEST_F(FlapCellTest, AFlipWaitsItsDelayAndSettlesAfterOneAndAFifthFlips)
{
    auto& tile = cell(0.1);
    EXPECT_EQ(tile.settled(), Character("A"));
    EXPECT_FALSE(tile.isFlipping()) << "the first character is never flipped to";
    tile.setCharacter(Character("B"));
    EXPECT_EQ(tile.settled(), Character("A"));
    EXPECT_EQ(tile.incoming(), Character("B"));
    // The steps add up to 50, 130, 387 and 389 ms. The delay ends at 100 ms and the flip at 100 +
    // 288 = 388 ms, so the last two checks stand 1 ms either side of the end.
    play(50ms);
    EXPECT_DOUBLE_EQ(tile.angles().fall, 0);
    play(80ms);
    EXPECT_LT(tile.angles().fall, 0);
    play(257ms);
    EXPECT_TRUE(tile.isFlipping());
    play(2ms);
    EXPECT_FALSE(tile.isFlipping());
    EXPECT_EQ(tile.settled(), Character("B"));
    // Once settled, the angles return to their starting values, ready for the next change.
    EXPECT_DOUBLE_EQ(tile.angles().fall, 0);
    EXPECT_DOUBLE_EQ(tile.angles().land, 90);
}

TEST_F(FlapCellTest, AChangeDuringAFlipStartsOverFromTheCharacterItReplaced)
{
    auto& tile = cell();
    tile.setCharacter(Character("B"));
    play(100ms);
    tile.setCharacter(Character("C"));
    // The interrupted character counts as settled at once, although its flap never landed, and
    // becomes the face the new flip starts from.
    EXPECT_EQ(tile.settled(), Character("B"));
    EXPECT_EQ(tile.incoming(), Character("C"));
    EXPECT_DOUBLE_EQ(tile.angles().fall, 0) << "the half-finished flap is replaced at once";
    // The first flip would have ended 188 ms after the second began. Playing 287 ms goes well past
    // that, yet stays 1 ms short of the second flip's own end.
    play(287ms);
    EXPECT_TRUE(tile.isFlipping()) << "the first flip's end does not cut the second short";
    play(2ms);
    EXPECT_EQ(tile.settled(), Character("C"));
}

// A digit that lands on a dimmed letter comes in bright, while the letter it turns from falls as
// dim as it stood: nothing on the tile brightens before the new face shows.
TEST_F(FlapCellTest, ACharacterWithALookOfItsOwnLeavesTheFaceItFlipsFromAsItWasDrawn)
{
    FlapCell::Options dim;
    dim.size = app::FlapSize::large;
    dim.dimmed = true;
    dim.flipDuration = 0.24;
    FlapCell::Options bright = dim;
    bright.dimmed = false;
    auto* tile = new FlapCell(Character("M"), dim, &host);
    // A cell at rest on the bright digit serves as the picture to match, placed beside the tile so
    // that they do not overlap.
    auto* landed = new FlapCell(Character("1"), bright, &host);
    landed->move(tile->width() + 4, 0);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The crop starts one row below the middle, which leaves the seam between the two halves out
    // of the comparison.
    const auto lowerHalf = [](const QImage& image) {
        return image.copy(0, image.height() / 2 + 1, image.width(), image.height() / 2 - 1);
    };
    const QImage before = tile->grab().toImage();

    tile->setCharacter(Character("1"), bright);
    EXPECT_FALSE(tile->options().dimmed);
    // The upper flap falls over the first half of the flip; the letter's lower half stays below it.
    for (int frame = 0; frame < 6; ++frame) {
        play(16ms);
        ASSERT_TRUE(tile->isFlipping());
        EXPECT_EQ(lowerHalf(tile->grab().toImage()), lowerHalf(before)) << "frame " << frame;
    }
    play(400ms);
    EXPECT_FALSE(tile->isFlipping());
    EXPECT_EQ(tile->grab().toImage(), landed->grab().toImage()) << "it rests on the digit in its own ink";

    tile->setCharacter(Character("2"));
    play(16ms);
    EXPECT_NE(lowerHalf(tile->grab().toImage()), lowerHalf(before)) << "a plain change flips from the bright digit";
}

TEST_F(FlapCellTest, WithoutSplitFlapMotionOrUnderReduceMotionAChangeCrossFades)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // Each pass leaves exactly one reason not to flip. In the first, flap motion is off and
        // Reduce Motion is off; in the second, both are on.
        app::setFlapMotionEnabled(host, reduce);
        app::ManualReduceMotion setting(reduce, QCoreApplication::instance());
        auto& tile = cell(0.1);
        auto* was = new FlapCell(Character("A"), tile.options(), &host);
        auto* next = new FlapCell(Character("B"), tile.options(), &host);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        tile.setCharacter(Character("B"));
        EXPECT_FALSE(tile.isFlipping());
        // The cell's state moves to the new character at once; the fade concerns the drawing
        // alone.
        EXPECT_EQ(tile.settled(), Character("B"));
        EXPECT_FALSE(tile.findChild<app::MotionFrames*>()->playing()) << "no flip is started";
        EXPECT_EQ(tile.grab().toImage(), was->grab().toImage()) << "the frame before the fade's first shows the old face";
        play(16ms);
        EXPECT_NE(tile.grab().toImage(), was->grab().toImage());
        EXPECT_NE(tile.grab().toImage(), next->grab().toImage()) << "the new face fades in";
        play(1s);
        EXPECT_EQ(tile.grab().toImage(), next->grab().toImage());
    }
}

// Under Reduce Motion a change during a cross-fade fades on from the face it replaced: the first
// fade's end does not cut the second short.
TEST_F(FlapCellTest, UnderReduceMotionAChangeDuringAFadeFadesOnToItsEnd)
{
    app::ManualReduceMotion setting(true, QCoreApplication::instance());
    auto& tile = cell();
    auto* atRest = new FlapCell(Character("C"), tile.options(), &host);
    atRest->move(tile.width() + 4, 0);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QImage rest = atRest->grab().toImage();
    const auto fade = app::Animation::reducedMotion().duration;
    // The duration is in seconds, so multiplying by 500 gives half of it in milliseconds. The
    // second fade starts at that half, which puts the next check 10 ms past the first fade's end
    // and the last one 10 ms past the second's.
    const auto half = std::chrono::milliseconds(static_cast<int>(fade * 500));

    tile.setCharacter(Character("B"));
    play(half);
    tile.setCharacter(Character("C"));
    play(half + 10ms);
    EXPECT_NE(tile.grab().toImage(), rest) << "past the first fade's end, the second still fades in";
    play(half);
    EXPECT_EQ(tile.grab().toImage(), rest);
}

TEST_F(FlapCellTest, DisplayFlipsOnlyTheChangedTilesOneAfterAnother)
{
    auto c = content("1205");
    auto* display = new FlapDisplay(c, &host);
    ASSERT_EQ(display->cells().size(), 4u);
    EXPECT_FALSE(display->cells()[3]->isFlipping());
    display->setValue("1207");
    EXPECT_EQ(text(display->shown()), "1207");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(display->cells()[i]->isFlipping()) << i;
    EXPECT_TRUE(display->cells()[3]->isFlipping());
    // The delay follows the tile's place in the row, not its rank among the changed tiles. The
    // fourth tile waits three steps even though it changes alone.
    EXPECT_NEAR(display->cells()[3]->options().delay, 3 * FlapSequence::stagger(4), 1e-12);

    play(250ms);
    EXPECT_FALSE(display->grab().toImage().isNull()) << "tiles draw mid-flip";

    // Tiles are matched by position, not by character: the third goes from 0 to a colon and the
    // fourth from 7 to 0, while the fifth and sixth are new.
    display->setValue("12:07Z");
    ASSERT_EQ(display->cells().size(), 6u);
    EXPECT_TRUE(display->cells()[2]->isFlipping()) << "0 becomes :";
    EXPECT_FALSE(display->cells()[5]->isFlipping()) << "added tiles appear without a flip";
    display->setValue("1");
    EXPECT_EQ(display->cells().size(), 1u) << "tiles no longer needed go";
    play(1s);
    EXPECT_EQ(display->cells()[0]->settled(), Character("1"));
}

TEST_F(FlapCellTest, LoadingDisplayRedrawsEveryPeriodOnItsClockWhileShown)
{
    FlapDisplayContent loading;
    loading.length = 7;
    loading.loading = true;
    loading.label = "Loading your workspace";
    auto* display = new FlapDisplay(loading, &host);
    EXPECT_EQ(display->accessibleName(), "Loading your workspace");
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(display);
    EXPECT_EQ(read->text(QAccessible::Value), QStringLiteral("Loading"));
    EXPECT_EQ(read->childCount(), 0) << "the tiles are not read one by one";
    host.show();
    const auto first = display->shown();
    ASSERT_EQ(first.size(), 7u);
    EXPECT_TRUE(display->cells()[0]->options().dimmed);
    // 649 ms is one short of a riffle period, so the letters must still stand; the next
    // millisecond completes it.
    executor->advance(649ms);
    EXPECT_EQ(display->shown(), first);
    executor->advance(1ms);
    EXPECT_NE(display->shown(), first);
    EXPECT_TRUE(display->cells()[6]->isFlipping());

    auto done = display->content();
    done.loading = false;
    done.value = "READY";
    display->setContent(done);
    // A riffle still running would keep a timer pending, however far time is advanced.
    executor->advance(2s);
    EXPECT_FALSE(executor->hasPendingTimers()) << "the riffle stops with loading";
    // The length of 7 outlives the loading, so the five letters are followed by two blanks.
    EXPECT_EQ(text(display->shown()), "READY  ");
    host.hide();
}

// The value that ends the loading lands bright, while the dim riffle letters it turns from fall as
// dim as they stood: no tile brightens before its new face shows.
TEST_F(FlapCellTest, TheRiffleLettersTheValueReplacesFallAsDimAsTheyStood)
{
    FlapDisplayContent loading;
    loading.length = 4;
    loading.loading = true;
    loading.size = app::FlapSize::large;
    auto* display = new FlapDisplay(loading, &host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto lowerHalf = [](const QImage& image) {
        return image.copy(0, image.height() / 2 + 1, image.width(), image.height() / 2 - 1);
    };
    std::vector<QImage> before;
    // These pictures have to be taken before the content changes, while the tiles still rest on
    // their dim letters.
    for (auto* cell : display->cells()) before.push_back(lowerHalf(cell->grab().toImage()));

    auto done = loading;
    done.loading = false;
    // A value none of whose characters the riffle shows now, whenever the test runs.
    for (const auto& shown : display->shown()) done.value += shown == Character("7") ? "8" : "7";
    display->setContent(done);
    // The check comes before each step, so the last one is made at 5 × 16 = 80 ms, within the
    // first tile's 120 ms fall.
    for (int frame = 0; frame < 6; ++frame) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            auto* cell = display->cells()[i];
            ASSERT_TRUE(cell->isFlipping()) << i;
            EXPECT_FALSE(cell->options().dimmed) << i;
            // Within the first half flip of every tile, below its falling upper flap.
            EXPECT_EQ(lowerHalf(cell->grab().toImage()), before[i]) << "tile " << i << " frame " << frame;
        }
        play(16ms);
    }
}

TEST_F(FlapCellTest, TheLoadingRiffleAsksForNoLayoutUnlessItsSizeChanges)
{
    FlapDisplayContent loading;
    loading.length = 7;
    loading.loading = true;
    auto* column = new QVBoxLayout(&host);
    auto* display = new FlapDisplay(loading, &host);
    column->addWidget(display);
    host.show();
    // Layout requests are posted events. Those from the first showing are delivered here, before
    // counting starts, so that they are not mistaken for the riffle's.
    QCoreApplication::sendPostedEvents();
    test::EventCount requests(QEvent::LayoutRequest, {&host, display});
    for (int riffle = 0; riffle < 3; ++riffle) {
        const auto before = display->shown();
        executor->advance(650ms);
        QCoreApplication::sendPostedEvents();
        EXPECT_NE(display->shown(), before) << riffle;
    }
    EXPECT_EQ(requests.count, 0) << "the tiles change, their size does not";

    // A longer row does need a new layout. This also shows that the counter notices requests,
    // which gives the zero above its meaning.
    auto longer = display->content();
    longer.length = 9;
    display->setContent(longer);
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(requests.count, 0);
    play(400ms);
    EXPECT_EQ(display->width(), display->sizeHint().width()) << "a new tile count is laid out";
    host.hide();
}

TEST_F(FlapCellTest, ARowThatTakesMoreOrFewerTilesFollowsTheCurveToItsNewWidth)
{
    // Kept at its owner's trailing edge, as the clock keeps its tiles.
    auto* column = new QVBoxLayout(&host);
    auto* display = new FlapDisplay(content("04:26Z"), &host);
    column->addWidget(display, 0, Qt::AlignRight);
    host.resize(300, 60);
    host.show();
    // Lets any opening change of width finish, for at most ten frames, so that the measurements
    // below start from a row at rest.
    for (int turn = 0; turn < 10 && display->width() != display->sizeHint().width(); ++turn) play(16ms);
    play(16ms);
    const int narrow = display->width();
    const int trailing = display->geometry().right();
    // Maps to the window, so the result includes movement of the whole row as well as of the tile
    // within it.
    const auto drawnAt = [display](std::size_t i) { return display->cells()[i]->mapTo(display->window(), QPoint()); };
    const QPoint first = drawnAt(0);

    display->setValue("4:26 AM");
    const int wide = display->sizeHint().width();
    ASSERT_GT(wide, narrow);
    play(16ms);
    EXPECT_LT(display->width(), wide) << "the row does not jump a tile's width in one frame";
    // Doubling the distance tests for less than half the growth without an integer division.
    EXPECT_LT(2 * (first.x() - drawnAt(0).x()), wide - narrow) << "the first tile glides left";
    play(70ms);
    EXPECT_GT(display->width(), narrow);
    EXPECT_LT(display->width(), wide);
    EXPECT_EQ(display->geometry().right(), trailing) << "its trailing edge stays";
    EXPECT_GT(first.x(), drawnAt(0).x());
    play(300ms);
    EXPECT_EQ(display->width(), wide);
    // With the trailing edge fixed, the whole growth shows on the left: the first tile ends
    // exactly that much further over.
    EXPECT_EQ(drawnAt(0).x(), first.x() - (wide - narrow));

    // Back to six tiles: the seventh fades where it stood while the row narrows.
    display->setValue("04:26Z");
    // The cell is dropped at once, while the width is still on its way. A widget named
    // leavingPicture is there during the narrowing.
    ASSERT_EQ(display->cells().size(), 6u);
    play(70ms);
    EXPECT_GT(display->width(), narrow);
    EXPECT_LT(display->width(), wide);
    EXPECT_NE(host.findChild<QWidget*>(QStringLiteral("leavingPicture")), nullptr);
    play(300ms);
    EXPECT_EQ(display->width(), narrow);
    EXPECT_EQ(drawnAt(0).x(), first.x());
    host.hide();
}

} // namespace
} // namespace kestrove
