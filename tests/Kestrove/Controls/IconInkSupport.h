#pragma once

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModelTypes.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QImage>

namespace kestrove::test {

// The lightness of a symbol icon's ink as drawn now; -1 when it draws nothing.
inline int iconInkLightness(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // The most opaque pixel carries the ink itself, not its blend into the edge.
    int alpha = 0;
    int lightness = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > alpha) {
                alpha = pixel.alpha();
                lightness = pixel.lightness();
            }
    return lightness;
}

struct AppearanceInks {
    int light = -1;
    int dark = -1;
    int lightAgain = -1;
};

// The lightness of `button`'s icon as made in the light appearance, then drawn in dark and in light
// again; the app follows the system's appearance afterwards.
inline AppearanceInks inksAcrossAppearances(QAbstractButton& button)
{
    AppearanceInks inks;
    inks.light = iconInkLightness(button.icon());
    app::applyAppearance(app::AppearancePreference::dark);
    button.grab();
    inks.dark = iconInkLightness(button.icon());
    app::applyAppearance(app::AppearancePreference::light);
    button.grab();
    inks.lightAgain = iconInkLightness(button.icon());
    app::applyAppearance(app::AppearancePreference::system);
    return inks;
}

} // namespace kestrove::test
