/*
 * Paints a checkbox's box and the button that sets a wrapping label beside it. checkBoxFace
 * reduces a button to three flags and drawCheckBox paints from those, so a control with another
 * kind of label can draw the same box. In AccentCheckbox one label rectangle, worked out from a
 * width, serves both the height asked of the layout and the painting, so the text wraps on screen
 * where it was measured to wrap.
 */
#include "Kestrove/Controls/AccentCheckbox.h"

#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int accentCheckboxGap = 10;
constexpr double disabledOpacity = 0.45;

} // namespace

CheckBoxFace checkBoxFace(const QAbstractButton& button)
{
    return {button.isChecked(), button.isDown(), button.isEnabled()};
}

void drawCheckBox(QPainter& painter, QPointF at, CheckBoxFace face, const QWidget& shownIn)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplied into the opacity the painter already has, so a caller that fades to 0.5 gets a
    // disabled box at 0.225; the restore below gives the caller its own opacity back.
    if (!face.enabled) painter.setOpacity(painter.opacity() * disabledOpacity);
    const QRectF square(at, QSizeF(checkBoxSide, checkBoxSide));
    if (face.on) {
        QPainterPath shape;
        shape.addRoundedRect(square, 4, 4);
        painter.fillPath(shape, resolve(face.pressed ? P::accentPressed : P::accent, shownIn));
        drawSymbol(painter, "checkmark", QRectF(at + QPointF(3.5, 3.5), QSizeF(9, 9)), resolve(P::onAccent, shownIn), 1.6);
    } else {
        // The border inside the square, its line on whole pixels.
        const QRectF border = square.adjusted(0.5, 0.5, -0.5, -0.5);
        // The pressed wash goes down before the border, so the line stays on top of it.
        if (face.pressed) {
            QPainterPath inside;
            inside.addRoundedRect(border, 3.5, 3.5);
            painter.fillPath(inside, resolve(P::pressed, shownIn));
        }
        painter.setPen(QPen(resolve(P::lineStrong, shownIn), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(border, 3.5, 3.5);
    }
    painter.restore();
}

AccentCheckbox::AccentCheckbox(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    new FocusMarkOver(*this, 4);
    setText(text);
    setCheckable(true);
    toggleByClicking(*this);
    setFont(systemFont(13));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF AccentCheckbox::labelBox(int width) const
{
    // At width 100 the label gets 100 - 16 - 10 = 74; at width 50 the 24 left over is raised to
    // 40. The height of 10000 only leaves room to wrap.
    const int textWidth = std::max(40, width - checkBoxSide - accentCheckboxGap);
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text());
    return QRectF(checkBoxSide + accentCheckboxGap, 0, textWidth, bounds.height());
}

QSize AccentCheckbox::sizeHint() const
{
    // Asks for the label on one line up to 560, so the widest hint is 586 and a longer label
    // wraps.
    const int width = checkBoxSide + accentCheckboxGap + std::min(560, fontMetrics().horizontalAdvance(text()));
    return {width, heightForWidth(width)};
}

int AccentCheckbox::heightForWidth(int width) const
{
    // The box is painted from 1 to 17, so even an empty label needs 17.
    return std::max(checkBoxSide + 1, static_cast<int>(std::ceil(labelBox(width).height())));
}

void AccentCheckbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One point below the top: the box stands beside the label's first line.
    drawCheckBox(painter, QPointF(0, 1), checkBoxFace(*this), *this);
    // drawCheckBox has restored the painter, so the label needs its own fade.
    painter.setOpacity(isEnabled() ? 1.0 : disabledOpacity);
    painter.setPen(resolve(P::text2, *this));
    painter.setFont(font());
    painter.drawText(labelBox(width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
}

} // namespace kestrove::app
