#pragma once

// Colours of the design tokens as the widget's appearance shows them.

#include "KestroveKit/Design/RGBA.h"

#include <QColor>
#include <QPalette>

class QWidget;

namespace kestrove::app {

enum class AppearancePreference;
enum class DesktopColourScheme;

// The appearance a widget shows: the one forced on it or an ancestor (forceAppearance), else the
// lightness of the application's window colour.
Appearance appearanceOf(const QWidget& widget);
// Draws `widget` and what it holds in one appearance whatever the app's.
void forceAppearance(QWidget& widget, Appearance appearance);

QColor toQColor(const RGBA& colour);
QColor resolve(const ThemedColor& colour, const QWidget& widget);
// For surfaces that stay dark in both appearances (the sign boards, the setup rail).
QColor darkSide(const ThemedColor& colour);

// The application palette of one appearance, from the design tokens.
QPalette appPalette(Appearance appearance);
// The appearance the app shows: the one chosen, else the desktop's colour scheme, else that of the
// style's own palette (`styleDefault`).
Appearance shownAppearance(AppearancePreference preference, DesktopColourScheme desktop, Appearance styleDefault);
// Sets the application's palette to the appearance shown and redraws every window in it.
void applyAppearance(AppearancePreference preference, DesktopColourScheme desktop);
// As when the desktop states no colour scheme.
void applyAppearance(AppearancePreference preference);

} // namespace kestrove::app
