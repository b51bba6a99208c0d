#pragma once

#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/SharedEnums.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

// The app's design vocabulary: colours, sizes, type and motion. Every value is fixed at build
// time, so reading one never parses or allocates.
namespace kestrove::Tokens {

namespace Palette {

inline constexpr ThemedColor canvas{"#1E1F22", "#F2F2F0"};
inline constexpr ThemedColor surface{"#26272B", "#FFFFFF"};
inline constexpr ThemedColor raised{"#303136", "#FFFFFF"};
inline constexpr ThemedColor sunken{"#18191B", "#E8E8E5"};
inline constexpr ThemedColor hover{RGBA{"#F4F4F2", 0.06}, RGBA{"#141414", 0.05}};
inline constexpr ThemedColor pressed{RGBA{"#F4F4F2", 0.10}, RGBA{"#141414", 0.09}};
inline constexpr ThemedColor accentWash{RGBA{"#F2C43A", 0.08}, RGBA{"#F2C43A", 0.14}};
inline constexpr ThemedColor accentTint{RGBA{"#F2C43A", 0.14}, RGBA{"#F2C43A", 0.26}};
inline constexpr ThemedColor accentLine{RGBA{"#F2C43A", 0.5}, RGBA{"#7A5A00", 0.8}};
inline constexpr ThemedColor line{"#3A3B40", "#DCDCD8"};
inline constexpr ThemedColor lineSoft{RGBA{"#F4F4F2", 0.07}, RGBA{"#141414", 0.07}};
inline constexpr ThemedColor lineStrong{"#76787E", "#808186"};
inline constexpr ThemedColor focus{"#F2C43A", "#0050B5"};
inline constexpr ThemedColor text1{"#F4F4F2", "#141414"};
inline constexpr ThemedColor text2{"#BDBEC2", "#4A4B4F"};
inline constexpr ThemedColor text3{"#9A9CA1", "#5F6065"};
inline constexpr ThemedColor text4{"#5C5E63", "#A9AAAE"};
inline constexpr ThemedColor onAccent{"#111111", "#111111"};
inline constexpr ThemedColor accent{"#F2C43A", "#F2C43A"};
inline constexpr ThemedColor accentHover{"#F6D063", "#F6D063"};
inline constexpr ThemedColor accentPressed{"#DDB02A", "#DDB02A"};
inline constexpr ThemedColor accentFill{RGBA{"#F2C43A", 0.14}, RGBA{"#F2C43A", 0.22}};
inline constexpr ThemedColor accentInk{"#F2C43A", "#7A5A00"};
inline constexpr ThemedColor positive{"#4CC57E", "#007D38"};
inline constexpr ThemedColor positiveFill{RGBA{"#00933C", 0.2}, RGBA{"#00933C", 0.1}};
inline constexpr ThemedColor attention{"#FF8A50", "#C2410C"};
inline constexpr ThemedColor attentionFill{RGBA{"#FF6319", 0.16}, RGBA{"#FF6319", 0.12}};
inline constexpr ThemedColor error{"#FF6A61", "#D0281E"};
inline constexpr ThemedColor errorFill{RGBA{"#EE352E", 0.16}, RGBA{"#EE352E", 0.10}};
inline constexpr ThemedColor info{"#6EA2FF", "#0050B5"};
inline constexpr ThemedColor infoFill{RGBA{"#0062CF", 0.22}, RGBA{"#0062CF", 0.10}};
inline constexpr ThemedColor neutral{"#BDBEC2", "#4A4B4F"};
inline constexpr ThemedColor neutralFill{RGBA{"#A7A9AC", 0.12}, RGBA{"#4A4B4F", 0.08}};
inline constexpr ThemedColor flapFace{"#2C2D31", "#2C2D31"};
inline constexpr ThemedColor flapFaceDim{"#242528", "#242528"};
inline constexpr ThemedColor flapSeam{"#0E0E10", "#0E0E10"};
inline constexpr ThemedColor flapText{"#F4F4F2", "#F4F4F2"};
inline constexpr ThemedColor flapAccentText{"#F2C43A", "#F2C43A"};
inline constexpr ThemedColor runEndBoard{"#141517", "#26272B"};
inline constexpr ThemedColor signBoard{"#141414", "#141414"};
inline constexpr ThemedColor signText{"#FFFFFF", "#FFFFFF"};
inline constexpr ThemedColor inset{"#141414", "#E0E0DC"};
inline constexpr ThemedColor inverse{"#FFFFFF", "#141414"};
inline constexpr ThemedColor brandPlate{"#F2C43A", "#F2C43A"};
inline constexpr ThemedColor brandInk{"#111111", "#111111"};
inline constexpr ThemedColor pairTile{"#141414", "#141414"};
inline constexpr ThemedColor pairTileBorder{"#FFFFFF", "#FFFFFF"};
inline constexpr ThemedColor pairTileRing{RGBA{"#FFFFFF", 0.14}, RGBA{"#FFFFFF", 0}};
inline constexpr ThemedColor white{"#FFFFFF", "#FFFFFF"};

// The colours that carry text or meaning, and the backgrounds they must stay legible on.
inline constexpr std::array<std::pair<std::string_view, ThemedColor>, 9> foregrounds{{
    {"text1", text1},
    {"text2", text2},
    {"text3", text3},
    {"accentInk", accentInk},
    {"positive", positive},
    {"attention", attention},
    {"error", error},
    {"info", info},
    {"neutral", neutral},
}};
inline constexpr std::array<std::pair<std::string_view, ThemedColor>, 3> backgrounds{{
    {"canvas", canvas},
    {"surface", surface},
    {"raised", raised},
}};

} // namespace Palette

// Route colours are the same in both appearances and always opaque.
namespace Route {

constexpr std::string_view hex(RouteColour colour) noexcept
{
    switch (colour) {
    case RouteColour::red: return "#D9483F";
    case RouteColour::orange: return "#E8692E";
    case RouteColour::yellow: return "#F2C43A";
    case RouteColour::lime: return "#72B054";
    case RouteColour::green: return "#1E8A4C";
    case RouteColour::blue: return "#2D66B8";
    case RouteColour::purple: return "#A2479C";
    case RouteColour::brown: return "#8F6A45";
    case RouteColour::grey: return "#A7A9AC";
    case RouteColour::shuttle:
    case RouteColour::unknown: return "#808183";
    }
    return "#808183";
}

constexpr RGBA color(RouteColour colour) noexcept { return RGBA(hex(colour), 1); }

// Text and marks drawn on the route colour.
constexpr RGBA ink(RouteColour colour) noexcept
{
    return colour == RouteColour::yellow ? RGBA("#111111", 1) : RGBA("#FFFFFF", 1);
}

} // namespace Route

namespace Space {
inline constexpr double s2 = 2;
inline constexpr double s4 = 4;
inline constexpr double s6 = 6;
inline constexpr double s8 = 8;
inline constexpr double s12 = 12;
inline constexpr double s16 = 16;
inline constexpr double s20 = 20;
inline constexpr double s24 = 24;
inline constexpr double s32 = 32;
inline constexpr double s40 = 40;
inline constexpr double s48 = 48;
inline constexpr double s64 = 64;
} // namespace Space

namespace Radius {
inline constexpr double r3 = 3;
inline constexpr double r4 = 4;
inline constexpr double r6 = 6;
inline constexpr double r8 = 8;
inline constexpr double r10 = 10;
inline constexpr double r12 = 12;
} // namespace Radius

namespace Layout {
inline constexpr double layout1 = 0.22;
inline constexpr double layout2 = 24;
inline constexpr double layout3 = 28;
inline constexpr double layout4 = 36;
inline constexpr double layout5 = 22;
inline constexpr double layout6 = 28;
inline constexpr double layout7 = 34;
inline constexpr double layout8 = 28;
inline constexpr double layout9 = 232;
// The ideal width of the Task page's inspector column (between 280 and 360).
inline constexpr double layout10 = 300;
inline constexpr double layout11 = 52;
} // namespace Layout

// Font sizes, largest first, and tracking factors (letter spacing = font size × factor).
namespace TypeScale {
inline constexpr double size34 = 34;
inline constexpr double size28 = 28;
inline constexpr double size22 = 22;
inline constexpr double size18 = 18;
inline constexpr double size15 = 15;
inline constexpr double size13 = 13;
inline constexpr double size12 = 12;
inline constexpr double size11 = 11;
inline constexpr double trackingTight = -0.04;
inline constexpr double trackingSnug = -0.03;
inline constexpr double trackingWide = 0.22;
} // namespace TypeScale

// Durations in seconds, then the two easing curves.
namespace Motion {

inline constexpr double ms80 = 0.08;
inline constexpr double ms120 = 0.12;
inline constexpr double ms160 = 0.16;
inline constexpr double ms180 = 0.18;
inline constexpr double ms220 = 0.22;
inline constexpr double ms260 = 0.26;
inline constexpr double ms320 = 0.32;
inline constexpr double appearStagger = 0.024;
inline constexpr double appearStaggerLimit = 0.144;
inline constexpr double appearWindow = 0.35;
inline constexpr double flipTime = 0.24;
inline constexpr double flipStagger = 0.024;
inline constexpr double ms400 = 0.4;
inline constexpr double cardSpacing = 0.12;
inline constexpr double scramblePeriod = 0.65;

// A cubic Bézier timing curve from (0, 0) to (1, 1) with inner control points (x1, y1) and
// (x2, y2), as CSS's cubic-bezier().
struct Curve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    // The eased progress at time fraction t: 0 up to t = 0 (and for NaN), 1 from t = 1.
    double value(double t) const noexcept;
    // The inverse: the time fraction at which the curve reaches progress p.
    double time(double p) const noexcept;

    friend constexpr bool operator==(const Curve&, const Curve&) = default;
};

inline constexpr Curve easeOutStrong{0.16, 1, 0.3, 1};
inline constexpr Curve easeOutGentle{0.25, 1, 0.5, 1};
// The system's own ease-out.
inline constexpr Curve easeOutSystem{0, 0, 0.58, 1};
// The system's own ease-in-out, the short motion under Reduce Motion.
inline constexpr Curve easeInOutSystem{0.42, 0, 0.58, 1};

} // namespace Motion

} // namespace kestrove::Tokens

template <>
struct std::hash<kestrove::Tokens::Motion::Curve> {
    std::size_t operator()(const kestrove::Tokens::Motion::Curve& curve) const noexcept;
};
