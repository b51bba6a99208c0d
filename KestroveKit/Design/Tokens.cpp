/*
 * Evaluates a timing curve in both directions with one solver: value() finds the parameter from x
 * and reads y, and time() swaps the axes. The search relies on the solved coordinate never
 * falling, which control values from 0 to 1 ensure.
 */
#include "KestroveKit/Design/Tokens.h"

#include "KestroveKit/Design/ValueHash.h"

namespace kestrove::Tokens::Motion {

namespace {

double bezier(double s, double c1, double c2) noexcept
{
    const double u = 1 - s;
    return 3 * u * u * s * c1 + 3 * u * s * s * c2 + s * s * s;
}

// Bisection on the curve parameter: a fixed 40 steps, no allocation, settles to within 2^-40.
double solve(double target, double solveC1, double solveC2, double outC1, double outC2) noexcept
{
    // Negated so that NaN also ends here.
    if (!(target > 0))
        return 0;
    if (target >= 1)
        return 1;
    double low = 0;
    double high = 1;
    for (int step = 0; step < 40; ++step) {
        const double mid = (high + low) * 0.5;
        // `high` stays a point where the curve has reached the target, `low` one where it has not.
        if (bezier(mid, solveC1, solveC2) >= target)
            high = mid;
        else
            low = mid;
    }
    return bezier(high, outC1, outC2);
}

} // namespace

double Curve::value(double t) const noexcept { return solve(t, x1, x2, y1, y2); }

double Curve::time(double p) const noexcept { return solve(p, y1, y2, x1, x2); }

} // namespace kestrove::Tokens::Motion

std::size_t std::hash<kestrove::Tokens::Motion::Curve>::operator()(
    const kestrove::Tokens::Motion::Curve& curve) const noexcept
{
    return kestrove::design::hashValues(curve.x1, curve.y1, curve.x2, curve.y2);
}
