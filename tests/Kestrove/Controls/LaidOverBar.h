#pragma once

#include <QCoreApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <utility>

namespace kestrove::test {

// Makes what `area` holds taller than its view, and then as it was, checking that the bar coming
// and going leaves the content where it stood, across, and that the bar lies over the content's
// trailing margin rather than over what it holds (`held`, the content unless it lies within: the
// widget whose layout keeps that margin, or, on a content sized and laid out by hand, a widget placed
// in it, which the bar lies beyond), `clear` points clear of it at least.
inline void expectBarComesAndGoesInPlace(QScrollArea& area, QWidget* held = nullptr, int clear = 0)
{
    QWidget* content = area.widget();
    ASSERT_NE(content, nullptr);
    if (!held) held = content;
    const auto settle = [] {
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    };
    settle();
    ASSERT_FALSE(area.verticalScrollBar()->isVisible()) << "nothing to scroll to begin with";
    const auto placed = [&] { return std::pair(content->mapTo(&area, QPoint(0, 0)).x(), content->width()); };
    const auto stood = placed();
    const int wasLeast = content->minimumHeight();
    const int wasHeight = content->height();

    content->setMinimumHeight(area.viewport()->height() + 200);
    settle();
    ASSERT_TRUE(area.verticalScrollBar()->isVisible()) << "taller than its view";
    EXPECT_EQ(placed(), stood) << "as the bar comes";
    if (QLayout* layout = held->layout()) {
        const int heldRight = held->mapTo(&area, layout->contentsRect().topRight()).x();
        EXPECT_GE(area.verticalScrollBar()->mapTo(&area, QPoint(0, 0)).x() - heldRight - 1, clear)
            << "the bar lies over the margin";
    } else if (held != content) {
        EXPECT_GE(area.verticalScrollBar()->mapTo(&area, QPoint(0, 0)).x() - held->mapTo(&area, held->rect().topRight()).x() - 1,
                  clear)
            << "the bar lies beyond what is placed";
    }

    content->setMinimumHeight(wasLeast);
    // The area sizes only a content it lays out; one sized by hand is given back its height.
    if (!area.widgetResizable()) content->resize(content->width(), wasHeight);
    settle();
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(placed(), stood) << "as the bar goes";
}

} // namespace kestrove::test
