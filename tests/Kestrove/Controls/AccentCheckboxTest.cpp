#include "Kestrove/Controls/AccentCheckbox.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace kestrove::test {
namespace {

using namespace app;
namespace P = Tokens::Palette;

QImage checkBoxDrawn(CheckBoxFace face, const QWidget& shownIn)
{
    QImage image(checkBoxSide, checkBoxSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawCheckBox(painter, QPointF(0, 0), face, shownIn);
    return image;
}

// A faint colour keeps few steps of its hue in a premultiplied pixel: the closeness asked of it
// widens as it thins.
bool sameColour(const QColor& drawn, const QColor& expected, int alpha = 255)
{
    const int hueSteps = 2 + 255 / std::max(alpha, 1);
    const auto near = [](int a, int b, int within) { return std::abs(a - b) <= within; };
    return near(drawn.alpha(), alpha, 2) && near(drawn.red(), expected.red(), hueSteps) &&
           near(drawn.green(), expected.green(), hueSteps) && near(drawn.blue(), expected.blue(), hueSteps);
}

std::string named(const QColor& colour)
{
    return colour.name(QColor::HexArgb).toStdString();
}

// The tick: the one colour drawn in the middle of a box that is on, wherever its stroke runs.
bool showsTick(const QImage& image, const QColor& tick)
{
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            if (sameColour(image.pixelColor(x, y).toRgb(), tick)) return true;
    return false;
}

// Off, a box stroked in the strong line colour and clear inside; on, filled with the accent and
// ticked; held down, a shade deeper; disabled, at 0.45 opacity: in both appearances.
TEST(CheckBoxDrawing, EachFaceInBothAppearances)
{
    struct Case {
        const char* what;
        CheckBoxFace face;
        const ThemedColor& edge;
        std::optional<ThemedColor> inside;
        bool ticked;
        int alpha;
    };
    const Case cases[] = {
        {"off", {false, false, true}, P::lineStrong, std::nullopt, false, 255},
        {"on", {true, false, true}, P::accent, P::accent, true, 255},
        {"on, pressed", {true, true, true}, P::accentPressed, P::accentPressed, true, 255},
        {"off, pressed", {false, true, true}, P::lineStrong, P::pressed, false, 255},
        {"on, disabled", {true, false, false}, P::accent, P::accent, true, 115},
        {"off, disabled", {false, false, false}, P::lineStrong, std::nullopt, false, 115},
    };
    for (const auto appearance : {Appearance::light, Appearance::dark}) {
        QWidget shownIn;
        forceAppearance(shownIn, appearance);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (appearance == Appearance::dark ? ", dark" : ", light"));
            const QImage drawn = checkBoxDrawn(c.face, shownIn);
            // The edge, half-way down the leading side and along the top.
            for (const QPoint at : {QPoint(0, 8), QPoint(8, 0)}) {
                const QColor edge = drawn.pixelColor(at).toRgb();
                EXPECT_TRUE(sameColour(edge, resolve(c.edge, shownIn), c.alpha)) << named(edge);
            }
            const QColor middle = drawn.pixelColor(2, 8).toRgb();
            if (!c.inside) {
                EXPECT_EQ(middle.alpha(), 0) << "nothing inside: " << named(middle);
            } else {
                const QColor inside = resolve(*c.inside, shownIn);
                EXPECT_TRUE(sameColour(middle, inside, static_cast<int>(std::lround(inside.alpha() * c.alpha / 255.0))))
                    << named(middle);
            }
            if (c.face.enabled)
                EXPECT_EQ(showsTick(drawn, resolve(P::onAccent, shownIn)), c.ticked);
            // Nothing is drawn outside the 16-point square: the box sits where its owner puts it.
            QImage wider(checkBoxSide + 4, checkBoxSide + 4, QImage::Format_ARGB32_Premultiplied);
            wider.fill(Qt::transparent);
            {
                QPainter painter(&wider);
                drawCheckBox(painter, QPointF(2, 2), c.face, shownIn);
            }
            for (int y = 0; y < wider.height(); ++y)
                for (int x = 0; x < wider.width(); ++x)
                    if (x < 2 || y < 2 || x >= checkBoxSide + 2 || y >= checkBoxSide + 2)
                        ASSERT_EQ(wider.pixelColor(x, y).alpha(), 0) << x << "," << y;
        }
    }
}

} // namespace
} // namespace kestrove::test
