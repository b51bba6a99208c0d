#pragma once

// The mark a control shows while the keyboard has brought the focus to it.

#include "KestroveKit/Design/RGBA.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFocusEvent;
class QPainter;
class QRectF;

namespace kestrove::app {

// The focus colour around `frame`, inside it.
void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius);
// The same over a control filled with `fill`, parted from a fill it would not be seen on.
void paintFocusMark(QPainter& painter, const QWidget& control, const QRectF& frame, double radius,
                    const ThemedColor& fill);

// Where a control that paints `text` itself on one line in `font`, from its leading edge and
// centred on its height, inks it: for `FocusMarkOver::keepClearOf`.
QRectF oneLineOfWords(const QWidget& control, const QFont& font, const QString& text);

// Where `view`'s own painting (not its children's) puts each run of text, in its coordinates: from
// the run's cap height to its descent, as far as its advance or its ink where a letter overhangs
// that. Read from the painter's calls, whatever makes them (a label, a style, its own paintEvent).
std::vector<QRectF> textRunsPaintedBy(QWidget& view);

// Whether a control's focus is shown: not after a click, which only takes the focus from where it
// was, but after Tab or an arrow key brought it there.
class FocusShown {
public:
    // `tabbedOnly`: shown only where Tab brought the focus, not where the app put it (a page's
    // scroll area given the focus as the page opens, which a mouse user would see framed).
    explicit FocusShown(bool tabbedOnly = false) : tabbedOnly_(tabbedOnly) {}
    void focusIn(const QFocusEvent& event);
    bool operator()(const QWidget& control) const;

private:
    bool tabbedOnly_ = false;
    bool shown_ = false;
};

// The mark over a control that draws none of its own (a card another view makes, a face of its
// children): laid over the whole of `control` inside it, taking no clicks and read by no one.
class FocusMarkOver final : public QWidget {
public:
    FocusMarkOver(QWidget& control, double radius, bool tabbedOnly = false);
    // Over a control on `fill`, which it is parted from where it would not be seen on it.
    FocusMarkOver(QWidget& control, double radius, const ThemedColor& fill);
    // Where a control that paints its own words draws them, in its coordinates: the ring keeps
    // clear of them as of its labels'.
    void keepClearOf(std::function<QRectF()> words);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // `measure`: read anew where the control paints its words (not when it only moved).
    void follow(bool measure = true);
    void watchBetween(QWidget* host);

    QWidget& control_;
    // The views from the control's holder up to the one the ring stands in, which move it there.
    std::vector<QPointer<QWidget>> between_;
    double radius_;
    FocusShown shown_;
    std::optional<ThemedColor> fill_;
    std::function<QRectF()> paintedWords_;
    std::optional<QRectF> painted_;
    bool measuring_ = false;
};

} // namespace kestrove::app
