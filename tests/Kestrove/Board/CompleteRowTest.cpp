/*
 * Checks the rows of the complete column and the shake of a card. The arrival text is tested as a
 * plain function, the rows as shown widgets whose positions, colours and layout requests are
 * measured. The hover and the shake are stepped by fractions instead of by time, so each position
 * can be stated exactly. A shake moves the card away from the place its layout gave it, keeps
 * track of that place, and deletes itself once it has played.
 */
#include "Kestrove/Board/CompleteRow.h"
#include "Kestrove/Board/Shake.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Board/BoardCardTestSupport.h"
#include "tests/Kestrove/Controls/EventCount.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TEST(CompleteRow, ArrivalReadsAsTheTimeOfDayTheWeekdayOrTheDate)
{
    const auto now = at("2026-03-05T16:00:00Z"); // a Thursday
    const auto utc = platform::Calendar::utc();
    // A task without an arrival time adds nothing, not even the dot.
    EXPECT_EQ(app::completeRowArrival(std::nullopt, now, utc), "");
    EXPECT_EQ(app::completeRowArrival(at("2026-03-05T09:05:00Z"), now, utc), " · arrived 09:05");
    // Three days back is still within the week, so the weekday and the time are clear. The next
    // case is ten days back, where a weekday would be ambiguous, so the date is used and the time
    // dropped.
    EXPECT_EQ(app::completeRowArrival(at("2026-03-02T14:30:00Z"), now, utc), " · arrived Mon 14:30");
    EXPECT_EQ(app::completeRowArrival(at("2026-02-23T14:30:00Z"), now, utc), " · arrived 23 Feb");
}

TEST(CompleteRow, TitlesLineUpWhateverTheIdentifierAndTheSelectionLeavesTheTextInPlace)
{
    QtMessageGuard guard;
    const auto now = at("2026-03-05T16:00:00Z");
    QWidget column;
    auto shortTask = cardTask(StageCategory::complete);
    shortTask.identifier = "K-1";
    auto longTask = cardTask(StageCategory::complete);
    longTask.identifier = "KESTROVE-1204";
    longTask.title = "A long title that wraps over several lines of the narrow complete column, and on, and on, "
                     "and further still, past any third line it might have";
    // Both rows get the same 60, though their identifiers differ greatly in length.
    auto* first = new app::CompleteRow(shortTask, 60, false, std::nullopt, now, platform::Calendar::utc(), &column);
    auto* second = new app::CompleteRow(longTask, 60, true, at("2026-03-05T09:05:00Z"), now,
                                        platform::Calendar::utc(), &column);
    first->setGeometry(0, 0, 260, first->sizeHint().height());
    // heightForWidth() is negative for a widget that does not tie its height to its width; the
    // size hint is used then.
    second->setGeometry(0, 40, 260, second->heightForWidth(260) > 0 ? second->heightForWidth(260)
                                                                     : second->sizeHint().height());
    column.resize(260, 200);
    column.show();
    QApplication::processEvents();
    EXPECT_EQ(first->titleLabel().x(), second->titleLabel().x());
    const auto lineSpacing = QFontMetricsF(second->titleLabel().font()).lineSpacing();
    // At most three lines of text. The line spacing can be fractional while a label's height is
    // whole, so the limit is rounded up.
    EXPECT_LE(second->titleLabel().height(), std::ceil(lineSpacing * 3));
    // The arrival is part of the title's own text, so it must survive when a long title is cut to
    // three lines.
    EXPECT_NE(second->titleLabel().text().indexOf(QStringLiteral(" · arrived 09:05")), -1);

    const int before = second->titleLabel().x();
    // The row was made selected, so turning this off and on passes through both states.
    second->setSelected(false);
    second->setSelected(true);
    EXPECT_EQ(second->titleLabel().x(), before);
    EXPECT_TRUE(guard.takeMessages().empty());
}

// The title deepens on the quick fade while hovered, by its ink alone: the row is not laid out
// again on the way.
TEST(CompleteRow, TheTitleDeepensOverTheQuickFadeWhileHovered)
{
    QtMessageGuard guard;
    QWidget column;
    auto* holder = new QVBoxLayout(&column);
    auto* row = new app::CompleteRow(cardTask(StageCategory::complete), 60, false, at("2026-03-05T09:05:00Z"),
                                     at("2026-03-05T16:00:00Z"), platform::Calendar::utc(), &column);
    holder->addWidget(row);
    column.show();
    QApplication::processEvents();
    // Reads the colour from the label's palette at each call, so it follows the fade.
    const auto titleInk = [row] { return row->titleLabel().palette().color(row->titleLabel().foregroundRole()); };
    const QColor rest = app::resolve(Tokens::Palette::text2, *row);
    const QColor hovered = app::resolve(Tokens::Palette::text1, *row);
    // If the two colours were equal, every check of the fade below would pass without proving
    // anything.
    ASSERT_NE(rest, hovered);
    EXPECT_EQ(titleInk(), rest);
    // The arrival's colour is written into the label's text, so it is looked for there and not in
    // the palette.
    const QString arrivalInk = app::resolve(Tokens::Palette::accentInk, *row).name(QColor::HexArgb);
    EXPECT_NE(row->titleLabel().text().indexOf(arrivalInk), -1);
    // Starts counting after the first layout has settled, so only requests caused by the hover are
    // seen.
    EventCount layouts(QEvent::LayoutRequest, {&column}, true);
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(row, &enter);
    // One motion of 120 ms and no other.
    EXPECT_EQ(runningDurations(*row), std::vector<int>{120});
    stepMotions(*row, 0.5);
    QApplication::processEvents();
    EXPECT_NE(titleInk(), rest);
    EXPECT_NE(titleInk(), hovered) << "between the two colours";
    stepMotions(*row, 1);
    QApplication::processEvents();
    EXPECT_EQ(titleInk(), hovered);
    EXPECT_NE(row->titleLabel().text().indexOf(arrivalInk), -1) << "the arrival keeps the accent";
    EXPECT_EQ(layouts.count, 0);
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(Shake, SwingsTwiceEachWayAndRestsOnWholeCounts)
{
    struct Case {
        double amount, offset;
    };
    // The values follow 6 * sin(4 * pi * amount): 0.125 gives a quarter wave and so 6, 0.375 gives
    // three quarters and so -6. Each whole count is two full waves, so the card is back at 0
    // there, and 2.875 swings just as 0.875 would. The tolerance is for the sine's rounding.
    for (const auto& c : std::vector<Case>{{0, 0}, {0.125, 6}, {0.375, -6}, {0.5, 0}, {0.625, 6}, {2.875, -6}, {3, 0}})
        EXPECT_NEAR(app::Shake::offset(c.amount), c.offset, 1e-9) << c.amount;
}

// A card at (20, 10) in a shown column.
QWidget* shownCard(QWidget& column)
{
    // No layout manages the card, so only setGeometry() and the shake can move it.
    auto* card = new QWidget(&column);
    card->setGeometry(20, 10, 100, 40);
    column.resize(200, 100);
    column.show();
    return card;
}

TEST(Shake, TheCardMovesWithoutItsLayoutAndReturnsToItsPlace)
{
    QtMessageGuard guard;
    QWidget column;
    auto* card = shownCard(column);
    // A whole count has offset 0, so the swing starts from the card's own place.
    app::Shake::play(*card, 2);
    // Frames of 16 ms over the 0.42 s swing.
    int furthest = 0;
    for (int frame = 1; frame <= 26; ++frame) {
        stepMotions(*card, frame / 26.0);
        // Measured from 20, the card's x at rest, and in either direction.
        furthest = std::max(furthest, std::abs(card->x() - 20));
        EXPECT_EQ(card->y(), 10) << "frame " << frame;
    }
    stepMotions(*card, 1);
    // Deferred deletions do not run by themselves without an event loop, so they are delivered
    // here before looking for the shake.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(boardChild<app::Shake>(*card)) << "the shake is gone once it has played";
    EXPECT_EQ(card->pos(), QPoint(20, 10));
    // The lower bound shows that the card really moved, the upper one that it never went past the
    // swing's 6.
    EXPECT_GE(furthest, 3);
    EXPECT_LE(furthest, 6);
    EXPECT_TRUE(guard.takeMessages().empty());
}

// A card laid out again while it shakes (its hold notice comes under it mid-shake) swings on from
// its new place and comes to rest there, not where the swing had put it when it was laid out.
TEST(Shake, ACardLaidOutAgainMidShakeSwingsOnFromItsNewPlaceAndRestsThere)
{
    QtMessageGuard guard;
    QWidget column;
    auto* card = shownCard(column);
    app::Shake::play(*card, 0);
    // An eighth of the way is the first peak: 20 + 6 = 26.
    stepMotions(*card, 0.125);
    EXPECT_EQ(card->pos(), QPoint(26, 10));
    // Only the height changes and x is given as 20 again, yet the card must stand at 26 straight
    // away, without a jump to the middle of the swing.
    card->setGeometry(20, 10, 100, 48);
    EXPECT_EQ(card->pos(), QPoint(26, 10)) << "still swinging";
    // The second peak is 20 - 6 = 14. Had the shake taken 26 for the card's place, it would stand
    // at 20.
    stepMotions(*card, 0.375);
    EXPECT_EQ(card->pos(), QPoint(14, 10));
    // Now the place itself changes. The next peak is reckoned from it: 40 + 6 = 46, with y at 30.
    card->setGeometry(40, 30, 100, 48);
    stepMotions(*card, 0.625);
    EXPECT_EQ(card->pos(), QPoint(46, 30));
    stepMotions(*card, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boardChild<app::Shake>(*card), nullptr);
    // The rest is the last place the card was given, not the (20, 10) where the shake began.
    EXPECT_EQ(card->pos(), QPoint(40, 30));
    EXPECT_TRUE(guard.takeMessages().empty());
}

} // namespace
} // namespace kestrove::test
