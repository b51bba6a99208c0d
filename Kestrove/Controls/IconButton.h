#pragma once

// The square icon button: a glyph in text3 that brightens on hover over a wash, with the focus mark
// while the keyboard has brought the focus to it.

#include "Kestrove/Controls/ControlButton.h"

#include <functional>

namespace kestrove::app {

struct IconButtonStyle {
    // The side of the square, points.
    double size = 22;
};

// A disabled icon button keeps its glyph in text3 and shows no wash.
ControlLook iconButtonLook(bool pressed, bool hovered, bool enabled);

class IconButton : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    // Draws the glyph in `ink` within `box`.
    using Glyph = std::function<void(QPainter& painter, const QRectF& box, const QColor& ink)>;

    explicit IconButton(IconButtonStyle style, QWidget* parent = nullptr);

    // Without a glyph the button's text is drawn.
    void setGlyph(Glyph glyph);

    QSize sizeHint() const override;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    IconButtonStyle style_;
    Glyph glyph_;
};

} // namespace kestrove::app
