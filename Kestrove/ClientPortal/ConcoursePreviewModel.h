#pragma once

// Where the brand colour goes in the drawing of the client's page.

#include "KestroveKit/Design/RGBA.h"

#include <optional>
#include <string>

namespace kestrove::app {

struct ConcoursePreviewColours {
    // The brand name and the link.
    ThemedColor brandInk;
    ThemedColor headerCircle;
    // The dot and "WAITING ON YOU".
    ThemedColor label;
    ThemedColor card;
    ThemedColor button;

    friend bool operator==(const ConcoursePreviewColours&, const ConcoursePreviewColours&) = default;
};
ConcoursePreviewColours concoursePreviewColours(const std::optional<std::string>& colour);

// The logo's frame in the header: 16 high, as wide as its shape asks up to 80; a square without
// a height.
double previewLogoWidth(double imageWidth, double imageHeight);

} // namespace kestrove::app
