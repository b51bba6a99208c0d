/*
 * Checks a widget that holds several arrangements of the same content and shows the first whose
 * ideal size fits. The first test feeds plain sizes to the choosing function; the others drive a
 * real widget through resizes and read back the current index, the visibility, the geometry and
 * the keyboard focus. Arrangements are numbered in the order they are added, so the widest goes in
 * first and the last one is the fallback. The widget tests also fail if the message guard has
 * caught anything by their end.
 */
#include "Kestrove/Views/FirstFit.h"

#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

TEST(FirstFittingIndex, TheFirstIdealSizeThatFitsTheCheckedAxesElseTheLast)
{
    const std::vector<QSize> ideals{{300, 20}, {180, 40}, {100, 90}};
    struct Case {
        QSize room;
        Qt::Orientations axes;
        int expected;
    };
    // Only the axes named are compared. At 299 wide the 300 ideal misses by one and 180 fits,
    // whatever the height; at 50 wide nothing fits, so the last index, 2, comes back. With both
    // axes, 200x30 admits none: 300 is too wide, 40 and 90 are too high.
    const Case cases[] = {
        {{300, 10}, Qt::Horizontal, 0},
        {{299, 500}, Qt::Horizontal, 1},
        {{180, 0}, Qt::Horizontal, 1},
        {{120, 0}, Qt::Horizontal, 2},
        {{50, 0}, Qt::Horizontal, 2},
        {{1000, 30}, Qt::Vertical, 0},
        {{1000, 19}, Qt::Vertical, 2},
        {{200, 60}, Qt::Horizontal | Qt::Vertical, 1},
        {{200, 30}, Qt::Horizontal | Qt::Vertical, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(firstFittingIndex(ideals, c.room, c.axes), c.expected);
    // With no ideals there is no last one to fall back on, hence -1.
    EXPECT_EQ(firstFittingIndex({}, {100, 100}, Qt::Horizontal), -1);
}

TEST(FirstFit, ShowsTheFirstArrangementThatFitsItsWidthAndOnlyThatOne)
{
    test::QtMessageGuard messages;
    FirstFit fit;
    auto* wide = new QWidget;
    wide->setFixedSize(300, 20);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* narrowPart = new QWidget;
    narrowPart->setFixedSize(100, 60);
    row->addWidget(narrowPart);
    fit.addArrangement(wide);
    fit.addArrangement(row);
    ASSERT_EQ(fit.count(), 2);
    EXPECT_EQ(fit.sizeHint(), QSize(300, 20));
    EXPECT_EQ(fit.minimumSizeHint(), QSize(100, 60));
    EXPECT_EQ(fit.heightForWidth(320), 20);
    EXPECT_EQ(fit.heightForWidth(200), 60);

    fit.show();
    struct Case {
        int width;
        int shown;
    };
    // 300 is an exact fit and is tried again after 200, so the wide arrangement must come back as
    // well as give way. 40 is narrower than both and keeps the last.
    for (const Case c : {Case{320, 0}, Case{300, 0}, Case{200, 1}, Case{300, 0}, Case{40, 1}}) {
        SCOPED_TRACE(c.width);
        fit.resize(c.width, 80);
        EXPECT_EQ(fit.currentIndex(), c.shown);
        EXPECT_TRUE(fit.arrangement(c.shown)->isVisible());
        EXPECT_FALSE(fit.arrangement(1 - c.shown)->isVisible());
        // Given the whole room, as far as its own limits let it take it.
        const QWidget* shown = fit.arrangement(c.shown);
        EXPECT_EQ(shown->geometry(), QRect(QPoint(0, 0), fit.size().boundedTo(shown->maximumSize())));
    }
    EXPECT_TRUE(messages.takeMessages().empty());
}

// The keyboard on a control of the arrangement that gives way stays on the same control of the one
// that shows, rather than going on to whatever follows.
TEST(FirstFit, TheKeyboardStaysOnTheControlInItsPlace)
{
    test::QtMessageGuard messages;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* fit = new FirstFit(Qt::Horizontal);
    std::vector<std::vector<QPushButton*>> buttons(2);
    for (const auto direction : {QBoxLayout::LeftToRight, QBoxLayout::TopToBottom}) {
        auto* line = new QBoxLayout(direction);
        // Both arrangements hold the same two controls in the same order, so an equal second index
        // means the same control in the other arrangement.
        auto& made = buttons[direction == QBoxLayout::LeftToRight ? 0 : 1];
        for (const char* word : {"Approve the readiness", "Open the Task"}) {
            made.push_back(new QPushButton(QString::fromLatin1(word)));
            line->addWidget(made.back());
        }
        fit->addArrangement(line);
    }
    column->addWidget(fit);
    auto* after = new QPushButton(QStringLiteral("After"));
    column->addWidget(after);
    const int wide = fit->sizeHint().width() + 40;
    window.resize(wide, 200);
    window.show();
    window.activateWindow();
    // Focus only lands in an active window, so the focusWidget() checks below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(fit->currentIndex(), 0);
    buttons[0][1]->setFocus(Qt::TabFocusReason);
    window.resize(wide / 3, 200);
    QApplication::processEvents();
    ASSERT_EQ(fit->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1][1]);
    window.resize(wide, 200);
    QApplication::processEvents();
    ASSERT_EQ(fit->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), buttons[0][1]);
    EXPECT_TRUE(messages.takeMessages().empty());
}

} // namespace
} // namespace kestrove::app
