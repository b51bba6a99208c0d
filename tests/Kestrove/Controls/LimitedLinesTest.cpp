#include "Kestrove/Controls/LimitedLines.h"

#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::LimitedLines;

const QString limitedLinesTitle = QStringLiteral(
    "Let clients attach screenshots to their requests so the team sees what they see before anyone asks");

TEST(LimitedLines, ASelectableTextIsSelectedByDraggingAndCopiedWholeOnceSelectedToItsEnd)
{
    LimitedLines lines(limitedLinesTitle, QFont(), Tokens::Palette::text1, 2);
    lines.resize(180, lines.heightForWidth(180));
    ASSERT_TRUE(lines.runsOn(180)) << "the text is cut";
    lines.show();

    // Not selectable, a drag selects nothing.
    QTest::mousePress(&lines, Qt::LeftButton, {}, QPoint(1, 5));
    QTest::mouseMove(&lines, QPoint(60, 5));
    QTest::mouseRelease(&lines, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_TRUE(lines.selectedText().isEmpty());

    lines.setSelectable(true);
    QTest::mousePress(&lines, Qt::LeftButton, {}, QPoint(0, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 5), lines.mapToGlobal(QPointF(60, 5)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&lines, &move);
    QTest::mouseRelease(&lines, Qt::LeftButton, {}, QPoint(60, 5));
    const QString dragged = lines.selectedText();
    EXPECT_FALSE(dragged.isEmpty());
    EXPECT_TRUE(limitedLinesTitle.startsWith(dragged)) << dragged.toStdString();
    EXPECT_LT(dragged.size(), lines.layOut(180).front().size() + 1);

    // Dragged past the ellipsis, the selection takes what the cut hides too.
    const int bottom = lines.height() - 3;
    QTest::mousePress(&lines, Qt::LeftButton, {}, QPoint(0, 5));
    QMouseEvent past(QEvent::MouseMove, QPointF(179, bottom), lines.mapToGlobal(QPointF(179, bottom)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&lines, &past);
    EXPECT_EQ(lines.selectedText(), limitedLinesTitle);

    lines.selectAll();
    lines.setFocus();
    QTest::keySequence(&lines, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), limitedLinesTitle);
}

TEST(LimitedLines, AShrinkingTextFitsBySizingDownAndIsCutOnlyAtItsSmallestSize)
{
    const QFont font = [] {
        QFont made;
        made.setPointSizeF(20);
        return made;
    }();
    constexpr int width = 300;
    // Words until the text needs a fourth line at its full size.
    QString text;
    LimitedLines plain(text, font, Tokens::Palette::text1, 3);
    while (!plain.runsOn(width)) {
        text += QStringLiteral("word ");
        plain.setText(text);
    }
    LimitedLines shrinking(text, font, Tokens::Palette::text1, 3);
    shrinking.setMinimumScale(0.8);
    const double shown = shrinking.fontAt(width).pointSizeF();
    EXPECT_LT(shown, 20);
    EXPECT_GE(shown, 16);
    EXPECT_FALSE(shrinking.runsOn(width)) << "it shrinks before it cuts";
    EXPECT_EQ(plain.fontAt(width).pointSizeF(), 20) << "without a minimum scale it never shrinks";

    // Far too long even at 0.8: the smallest size, then the cut.
    shrinking.setText(text.repeated(3));
    EXPECT_DOUBLE_EQ(shrinking.fontAt(width).pointSizeF(), 16);
    EXPECT_TRUE(shrinking.runsOn(width));
    EXPECT_EQ(shrinking.layOut(width).size(), 3u);
    // A short text keeps its size.
    shrinking.setText(QStringLiteral("Short"));
    EXPECT_EQ(shrinking.fontAt(width).pointSizeF(), 20);
}

TEST(LimitedLines, ALayoutAtAWidthFollowsAChangeOfFontItsOwnOrItsParents)
{
    constexpr int width = 260;
    QFont small;
    small.setPointSizeF(10);
    QWidget parent;
    parent.setFont(small);
    LimitedLines lines(limitedLinesTitle, QFont(), Tokens::Palette::text1, 8, &parent);
    lines.setFont(QFont());
    const int before = lines.heightForWidth(width);
    const auto linesBefore = lines.layOut(width).size();
    ASSERT_GT(before, 0);

    QFont large;
    large.setPointSizeF(22);
    lines.setFont(large);
    EXPECT_GT(lines.heightForWidth(width), before) << "its own font";
    EXPECT_GT(lines.layOut(width).size(), linesBefore);

    // A font it takes from its parent.
    lines.setFont(QFont());
    EXPECT_EQ(lines.heightForWidth(width), before);
    parent.setFont(large);
    EXPECT_GT(lines.heightForWidth(width), before) << "its parent's font";
}

} // namespace
} // namespace kestrove::test
