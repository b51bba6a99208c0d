#include "Kestrove/Controls/CountBadge.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// A badge at the end of a row, as the sidebar holds one, played frame by frame.
struct BadgeInRow {
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    test::AnimationClock clock{*executor};
    QWidget row;
    CountBadge* badge = new CountBadge(9, true, true, &row);

    BadgeInRow()
    {
        forceAppearance(row, Appearance::dark);
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(badge);
        row.resize(120, 24);
        row.show();
        frame();
    }
    void frame() { test::playFrame(*executor, clock, std::chrono::milliseconds(16)); }
    // The rows of the badge where its digits are drawn, against the capsule's fill.
    std::pair<int, int> inkRows()
    {
        const QImage image = badge->grab().toImage();
        // The fill is what most of the middle shows.
        std::map<QRgb, int> seen;
        for (int y = 0; y < image.height(); ++y) ++seen[image.pixel(image.width() / 2 - 5, y)];
        const QColor fill(std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first);
        int top = -1, bottom = -1;
        // Inside the capsule's rounded top and bottom edges.
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = image.width() / 2 - 4; x <= image.width() / 2 + 4; ++x) {
                const QColor at = image.pixelColor(x, y);
                if (std::abs(at.lightness() - fill.lightness()) < 40) continue;
                if (top < 0) top = y;
                bottom = y;
            }
        return {top, bottom};
    }
};

// The capsule takes the width of the number it shows, and a turn changes it only edge-on, half-way:
// the old number never tips away in the new number's room.
TEST(CountBadge, ATurnWidensOrNarrowsTheCapsuleOnlyEdgeOn)
{
    const auto restWidth = [](int count) { return CountBadge(count, true, false).sizeHint().width(); };
    ASSERT_LT(restWidth(9), restWidth(10));
    for (const auto& [from, to] : {std::pair{9, 10}, std::pair{10, 9}}) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        BadgeInRow shown;
        shown.badge->setCount(from);
        for (int i = 0; i < 20; ++i) shown.frame();
        shown.badge->setCount(to);
        for (int i = 0; i < 20; ++i) {
            shown.frame();
            if (std::abs(shown.badge->angle()) < 80)
                EXPECT_EQ(shown.badge->width(), restWidth(shown.badge->shownNumber()))
                    << "frame " << i << ", at " << shown.badge->angle() << " degrees";
        }
        EXPECT_EQ(shown.badge->width(), restWidth(to));
    }
}

// A turning badge is seen in depth, as a split-flap leaf: part way over, the half that tips towards
// the viewer is drawn larger than the half that tips away, not the same capsule squashed flat.
TEST(CountBadge, ATurnIsSeenInDepth)
{
    BadgeInRow shown;
    shown.badge->setCount(10);
    const QColor fill = toQColor(Tokens::Palette::accent.dark);
    int seen = 0;
    for (int i = 0; i < 20; ++i) {
        shown.frame();
        const double angle = std::abs(shown.badge->angle());
        if (angle < 30 || angle > 75) continue;
        // Drawn finely enough to see a fraction of a point.
        constexpr int scale = 4;
        QImage image(shown.badge->size() * scale, QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        shown.badge->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The capsule's fill above and below the axis it turns about.
        int above = 0, below = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor at = image.pixelColor(x, y);
                if (at.alpha() < 128 ||
                    std::abs(at.red() - fill.red()) + std::abs(at.green() - fill.green()) + std::abs(at.blue() - fill.blue()) > 60)
                    continue;
                (y < image.height() / 2 ? above : below) += 1;
            }
        ASSERT_GT(std::min(above, below), 0) << "frame " << i;
        EXPECT_GE(double(std::max(above, below)) / std::min(above, below), 1.2)
            << "frame " << i << ", at " << shown.badge->angle() << " degrees: " << above << " above, " << below << " below";
        ++seen;
    }
    EXPECT_GE(seen, 2) << "frames caught part way over";
}

// Under Reduce Motion the digits of a count that rolls only cross-fade: no frame draws them above or
// below where they rest. With motion on they roll.
TEST(CountBadge, UnderReduceMotionTheDigitsCrossFadeWhereTheyStand)
{
    for (const bool reduce : {true, false}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        ManualReduceMotion setting(reduce, QApplication::instance());
        BadgeInRow shown;
        shown.badge->setFlips(false);
        shown.badge->setCount(6);
        for (int i = 0; i < 20; ++i) shown.frame();
        const auto rest = shown.inkRows();
        ASSERT_GE(rest.first, 0);
        shown.badge->setCount(8);
        bool strayed = false;
        for (int i = 0; i < 12; ++i) {
            shown.frame();
            const auto [top, bottom] = shown.inkRows();
            if (top < 0) continue;
            strayed = strayed || top < rest.first - 1 || bottom > rest.second + 1;
        }
        EXPECT_EQ(strayed, !reduce);
    }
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
