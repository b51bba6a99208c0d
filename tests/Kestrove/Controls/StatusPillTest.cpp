/*
 * Checks the pill's look first as plain values from statusPillLook, with no widget involved, and
 * then on live widgets through their size hints and painted pixels. The value tests run through
 * the mixes of plain and compact and through five tones, so the pixel test makes do with one tone
 * in both appearances. Its helper draws a widget onto a transparent image, which lets a test read
 * how opaque a spot is as well as its colour.
 */
#include "Kestrove/Controls/StatusPill.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/Tokens.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

TEST(StatusPill, LookFollowsPlainAndCompact)
{
    struct Case {
        bool plain;
        bool compact;
        double height;
        double padding;
        double symbol;
        double label;
        bool filled;
    };
    // Compact alone sets the height and both type sizes, and plain alone decides whether there is
    // a fill. Padding depends on both: 8 or 6 for a filled pill, 0 for a plain one.
    for (const auto& c : {Case{false, false, 22, 8, 10.5, 11.5, true}, Case{false, true, 18, 6, 9.5, 11, true},
                          Case{true, false, 22, 0, 10.5, 11.5, false}, Case{true, true, 18, 0, 9.5, 11, false}}) {
        const auto look = statusPillLook(Tone::attention, c.plain, c.compact);
        SCOPED_TRACE(testing::Message() << "plain " << c.plain << " compact " << c.compact);
        EXPECT_EQ(look.height, c.height);
        EXPECT_EQ(look.horizontalPadding, c.padding);
        EXPECT_EQ(look.symbolSize, c.symbol);
        EXPECT_EQ(look.labelSize, c.label);
        EXPECT_EQ(look.fill.has_value(), c.filled);
        // A plain pill keeps its symbol in the tone's colour; only its label turns grey.
        EXPECT_EQ(look.symbolColour, P::attention);
        EXPECT_EQ(look.labelColour, c.plain ? P::text2 : P::attention);
    }
}

TEST(StatusPill, EachToneHasItsColourAndFill)
{
    struct Case {
        Tone tone;
        ThemedColor colour;
        ThemedColor fill;
    };
    for (const auto& c : {Case{Tone::positive, P::positive, P::positiveFill},
                          Case{Tone::attention, P::attention, P::attentionFill}, Case{Tone::error, P::error, P::errorFill},
                          Case{Tone::info, P::info, P::infoFill}, Case{Tone::neutral, P::neutral, P::neutralFill}}) {
        const auto look = statusPillLook(c.tone, false, false);
        EXPECT_EQ(look.labelColour, c.colour);
        // The look's fill is optional, so this fails for a missing fill as well as for a wrong
        // one.
        EXPECT_EQ(look.fill, c.fill);
    }
}

TEST(StatusPill, TakesItsIdealSizeAndHeight)
{
    // Both pills carry the same word, but the compact one sets it at 11 rather than 11.5, so its
    // label may be narrower. The width check therefore asks for just 13.5 more than the plain pill
    // (9.5 + 4) and leaves the 12 of padding as slack.
    StatusPill compact("Blocked", std::string("exclamationmark.triangle"), Tone::error, false, true);
    StatusPill plain("Blocked", std::nullopt, Tone::error, true, false);
    EXPECT_EQ(compact.sizeHint().height(), 18);
    EXPECT_EQ(plain.sizeHint().height(), 22);
    // The symbol, the 4-point gap and 2 × 6 of padding come on top of the label.
    EXPECT_GT(compact.sizeHint().width(), plain.sizeHint().width() + 9.5 + 4);
    EXPECT_EQ(compact.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(compact.accessibleName(), "Blocked");

    // The hint is given the Mac's command sign and has to show the key this platform uses for it.
    KeyHint keys("⌘K");
    EXPECT_EQ(keys.keys(), "Ctrl+K");
    EXPECT_EQ(keys.sizeHint().height(), 17);
    EXPECT_GT(keys.sizeHint().width(), 10);
}

QImage rendered(QWidget& widget)
{
    // A widget that was never shown has had no layout, so it gets its ideal size here before the
    // image takes its size from it.
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the window's own ground out of the image:
    // whatever the widget does not paint stays at alpha 0.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(StatusPill, OnlyAFilledPillDrawsItsCapsuleInTheAppearanceShown)
{
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        StatusPill filled("Ready", std::nullopt, Tone::positive);
        StatusPill plain("Ready", std::nullopt, Tone::positive, true);
        // The appearance is forced before drawing because the themed colour is resolved for it;
        // the expected colour is resolved for the same one.
        forceAppearance(filled, appearance);
        forceAppearance(plain, appearance);
        // Inside the capsule's left end, clear of the label.
        const QColor fill = rendered(filled).pixelColor(3, 11);
        const QColor expected = toQColor(P::positiveFill.resolved(appearance));
        // A faint fill loses a little to premultiplied drawing.
        EXPECT_NEAR(fill.red(), expected.red(), 4);
        EXPECT_NEAR(fill.green(), expected.green(), 4);
        EXPECT_NEAR(fill.blue(), expected.blue(), 4);
        // Premultiplying scales the colour channels and leaves alpha as it is, so alpha gets the
        // tighter bound. The rounding error of the channels grows as alpha falls.
        EXPECT_NEAR(fill.alpha(), expected.alpha(), 1);
        EXPECT_EQ(rendered(plain).pixelColor(0, 0).alpha(), 0);
    }
}

} // namespace
} // namespace kestrove::app
