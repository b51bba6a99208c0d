/*
 * Checks drawn marks and signs by three routes: numbers returned by plain functions, pixels of a
 * rendered widget, and what Qt's accessibility interfaces report. renderedAtItsSize supplies the
 * pixels, and also makes a sign paint before its labels' palettes are read. Widgets that are
 * listened to are shown first, because Qt reports a widget that is not visible as invisible.
 */
#include "Kestrove/Look/BrandMarks.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace kestrove::app {
namespace {

TEST(BrandMarks, GlyphSitsOnTheSmallerSideCentredInTheFrame)
{
    // 200 wide, 100 high: a 100-unit grid of 1 point, centred horizontally.
    const auto bounds = kGlyph(QRectF(10, 20, 200, 100)).boundingRect();
    // The smaller side is 100, so the grid leaves 50 free on either side and starts at x = 10 + 50
    // = 60. The glyph covers 26 to 74 of it, which is 86 to 134. No height is spare, so it runs
    // from 44.5 to 95.5 down.
    EXPECT_DOUBLE_EQ(bounds.left(), 10 + 50 + 26);
    EXPECT_DOUBLE_EQ(bounds.right(), 10 + 50 + 74);
    EXPECT_DOUBLE_EQ(bounds.top(), 20 + 24.5);
    EXPECT_DOUBLE_EQ(bounds.bottom(), 20 + 75.5);
    // Now the width decides: 50 points for 100 units is half a point each, so the glyph's 48 units
    // become 24.
    const auto tall = kGlyph(QRectF(0, 0, 50, 300)).boundingRect();
    EXPECT_DOUBLE_EQ(tall.width(), 24);
    EXPECT_DOUBLE_EQ(tall.center().y(), 150);
}

TEST(BrandMarks, RuleLetterAndTitleRules)
{
    EXPECT_EQ(ruleFill(-0.5), 0);
    EXPECT_EQ(ruleFill(0.4), 0.4);
    EXPECT_EQ(ruleFill(1.7), 1);
    struct Case {
        const char* letter;
        double size;
    };
    // One letter takes 0.58 of the 20 given, so 11.6; two or three take 0.46, so 9.2. The third
    // case is an e with a combining accent: three bytes and two code points, but one letter to a
    // reader, so it must not be sized by either count.
    for (const auto& [letter, size] : {Case{"", 0.58 * 20}, Case{"A", 0.58 * 20}, Case{"e\xCC\x81", 0.58 * 20},
                                       Case{"AB", 0.46 * 20}, Case{"ABC", 0.46 * 20}})
        EXPECT_DOUBLE_EQ(lineBulletLetterSize(letter, 20), size) << letter;
    EXPECT_EQ(signTitleStyle(25.9), SignTitleStyle::title);
    EXPECT_EQ(signTitleStyle(26), SignTitleStyle::largeTitle);
}

QImage renderedAtItsSize(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone drops the window background that render() paints by default. With it, a
    // hole would show that background instead of the transparent fill, and its alpha would not be
    // 0.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(BrandMarks, MonochromeBulletShowsTheLetterAsAHole)
{
    KBullet coloured(100);
    KBullet hollow(100, QColor(Qt::white));
    const auto full = renderedAtItsSize(coloured);
    const auto cut = renderedAtItsSize(hollow);
    // Both points are halfway down: x = 31 falls on the letter, x = 85 beside it but still on the
    // disc.
    const QPoint stem(31, 50), disc(85, 50);
    EXPECT_EQ(full.pixelColor(stem), QColor(0x11, 0x11, 0x11));
    EXPECT_EQ(full.pixelColor(disc), QColor(0xF2, 0xC4, 0x3A));
    EXPECT_EQ(cut.pixelColor(stem).alpha(), 0);
    EXPECT_EQ(cut.pixelColor(disc), QColor(Qt::white));
}

TEST(BrandMarks, LineBulletIsReadAsItsDeliverable)
{
    LineBullet bullet("B", RouteColour::yellow, 22);
    EXPECT_EQ(bullet.accessibleName(), QStringLiteral("Deliverable B"));
    EXPECT_EQ(renderedAtItsSize(bullet).pixelColor(2 + 11 - 8, 11), QColor(0xF2, 0xC4, 0x3A)) << "the disc in its route's colour";
    // The mark shown while no letter is chosen is no letter: the disc is not read until one is.
    bullet.show();
    // One bullet goes through the rows in order, so the third also proves that a disc hidden by
    // the two rows before it is read again once a letter is set.
    for (const auto& [letter, heard] : std::vector<std::pair<std::string, std::string>>{
             {"?", "hidden"}, {"", "hidden"}, {"B3", "text: Deliverable B3"}, {"\u00C9", "text: Deliverable \u00C9"}}) {
        bullet.setLetter(letter);
        EXPECT_EQ(test::accessibleReading(bullet), heard) << letter;
    }
}

// In every layout the title and its statement are heard once, as one heading.
TEST(BrandMarks, EveryLayoutOfTheSignReadsItsTitleAndStatementAsOneHeading)
{
    for (const auto& [stacked, sublined] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        QWidget host;
        SignContent content{"Dashboard", "Quiet", "Nothing moved.", 34, stacked, sublined, std::nullopt, std::nullopt};
        auto* sign = new KestroveSign(content, nullptr, &host);
        host.show();
        // What a reader walking the sign hears.
        std::vector<std::string> headings;
        std::vector<std::string> texts;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
            // An invisible element ends the walk there, so what lies under it is not counted as
            // heard either.
            if (!face || face->state().invisible) return;
            if (face->role() == QAccessible::Heading) headings.push_back(face->text(QAccessible::Name).toStdString());
            if (face->role() == QAccessible::StaticText) texts.push_back(face->text(QAccessible::Name).toStdString());
            for (int index = 0; index < face->childCount(); ++index) walk(face->child(index));
        };
        walk(QAccessible::queryAccessibleInterface(sign));
        EXPECT_EQ(texts, std::vector<std::string>{}) << stacked << sublined;
        // The title and the statement are two pieces a listener tells apart.
        EXPECT_EQ(headings, (std::vector<std::string>{"Dashboard", "Quiet, Nothing moved."})) << stacked << sublined;
        sign->setTexts("Project", "Atlas", "Ship the new gates");
        // The walk only appends, so the first reading's headings have to go before the second.
        headings.clear();
        walk(QAccessible::queryAccessibleInterface(sign));
        EXPECT_EQ(headings, (std::vector<std::string>{"Project", "Atlas, Ship the new gates"})) << stacked << sublined;
    }
}

// Capitals are the drawing alone: a voice that spells them out would say "INVITE" letter by letter.
TEST(BrandMarks, SpacedCapitalsAreHeardAsTheWordsAreWritten)
{
    QWidget host;
    auto* label = new SignLabel("Invite a guest", true, Tokens::Palette::text2, 11, &host);
    auto* note = new SignNote("As of noon", &host);
    host.show();
    const auto drawnAndHeard = [](QWidget& view) {
        QLabel* drawn = qobject_cast<QLabel*>(&view) ? qobject_cast<QLabel*>(&view) : view.findChild<QLabel*>();
        return std::pair{drawn->text().toStdString(), test::accessibleRead(*drawn).name.toStdString()};
    };
    EXPECT_EQ(drawnAndHeard(*label), (std::pair<std::string, std::string>{"INVITE A GUEST", "Invite a guest"}));
    EXPECT_EQ(drawnAndHeard(*note), (std::pair<std::string, std::string>{"AS OF NOON", "As of noon"}));
    label->setText("Guests");
    note->setNote("As of 9:40");
    EXPECT_EQ(drawnAndHeard(*label), (std::pair<std::string, std::string>{"GUESTS", "Guests"}));
    EXPECT_EQ(drawnAndHeard(*note), (std::pair<std::string, std::string>{"AS OF 9:40", "As of 9:40"}));
}

TEST(BrandMarks, EveryLayoutOfTheSignFollowsTheAppearanceItIsShownIn)
{
    namespace P = Tokens::Palette;
    struct Layout {
        const char* name;
        bool stacked;
        bool sublined;
    };
    for (const auto& layout : {Layout{"inline", false, false}, Layout{"stacked", true, false}, Layout{"sublined", false, true}}) {
        QWidget host;
        forceAppearance(host, Appearance::dark);
        SignContent content{"Dashboard", "Quiet", "Nothing moved.", 34, layout.stacked, layout.sublined, std::nullopt,
                            P::lineStrong};
        auto* sign = new KestroveSign(content, new SignNote("As of noon"), &host);
        sign->resize(600, 200);
        // Painted once while dark, so that whatever the sign keeps from a paint is there to go
        // stale when the appearance changes.
        renderedAtItsSize(*sign);
        forceAppearance(host, Appearance::light);
        // Painted again before the palettes are read, as a label may set its ink only while it
        // paints.
        renderedAtItsSize(*sign);

        const auto light = [](const ThemedColor& colour) { return toQColor(colour.resolved(Appearance::light)); };
        const auto labels = sign->findChildren<QLabel*>();
        ASSERT_GE(labels.size(), 3) << layout.name;
        for (const QLabel* label : labels) {
            const QColor ink = label->palette().color(QPalette::WindowText);
            // The title's label may hold markup around the word, so it is also recognised by its
            // accessible name.
            const bool title = label->text() == QStringLiteral("Quiet") || label->accessibleName().startsWith(QStringLiteral("Quiet"));
            if (title)
                EXPECT_EQ(ink, light(P::text1)) << layout.name;
            else
                EXPECT_TRUE(ink == light(P::text2) || ink == light(P::text3) || ink == light(P::lineStrong))
                    << layout.name << " " << label->text().toStdString() << " " << ink.name().toStdString();
            // Rich text carries colours in its markup, where a new palette does not reach, so the
            // text itself must have been rebuilt with the light colour, written as #AARRGGBB.
            if (label->textFormat() == Qt::RichText)
                EXPECT_TRUE(label->text().contains(light(P::lineStrong).name(QColor::HexArgb), Qt::CaseInsensitive))
                    << label->text().toStdString();
        }
    }
}

} // namespace
} // namespace kestrove::app
