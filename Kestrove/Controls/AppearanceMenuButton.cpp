/*
 * A menu button that keeps its icon in step with the appearance around it and can paint itself
 * faded. Each paint checks the appearance first, then either leaves the drawing to QToolButton or
 * draws the same control through a painter of lower opacity.
 */
#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace kestrove::app {

AppearanceMenuButton::AppearanceMenuButton(const QString& toolTip, const QString& accessibleName, QWidget* parent)
    : QToolButton(parent)
{
    new FocusMarkOver(*this, 6);
    setAutoRaise(true);
    setFixedSize(22, 22);
    setToolTip(toolTip);
    setAccessibleName(accessibleName);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    followAppearance();
}

void AppearanceMenuButton::setInkOpacity(double opacity)
{
    if (opacity == inkOpacity_) return;
    inkOpacity_ = opacity;
    update();
}

void AppearanceMenuButton::paintEvent(QPaintEvent* event)
{
    followAppearance();
    if (inkOpacity_ >= 1) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setOpacity(inkOpacity_);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
}

void AppearanceMenuButton::followAppearance()
{
    const Appearance shown = appearanceOf(*this);
    // Empty at first, so the constructor's call makes the first icon. Later the early return
    // matters within paintEvent: setIcon asks for a repaint, and setting it on every paint would
    // keep the button painting without end.
    if (shown == inkDrawnIn_) return;
    inkDrawnIn_ = shown;
    setIcon(symbolMenuIcon("ellipsis", *this, Tokens::Palette::text2));
}

} // namespace kestrove::app
