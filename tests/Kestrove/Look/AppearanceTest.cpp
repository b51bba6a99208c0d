#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <vector>

namespace kestrove::app {
namespace {

TEST(Appearance, AForcedAppearanceHoldsForItsTreeAndGoesWithItsWidget)
{
    const QWidget plain;
    const Appearance own = appearanceOf(plain);
    const Appearance other = own == Appearance::dark ? Appearance::light : Appearance::dark;

    auto outer = std::make_unique<QWidget>();
    auto* middle = new QWidget(outer.get());
    auto* inner = new QWidget(middle);
    forceAppearance(*outer, other);
    EXPECT_EQ(appearanceOf(*inner), other);
    // The nearest forced ancestor decides, and forcing again replaces what was forced.
    forceAppearance(*middle, own);
    EXPECT_EQ(appearanceOf(*inner), own);
    EXPECT_EQ(appearanceOf(*outer), other);
    forceAppearance(*middle, other);
    EXPECT_EQ(appearanceOf(*inner), other);
    // Taken out of the forced tree, a widget shows the app's appearance again.
    inner->setParent(nullptr);
    EXPECT_EQ(appearanceOf(*inner), own);
    delete inner;

    // Widgets made after the forced ones are gone, often at their addresses, are not forced.
    outer.reset();
    std::vector<std::unique_ptr<QWidget>> later;
    for (int i = 0; i < 8; ++i) {
        later.push_back(std::make_unique<QWidget>());
        EXPECT_EQ(appearanceOf(*later.back()), own) << i;
    }
}

// A gallery's dark canvas reaches the views made under it at any time, as the app's appearance
// does, sheets too: a scroll area made after it fills itself with the dark canvas, not the light
// one. The app's palette is as it was once the canvas goes.
TEST(Appearance, AGalleryCanvasReachesTheViewsMadeUnderItLater)
{
    const QPalette before = QApplication::palette();
    {
        QWidget canvas;
        test::paintGalleryCanvas(canvas, Appearance::dark);
        const QColor dark = toQColor(Tokens::Palette::canvas.resolved(Appearance::dark));
        auto* scroll = new QScrollArea(&canvas);
        auto* sheet = new QDialog(&canvas);
        auto* inSheet = new QWidget(sheet);
        EXPECT_EQ(scroll->viewport()->palette().color(scroll->viewport()->backgroundRole()), dark);
        EXPECT_EQ(sheet->palette().color(QPalette::Window), dark);
        EXPECT_EQ(inSheet->palette().color(QPalette::Base), toQColor(Tokens::Palette::surface.resolved(Appearance::dark)));
    }
    EXPECT_EQ(QApplication::palette(), before);
}

} // namespace
} // namespace kestrove::app
