#pragma once

// The five tones' colours and the named view colours, each with a dark and a light value that
// `resolve` (Appearance.h) picks by the appearance the widget shows.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"

#include <QColor>

namespace kestrove::app {

// The tone's foreground: symbols, marks and strong text.
const ThemedColor& toneColor(Tone tone) noexcept;
// The tone's soft background: pills, badges and notices.
const ThemedColor& toneFill(Tone tone) noexcept;

// The ink of a letter or number drawn on a route-coloured bullet; the same in both appearances.
QColor contrastInk(RouteColour colour);

// The views' colours by what they are for.
namespace ViewColor {
namespace P = Tokens::Palette;
inline constexpr const ThemedColor& canvas = P::canvas;
inline constexpr const ThemedColor& surface = P::surface;
inline constexpr const ThemedColor& raised = P::raised;
inline constexpr const ThemedColor& sunken = P::sunken;
inline constexpr const ThemedColor& wash = P::hover;
inline constexpr const ThemedColor& washStrong = P::pressed;
inline constexpr const ThemedColor& accentWash = P::accentWash;
inline constexpr const ThemedColor& accentTint = P::accentTint;
inline constexpr const ThemedColor& accentLine = P::accentLine;
inline constexpr const ThemedColor& line = P::line;
inline constexpr const ThemedColor& lineFaint = P::lineSoft;
inline constexpr const ThemedColor& lineStrong = P::lineStrong;
inline constexpr const ThemedColor& focus = P::focus;
inline constexpr const ThemedColor& text1 = P::text1;
inline constexpr const ThemedColor& text2 = P::text2;
inline constexpr const ThemedColor& text3 = P::text3;
inline constexpr const ThemedColor& text4 = P::text4;
inline constexpr const ThemedColor& onAccent = P::onAccent;
inline constexpr const ThemedColor& accent = P::accent;
inline constexpr const ThemedColor& accentHover = P::accentHover;
inline constexpr const ThemedColor& accentPressed = P::accentPressed;
inline constexpr const ThemedColor& accentSelection = P::accentFill;
inline constexpr const ThemedColor& accentInk = P::accentInk;
inline constexpr const ThemedColor& flapTile = P::flapFace;
inline constexpr const ThemedColor& flapTileLower = P::flapFaceDim;
inline constexpr const ThemedColor& flapGap = P::flapSeam;
inline constexpr const ThemedColor& flapText = P::flapText;
inline constexpr const ThemedColor& flapAccent = P::flapAccentText;
inline constexpr const ThemedColor& deep = P::runEndBoard;
inline constexpr const ThemedColor& ink = P::signBoard;
inline constexpr const ThemedColor& paper = P::white;
inline constexpr const ThemedColor& inset = P::inset;
inline constexpr const ThemedColor& signYellow = P::brandPlate;
inline constexpr const ThemedColor& signInk = P::brandInk;
inline constexpr const ThemedColor& inkFill = P::pairTile;
inline constexpr const ThemedColor& onInk = P::signText;
inline constexpr ThemedColor inkPressed{"#FFFFFF", 0.14};
} // namespace ViewColor

} // namespace kestrove::app
