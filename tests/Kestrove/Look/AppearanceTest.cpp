#include "Kestrove/Look/Appearance.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kestrove::app
