#include "Kestrove/Controls/IconButton.h"

#include "Kestrove/Controls/Appearance.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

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
    look.fill = pressed && enabled ? ControlPalette::pressWash : lit ? ControlPalette::hoverWash : ControlPalette::clear;
    return look;
}

IconButton::IconButton(IconButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , style_(style)
{
    setAttribute(Qt::WA_Hover);
    const int side = static_cast<int>(std::ceil(style_.size));
    setFixedSize(side, side);
    fade_ = new ControlFade(iconButtonLook(false, false, isEnabled()), [this] { update(); }, this);
    connect(this, &QAbstractButton::pressed, this, [this] { refresh(ControlChange::press); });
    connect(this, &QAbstractButton::released, this, [this] { refresh(ControlChange::release); });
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
    const auto& look = fade_->current();
    QPainter painter(this);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, iconRadius, *this, look.fill, ControlPalette::clear, 0);
    const auto ink = resolve(look.ink, *this);
    if (glyph_) {
        painter.setRenderHint(QPainter::Antialiasing);
        glyph_(painter, bounds, ink);
        return;
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, text());
}

bool IconButton::hitButton(const QPoint& pos) const
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), iconRadius, iconRadius);
    return shape.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void IconButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    refresh(ControlChange::hover);
}

void IconButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    refresh(ControlChange::hover);
}

void IconButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // No disabled look of its own: the glyph and wash just stop answering the pointer.
    if (event->type() == QEvent::EnabledChange && fade_ != nullptr) refresh(ControlChange::press);
}

void IconButton::refresh(ControlChange change)
{
    fade_->moveTo(iconButtonLook(isDown(), hovered_, isEnabled()), transitionFor(change));
}

} // namespace kestrove::app
