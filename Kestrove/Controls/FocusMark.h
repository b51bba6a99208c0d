#pragma once

// The mark a control shows while the keyboard has brought the focus to it.

class QFocusEvent;
class QPainter;
class QRectF;
class QWidget;

namespace kestrove::app {

// The focus colour around `frame`, inside it.
void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius);

// Whether a control's focus is shown: not after a click, which only takes the focus from where it
// was, but after Tab or an arrow key brought it there.
class FocusShown {
public:
    void focusIn(const QFocusEvent& event);
    bool operator()(const QWidget& control) const;

private:
    bool shown_ = false;
};

} // namespace kestrove::app
