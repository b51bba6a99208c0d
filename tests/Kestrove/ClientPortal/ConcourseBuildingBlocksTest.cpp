/*
 * Checks the small parts the Concourse settings are built from: field frame, palette, captioned
 * block, refusal line and placeholder. Colours are compared as plain values, while the widgets are
 * shown, mostly inside a bare host, and read back through their geometry, colours and accessible
 * text. Where a layout or a fade is involved, the test processes events or finishes the fade
 * first, as the values read would otherwise still be on their way.
 */
#include "Kestrove/ClientPortal/Captioned.h"
#include "Kestrove/ClientPortal/ConcoursePalette.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace P = Tokens::Palette;

TEST(ConcourseBuildingBlocks, TheFrameShowsARefusalOverFocusAndNoRingAtRest)
{
    struct Case {
        bool focused;
        bool refused;
        ThemedColor border;
        ThemedColor ring;
    };
    // Both refused rows expect the same colours whether focused or not, which is how the table
    // states that a refusal wins over focus.
    const Case cases[] = {
        {false, false, P::line, app::ControlPalette::clear},
        {true, false, P::focus, P::accentFill},
        {false, true, P::error, P::errorFill},
        {true, true, P::error, P::errorFill},
    };
    for (const Case& c : cases) {
        const app::FieldFrameColours colours = app::fieldFrameColours(c.focused, c.refused);
        // The two flags name the failing case, printed as "truefalse" for a focused field that is
        // not refused.
        EXPECT_EQ(colours.border, c.border) << c.focused << c.refused;
        EXPECT_EQ(colours.ring, c.ring) << c.focused << c.refused;
    }
    // Each fill keeps one hue in both appearances and differs in opacity alone: the accent is
    // stronger on light (0.22 against 0.14), the error weaker (0.10 against 0.16).
    EXPECT_EQ(P::accentFill.dark, RGBA("#F2C43A", 0.14));
    EXPECT_EQ(P::accentFill.light, RGBA("#F2C43A", 0.22));
    EXPECT_EQ(P::errorFill.dark, RGBA("#EE352E", 0.16));
    EXPECT_EQ(P::errorFill.light, RGBA("#EE352E", 0.10));
}

TEST(ConcourseBuildingBlocks, ThePaletteIsTheClientsOwnInBothAppearances)
{
    namespace C = app::ConcoursePalette;
    const std::pair<ThemedColor, const char*> colours[] = {
        {C::page, "#F3F4F6"},     {C::surface, "#FFFFFF"},      {C::rule, "#E2E4E9"},
        {C::ink, "#111827"},      {C::inkSecondary, "#4A5163"}, {C::inkMuted, "#646B7B"},
        {C::unbranded, "#C9CDD6"}, {C::unbrandedTint, "#E9EBEF"}, {C::headerCircle, "#E6D9C6"},
    };
    for (const auto& [colour, hex] : colours) {
        // The two appearances must be equal, so comparing the light one with the hex value below
        // covers the dark one too.
        EXPECT_EQ(colour.dark, colour.light) << hex;
        EXPECT_EQ(colour.light, RGBA(hex, 1)) << hex;
    }
}

TEST(ConcourseBuildingBlocks, ACaptionedBlockDimsItsTitleOnlyAndHidesAMissingNote)
{
    // The host lives on the stack and owns the block and its layout as Qt children, so they go
    // with it at the end of the test.
    QWidget host;
    auto* block = new app::Captioned("1 · Your brand", std::nullopt, false, &host);
    auto* content = new QLineEdit(block);
    block->addContent(content);
    auto* layout = new QVBoxLayout(&host);
    // Without margins the block is offered the host's full 500 pixels, the width expected below.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(block);
    host.resize(500, 200);
    host.show();
    EXPECT_FALSE(block->noteLabel()->isVisible());
    // The label keeps the middle dot, whereas the reading for a screen reader has a comma in its
    // place.
    EXPECT_EQ(block->titleLabel()->text().toStdString(), "1 · Your brand");
    EXPECT_EQ(block->titleLabel()->colour(), P::text2);
    EXPECT_EQ(block->width(), 500) << "the heading row spans the width offered";
    // A screen reader finds each section by its title, as the eye does.
    EXPECT_EQ(accessibleReading(*block->titleLabel()), "heading: 1, Your brand");

    block->setNote(std::string("Used in Concourse and in the emails clients get"));
    block->setDimmed(true);
    // The note has only just been shown; the layout has to run before its position means anything.
    QApplication::processEvents();
    EXPECT_TRUE(block->noteLabel()->isVisible());
    EXPECT_EQ(block->titleLabel()->colour(), P::text3);
    EXPECT_EQ(block->noteLabel()->colour(), P::text3);
    EXPECT_TRUE(content->isEnabled()) << "dimming leaves the content as it was";
    EXPECT_GT(block->noteLabel()->geometry().left(), block->titleLabel()->geometry().right())
        << "the note sits at the trailing end";
    // QRect::bottom() is the last row inside the rectangle, so a difference of 8 leaves 7 free
    // rows: a title ending at row 15 allows content from row 23.
    EXPECT_GE(content->geometry().top() - block->titleLabel()->geometry().bottom(), 8);
}

TEST(ConcourseBuildingBlocks, ALongRefusalWrapsWithTheSymbolOnItsFirstLine)
{
    app::RefusalLine line("White text is hard to read on this colour. Try a darker shade. The server wants a "
                          "colour that white text reads clearly on.");
    // A width of 220 is too narrow for the message, which forces the wrapping under test.
    line.setFixedWidth(220);
    line.show();
    QApplication::processEvents();
    const QFontMetrics metrics(line.messageLabel()->font());
    EXPECT_GT(line.messageLabel()->height(), metrics.height() * 2) << "wrapped, never cut";
    EXPECT_EQ(line.messageLabel()->colour(), P::error);
    // The symbol has to end within the height of one text line, give or take 2 pixels; centred on
    // the whole wrapped message it would sit lower.
    EXPECT_LT(line.symbol()->geometry().bottom(), line.messageLabel()->geometry().top() + metrics.height() + 2);
    EXPECT_EQ(line.contentsMargins(), QMargins());
}

TEST(ConcourseBuildingBlocks, ThePlaceholderShowsOnlyOverAnEmptyFieldAndLetsClicksThrough)
{
    QWidget host;
    auto* field = app::framedLineEdit(&host);
    field->setGeometry(0, 0, 200, 28);
    app::FieldPlaceholder* placeholder = app::fieldPlaceholder(*field, "#RRGGBB", P::text4);
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_TRUE(placeholder->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(placeholder->font(), field->font());
    // The field says its own name: the placeholder is not read a second time.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(placeholder);
    // Being visible on screen and invisible to accessibility are separate here: the widget is
    // drawn, yet a screen reader is told to pass over it and gets no name for it.
    EXPECT_TRUE(read->state().invisible);
    EXPECT_TRUE(read->text(QAccessible::Name).isEmpty());
    // QApplication::focusWidget() answers for the active window, so the host is activated before
    // the click.
    host.activateWindow();
    // The field sits at the host's origin, so a point taken from the placeholder's geometry is the
    // same point in the field's own coordinates.
    QTest::mouseClick(field, Qt::LeftButton, {}, placeholder->geometry().center());
    EXPECT_EQ(QApplication::focusWidget(), field) << "the click reaches the field beneath";

    // Text set by code hides the placeholder just as typing does, and clearing the field brings it
    // back.
    field->setText("#4F46E5");
    EXPECT_FALSE(placeholder->isVisible());
    field->clear();
    EXPECT_TRUE(placeholder->isVisible());
}

// The drawn placeholder is heard as the field's prompt while it shows, as a placeholder Qt draws
// is: after the field's own name, never as its value or as a text of its own, and no longer once
// text is typed; a field with no name of its own is named by it rather than left unnamed.
TEST(ConcourseBuildingBlocks, ThePlaceholderIsToldAsTheFieldsPromptWhileItShows)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* facing = app::framedLineEdit(&host);
    facing->setAccessibleName(QStringLiteral("Name the client sees"));
    column->addWidget(facing);
    auto* drawn = app::fieldPlaceholder(*facing, "Harbour site", P::text4);
    auto* unnamed = app::framedLineEdit(&host);
    column->addWidget(unnamed);
    app::fieldPlaceholder(*unnamed, "#RRGGBB", P::text4);
    host.show();
    QApplication::processEvents();
    // Gives name, description and value in that order, asking for the interface anew on each call
    // so that later changes are heard.
    const auto heard = [](QLineEdit& field) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&field);
        return std::tuple{read->text(QAccessible::Name).toStdString(), read->text(QAccessible::Description).toStdString(),
                          read->text(QAccessible::Value).toStdString()};
    };
    using Heard = std::tuple<std::string, std::string, std::string>;
    EXPECT_EQ(heard(*facing), (Heard{"Name the client sees", "Harbour site", ""}));
    // With no name of its own the field takes the prompt as its name, and the description stays
    // empty so the prompt is not heard twice.
    EXPECT_EQ(heard(*unnamed), (Heard{"#RRGGBB", "", ""}));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(drawn)->state().invisible) << "not read as a text of its own";
    // A new placeholder text is the prompt told.
    drawn->setText(QStringLiteral("Harbour guest site"));
    EXPECT_EQ(std::get<1>(heard(*facing)), "Harbour guest site");
    facing->setText(QStringLiteral("Harbour guest app"));
    unnamed->setText(QStringLiteral("#1F6FEB"));
    EXPECT_EQ(heard(*facing), (Heard{"Name the client sees", "", "Harbour guest app"}));
    // Here the prompt outlives the typed text, because it is the field's only name; the named
    // field above loses it from its description.
    EXPECT_EQ(heard(*unnamed), (Heard{"#RRGGBB", "", "#1F6FEB"}));
}

TEST(ConcourseBuildingBlocks, TheRingReachesPastTheFieldWithoutTakingLayoutSpace)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* frame = new app::FieldFrame(app::framedLineEdit(), P::sunken, 6);
    layout->addWidget(frame);
    // The height is 20 + 28 + 20, which leaves the frame 28 pixels between the margins. If the
    // ring took layout space, the frame would be squeezed.
    host.resize(300, 68);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(frame->height(), 28);
    // The ring is a sibling of the frame, since Qt clips a child to its parent and the ring has to
    // reach outside. It is found as the host's other direct child.
    QRect ringRect;
    for (QWidget* child : host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != frame) ringRect = child->geometry();
    // With the frame at (20, 20) and 260 by 28 in size, the ring is at (17, 17) and 266 by 34.
    EXPECT_EQ(ringRect, frame->geometry().adjusted(-3, -3, 3, 3));

    frame->setFocused(true);
    // An assertion rather than an expectation, as the next lines dereference the optional.
    ASSERT_TRUE(frame->fade().running().has_value());
    EXPECT_DOUBLE_EQ(frame->fade().running()->duration, 0.12);
    EXPECT_EQ(frame->fade().running()->curve, (Tokens::Motion::Curve{0.25, 1, 0.5, 1}));
    // Finishing the fade takes the colours to their end values at once, with no real time to wait
    // for.
    frame->fade().finish();
    EXPECT_EQ(frame->shownColours(), app::fieldFrameColours(true, false));
    // The focus is still set, so this goes from the focus colours to the refusal's, the change a
    // user sees when a field is refused while being edited.
    frame->setRefused(true);
    frame->fade().finish();
    EXPECT_EQ(frame->shownColours(), app::fieldFrameColours(true, true));
}

} // namespace
} // namespace kestrove::test
