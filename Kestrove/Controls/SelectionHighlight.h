#pragma once

// The highlight behind a chosen row, and the hover highlight any widget can carry.

#include "Kestrove/Controls/ControlLook.h"

#include <QWidget>

namespace kestrove::app {

// A rounded rectangle filled with the selection colour and edged inside with a 1-point line.
void paintSelectionHighlight(QPainter& painter, const QRectF& rect, double radius, const QWidget& widget);

class SelectionHighlight final : public QWidget {
public:
    explicit SelectionHighlight(double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
};

// The fill behind a highlighted widget when it is not active: the hover wash while hovered.
ControlLook hoverHighlightLook(bool hovered);

// Draws behind the widget it is installed on (before the widget paints itself): the selection
// highlight while active, else a hover wash that fades in and out with the pointer.
class HoverHighlight final : public QObject {
public:
    HoverHighlight(QWidget& content, double radius, bool active);

    bool active() const noexcept { return active_; }
    void setActive(bool active);
    bool hovered() const noexcept { return hovered_; }
    ControlFade& fade() const noexcept { return *fade_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& content_;
    double radius_;
    bool active_;
    bool hovered_ = false;
    ControlFade* fade_ = nullptr;
};

// Wraps `content` in a hover highlight, not hovered to begin with; it lives as long as `content`.
HoverHighlight* hoverHighlight(QWidget& content, double radius, bool active);

} // namespace kestrove::app
