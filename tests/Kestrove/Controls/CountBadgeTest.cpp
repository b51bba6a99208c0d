#include "Kestrove/Controls/CountBadge.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::app {
namespace {

TEST(CountBadgeTurn, ShowsTheOldNumberUntilHalfWay)
{
    CountBadgeTurn turn(9);
    EXPECT_EQ(turn.countChanged(10, true, true), CountBadgeTurn::Arrival::turn);
    EXPECT_TRUE(turn.flipping());
    EXPECT_EQ(turn.shown(), 9);
    turn.halfway();
    EXPECT_EQ(turn.shown(), 10);
    EXPECT_TRUE(turn.flipping());
    turn.finished();
    EXPECT_FALSE(turn.flipping());
    EXPECT_EQ(turn.shown(), 10);
}

TEST(CountBadgeTurn, RollsWithoutFlipsOrSplitFlapMotion)
{
    for (const auto& [flips, motion] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        CountBadgeTurn turn(9);
        EXPECT_EQ(turn.countChanged(10, flips, motion), CountBadgeTurn::Arrival::roll);
        EXPECT_FALSE(turn.flipping());
        EXPECT_EQ(turn.shown(), 10);
    }
}

TEST(CountBadgeTurn, AChangeDuringATurnStartsNoSecondOne)
{
    CountBadgeTurn before(1);
    before.countChanged(2, true, true);
    before.countChanged(3, true, true);
    EXPECT_EQ(before.shown(), 1) << "the first old number stays until half-way";
    before.halfway();
    EXPECT_EQ(before.shown(), 3);

    CountBadgeTurn after(1);
    after.countChanged(2, true, true);
    after.halfway();
    after.countChanged(3, true, true);
    EXPECT_EQ(after.shown(), 3) << "past half-way the new count shows at once";
    after.finished();
    EXPECT_FALSE(after.flipping());
}

// The badge's running animations, driven by hand so no real time passes.
QVariantAnimation* runningTurn(CountBadge& badge)
{
    for (auto* animation : badge.findChildren<QVariantAnimation*>())
        if (animation->state() == QAbstractAnimation::Running && animation->duration() == 120) return animation;
    return nullptr;
}

TEST(CountBadge, TurnsOverWithTheNewNumberOnTheWayBack)
{
    CountBadge badge(9, false, true);
    badge.setCount(10);
    EXPECT_EQ(badge.shownNumber(), 9);
    auto* away = runningTurn(badge);
    ASSERT_NE(away, nullptr);
    away->setCurrentTime(60);
    EXPECT_LT(badge.angle(), 0);
    EXPECT_GT(badge.angle(), -90);
    badge.setCount(11); // within the turn: no second one
    away->setCurrentTime(120);
    EXPECT_EQ(badge.shownNumber(), 11);
    EXPECT_EQ(badge.angle(), 90);
    auto* back = runningTurn(badge);
    ASSERT_NE(back, nullptr);
    back->setCurrentTime(120);
    EXPECT_EQ(badge.angle(), 0);
    EXPECT_FALSE(badge.flipping());
    EXPECT_EQ(runningTurn(badge), nullptr);
    EXPECT_EQ(badge.accessibleName(), "11");
}

TEST(CountBadge, NeverRotatesUnderReduceMotionOrWithSplitFlapMotionOff)
{
    {
        auto reduce = std::make_unique<ManualReduceMotion>(true, QApplication::instance());
        CountBadge badge(9, true, true);
        badge.setCount(10);
        EXPECT_EQ(badge.shownNumber(), 10);
        EXPECT_FALSE(badge.flipping());
        EXPECT_EQ(runningTurn(badge), nullptr);
    }
    QWidget screen;
    setFlapMotionEnabled(screen, false);
    CountBadge badge(9, true, true, &screen);
    badge.setCount(10);
    EXPECT_EQ(badge.shownNumber(), 10);
    EXPECT_EQ(badge.angle(), 0);
    EXPECT_EQ(runningTurn(badge), nullptr);
}

TEST(CountBadge, ShowsEveryDigitInAtLeastItsMinimumCapsule)
{
    const CountBadge zero(0, false, false);
    EXPECT_GE(zero.sizeHint().width(), 18);
    EXPECT_GE(zero.sizeHint().height(), 17);
    const CountBadge hundred(100, false, false);
    EXPECT_GT(hundred.sizeHint().width(), zero.sizeHint().width());

    CountBadge prominent(0, true, false);
    forceAppearance(prominent, Appearance::dark);
    prominent.resize(prominent.sizeHint());
    QImage image(prominent.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    prominent.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(4, prominent.height() / 2), toQColor(Tokens::Palette::accent.dark));
}

// A screen reader hears the count as the badge's value, the new one as soon as it changes, while
// the digits still turn or roll towards it, and is said once, not as a name and a value alike.
TEST(CountBadge, IsHeardWithItsCurrentCountAsItsValue)
{
    CountBadge badge(12, false, true);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&badge);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(heard->role(), QAccessible::StaticText);
    EXPECT_EQ(heard->text(QAccessible::Value), "12");
    EXPECT_EQ(heard->text(QAccessible::Name), "12");
    badge.setCount(3);
    EXPECT_EQ(heard->text(QAccessible::Value), "3");
    EXPECT_EQ(heard->text(QAccessible::Name), "3");
}

} // namespace
} // namespace kestrove::app
