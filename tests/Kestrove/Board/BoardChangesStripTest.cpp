/*
 * Checks the strip that tells how many changes a board has had since the last look. The first
 * tests read its wording and button colours as plain values. The others build a real strip on a
 * fixed wall clock, click its buttons, apply new input and watch a new count fade in. The strip is
 * given its clock, its calendar and its callbacks, so the tests decide what "now" is and can count
 * what the buttons do.
 */
#include "Kestrove/Board/BoardChangesStrip.h"

#include "Kestrove/Controls/CascadingTiles.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/support/TestTime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

// Wednesday 2026-03-04, 16:30 in London.
constexpr const char* changesStripNow = "2026-03-04T16:30:00Z";

// London keeps UTC on the winter dates used here, so a time such as 09:05Z also reads 09:05 in the
// sentences.
platform::Calendar changesCalendar()
{
    return *platform::Calendar::zone("Europe/London");
}

TEST(BoardChangesStripLook, TheCountInWordsToNineAndTheTimeByHowLongAgo)
{
    struct Case {
        std::int64_t count;
        const char* since;
        std::string countSentence;
        std::string sinceSentence;
    };
    // Against Wednesday 4 March, 16:30: the same day gives the time alone, Sunday three days back
    // adds the weekday, and eight days back gives the date instead. Nine is a word and 10 is
    // digits; one takes the singular and zero the plural. The last case lies later than now on the
    // same day and still reads as a plain time.
    const Case cases[] = {
        {1, "2026-03-04T09:05:00Z", "One change since you last looked,", "09:05. Your own are left out."},
        {9, "2026-03-01T18:20:00Z", "Nine changes since you last looked,", "Sun 18:20. Your own are left out."},
        {10, "2026-02-24T08:00:00Z", "10 changes since you last looked,", "24 Feb. Your own are left out."},
        {0, "2026-03-04T21:40:00Z", "Zero changes since you last looked,", "21:40. Your own are left out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const auto look = app::boardChangesStripLook(c.count, at(c.since), true, at(changesStripNow), changesCalendar());
        // The tiles keep digits even where the sentence spells the number out.
        EXPECT_EQ(look.tiles, std::to_string(c.count));
        EXPECT_EQ(look.countSentence, c.countSentence);
        EXPECT_EQ(look.sinceSentence, c.sinceSentence);
        EXPECT_EQ(look.accessibleLabel, c.countSentence + " " + c.sinceSentence);
    }
    EXPECT_FALSE(app::boardChangesStripLook(3, at(changesStripNow), false, at(changesStripNow), changesCalendar()).showsBrief);
}

TEST(BoardChangesStripLook, OutlineButtonWashesOnHoverAndPress)
{
    using app::OutlineButtonStyle;
    EXPECT_EQ(OutlineButtonStyle::colors(false, false).fill, app::ControlPalette::clear);
    // The second flag alone gives the light wash, and both flags together give the strong one.
    EXPECT_EQ(OutlineButtonStyle::colors(false, true).fill, app::ViewColor::wash);
    EXPECT_EQ(OutlineButtonStyle::colors(true, true).fill, app::ViewColor::washStrong);
    EXPECT_EQ(OutlineButtonStyle::colors(true, false).border, app::ViewColor::lineStrong);
    EXPECT_EQ(OutlineButtonStyle::colors(false, false).ink, app::ViewColor::text1);
}

TEST(BoardChangesStrip, ButtonsActAGuestHasNoBriefAndANewCountIsANewSetOfTiles)
{
    QtMessageGuard qtMessages;
    auto clock = std::make_shared<platform::FixedWallClock>(at(changesStripNow));
    int briefs = 0;
    int seen = 0;
    // A count of three, a time on the clock's own day, and the brief button offered.
    app::BoardChangesStrip::Input input{3, at("2026-03-04T09:05:00Z"), true};
    app::BoardChangesStrip strip(input, {[&] { ++briefs; }, [&] { ++seen; }}, clock, changesCalendar);
    strip.resize(900, app::BoardChangesStrip::stripHeight);
    strip.show();
    EXPECT_EQ(strip.look().accessibleLabel, "Three changes since you last looked, 09:05. Your own are left out.");
    ASSERT_NE(strip.briefButton(), nullptr);
    EXPECT_TRUE(strip.briefButton()->isVisible());
    strip.briefButton()->click();
    strip.markAllSeenButton().click();
    EXPECT_EQ(briefs, 1);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(strip.markAllSeenButton().toolTip(), "Clear every mark on this board. Opening a card clears its own.");

    // "Now" is read when the strip is drawn: the next day the time gets its weekday.
    clock->set(at("2026-03-05T08:00:00Z"));
    // The sentence changes without a new apply. Less than 23 hours have passed since 09:05, yet
    // the weekday appears, so the calendar day decides and not the hours gone by.
    EXPECT_EQ(strip.look().sinceSentence, "Wed 09:05. Your own are left out.");

    QPointer<app::CascadingTiles> tiles = &strip.tiles();
    // Hiding the brief leaves the count at three, so the same tiles object must stay. The button
    // remains in place but is not visible.
    input.showsBrief = false;
    strip.apply(input);
    EXPECT_EQ(&strip.tiles(), tiles.data());
    EXPECT_FALSE(strip.briefButton()->isVisible());
    EXPECT_TRUE(strip.markAllSeenButton().isVisible());
    input.count = 12;
    strip.apply(input);
    EXPECT_NE(&strip.tiles(), tiles.data());
    // The old tiles go through a deferred deletion, which has to be delivered before the guarded
    // pointer can be expected to be null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tiles.isNull());
    // Twelve is shown as two tiles, one for each digit.
    EXPECT_EQ(strip.tiles().shown().size(), 2u);
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

// A new count is seen coming, with either motion setting: the old tiles and words fade out where
// they stood as the new ones, which may stand wider, fade in; nothing else moves.
TEST(BoardChangesStrip, ANewCountFadesFromTheOneShown)
{
    QtMessageGuard qtMessages;
    auto executor = std::make_shared<ManualExecutor>();
    auto clock = std::make_shared<platform::FixedWallClock>(at(changesStripNow));
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        // A new window and strip for each motion setting, so the second pass starts again from a
        // count of three.
        QWidget window;
        app::setMotionExecutor(window, executor);
        app::BoardChangesStrip::Input input{3, at("2026-03-04T09:05:00Z"), true};
        auto* strip = new app::BoardChangesStrip(input, {}, clock, changesCalendar, &window);
        strip->resize(900, app::BoardChangesStrip::stripHeight);
        window.resize(strip->size());
        window.show();
        QApplication::processEvents();
        std::vector<QImage> frames;
        input.count = 12;
        // Applies the new count under watch, keeping a picture at each callback, and expects an
        // empty list of findings.
        const auto found = watchChange(window, *executor, [&] { strip->apply(input); },
                                       [&] { frames.push_back(window.grab().toImage()); }, reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_GE(frames.size(), 2u);
        const QImage& before = frames.front();
        const QImage& after = frames.back();
        // Without a difference between the first and last picture, the count of frames in between
        // would say nothing.
        ASSERT_NE(before, after);
        // Counts the inner frames that match neither end. A sudden swap would give none, and at
        // least two are asked for, so the fade must be seen in progress under Reduce Motion as
        // well.
        std::size_t between = 0;
        for (std::size_t at = 1; at + 1 < frames.size(); ++at)
            if (frames[at] != before && frames[at] != after) ++between;
        EXPECT_GT(between, 1u) << "the new count is seen on its way in";
        EXPECT_EQ(strip->tiles().shown().size(), 2u);
    }
    EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
}

} // namespace
} // namespace kestrove::test
