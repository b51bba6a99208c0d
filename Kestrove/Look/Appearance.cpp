#include "Kestrove/Look/Appearance.h"

#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Platform/DesktopSettings.h"
#include "KestroveKit/Design/Tokens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace kestrove::app {
namespace {

// The widgets with a forced appearance. Looked up by address on every colour resolved: reading a
// named property walks the meta-object's property names on each widget up the tree.
std::unordered_map<const QWidget*, Appearance>& forcedAppearances()
{
    // Never torn down: a widget that outlives the program's statics still takes itself out.
    static auto* forced = new std::unordered_map<const QWidget*, Appearance>;
    return *forced;
}

int channel(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

Appearance appearanceOf(const QWidget& widget)
{
    const auto& forced = forcedAppearances();
    if (!forced.empty())
        for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget())
            if (const auto found = forced.find(at); found != forced.end()) return found->second;
    // The application's palette, not the widget's: a widget takes a new one only a turn of the
    // event loop later, and a style sheet can pin it for good.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark
                                                                               : Appearance::light;
}

void forceAppearance(QWidget& widget, Appearance appearance)
{
    auto& forced = forcedAppearances();
    if (forced.insert_or_assign(&widget, appearance).second)
        QObject::connect(&widget, &QObject::destroyed, [at = &widget] { forcedAppearances().erase(at); });
    // Its change event tells the widget, which then reads the appearance forced above.
    widget.setProperty("kestroveAppearance", static_cast<int>(appearance));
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

QColor darkSide(const ThemedColor& colour)
{
    return toQColor(colour.resolved(Appearance::dark));
}

QPalette appPalette(Appearance appearance)
{
    namespace P = Tokens::Palette;
    const auto colour = [appearance](const ThemedColor& themed) { return toQColor(themed.resolved(appearance)); };
    QPalette palette;
    palette.setColor(QPalette::Window, colour(P::canvas));
    palette.setColor(QPalette::WindowText, colour(P::text1));
    palette.setColor(QPalette::Base, colour(P::surface));
    palette.setColor(QPalette::AlternateBase, colour(P::sunken));
    palette.setColor(QPalette::Text, colour(P::text1));
    palette.setColor(QPalette::PlaceholderText, colour(P::text3));
    palette.setColor(QPalette::Button, colour(P::raised));
    palette.setColor(QPalette::ButtonText, colour(P::text1));
    palette.setColor(QPalette::ToolTipBase, colour(P::raised));
    palette.setColor(QPalette::ToolTipText, colour(P::text1));
    palette.setColor(QPalette::Highlight, colour(P::accent));
    palette.setColor(QPalette::HighlightedText, colour(P::onAccent));
    palette.setColor(QPalette::Link, colour(P::accentInk));
    palette.setColor(QPalette::Mid, colour(P::line));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colour(P::text4));
    return palette;
}

Appearance shownAppearance(AppearancePreference preference, DesktopColourScheme desktop, Appearance styleDefault)
{
    switch (preference) {
    case AppearancePreference::dark: return Appearance::dark;
    case AppearancePreference::light: return Appearance::light;
    case AppearancePreference::system: break;
    }
    switch (desktop) {
    case DesktopColourScheme::dark: return Appearance::dark;
    case DesktopColourScheme::light: return Appearance::light;
    case DesktopColourScheme::noPreference: break;
    }
    return styleDefault;
}

void applyAppearance(AppearancePreference preference, DesktopColourScheme desktop)
{
    // A platform theme's palette is the only other sign of the desktop's scheme Qt gives.
    const Appearance styleDefault =
        QApplication::style()->standardPalette().color(QPalette::Window).lightness() < 128 ? Appearance::dark
                                                                                           : Appearance::light;
    QApplication::setPalette(appPalette(shownAppearance(preference, desktop, styleDefault)));
    // Views that draw from the tokens redraw now, not when their palette catches up.
    for (auto* window : QApplication::topLevelWidgets()) window->update();
}

void applyAppearance(AppearancePreference preference)
{
    applyAppearance(preference, DesktopColourScheme::noPreference);
}

} // namespace kestrove::app
