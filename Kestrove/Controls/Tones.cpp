/*
 * Maps each tone to its pair of palette colours in one switch, which both tone lookups read, so a
 * tone's ink and fill stay matched.
 */
#include "Kestrove/Controls/Tones.h"

#include "Kestrove/Look/Appearance.h"

namespace kestrove::app {

namespace {

struct ToneColours {
    const ThemedColor& colour;
    const ThemedColor& fill;
};

ToneColours coloursOf(Tone tone) noexcept
{
    namespace P = Tokens::Palette;
    switch (tone) {
    case Tone::positive: return {P::positive, P::positiveFill};
    case Tone::attention: return {P::attention, P::attentionFill};
    case Tone::error: return {P::error, P::errorFill};
    case Tone::info: return {P::info, P::infoFill};
    // Neutral leaves the switch for the return below, which also serves a value outside the
    // enumeration.
    case Tone::neutral: break;
    }
    return {P::neutral, P::neutralFill};
}

} // namespace

const ThemedColor& toneColor(Tone tone) noexcept
{
    return coloursOf(tone).colour;
}

const ThemedColor& toneFill(Tone tone) noexcept
{
    return coloursOf(tone).fill;
}

QColor contrastInk(RouteColour colour)
{
    return toQColor(Tokens::Route::ink(colour));
}

} // namespace kestrove::app
