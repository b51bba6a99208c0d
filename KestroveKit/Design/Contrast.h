#pragma once

#include "KestroveKit/Design/RGBA.h"

// Legibility of one colour on another, by the WCAG 2 definitions.
namespace kestrove::Contrast {

// Relative luminance, 0 (black) to 1 (white); alpha is ignored.
double luminance(const RGBA& colour) noexcept;
// The foreground drawn over the background, opaque; the background's alpha is ignored.
RGBA composite(const RGBA& foreground, const RGBA& background) noexcept;
// From 1 to 21, in either order; both alphas are ignored, so composite a translucent colour first.
double ratio(const RGBA& a, const RGBA& b) noexcept;

} // namespace kestrove::Contrast
