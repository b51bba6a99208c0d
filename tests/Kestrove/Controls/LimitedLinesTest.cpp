#include "Kestrove/Controls/LimitedLines.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <cstddef>
#include <memory>
#include <vector>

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

// Texts laid out alike share their lines, across widgets and pages made again; a text that differs
// in its words, face, width, line count or smallest size is laid out for itself, and each draws in
// its own colour.
TEST(LimitedLines, ATextLaidOutAlikeSharesItsLinesAndOneThatDiffersIsLaidOutAfresh)
{
    constexpr int width = 240;
    QFont body;
    body.setPointSizeF(12);
    QFont large = body;
    large.setPointSizeF(16);
    const auto made = [&](const QString& text, const QFont& font, int maxLines, double scale = 1) {
        auto lines = std::make_unique<LimitedLines>(text, font, Tokens::Palette::text1, maxLines);
        lines->setMinimumScale(scale);
        return lines;
    };
    const auto first = made(limitedLinesTitle, body, 2);
    const auto shown = first->layOut(width);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(first->runsOn(width));

    EXPECT_EQ(made(limitedLinesTitle, body, 2)->layOut(width), shown) << "alike";
    const auto otherWords = QStringLiteral("Show the client's logo on the portal sign-in page beside the team's own");
    EXPECT_TRUE(otherWords.startsWith(made(otherWords, body, 2)->layOut(width).front())) << "other words";
    EXPECT_NE(made(limitedLinesTitle, body, 2)->layOut(width - 60).front(), shown.front()) << "another width";
    const auto larger = made(limitedLinesTitle, large, 2);
    EXPECT_EQ(larger->fontAt(width).pointSizeF(), 16) << "another face";
    EXPECT_LT(larger->layOut(width).front().size(), shown.front().size()) << "another face";
    EXPECT_EQ(made(limitedLinesTitle, body, 6)->layOut(width).size(), 4u) << "more lines";
    EXPECT_FALSE(made(limitedLinesTitle, body, 6)->runsOn(width)) << "more lines";
    EXPECT_LT(made(limitedLinesTitle, body, 2, 0.6)->fontAt(width).pointSizeF(), 12) << "a smallest size";

    // One widget's own change lays it out again.
    first->setText(otherWords);
    EXPECT_TRUE(otherWords.startsWith(first->layOut(width).front()));
    first->setMaxLines(6);
    EXPECT_FALSE(first->runsOn(width));

    // The same lines in two colours, and in one changed: each drawn in the colour it has now.
    const auto inkOf = [&](LimitedLines& lines) {
        lines.resize(width, lines.heightForWidth(width));
        const QImage picture = lines.grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor pixel = picture.pixelColor(x, y); pixel.alpha() == 255 && pixel.lightness() < darkest.lightness())
                    darkest = pixel;
        return darkest;
    };
    LimitedLines red(limitedLinesTitle, body, ThemedColor("#C80000", 1), 2);
    LimitedLines blue(limitedLinesTitle, body, ThemedColor("#0000C8", 1), 2);
    EXPECT_GT(inkOf(red).red(), inkOf(red).blue());
    EXPECT_GT(inkOf(blue).blue(), inkOf(blue).red());
    red.setColour(ThemedColor("#00A000", 1));
    EXPECT_GT(inkOf(red).green(), inkOf(red).red());
}

// A page's title is laid out to be drawn, not again for each width its layout asks about while it
// stands on one line there: a layout pass asks the height for the width the size hint offers and
// for the width it gives. One that wraps is laid out to find its lines.
TEST(LimitedLines, ATitleOnOneLineIsLaidOutOnlyToBeDrawn)
{
    QFont face;
    face.setPointSizeF(17);
    struct Case {
        QString title;
        bool wraps;
    };
    const std::vector<Case> cases{{QStringLiteral("Queue timing for the lobby signage"), false},
                                  {limitedLinesTitle + QStringLiteral(" once more, and again"), true}};
    for (const auto& [title, wraps] : cases) {
        SCOPED_TRACE(title.toStdString());
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* shown = new LimitedLines(title, face, Tokens::Palette::text1, 3, &page);
        shown->setMinimumScale(0.8);
        column->addWidget(shown);
        column->addStretch();
        const std::size_t wrapsBefore = LimitedLines::wrapsMade();
        const std::size_t drawnBefore = app::keptTextLineCount();
        page.resize(640, 400);
        page.show();
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QImage drawn = page.grab().toImage();
        ASSERT_FALSE(drawn.isNull());
        const auto lines = shown->layOut(shown->width());
        if (wraps) {
            EXPECT_GT(LimitedLines::wrapsMade(), wrapsBefore);
            EXPECT_GT(lines.size(), 1u);
        } else {
            EXPECT_EQ(LimitedLines::wrapsMade(), wrapsBefore) << "its advance tells it stands on one line";
            // The kept lines begin again once full: then this one is the first of them.
            const std::size_t keptOnce = drawnBefore >= 1500 ? 1 : drawnBefore + 1;
            EXPECT_EQ(app::keptTextLineCount(), keptOnce) << "drawn from one layout";
            EXPECT_EQ(lines, std::vector<QString>{title});
            EXPECT_EQ(shown->height(), QFontMetrics(face).lineSpacing());
            EXPECT_FALSE(shown->runsOn(shown->width()));
        }
        page.hide();
    }
}

} // namespace
} // namespace kestrove::test
