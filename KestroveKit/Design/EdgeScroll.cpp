#include "KestroveKit/Design/EdgeScroll.h"

#include <algorithm>

namespace kestrove::EdgeScroll {

double speed(double position, double start, double end) noexcept
{
    // A band is at most a third of the area, so the two bands never overlap.
    const double depth = std::min((end - start) / 3, band);
    if (!(depth > 0))
        return 0;
    const auto ramp = [](double d) {
        d = std::clamp(d, 0.0, 1.0);
        return minSpeed + (maxSpeed - minSpeed) * d * d;
    };
    if (position < start + depth)
        return -ramp(((start + depth) - position) / depth);
    if (position > end - depth)
        return ramp((position - (end - depth)) / depth);
    return 0;
}

} // namespace kestrove::EdgeScroll
