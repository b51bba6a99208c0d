#include "KestroveKit/Design/RGBA.h"

#include "KestroveKit/Design/ValueHash.h"
#include "KestroveKit/Records/ConcourseColour.h"

namespace kestrove {

// The brand colours' writer: rounding halves away from zero, clamping, NaN as 0.
std::string RGBA::hex() const { return ConcourseColour::hex(red * 255, green * 255, blue * 255); }

} // namespace kestrove

std::size_t std::hash<kestrove::RGBA>::operator()(const kestrove::RGBA& colour) const noexcept
{
    return kestrove::design::hashValues(colour.red, colour.green, colour.blue, colour.alpha);
}

std::size_t std::hash<kestrove::ThemedColor>::operator()(const kestrove::ThemedColor& colour) const noexcept
{
    return kestrove::design::hashValues(colour.dark, colour.light);
}
