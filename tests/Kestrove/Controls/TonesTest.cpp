/*
 * Pins the values the app's tones and named colours give in dark and light appearance, so a
 * changed shade or opacity fails here. The tone checks read the themed pairs directly, while the
 * widget check goes through `resolve`, which picks one side of a pair by the appearance forced on
 * the widget. The last check covers the ink drawn on route bullets.
 */
#include "Kestrove/Controls/Tones.h"

#include "Kestrove/Look/Appearance.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

using app::Tone;

// One row per tone. The hex strings leave out opacity, so a fill's alpha stands beside its hex,
// and the tone's own colour needs none because it must be opaque.
struct ToneCase {
    Tone tone;
    const char* colourDark;
    const char* colourLight;
    const char* fillDark;
    double fillDarkAlpha;
    const char* fillLight;
    double fillLightAlpha;
};

TEST(TonesTest, EachToneHasItsColourAndTranslucentFillInBothAppearances)
{
    const ToneCase cases[] = {
        {Tone::positive, "#4CC57E", "#007D38", "#00933C", 0.2, "#00933C", 0.1},
        {Tone::attention, "#FF8A50", "#C2410C", "#FF6319", 0.16, "#FF6319", 0.12},
        {Tone::error, "#FF6A61", "#D0281E", "#EE352E", 0.16, "#EE352E", 0.1},
        {Tone::info, "#6EA2FF", "#0050B5", "#0062CF", 0.22, "#0062CF", 0.1},
        {Tone::neutral, "#BDBEC2", "#4A4B4F", "#A7A9AC", 0.12, "#4A4B4F", 0.08},
    };
    for (const auto& c : cases) {
        // The dark hex differs in every row, so it names the failing tone.
        SCOPED_TRACE(c.colourDark);
        const auto& colour = app::toneColor(c.tone);
        const auto& fill = app::toneFill(c.tone);
        EXPECT_EQ(colour.dark.hex(), c.colourDark);
        EXPECT_EQ(colour.light.hex(), c.colourLight);
        EXPECT_EQ(colour.dark.alpha, 1);
        EXPECT_EQ(colour.light.alpha, 1);
        EXPECT_EQ(fill.dark.hex(), c.fillDark);
        EXPECT_EQ(fill.light.hex(), c.fillLight);
        EXPECT_DOUBLE_EQ(fill.dark.alpha, c.fillDarkAlpha);
        EXPECT_DOUBLE_EQ(fill.light.alpha, c.fillLightAlpha);
    }
    EXPECT_EQ(app::toneColor(Tone::neutral), app::ViewColor::text2);
}

TEST(TonesTest, AWidgetDrawsTheValueOfTheAppearanceItShows)
{
    QWidget widget;
    app::forceAppearance(widget, Appearance::dark);
    EXPECT_EQ(app::resolve(app::toneColor(Tone::info), widget), QColor(0x6E, 0xA2, 0xFF));
    EXPECT_EQ(app::resolve(app::ViewColor::sunken, widget), QColor(0x18, 0x19, 0x1B));
    // The same widget switches appearance, so a colour kept from the dark pass would fail below.
    app::forceAppearance(widget, Appearance::light);
    EXPECT_EQ(app::resolve(app::toneColor(Tone::info), widget), QColor(0x00, 0x50, 0xB5));
    EXPECT_EQ(app::resolve(app::ViewColor::sunken, widget), QColor(0xE8, 0xE8, 0xE5));
}

TEST(TonesTest, TheNamedColoursThatDifferFromThePaletteNames)
{
    EXPECT_EQ(app::ViewColor::wash, ThemedColor(RGBA("#F4F4F2", 0.06), RGBA("#141414", 0.05)));
    EXPECT_EQ(app::ViewColor::lineFaint, ThemedColor(RGBA("#F4F4F2", 0.07), RGBA("#141414", 0.07)));
    // Both sides share one hex and differ only in alpha, 0.14 against 0.22, so equality has to
    // take alpha into account.
    EXPECT_EQ(app::ViewColor::accentSelection, ThemedColor(RGBA("#F2C43A", 0.14), RGBA("#F2C43A", 0.22)));
    EXPECT_EQ(app::ViewColor::inkPressed, ThemedColor(RGBA("#FFFFFF", 0.14), RGBA("#FFFFFF", 0.14)));
    EXPECT_EQ(app::ViewColor::deep, ThemedColor("#141517", "#26272B"));
}

TEST(TonesTest, OnlyYellowBulletsTakeDarkInk)
{
    // The colours are listed by hand, `unknown` included: a new one goes untested until it is
    // added.
    for (const auto colour : {RouteColour::red, RouteColour::orange, RouteColour::lime, RouteColour::green,
                              RouteColour::blue, RouteColour::purple, RouteColour::brown, RouteColour::grey,
                              RouteColour::shuttle, RouteColour::unknown})
        EXPECT_EQ(app::contrastInk(colour), QColor(Qt::white));
    EXPECT_EQ(app::contrastInk(RouteColour::yellow), QColor(0x11, 0x11, 0x11));
}

} // namespace
} // namespace kestrove::test
