/*
 * Draws a square button from a look chosen by its pressed, hovered and enabled state. The look's
 * colours pass through the base class's fade, and painting lays down the wash, then the glyph or
 * text, then the focus mark.
 */
#include "Kestrove/Controls/IconButton.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/BusyHold.h"

#include <QPainter>

#include <cmath>

namespace kestrove::app {
namespace {

constexpr double iconRadius = 6;

} // namespace

ControlLook iconButtonLook(bool pressed, bool hovered, bool enabled)
{
    const bool lit = hovered && enabled;
    ControlLook look;
    look.ink = lit ? Tokens::Palette::text1 : Tokens::Palette::text3;
    // A press outranks hover for the wash, while the ink follows hover alone: pressed but not
    // hovered gives the press wash with text3 ink.
    look.fill = pressed && enabled ? ControlPalette::pressWash : lit ? ControlPalette::hoverWash : ControlPalette::clear;
    return look;
}

IconButton::IconButton(IconButtonStyle style, QWidget* parent)
    : ControlButton<QAbstractButton>(parent)
    , style_(style)
{
    // Rounded up to whole units, so a size of 22.5 gives a side of 23.
    const int side = static_cast<int>(std::ceil(style_.size));
    setFixedSize(side, side);
    followState();
}

ControlLook IconButton::lookNow() const
{
    return iconButtonLook(isDown(), hovered(), looksEnabled(*this));
}

double IconButton::cornerRadius() const
{
    return iconRadius;
}

void IconButton::setGlyph(Glyph glyph)
{
    glyph_ = std::move(glyph);
    update();
}

QSize IconButton::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(style_.size));
    return QSize(side, side);
}

void IconButton::paintEvent(QPaintEvent*)
{
    // Painting takes the fade's current look, not lookNow(), so the colours in between are seen.
    const auto& look = fade().current();
    QPainter painter(this);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, iconRadius, *this, look.fill, ControlPalette::clear, 0);
    const auto ink = resolve(look.ink, *this);
    if (glyph_) {
        // The glyph may change pen, brush or transform; restoring keeps that from the focus mark
        // drawn after it.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        glyph_(painter, bounds, ink);
        painter.restore();
    } else {
        painter.setFont(font());
        painter.setPen(ink);
        painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, shownText());
    }
    if (focusMarkShown()) paintFocusMark(painter, *this, bounds, iconRadius);
}

void IconButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // No disabled look of its own: the glyph and wash just stop answering the pointer.
    if (event->type() == QEvent::EnabledChange) refresh(ControlChange::press);
}

} // namespace kestrove::app
