#pragma once

// The square icon button: a glyph in text3 that brightens on hover over a wash.

#include "Kestrove/Controls/ControlLook.h"

#include <QAbstractButton>

#include <functional>

namespace kestrove::app {

struct IconButtonStyle {
    // The side of the square, points.
    double size = 22;
};

// A disabled icon button keeps its glyph in text3 and shows no wash.
ControlLook iconButtonLook(bool pressed, bool hovered, bool enabled);

class IconButton : public QAbstractButton {
    Q_OBJECT

public:
    // Draws the glyph in `ink` within `box`.
    using Glyph = std::function<void(QPainter& painter, const QRectF& box, const QColor& ink)>;

    explicit IconButton(IconButtonStyle style, QWidget* parent = nullptr);

    // Without a glyph the button's text is drawn.
    void setGlyph(Glyph glyph);
    bool hovered() const noexcept { return hovered_; }
    ControlFade& fade() const noexcept { return *fade_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh(ControlChange change);

    IconButtonStyle style_;
    Glyph glyph_;
    bool hovered_ = false;
    ControlFade* fade_ = nullptr;
};

} // namespace kestrove::app
