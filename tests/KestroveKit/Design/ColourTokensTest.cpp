/*
 * Pins colour behaviour from hex text up to contrast. RGBA holds channels from 0 to 1 and converts
 * to and from hex, ThemedColor pairs a dark and a light RGBA, and the palette and route tokens are
 * built from these. The contrast functions then work on resolved RGBA values. Many expectations
 * are written in 255ths or as hex, so a failure in the hex tests tends to explain failures in the
 * token tests.
 */
#include "KestroveKit/Design/Contrast.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/KestroveKit/Design/DesignTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace kestrove {
namespace {

// Channels get a tolerance because they come from divisions or blending. Alpha is compared
// exactly, so a caller must expect the very value that was passed in or set.
void expectChannels(const RGBA& colour, double red, double green, double blue, double alpha)
{
    EXPECT_NEAR(colour.red, red, tolerance);
    EXPECT_NEAR(colour.green, green, tolerance);
    EXPECT_NEAR(colour.blue, blue, tolerance);
    EXPECT_EQ(colour.alpha, alpha);
}

TEST(RGBAHexTest, ParsesByTheStrictNumberRule)
{
    struct Case {
        const char* text;
        double red, green, blue; // in 255ths
    };
    // The text is read as one hexadecimal number and the low 24 bits become the channels. "#FFF"
    // is 0x000FFF, giving red 0, green 15 and blue 255; "#FF000080" loses its top FF and leaves
    // blue 128. One leading # or + is accepted, but spaces, a second #, a 0x prefix or a number
    // above 32 bits, such as nine F digits, give black.
    const Case cases[] = {
        {"#1E1F22", 30, 31, 34},
        {"1E1F22", 30, 31, 34},
        {"#1e1f22", 30, 31, 34},
        {"+FFFFFF", 255, 255, 255},
        // Not six digits: read as the number spelled, top byte outside the channels.
        {"#FFF", 0, 15, 255},
        {"#FF000080", 0, 0, 128},
        {"#000000FF", 0, 0, 255},
        // Everything that does not read gives black.
        {"", 0, 0, 0},
        {"#", 0, 0, 0},
        {"#GG0000", 0, 0, 0},
        {" #FFFFFF", 0, 0, 0},
        {"#FFFFFF ", 0, 0, 0},
        {"##FFFFFF", 0, 0, 0},
        {"#FFFFFFFFF", 0, 0, 0},
        {"#1FFFFFFFF", 0, 0, 0},
        {"-FFFFFF", 0, 0, 0},
        {"+", 0, 0, 0},
        {"-0", 0, 0, 0},
        {"0x123456", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Alpha does not come from the text, so 0.25 must survive even where the text is
        // unreadable and the channels fall back to black.
        expectChannels(RGBA(c.text, 0.25), c.red / 255, c.green / 255, c.blue / 255, 0.25);
    }
}

TEST(RGBAHexTest, WritesUpperCaseRoundingHalvesAwayFromZeroAndClamping)
{
    // NaN compares false with both bounds, so a plain clamp could let it through to the integer
    // conversion; the expected channel is 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        RGBA colour;
        const char* hex;
    };
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hex. Out-of-range 2 and -1 become FF
    // and 00, while 0.4 and 0.6 of a step round to 00 and 01. Alpha is not written.
    const Case cases[] = {
        {RGBA(1, 0.5, 0, 0.3), "#FF8000"},
        {RGBA(0, 0, 0, 1), "#000000"},
        {RGBA(30.0 / 255, 31.0 / 255, 34.0 / 255, 1), "#1E1F22"},
        {RGBA(2, -1, nan, 1), "#FF0000"},
        {RGBA(0.4 / 255, 0.6 / 255, 1, 1), "#0001FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour.hex(), c.hex);
}

TEST(RGBAHexTest, WritingAndReadingAgainKeepsTheChannels)
{
    // A step of 0.0371 is about 9.46 of the 255 levels, so the channels mostly fall between two
    // levels and really get rounded.
    for (double red = 0; red <= 1; red += 0.0371) {
        const RGBA colour(red, 1 - red, red * red, 1);
        const RGBA back(colour.hex(), 1);
        // Rounding to the nearest of 255 levels moves a channel by at most half a level, which is
        // 1/510.
        EXPECT_NEAR(back.red, colour.red, 1.0 / 510 + tolerance);
        EXPECT_NEAR(back.green, colour.green, 1.0 / 510 + tolerance);
        EXPECT_NEAR(back.blue, colour.blue, 1.0 / 510 + tolerance);
    }
}

TEST(ThemedColorTest, ResolvesPerAppearanceAndComparesEveryComponent)
{
    // Dark and light differ in alpha as well as in hue, so resolving must pick the whole colour
    // and not just its channels.
    expectChannels(Tokens::Palette::accentLine.resolved(Appearance::dark), 242.0 / 255, 196.0 / 255, 58.0 / 255, 0.5);
    expectChannels(Tokens::Palette::accentLine.resolved(Appearance::light), 122.0 / 255, 90.0 / 255, 0, 0.8);

    // One hex text with one alpha fills both appearances.
    const ThemedColor same("#F2C43A", 0.14);
    EXPECT_EQ(same.dark, same.light);
    EXPECT_EQ(ThemedColor("#FFFFFF", "#141414"), Tokens::Palette::inverse);
    // The dark text comes first and the light one second; swapping them gives a different colour.
    EXPECT_NE(ThemedColor("#FFFFFF", "#141414"), ThemedColor("#141414", "#FFFFFF"));
    EXPECT_NE(Tokens::Palette::hover, Tokens::Palette::pressed); // alphas differ only

    const std::unordered_set<ThemedColor> colours{Tokens::Palette::neutral, Tokens::Palette::text2,
                                                  Tokens::Palette::canvas};
    EXPECT_EQ(colours.size(), 2u); // neutral and text2 share their values
    // 0.0 and -0.0 compare equal, so these two colours are equal and must hash alike. Hashing the
    // raw bits would break that rule, and an unordered_set could then hold both.
    EXPECT_EQ(std::hash<RGBA>{}(RGBA(0, 0, 0, 1)), std::hash<RGBA>{}(RGBA(-0.0, 0, 0, 1)));
}

TEST(AppearanceTest, RawTextsMatchExactly)
{
    EXPECT_EQ(fromRawValue<Appearance>("dark"), Appearance::dark);
    EXPECT_EQ(fromRawValue<Appearance>("light"), Appearance::light);
    EXPECT_EQ(fromRawValue<Appearance>("Dark"), std::nullopt);
    EXPECT_EQ(fromRawValue<Appearance>(""), std::nullopt);
    EXPECT_EQ(rawValue(Appearance::light), "light");
    EXPECT_EQ(allCases<Appearance>(), (std::array{Appearance::dark, Appearance::light}));
}

TEST(PaletteTest, ConstantsCarryTheirHexAndAlphaPerAppearance)
{
    using namespace Tokens::Palette;
    struct Case {
        const char* name;
        ThemedColor colour;
        const char* darkHex;
        double darkAlpha;
        const char* lightHex;
        double lightAlpha;
    };
    // Hex and alpha are listed apart because hex() leaves alpha out. The light pairTileRing shows
    // why both matter: it keeps the channels of white, but alpha 0 makes it invisible.
    const Case cases[] = {
        {"canvas", canvas, "#1E1F22", 1, "#F2F2F0", 1},
        {"sunken", sunken, "#18191B", 1, "#E8E8E5", 1},
        {"hover", hover, "#F4F4F2", 0.06, "#141414", 0.05},
        {"accentTint", accentTint, "#F2C43A", 0.14, "#F2C43A", 0.26},
        {"focus", focus, "#F2C43A", 1, "#0050B5", 1},
        {"text4", text4, "#5C5E63", 1, "#A9AAAE", 1},
        {"accentPressed", accentPressed, "#DDB02A", 1, "#DDB02A", 1},
        {"infoFill", infoFill, "#0062CF", 0.22, "#0062CF", 0.10},
        {"neutralFill", neutralFill, "#A7A9AC", 0.12, "#4A4B4F", 0.08},
        {"runEndBoard", runEndBoard, "#141517", 1, "#26272B", 1},
        {"inset", inset, "#141414", 1, "#E0E0DC", 1},
        {"pairTileRing", pairTileRing, "#FFFFFF", 0.14, "#FFFFFF", 0},
        {"white", white, "#FFFFFF", 1, "#FFFFFF", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.colour.dark.hex(), c.darkHex);
        EXPECT_EQ(c.colour.dark.alpha, c.darkAlpha);
        EXPECT_EQ(c.colour.light.hex(), c.lightHex);
        EXPECT_EQ(c.colour.light.alpha, c.lightAlpha);
    }
}

TEST(PaletteTest, NamedListsPairLabelsWithTheirConstants)
{
    using namespace Tokens::Palette;
    const char* foregroundLabels[] = {"text1", "text2", "text3", "accentInk", "positive",
                                      "attention", "error", "info", "neutral"};
    // ASSERT stops the test here on a size mismatch; otherwise the loop could read past the end of
    // the labels.
    ASSERT_EQ(foregrounds.size(), std::size(foregroundLabels));
    for (std::size_t i = 0; i < foregrounds.size(); ++i)
        EXPECT_EQ(foregrounds[i].first, foregroundLabels[i]);
    // The loop compares labels alone, so these lines check that the colour stored beside a label
    // is the matching constant. An entry inserted in the middle of the list shifts the indexes.
    EXPECT_EQ(foregrounds[3].second, accentInk);
    EXPECT_EQ(foregrounds[8].second, neutral);
    ASSERT_EQ(backgrounds.size(), 3u);
    EXPECT_EQ(backgrounds[0].first, "canvas");
    EXPECT_EQ(backgrounds[2].second, raised);
}

TEST(RouteTest, EachRouteColourHasItsHexAndInk)
{
    struct Case {
        RouteColour route;
        const char* hex;
    };
    const Case cases[] = {
        {RouteColour::red, "#D9483F"},    {RouteColour::orange, "#E8692E"}, {RouteColour::yellow, "#F2C43A"},
        {RouteColour::lime, "#72B054"},   {RouteColour::green, "#1E8A4C"},  {RouteColour::blue, "#2D66B8"},
        {RouteColour::purple, "#A2479C"}, {RouteColour::brown, "#8F6A45"},  {RouteColour::grey, "#A7A9AC"},
        {RouteColour::shuttle, "#808183"}, {RouteColour::unknown, "#808183"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(Tokens::Route::color(c.route).hex(), c.hex);
        EXPECT_EQ(Tokens::Route::color(c.route).alpha, 1);
        // Yellow is the one route with dark ink; the others, including unknown, carry opaque
        // white.
        EXPECT_EQ(Tokens::Route::ink(c.route), c.route == RouteColour::yellow ? RGBA("#111111", 1) : RGBA(1, 1, 1, 1));
    }
    EXPECT_EQ(Tokens::Route::color(RouteColour::unknown), Tokens::Route::color(RouteColour::shuttle));
}

TEST(ContrastTest, LuminanceAndRatioFollowTheWCAGDefinition)
{
    const RGBA white(1, 1, 1, 1);
    const RGBA black(0, 0, 0, 1);
    // Exact equality requires the three channel weights, 0.2126, 0.7152 and 0.0722, to add up to 1
    // without a rounding error.
    EXPECT_EQ(Contrast::luminance(white), 1);
    EXPECT_EQ(Contrast::luminance(black), 0);
    // The ratio is (1 + 0.05) / (0 + 0.05) = 21. The lighter colour goes on top whatever the
    // argument order, so the result does not drop below 1.
    EXPECT_NEAR(Contrast::ratio(white, black), 21, tolerance);
    EXPECT_NEAR(Contrast::ratio(black, white), 21, tolerance);
    EXPECT_EQ(Contrast::ratio(Tokens::Palette::info.dark, Tokens::Palette::info.dark), 1);
    // Alpha plays no part.
    EXPECT_EQ(Contrast::luminance(RGBA(0.3, 0.6, 0.9, 0)), Contrast::luminance(RGBA(0.3, 0.6, 0.9, 1)));

    // At the threshold the straight division applies (0.04045 / 12.92), not the curve.
    EXPECT_NEAR(Contrast::luminance(RGBA(0.04045, 0, 0, 1)), 0.2126 * 0.04045 / 12.92, 1e-15);
    // 0.5 lies above the threshold, so the curve applies: ((0.5 + 0.055) / 1.055) to the power 2.4
    // is about 0.214, and the green weight brings it to about 0.153.
    EXPECT_NEAR(Contrast::luminance(RGBA(0, 0.5, 0, 1)), 0.7152 * std::pow(0.555 / 1.055, 2.4), 1e-15);
}

TEST(ContrastTest, PaletteRatios)
{
    using namespace Tokens::Palette;
    struct Case {
        ThemedColor foreground;
        ThemedColor background;
        Appearance appearance;
        double ratio;
    };
    // The ratios are written to two decimals, so the check below allows 0.005, half of the last
    // digit.
    const Case cases[] = {
        {text1, canvas, Appearance::dark, 14.96},
        {text1, canvas, Appearance::light, 16.44},
        {text3, canvas, Appearance::light, 5.60},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Contrast::ratio(c.foreground.resolved(c.appearance), c.background.resolved(c.appearance)),
                    c.ratio, 0.005);
}

TEST(ContrastTest, CompositeFlattensOverTheBackground)
{
    const RGBA background(0.2, 0.4, 0.6, 0.3);
    // The result is opaque although the background has alpha 0.3: the background's own alpha is
    // ignored. Foreground alpha 1 gives the foreground's channels, and alpha 0 gives the
    // background's.
    expectChannels(Contrast::composite(RGBA(0.9, 0.1, 0.5, 1), background), 0.9, 0.1, 0.5, 1);
    expectChannels(Contrast::composite(RGBA(0.9, 0.1, 0.5, 0), background), 0.2, 0.4, 0.6, 1);

    // Over black, half of F4 (244) is 122, or 7A, and half of F2 (242) is 121, or 79.
    const RGBA half = Contrast::composite(RGBA("#F4F4F2", 0.5), RGBA(0, 0, 0, 1));
    EXPECT_EQ(half.hex(), "#7A7A79");
    expectChannels(half, 122.0 / 255, 122.0 / 255, 121.0 / 255, 1);
}

} // namespace
} // namespace kestrove
