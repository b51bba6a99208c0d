#pragma once

// The speed at which a scrolling area scrolls itself while a card is dragged near one of its ends:
// faster the closer the pointer comes to the end.
namespace kestrove::EdgeScroll {

// The deepest an edge band reaches into the area, in points.
inline constexpr double band = 40;
// Points per second as soon as the pointer enters a band.
inline constexpr double minSpeed = 80;
// Points per second at the outer end of a band and beyond.
inline constexpr double maxSpeed = 720;

// Along the scroll axis, start below end. Negative scrolls towards the start, positive towards
// the end, 0 not at all.
double speed(double position, double start, double end) noexcept;

} // namespace kestrove::EdgeScroll
