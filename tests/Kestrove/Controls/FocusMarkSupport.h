#pragma once

// The app's one focus mark, read from what a control draws: the focus colour along its edge,
// shown when the keyboard brought the focus there and not when a click did.

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {

// Whether `control` draws the focus mark: its top row, halfway along, is the focus colour, and
// just inside the 2-point ring it is not (a fill of the focus colour is no mark). A ring standing
// out past words that reach the control's edges is read the same, where the window shows it.
inline bool drawsFocusMark(QWidget& control)
{
    const QColor focus = app::resolve(Tokens::Palette::focus, control);
    const auto ringAtTop = [&focus](const QImage& drawn) {
        return drawn.height() > 2 && drawn.pixelColor(drawn.width() / 2, 0) == focus &&
               drawn.pixelColor(drawn.width() / 2, 2) != focus;
    };
    if (ringAtTop(control.grab().toImage())) return true;
    QWidget& window = *control.window();
    const QRect own(control.mapTo(&window, QPoint()), control.size());
    for (QWidget* view : window.findChildren<QWidget*>()) {
        if (!dynamic_cast<app::FocusMarkOver*>(view) || !view->isVisible() || view->parentWidget() == &control) continue;
        const QRect stands(view->mapTo(&window, QPoint()), view->size());
        if (stands.contains(own) && ringAtTop(window.grab(stands).toImage())) return true;
    }
    return false;
}

// `control`, in an active window, shows the mark when Tab brings the focus, none when a click does,
// and none once the focus has gone; the window coming back (after a dialog it opened, say) hands
// the focus back as it was, marked or not. It is left with the focus Tab brings.
inline void expectFocusMarkOnlyFromTheKeyboard(QWidget& control)
{
    const struct {
        Qt::FocusReason reason;
        bool marked;
    } ways[] = {{Qt::MouseFocusReason, false},        {Qt::ActiveWindowFocusReason, false},
                {Qt::TabFocusReason, true},           {Qt::ActiveWindowFocusReason, true},
                {Qt::BacktabFocusReason, true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.reason);
        control.clearFocus();
        EXPECT_FALSE(drawsFocusMark(control));
        control.setFocus(way.reason);
        ASSERT_TRUE(control.hasFocus());
        EXPECT_EQ(drawsFocusMark(control), way.marked);
    }
}

// The same for the control `make` puts in a window of its own, shown and active, the control at its
// preferred size.
inline void expectFocusMarkOnlyFromTheKeyboardIn(const std::function<QWidget*(QWidget& window)>& make)
{
    QWidget window;
    QWidget* control = make(window);
    const QSize preferred = control->sizeHint();
    control->setGeometry(8, 8, std::max(preferred.width(), 160), std::max(preferred.height(), 24));
    window.resize(control->width() + 16, control->height() + 16);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveWindow());
    expectFocusMarkOnlyFromTheKeyboard(*control);
}

// The contrast of the mark `control` draws, as `drawn` (it or a view it lies in) shows it, with
// what lies just inside the mark's ring at the middle of its top edge: the control's fill, or the
// line that parts the mark from a fill it would not be seen on.
inline double focusMarkContrastInside(QWidget& drawn, QWidget& control)
{
    const QImage picture = drawn.grab().toImage();
    const QPoint top = control.mapTo(&drawn, QPoint(control.width() / 2, 0));
    const auto rgba = [](const QColor& colour) { return RGBA(colour.redF(), colour.greenF(), colour.blueF(), 1); };
    return Contrast::ratio(rgba(picture.pixelColor(top)), rgba(picture.pixelColor(top + QPoint(0, 2))));
}

// The mark Tab brings to `control`, as `drawn` (a view it lies in) shows it, stands clear of the
// control's words: every pixel of their ink, and those next to it, are as they were without the focus, so
// the ring neither crosses them nor moves them. Returns whether any focus colour was drawn at all.
inline bool focusMarkKeepsClearOfTheWords(QWidget& drawn, QWidget& control)
{
    control.clearFocus();
    const QImage before = drawn.grab().toImage();
    control.setFocus(Qt::TabFocusReason);
    const QImage after = drawn.grab().toImage();
    const QRect own(control.mapTo(&drawn, QPoint(0, 0)), control.size());
    // The words are whatever differs from the control's most common colour, its ground.
    std::map<QRgb, int> counts;
    for (int y = own.top(); y <= own.bottom(); ++y)
        for (int x = own.left(); x <= own.right(); ++x) ++counts[before.pixel(x, y)];
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
    std::vector<QPoint> ink;
    for (int y = own.top(); y <= own.bottom(); ++y)
        for (int x = own.left(); x <= own.right(); ++x)
            if (before.pixel(x, y) != ground) ink.emplace_back(x, y);
    EXPECT_FALSE(ink.empty()) << "the control shows no words";
    int crossed = 0;
    for (const QPoint& at : ink) {
        const QRect near = QRect(at - QPoint(1, 1), QSize(3, 3)) & before.rect();
        for (int y = near.top(); y <= near.bottom(); ++y)
            for (int x = near.left(); x <= near.right(); ++x) crossed += before.pixel(x, y) != after.pixel(x, y);
    }
    EXPECT_EQ(crossed, 0) << "pixels of the words or around them changed with the mark";
    const QColor focus = app::resolve(Tokens::Palette::focus, control);
    const QRect around = own.adjusted(-6, -6, 6, 6) & after.rect();
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (after.pixelColor(x, y) == focus) return true;
    return false;
}

} // namespace kestrove::test

namespace kestrove::test {

// Where `view` and what it holds draw words as they paint, in `view`'s coordinates, cut to the room
// the views that hold them show: read from the painter's calls, not from the pixels.
inline std::vector<QRectF> wordsDrawnBy(QWidget& view)
{
    // Each view on its own, placed where it stands in `view` and cut to what shows of it there.
    std::vector<QRectF> words;
    std::vector<QWidget*> views{&view};
    for (QWidget* inside : view.findChildren<QWidget*>())
        if (inside->isVisibleTo(&view)) views.push_back(inside);
    for (QWidget* drawn : views) {
        QRect room(drawn->mapTo(&view, QPoint()), drawn->size());
        for (QWidget* holder = drawn->parentWidget(); holder && holder != view.parentWidget(); holder = holder->parentWidget())
            room &= QRect(holder->mapTo(&view, QPoint()), holder->size());
        for (const QRectF& box : app::textRunsPaintedBy(*drawn)) {
            const QRectF placed = box.translated(drawn->mapTo(&view, QPoint())) & QRectF(room);
            if (!placed.isEmpty()) words.push_back(placed);
        }
    }
    return words;
}

// Whether `colour` is the focus ring's, as drawn whole (not an edge's blend with what is under it).
inline bool isFocusInk(const QColor& colour, const QColor& focus)
{
    constexpr int near = 6;
    return colour.alpha() == 255 && std::abs(colour.red() - focus.red()) <= near &&
           std::abs(colour.green() - focus.green()) <= near && std::abs(colour.blue() - focus.blue()) <= near;
}

// The pixels of the focus colour that `painter` draws with the focus and did not in `before` (its
// picture without the focus; a null image for a mark that shows only with it), in `window`'s
// coordinates: its ring, as drawn whole. `hidden` gets those the window does not show so: cut by the
// edge of a view that holds the painter, or under a view laid over it.
inline std::vector<QPoint> focusInkOf(QWidget& window, QWidget& painter, const QImage& before,
                                      std::vector<QPoint>* hidden = nullptr)
{
    const QColor focus = app::resolve(Tokens::Palette::focus, painter);
    const QPoint origin = painter.mapTo(&window, QPoint());
    const QRect placed = QRect(origin, painter.size()) & window.rect();
    const QImage shown = hidden && !placed.isEmpty() ? window.grab(placed).toImage() : QImage();
    const QImage own = painter.grab().toImage();
    std::vector<QPoint> ink;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            if (!isFocusInk(own.pixelColor(x, y), focus)) continue;
            if (!before.isNull() && before.size() == own.size() && isFocusInk(before.pixelColor(x, y), focus)) continue;
            const QPoint at = origin + QPoint(x, y);
            ink.push_back(at);
            if (!hidden) continue;
            // A pixel the window shows the ring beside is the ring's edge blended with another
            // ground (a corner over the window's colour rather than the painter's own): not hidden.
            const auto shownAround = [&] {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint near = at + QPoint(dx, dy);
                        if (placed.contains(near) && isFocusInk(shown.pixelColor(near - placed.topLeft()), focus))
                            return true;
                    }
                return false;
            };
            if (!placed.contains(at) || !shownAround()) hidden->push_back(at);
        }
    return ink;
}

} // namespace kestrove::test
