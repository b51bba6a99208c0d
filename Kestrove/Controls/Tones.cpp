#include "Kestrove/Controls/Tones.h"

#include "Kestrove/Controls/Appearance.h"

namespace kestrove::app {

const ThemedColor& toneColor(Tone tone) noexcept
{
    namespace P = Tokens::Palette;
    switch (tone) {
    case Tone::positive: return P::positive;
    case Tone::attention: return P::attention;
    case Tone::error: return P::error;
    case Tone::info: return P::info;
    case Tone::neutral: return P::neutral;
    }
    return P::neutral;
}

const ThemedColor& toneFill(Tone tone) noexcept
{
    namespace P = Tokens::Palette;
    switch (tone) {
    case Tone::positive: return P::positiveFill;
    case Tone::attention: return P::attentionFill;
    case Tone::error: return P::errorFill;
    case Tone::info: return P::infoFill;
    case Tone::neutral: return P::neutralFill;
    }
    return P::neutralFill;
}

QColor contrastInk(RouteColour colour)
{
    return toQColor(Tokens::Route::ink(colour));
}

} // namespace kestrove::app
