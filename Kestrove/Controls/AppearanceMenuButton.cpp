#include "Kestrove/Controls/AppearanceMenuButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"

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

void AppearanceMenuButton::paintEvent(QPaintEvent* event)
{
    followAppearance();
    QToolButton::paintEvent(event);
}

void AppearanceMenuButton::followAppearance()
{
    const Appearance shown = appearanceOf(*this);
    if (shown == inkDrawnIn_) return;
    inkDrawnIn_ = shown;
    setIcon(symbolMenuIcon("ellipsis", *this, Tokens::Palette::text2));
}

} // namespace kestrove::app
