/*
 * Draws a capsule button whose ink and fill follow one hover level. Entering and leaving only
 * switch the fade, which asks for repaints while it runs, and each paint mixes the colours anew
 * from the level and the current palette. The pressed state bypasses the fade and is read straight
 * from the button.
 */
#include "Kestrove/ProjectPages/TimelinePill.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {

namespace {

// Shared by measuring and painting, so the width reserved matches the words drawn.
QFont pillFont() { return systemFont(12, QFont::Medium); }

} // namespace

TimelinePill::TimelinePill(std::string label, QWidget* parent) : QAbstractButton(parent), label_(std::move(label))
{
    new FocusMarkOver(*this, 6);
    setLiteralText(*this, qt(label_));
    setAccessibleName(qt(label_));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fade_ = new HoverFade(this, [this] { update(); });
    // The pressed look follows the button at once, without a fade of its own.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

QColor TimelinePill::inkNow() const
{
    return mixedColour(resolve(Tokens::Palette::text2, *this), resolve(Tokens::Palette::text1, *this), fade_->level());
}

QColor TimelinePill::fillNow() const
{
    // Pressed wins over hovered. Otherwise the hover colour's own alpha is scaled by the level: at
    // 0.5 it has half its alpha, and at 0 the fill is clear.
    if (isDown()) return resolve(Tokens::Palette::pressed, *this);
    QColor hover = resolve(Tokens::Palette::hover, *this);
    hover.setAlphaF(static_cast<float>(hover.alphaF() * fade_->level()));
    return hover;
}

QSize TimelinePill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    // Rounded up so the words are not squeezed: an advance of 40.3 plus 12 at each side is 64.3,
    // which gives 65.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(qt(label_)) + 2 * padding)),
            static_cast<int>(height)};
}

void TimelinePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.fillPath(capsulePath(box), fillNow());
    // Stroked inside the border: the line's middle half a point in.
    painter.setPen(QPen(resolve(Tokens::Palette::lineStrong, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsulePath(box.adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.setFont(pillFont());
    painter.setPen(inkNow());
    painter.drawText(box, Qt::AlignCenter, qt(label_));
}

bool TimelinePill::hovering() const noexcept
{
    return fade_->isOn();
}

void TimelinePill::enterEvent(QEnterEvent* event)
{
    fade_->setOn(true);
    QAbstractButton::enterEvent(event);
}

void TimelinePill::leaveEvent(QEvent* event)
{
    fade_->setOn(false);
    QAbstractButton::leaveEvent(event);
}

// Tests against the painted capsule, so a press in the corners of the rectangle outside its curve
// does not count as one on the button.
bool TimelinePill::hitButton(const QPoint& position) const
{
    return capsulePath(QRectF(rect())).contains(QPointF(position));
}

} // namespace kestrove::app
