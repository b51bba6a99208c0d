/*
 * Works out, without any widget, which colours the drawn portal page uses for a given brand colour
 * and how wide its logo is.
 */
#include "Kestrove/ClientPortal/ConcoursePreviewModel.h"

#include "Kestrove/ClientPortal/ConcoursePalette.h"
#include "KestroveKit/Records/ConcourseColour.h"

#include <algorithm>

namespace kestrove::app {

namespace CP = ConcoursePalette;

ConcoursePreviewColours concoursePreviewColours(const std::optional<std::string>& colour)
{
    const auto normal = ConcourseColour::normalized(colour);
    const bool readsOnWhite = ConcourseColour::isReadable(normal);
    const auto fixed = [](const std::string& hex) { return ThemedColor(hex, 1); };
    ConcoursePreviewColours colours{CP::ink, CP::rule, CP::inkMuted, CP::unbrandedTint, CP::unbranded};
    if (!normal) return colours;
    // A colour that normalizes but does not read on white still colours label, button and card;
    // only the name and header circle keep their defaults.
    if (readsOnWhite) {
        colours.brandInk = fixed(*normal);
        colours.headerCircle = CP::headerCircle;
    }
    colours.label = fixed(*normal);
    colours.button = fixed(*normal);
    if (const auto tint = ConcourseColour::tint(normal)) colours.card = fixed(*tint);
    return colours;
}

double previewLogoWidth(double imageWidth, double imageHeight)
{
    if (imageHeight <= 0) return 16;
    // 300 by 100 gives 48; 1000 by 100 would give 160 and is held to 80.
    return std::min(80.0, 16 * imageWidth / imageHeight);
}

} // namespace kestrove::app
