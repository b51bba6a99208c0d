#include "KestroveKit/Design/Contrast.h"

#include <algorithm>
#include <cmath>

namespace kestrove::Contrast {

namespace {

double linear(double channel) noexcept
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double luminance(const RGBA& colour) noexcept
{
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

RGBA composite(const RGBA& foreground, const RGBA& background) noexcept
{
    const double a = foreground.alpha;
    return RGBA(foreground.red * a + background.red * (1 - a), foreground.green * a + background.green * (1 - a),
                foreground.blue * a + background.blue * (1 - a), 1);
}

double ratio(const RGBA& a, const RGBA& b) noexcept
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace kestrove::Contrast
