/*
 * Works out whether a widget shows light or dark, and resolves themed colours for it. A forced
 * appearance also holds for the widget's descendants, because the lookup climbs the parents: the
 * nearest forced one wins, and the palette decides only where none is found.
 */
#include "Kestrove/Controls/Appearance.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrove::app {
namespace {

constexpr const char* forcedProperty = "kestroveAppearance";

int channel(double value)
{
    // Clamped before scaling, so 1.2 gives 255 and -0.1 gives 0; 0.5 becomes 127.5 and rounds to
    // 128.
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

Appearance appearanceOf(const QWidget& widget)
{
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
        const auto forced = at->property(forcedProperty);
        if (forced.isValid()) return forced.toInt() == static_cast<int>(Appearance::dark) ? Appearance::dark : Appearance::light;
    }
    return widget.palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

void forceAppearance(QWidget& widget, Appearance appearance)
{
    widget.setProperty(forcedProperty, static_cast<int>(appearance));
    widget.update();
}

QColor toQColor(const RGBA& colour)
{
    return QColor(channel(colour.red), channel(colour.green), channel(colour.blue), channel(colour.alpha));
}

QColor resolve(const ThemedColor& colour, const QWidget& widget)
{
    return toQColor(colour.resolved(appearanceOf(widget)));
}

} // namespace kestrove::app
