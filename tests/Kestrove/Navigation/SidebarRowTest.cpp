/*
 * Exercises the sidebar's rows, category headers and count badges, from plain functions that
 * compute looks and spoken labels to live widgets in motion. The timed tests give a parent widget
 * a manual executor through `setMotionExecutor` and build rows or badges under it, so that holds
 * and glides advance when the test moves the clock. A changed count goes through
 * `SidebarRow::apply` or `SidebarBadge::setCount`, and the tests then read what is shown, hidden
 * or spoken. `BadgeHold`, which decides whether a zero lingers, is also checked by itself without
 * a widget.
 */
#include "Kestrove/Navigation/SidebarRow.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/CountBadge.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Navigation/CategoryHeader.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

TEST(FoldedRoutes, FourDotsAndTheRestCounted)
{
    // One colour repeated, so the cases also show that equal routes are counted one by one and not
    // merged.
    const auto routes = [](std::size_t count) { return std::vector<RouteColour>(count, RouteColour::red); };
    struct Case {
        std::size_t routes;
        std::size_t dots;
        std::optional<std::string> more;
    };
    // The cases stand on both sides of the limit: 4 routes fit exactly and give no text at all
    // rather than "+0", while 5 leave 5 - 4 = 1 and 12 leave 12 - 4 = 8.
    for (const auto& c : std::vector<Case>{{0, 0, std::nullopt}, {4, 4, std::nullopt}, {5, 4, "+1"}, {12, 4, "+8"}}) {
        const auto look = app::foldedRoutes(routes(c.routes));
        EXPECT_EQ(look.dots.size(), c.dots) << c.routes;
        EXPECT_EQ(look.more, c.more) << c.routes;
    }
    // Distinct colours show which dots are kept: the first four in their order, with purple left
    // to the count. The single-colour lists above could not tell.
    std::vector<RouteColour> mixed{RouteColour::red, RouteColour::blue, RouteColour::green, RouteColour::lime,
                                   RouteColour::purple};
    EXPECT_EQ(app::foldedRoutes(mixed).dots, std::vector<RouteColour>(mixed.begin(), mixed.begin() + 4));
}

// The sidebar's bare symbols (the + of a group, the settings gear) mark only the keyboard's focus.
TEST(SymbolButton, ShowsTheFocusMarkOnlyFromTheKeyboard)
{
    expectFocusMarkOnlyFromTheKeyboardIn(
        [](QWidget& window) { return new app::SymbolButton("plus", 11, 1.3, Tokens::Palette::text2, QSize(20, 20), &window); });
}

TEST(CategoryHeaderSpeech, AFoldedGroupTellsItsCount)
{
    // Unfolded, the count stays out of the label and the state is the value. Folded, the count and
    // the state both move into the label and the value is empty, so the state is not heard twice.
    EXPECT_EQ(app::categoryHeaderSpeech("Clients", 2, false), (app::CategoryHeaderSpeech{"Clients", "Unfolded"}));
    EXPECT_EQ(app::categoryHeaderSpeech("Clients", 1, true).label, "Clients, 1 Project, folded");
    EXPECT_EQ(app::categoryHeaderSpeech("Clients", 3, true).label, "Clients, 3 Projects, folded");
    EXPECT_EQ(app::categoryHeaderSpeech("Clients", 3, true).value, "");
}

TEST(CategoryHeader, UncategorisedNeitherFoldsNorAdds)
{
    // Declared before the header because its callback holds a reference to this counter.
    int toggles = 0;
    app::CategoryHeader folding({"Clients", {RouteColour::red}, true, [&] { ++toggles; },
                                 app::CategoryHeader::Add{"New Project in Clients", [] {}}});
    folding.resize(240, 26);
    // A folded category shows its chevron (pointing right) and routes without hover.
    EXPECT_FALSE(folding.chevron()->isHidden());
    EXPECT_EQ(folding.chevron()->symbol(), "chevron.right");
    // isHidden() reads the widget's own flag, so it works although the header is never shown;
    // isVisible() would be false for every child here.
    EXPECT_FALSE(folding.foldedRoutes()->isHidden());
    EXPECT_TRUE(folding.addButton()->isHidden()) << "the + shows on hover only";
    folding.titleButton()->click();
    EXPECT_EQ(toggles, 1);
    // No count is handed over: the 1 comes from the single route colour in the list.
    EXPECT_EQ(folding.titleButton()->accessibleName(), "Clients, 1 Project, folded");

    app::CategoryHeader loose({"Uncategorised", {}, false, {}, std::nullopt});
    // The hover is sent by hand. Without it the hidden chevron and + would prove little, since an
    // unfolded header shows neither until the pointer is over it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&loose, &enter);
    EXPECT_TRUE(loose.hovered());
    EXPECT_TRUE(loose.chevron()->isHidden());
    EXPECT_TRUE(loose.addButton()->isHidden());
    EXPECT_EQ(loose.titleLabel()->colour(), Tokens::Palette::text3) << "its title keeps its colour on hover";
}

TEST(SidebarRow, ABadgeWinsOverTheTrailingCount)
{
    // Both a count of 3 and a text "7" are given: the badge takes the place, yet the tooltip still
    // explains the text.
    app::SidebarRow row({std::nullopt, "Atlas", false, 0, 3, false, "7", "7 in Review"}, nullptr);
    EXPECT_FALSE(row.badge()->isHidden());
    EXPECT_TRUE(row.trailingLabel()->isHidden());
    EXPECT_EQ(row.toolTip(), "7 in Review");

    // Without a count the same row falls back to the text. The spoken name takes the longer "7 in
    // Review", not the bare "7".
    row.apply({std::nullopt, "Atlas", false, 0, std::nullopt, false, "7", "7 in Review"});
    EXPECT_TRUE(row.badge()->isHidden());
    EXPECT_FALSE(row.trailingLabel()->isHidden());
    EXPECT_EQ(row.trailingLabel()->text(), "7");
    EXPECT_EQ(row.accessibleName(), "Atlas, 7 in Review");

    // A zero that does not flip shows nothing; nor does a row without badge or text.
    row.apply({std::nullopt, "Atlas", false, 0, 0, false, std::nullopt, std::nullopt});
    EXPECT_TRUE(row.badge()->isHidden());
    EXPECT_TRUE(row.trailingLabel()->isHidden());
    EXPECT_EQ(row.toolTip(), "");
}

// A count that rolls to a wider number takes its width on the roll's curve, the title beside it
// giving up the room as it goes: neither the capsule's edge nor the title's end jumps while the
// digits slide. Under Reduce Motion, where the digits only cross-fade, the width is taken at once.
TEST(SidebarRow, ARollingCountWidensWithItsNeighbourGliding)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion setting(reduce, QApplication::instance());
        auto executor = std::make_shared<ManualExecutor>();
        AnimationClock clock(*executor);
        QWidget screen;
        app::setMotionExecutor(screen, executor);
        // With flap motion off, a count marked as flipping rolls its digits, which is the case
        // measured here.
        app::setFlapMotionEnabled(screen, false);
        // The title is too long for the row on purpose: its end then follows the room the badge
        // leaves. A short title would have room to spare and its end need not move.
        auto* row = new app::SidebarRow({std::nullopt, "A Project whose name runs past the row", false, 0, 9, true,
                                         std::nullopt, std::nullopt},
                                        nullptr, nullptr, &screen);
        row->setGeometry(0, 0, 200, 30);
        screen.resize(200, 30);
        screen.show();
        const auto frame = [&] { playFrame(*executor, clock, 16ms); };
        // Ten frames, 160 ms, let the first layout settle before the starting places are read.
        for (int i = 0; i < 10; ++i) frame();
        const app::CountBadge& badge = row->badge()->badge();
        // Places are read as drawn, glide included; the layout's own x() could already be the
        // final one while the badge is still on its way.
        const auto badgeLeft = [&] { return app::LayoutMotion::drawnAt(badge).x(); };
        const auto titleEnd = [&] { return app::LayoutMotion::drawnAt(*row->titleLabel()).x() + row->titleLabel()->width(); };
        const double stoodLeft = badgeLeft();
        const double stoodEnd = titleEnd();
        const int stoodWidth = badge.width();

        row->apply({std::nullopt, "A Project whose name runs past the row", false, 0, 1024, true, std::nullopt,
                    std::nullopt});
        // Entry 0 is read before a frame has played, so it is the look at the moment of the
        // change. Twenty frames of 16 ms follow, 320 ms, making 21 samples.
        std::vector<double> lefts{badgeLeft()};
        std::vector<double> ends{titleEnd()};
        std::vector<int> widths{badge.width()};
        for (int i = 0; i < 20; ++i) {
            frame();
            lefts.push_back(badgeLeft());
            ends.push_back(titleEnd());
            widths.push_back(badge.width());
        }
        // The badge grows to the left, so the path is positive. Its lower bound keeps the
        // per-frame limit below meaningful.
        const double path = stoodLeft - lefts.back();
        ASSERT_GT(path, 8) << "a wider number";
        EXPECT_NEAR(ends.back() - stoodEnd, lefts.back() - stoodLeft, 0.5) << "the title gives up the room";
        if (reduce) {
            EXPECT_NEAR(lefts[1], lefts.back(), 0.5) << "the new width at once";
            continue;
        }
        EXPECT_NEAR(lefts.front(), stoodLeft, 0.5) << "drawn where it stood as the count changes";
        EXPECT_EQ(widths.front(), stoodWidth);
        // No frame may cover half the path: with a path of 24, a step must stay under 12, so a
        // jump fails. The last check also keeps the edge from turning back by more than half a
        // point.
        for (std::size_t i = 1; i < lefts.size(); ++i) {
            EXPECT_LT(std::abs(lefts[i] - lefts[i - 1]), path / 2) << "the capsule's edge, frame " << i;
            EXPECT_LT(std::abs(ends[i] - ends[i - 1]), path / 2) << "the title's end, frame " << i;
            EXPECT_LE(lefts[i], lefts[i - 1] + 0.5) << "frame " << i;
        }
        // A fresh badge has no motion behind it, so its size hint is the width the roll must end
        // on.
        EXPECT_EQ(widths.back(), app::CountBadge(1024, true, false).sizeHint().width());
    }
}

TEST(BadgeHold, OnlyAFlippingBadgeWithMotionHoldsItsZero)
{
    struct Case {
        const char* what;
        bool flips;
        bool reduceMotion;
        bool flapMotion;
        bool holds;
    };
    // The first case meets every condition for a hold; each of the others breaks exactly one of
    // them.
    for (const auto& c : std::vector<Case>{{"flips with motion", true, false, true, true},
                                           {"does not flip", false, false, true, false},
                                           {"Reduce Motion", true, true, true, false},
                                           {"no split-flap motion", true, false, false, false}}) {
        app::BadgeHold hold(2);
        EXPECT_EQ(hold.countChanged(2, 0, c.flips, c.reduceMotion, c.flapMotion), c.holds) << c.what;
        EXPECT_EQ(hold.visible(0, c.flips), c.holds) << c.what;
    }
    // From zero to zero nothing falls, so there is no hold even with every motion allowed.
    app::BadgeHold hold(0);
    EXPECT_FALSE(hold.countChanged(0, 0, true, false, true));
    EXPECT_FALSE(hold.visible(0, true));
}

// The executor is declared before the screen and so outlives it and the widgets parented to it.
class SidebarBadgeTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    QWidget screen;

    void SetUp() override { app::setMotionExecutor(screen, executor); }
    void advance(std::chrono::milliseconds by)
    {
        // Moving the clock makes timers due; running until idle then lets the work they wake
        // finish before the test looks.
        executor->advance(by);
        executor->runUntilIdle();
    }
    // Plays the fade after the hold out.
    void settleFades() { stepMotions(screen, 1); }
};

TEST_F(SidebarBadgeTest, AFlippingCountThatFallsToZeroHoldsItForAMoment)
{
    app::SidebarBadge badge(2, true, &screen);
    badge.setCount(0, true);
    executor->runUntilIdle();
    EXPECT_TRUE(badge.showing());
    EXPECT_EQ(badge.badge().count(), 0);
    // The two steps bracket the hold's end: still showing at 1130 ms, over by 1140 ms. After that
    // showing() is false at once, but the widget is hidden only when its fade has played.
    advance(1130ms);
    EXPECT_TRUE(badge.showing());
    advance(10ms);
    EXPECT_FALSE(badge.showing());
    settleFades();
    EXPECT_TRUE(badge.isHidden());
}

TEST_F(SidebarBadgeTest, ARowSaysItsHeldZeroOnlyWhileTheBadgeShowsIt)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto* row = new app::SidebarRow({std::nullopt, "Waiting on you", false, 0, 2, true, std::nullopt, std::nullopt},
                                    nullptr, nullptr, &screen);
    EXPECT_EQ(row->accessibleName(), "Waiting on you, 2");
    row->apply({std::nullopt, "Waiting on you", false, 0, 0, true, std::nullopt, std::nullopt});
    EXPECT_EQ(row->accessibleName(), "Waiting on you, 0") << "the zero it turns to is on screen";
    advance(1140ms);
    EXPECT_FALSE(row->badge()->showing());
    EXPECT_EQ(row->accessibleName(), "Waiting on you") << "no count is left to read";
}

TEST_F(SidebarBadgeTest, WithoutMotionZeroGoesAtOnce)
{
    {
        // The setting lives in this block, so Reduce Motion is off its hands before the next case,
        // which switches off flap motion alone.
        auto reduce = std::make_unique<app::ManualReduceMotion>(true, QApplication::instance());
        app::SidebarBadge badge(2, true, &screen);
        badge.setCount(0, true);
        EXPECT_FALSE(badge.showing());
        EXPECT_TRUE(badge.isHidden());
    }
    app::setFlapMotionEnabled(screen, false);
    app::SidebarBadge badge(2, true, &screen);
    badge.setCount(0, true);
    EXPECT_TRUE(badge.isHidden());

    // Motion is allowed again, leaving the count's own lack of flipping as the one reason to go at
    // once.
    app::setFlapMotionEnabled(screen, true);
    app::SidebarBadge still(2, false, &screen);
    still.setCount(0, false);
    EXPECT_TRUE(still.isHidden()) << "a count that does not flip goes at once";
}

TEST_F(SidebarBadgeTest, ACountThatRisesDuringTheHoldStays)
{
    app::SidebarBadge badge(2, true, &screen);
    badge.setCount(0, true);
    // The count rises at 500 ms, and the next second passes the moment when the first hold would
    // have ended (1140 ms); that end must not hide the new count.
    advance(500ms);
    badge.setCount(1, true);
    advance(1s);
    EXPECT_TRUE(badge.showing());
    EXPECT_FALSE(badge.isHidden());
    EXPECT_EQ(badge.badge().count(), 1);
}

TEST_F(SidebarBadgeTest, ABadgeThatStartsOrStopsFlippingTurnsInItsPlace)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    app::SidebarBadge badge(3, false, &screen);
    // A QPointer turns null if the badge is deleted, so a replacement at the same address could
    // not pass for the old one.
    const QPointer<app::CountBadge> shown = &badge.badge();
    badge.setCount(2, true);
    EXPECT_EQ(&badge.badge(), shown.data()) << "the same badge, so its turn is seen";
    EXPECT_TRUE(badge.badge().flipping());
    // The count is already 2 while the number drawn is still 3, the start of the turn.
    EXPECT_EQ(badge.badge().shownNumber(), 3) << "it turns over from the count it showed";
    badge.setCount(1, false);
    EXPECT_EQ(&badge.badge(), shown.data());
    EXPECT_EQ(badge.badge().count(), 1);
}

TEST_F(SidebarBadgeTest, TheHoldRunsOnAfterTheBadgeIsGone)
{
    // Made on the heap so that it can be deleted during its hold while the screen and the executor
    // live on. Two seconds then outlast the hold, and no timer or task may be left.
    auto* badge = new app::SidebarBadge(2, true, &screen);
    badge->setCount(0, true);
    delete badge;
    advance(2s);
    EXPECT_FALSE(executor->hasPendingTimers());
    EXPECT_EQ(executor->pendingCount(), 0u);
}

} // namespace
} // namespace kestrove::test
