/*
 * Measures a text link's size and watches its ink under the pointer. The expected widths come from
 * the same 13-point medium font, while hover is driven by enter and leave events sent straight to
 * the widget and by motions stepped by hand, so neither a real pointer nor elapsed time matters. A
 * guard collects Qt's messages throughout, and each test ends by requiring none.
 */
#include "Kestrove/Views/TimelineLink.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrove::app {
namespace {

TEST(TimelineLink, TheSymbolIsThreePointsSmallerAndFollowsTheWords)
{
    test::QtMessageGuard messages;
    const double words = QFontMetricsF(systemFont(13, QFont::Medium)).horizontalAdvance(QStringLiteral("Open Task"));
    const TimelineLink plain("Open Task", std::nullopt, Tokens::Palette::text2, 13);
    const TimelineLink arrow("Open Task", std::string("arrow.right"), Tokens::Palette::text2, 13);
    EXPECT_EQ(arrow.symbolSize(), 10);
    EXPECT_EQ(plain.sizeHint().width(), static_cast<int>(std::ceil(words)));
    // The symbol is 13 - 3 = 10 wide. Gap and symbol are added to the unrounded width of the
    // words, and the sum is rounded up.
    EXPECT_EQ(arrow.sizeHint().width(), static_cast<int>(std::ceil(words + TimelineLink::spacing + 10)));
    EXPECT_TRUE(messages.takeMessages().empty());
}

TEST(TimelineLink, HoverTurnsTheInkPrimaryAndLeavingTurnsItBack)
{
    test::QtMessageGuard messages;
    TimelineLink link("Stop sharing", std::nullopt, Tokens::Palette::text2, 13);
    forceAppearance(link, Appearance::light);
    link.show();
    const QColor rest = resolve(Tokens::Palette::text2, link);
    const QColor primary = resolve(Tokens::Palette::text1, link);
    EXPECT_EQ(link.inkNow(), rest);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&link, &enter);
    EXPECT_TRUE(link.hovering());
    // The hover flag follows the event at once, but the ink gets there through a motion, so its
    // colour is read only after a step.
    test::stepMotions(link, 1);
    EXPECT_EQ(link.inkNow(), primary);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_FALSE(link.hovering());
    test::stepMotions(link, 1);
    EXPECT_EQ(link.inkNow(), rest);
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
