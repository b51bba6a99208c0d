/*
 * Checks that symbol names end up as something visible: an icon of the desktop's theme, art the
 * program draws, or a character of a font, with a dot for names that are not known. The painting
 * tests draw into off-screen images and count or compare pixels, and the dot of an unknown name is
 * their reference for a symbol that was not found. They need the icon theme to be available where
 * they run. The last test leaves painting aside and reads what a symbol tells assistive
 * technology.
 */
#include "Kestrove/Controls/SymbolGlyph.h"

#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <string>

namespace kestrove::app {
namespace {

// Paints onto a fully transparent square, so whatever has alpha afterwards was put there by the
// symbol. Images are comparable with each other only when made with the same side.
QImage paintedSymbol(std::string_view name, const QColor& colour, int side = 32)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawSymbol(painter, name, QRectF(0, 0, side, side), colour);
    // The painter must let go of the image before it is returned, as drawing may not be complete
    // until then.
    painter.end();
    return image;
}

// Counts each pixel with some alpha, faint antialiased edges included, so the number measures the
// extent of the mask and does not depend on the colour.
int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(SymbolGlyph, TheTableGivesTheDesktopsSymbolicIconNames)
{
    EXPECT_EQ(themeIconName("magnifyingglass"), "edit-find-symbolic");
    EXPECT_EQ(themeIconName("gearshape"), "emblem-system-symbolic");
    EXPECT_EQ(themeIconName("chevron.down"), "go-down-symbolic");
    EXPECT_EQ(themeIconName("trash"), "user-trash-symbolic");
    EXPECT_EQ(themeIconName("sunrise"), "daytime-sunrise-symbolic");
    EXPECT_EQ(themeIconName("no.such.symbol"), "");
    EXPECT_EQ(themeIconName("tray"), ""); // drawn instead
    // The table has no icon name for this symbol, just as for an unknown one, so this check is
    // what shows that it is covered.
    EXPECT_TRUE(hasSymbolArt("tray"));
}

TEST(SymbolGlyph, AThemeIconPaintsAsAMaskInTheColourAskedFor)
{
    // Set up before the first painting and read at the end, so a message Qt logs anywhere in
    // between fails the test.
    test::QtMessageGuard messages;
    const QColor ink(200, 30, 60);
    const QImage found = paintedSymbol("magnifyingglass", ink);
    // The off-screen platform names no theme: the symbols' own theme is looked in first.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("edit-find-symbolic")));
    EXPECT_GT(inkedPixels(found), 60);
    int solid = 0;
    for (int y = 0; y < found.height(); ++y)
        for (int x = 0; x < found.width(); ++x) {
            const QColor pixel = found.pixelColor(x, y);
            // Only fully opaque pixels can be held to the exact colour. At the edges of the mask,
            // premultiplied storage rounds the channels, so the colour read back may be slightly
            // off.
            if (pixel.alpha() != 255) continue;
            ++solid;
            EXPECT_EQ(pixel.rgb(), ink.rgb()) << x << "," << y;
        }
    // Without a minimum, an icon with no opaque pixels would skip each comparison above and still
    // pass.
    EXPECT_GT(solid, 20);
    // Rules out that the dot for unknown names was painted in place of the icon.
    EXPECT_NE(found, paintedSymbol("no.such.symbol", ink));
    // Another colour, the same mask.
    const QImage white = paintedSymbol("magnifyingglass", Qt::white);
    EXPECT_EQ(inkedPixels(white), inkedPixels(found));
    EXPECT_EQ(white.pixelColor(16, 16).alpha(), found.pixelColor(16, 16).alpha());
    EXPECT_TRUE(messages.takeMessages().empty());
}

// A symbol set as a character of a text is one its face, or a face it falls back on, holds: any
// other shows as a box.
TEST(SymbolGlyph, EachGlyphIsInAFace)
{
    const QFontMetricsF metrics(systemFont(13, QFont::DemiBold));
    for (const char* name : {"checkmark.circle", "exclamationmark.circle", "exclamationmark.octagon", "info.circle",
                             "circle.dashed", "xmark", "wifi.slash", "shippingbox", "person.2.fill", "arrow.clockwise",
                             "at"}) {
        // The first full code point is looked up, not the first 16-bit unit, because a symbol
        // outside the basic plane takes two units and half of a pair is not a character.
        EXPECT_TRUE(metrics.inFontUcs4(symbolGlyph(name).toUcs4().front())) << name;
    }
}

TEST(SymbolGlyph, AnUnknownNameStillPaintsItsDot)
{
    const QColor ink(20, 120, 220);
    const QImage dot = paintedSymbol("no.such.symbol", ink);
    // The centre of the 32-pixel square carries the full colour while the corner stays clear, so
    // the mark is a dot and not a filled square.
    EXPECT_EQ(dot.pixelColor(16, 16), ink);
    EXPECT_EQ(dot.pixelColor(1, 1).alpha(), 0);
}

TEST(SymbolGlyph, EverySymbolTheScreensNameHasAnIconOrArtNotTheDot)
{
    const QColor ink(0, 0, 0);
    // Painted at the same side, 24, and in the same colour as the symbols below. Images of
    // different size or ink would differ anyway, and the comparison would show nothing.
    const QImage dot = paintedSymbol("no.such.symbol", ink, 24);
    for (const char* name :
         {"sunrise", "square.grid.2x2", "tray", "plus", "chevron.down", "chevron.right", "magnifyingglass", "gearshape",
          "ellipsis.circle", "checkmark.circle", "exclamationmark.octagon", "doc.on.clipboard", "doc.on.doc",
          "arrow.clockwise", "moon", "sun.max", "building.2", "person.badge.plus", "plus.square", "waveform",
          "hand.raised", "arrow.right.circle", "person.crop.circle.badge.checkmark", "circle.dashed",
          "circle.dotted.circle", "play.circle", "eye", "checkmark.seal", "ticket", "return",
          "rectangle.portrait.and.arrow.right", "circle.fill", "bell", "trash", "pencil", "xmark", "calendar", "clock",
          "paperclip", "photo", "link", "arrow.up.right.square", "arrow.right", "xmark.circle.fill", "terminal",
          "checkmark", "exclamationmark.triangle", "chevron.up.chevron.down", "info.circle", "lock", "person.2.fill",
          "exclamationmark.bubble", "arrow.triangle.branch", "arrow.triangle.pull", "arrow.triangle.merge",
          "arrow.triangle.2.circlepath", "xmark.circle", "arrow.up.right", "chart.line.uptrend.xyaxis", "person.crop.circle",
          "ConcourseArch", "point.3.connected.trianglepath.dotted"}) {
        SCOPED_TRACE(name);
        const QImage painted = paintedSymbol(name, ink, 24);
        // An empty image would also differ from the dot, so some ink is asked for separately.
        EXPECT_GT(inkedPixels(painted), 10);
        EXPECT_NE(painted, dot);
    }
}

TEST(SymbolView, IsHeardOnlyWhereTheViewShowingItNamesWhatItMeans)
{
    QWidget row;
    auto* symbol = new SymbolView("checkmark.circle", 12, Tokens::Palette::positive, &row);
    row.show();
    // The symbol has no accessible name yet, and that alone keeps it out of what is read aloud,
    // although it is on screen.
    EXPECT_TRUE(kestrove::test::accessibleRead(*symbol).hidden) << "beside words that say it, a symbol is decoration";
    symbol->setAccessibleName(QStringLiteral("Text field"));
    // Read anew after the name is set. Naming a symbol that is already showing must be enough to
    // make it heard, as a graphic with that name.
    const auto read = kestrove::test::accessibleRead(*symbol);
    EXPECT_FALSE(read.hidden);
    EXPECT_EQ(read.role, QAccessible::Graphic);
    EXPECT_EQ(read.name, QStringLiteral("Text field"));
}

} // namespace
} // namespace kestrove::app
