#pragma once

namespace kestrove {

// How far a computed timing or colour channel may stray from the figure written in a test.
inline constexpr double tolerance = 1e-12;

} // namespace kestrove
