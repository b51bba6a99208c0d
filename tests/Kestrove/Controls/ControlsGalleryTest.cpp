/*
 * Lays sample controls out on a labelled page, takes a picture of it in the dark and the light
 * appearance, and looks in each control's rectangle for a pixel that differs from the page's
 * background. The list of exhibits drives this: the page builds its rows from it and records the
 * widgets in the same order, so an index into the widgets also finds the exhibit's name for a
 * failure message. A separate test moves the keyboard focus between two icon buttons in different
 * ways and reads one pixel to see whether the focus mark is there.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Views/CalendarDateButton.h"
#include "Kestrove/Controls/CountBadge.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Person.h"
#include "tests/Kestrove/Shell/GallerySupport.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrove::app {
namespace {

// One row of the gallery: what a control is called and how one is made.
struct Exhibit {
    std::string name;
    // Makes the control as a child of the widget passed in, which then owns and deletes it.
    std::function<QWidget*(QWidget*)> make;
};

// One template serves the button styles. The lambda copies `style` and `enabled`, because it runs
// long after this call has returned.
template <class Style>
Exhibit button(std::string name, Style style, bool enabled = true)
{
    return {std::move(name), [style, enabled](QWidget* parent) {
                auto* made = new StyledButton(style, parent);
                made->setText(QStringLiteral("Continue"));
                made->setEnabled(enabled);
                return made;
            }};
}

// Builds a new list at each call, in a fixed order. The page and the failure messages call it
// separately and rely on that order to match a widget with its name.
std::vector<Exhibit> exhibits()
{
    Person ada{1, "Ada Lovelace", "AL", ActorKind::human};
    Person bot{2, "Claude", "C", ActorKind::agent};
    return {
        button("primary", PrimaryButtonStyle{}),
        button("primary, disabled", PrimaryButtonStyle{}, false),
        button("secondary", SecondaryButtonStyle{}),
        button("ink", InkButtonStyle{}),
        button("ghost", GhostButtonStyle{}),
        button("destructive", DestructiveButtonStyle{}),
        {"icon button",
         [](QWidget* parent) {
             auto* made = new IconButton(IconButtonStyle{}, parent);
             made->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
                 drawSymbol(painter, "clock", box, ink);
             });
             return made;
         }},
        {"text field",
         [](QWidget* parent) {
             return new KestroveTextField({QStringLiteral("Email address"), QString(),
                                           QStringLiteral("name@company.com"), false, FieldAxis::horizontal, false,
                                           nullptr, nullptr},
                                          parent);
         }},
        {"password field",
         [](QWidget* parent) {
             return new KestroveTextField({QStringLiteral("Password"), QStringLiteral("secret"), QString(), true,
                                           FieldAxis::horizontal, false, nullptr, nullptr},
                                          parent);
         }},
        {"switch",
         [](QWidget* parent) {
             auto* made = new KestroveSwitch(QStringLiteral("Email me the brief"), parent);
             made->setChecked(true);
             return made;
         }},
        {"status pills",
         [](QWidget* parent) {
             // The pills and the key hint share one parent, so they count as a single exhibit with
             // one label and one area.
             auto* row = new QWidget(parent);
             auto* layout = new QHBoxLayout(row);
             layout->setContentsMargins(0, 0, 0, 0);
             for (const auto tone : {Tone::positive, Tone::attention, Tone::error, Tone::info, Tone::neutral})
                 layout->addWidget(new StatusPill("Status", std::string("checkmark"), tone, false, false, row));
             layout->addWidget(new KeyHint("\u2318K", row));
             return row;
         }},
        {"count badge", [](QWidget* parent) { return new CountBadge(12, true, false, parent); }},
        {"section header", [](QWidget* parent) { return new SectionHeader("Waiting on you", 3, nullptr, parent); }},
        {"empty state",
         [](QWidget* parent) { return new EmptyState("Nothing waits on you", std::string("New work shows here."), std::nullopt, parent); }},
        {"avatars",
         [ada, bot](QWidget* parent) {
             // Both people are captured by copy, since the locals are gone by the time the page
             // calls this.
             return new OwnershipPair(ada, bot, std::nullopt, 24, parent);
         }},
        {"split-flap display",
         [](QWidget* parent) {
             FlapDisplayContent content;
             content.value = "ON TIME";
             content.spoken = "On time";
             content.size = FlapSize::medium;
             content.accentCells = {0, 1};
             content.label = "Status";
             return new FlapDisplay(content, parent);
         }},
        {"symbols",
         [](QWidget* parent) {
             auto* row = new QWidget(parent);
             // Gives the flow a definite width to wrap in. Of a page 720 wide, the margins take 48
             // and the gap between columns 24, so 128 remain for the labels beside these 520.
             row->setFixedWidth(520);
             auto* flow = new FlowLayout(row, 12, 10);
             for (const char* name :
                  {"sunrise", "square.grid.2x2", "tray", "plus", "chevron.down", "chevron.right", "magnifyingglass",
                   "gearshape", "ellipsis.circle", "checkmark.circle", "exclamationmark.octagon", "doc.on.clipboard",
                   "doc.on.doc", "arrow.clockwise", "moon", "sun.max", "building.2", "person.badge.plus",
                   "plus.square", "waveform", "hand.raised", "arrow.right.circle",
                   "person.crop.circle.badge.checkmark", "circle.dashed", "circle.dotted.circle", "play.circle", "eye",
                   "checkmark.seal", "ticket", "return", "rectangle.portrait.and.arrow.right", "circle.fill", "bell",
                   "trash", "pencil", "xmark", "calendar", "clock", "paperclip", "photo", "link",
                   "arrow.up.right.square", "arrow.right", "xmark.circle.fill", "terminal", "lock",
                   "chevron.up.chevron.down", "person.2.fill", "info.circle", "exclamationmark.triangle"})
                 flow->addWidget(new SymbolView(name, 16, Tokens::Palette::text2, row));
             return row;
         }},
        {"date field",
         [](QWidget* parent) {
             return new CalendarDateButton(std::string("2026-03-05"), "Target date", "Choose a date", "Clear the date",
                                           [](const CalendarDateChange&) {}, parent);
         }},
    };
}

// A page of every exhibit in one appearance, on the canvas.
class Gallery final : public QWidget {
public:
    // Fills `made` with the controls in the order of exhibits(). The pointers are borrowed: the
    // gallery owns the widgets, so they are valid while it lives.
    Gallery(Appearance appearance, std::vector<QWidget*>& made)
    {
        // Has to come before the labels: their colour is resolved against this widget once and
        // then stored in their palettes.
        forceAppearance(*this, appearance);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(14);
        int row = 0;
        for (const auto& exhibit : exhibits()) {
            auto* label = new QLabel(QString::fromStdString(exhibit.name), this);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, resolve(Tokens::Palette::text3, *this));
            label->setPalette(palette);
            grid->addWidget(label, row, 0);
            auto* control = exhibit.make(this);
            // The alignment keeps a control at its own preferred width instead of stretching it
            // across the cell, so the area searched later is the control's and not empty cell.
            grid->addWidget(control, row, 1, Qt::AlignLeft);
            made.push_back(control);
            ++row;
        }
        grid->setColumnStretch(1, 1);
    }

protected:
    // Fills the page with the same token the test compares against, so a pixel in another colour
    // inside a control's area was put there by the control.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(Tokens::Palette::canvas, *this)); }
};

// Every control draws something of its own in both appearances; scripts/screenshots keeps the
// two pages for people to look at.
TEST(ControlsGallery, EveryControlDrawsInBothAppearances)
{
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        SCOPED_TRACE(std::string(rawValue(appearance)));
        std::vector<QWidget*> made;
        Gallery gallery(appearance, made);
        // Takes the height from the layout, so that the rows fit on the page at their preferred
        // heights.
        gallery.resize(720, gallery.sizeHint().height());
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
        QTest::qWait(400); // lets the controls' own fades (a disabled button's, say) finish
        // Renders the page and its child widgets into one image, so a control's pixels are found
        // at its position on the page.
        const QImage page = gallery.grab().toImage();
        const QRgb canvas = resolve(Tokens::Palette::canvas, gallery).rgb();
        for (std::size_t index = 0; index < made.size(); ++index) {
            // The controls are direct children of the gallery, so their geometry is already in the
            // page's coordinates.
            const QRect area = made[index]->geometry();
            // Tells a control that got no room from one that painted nothing: an empty area would
            // give the loops below no pixel to look at.
            ASSERT_FALSE(area.isEmpty()) << exhibits()[index].name;
            bool drawn = false;
            // QRect's bottom and right are the last row and column inside it, hence `<=`: a top of
            // 24 and a height of 10 give a bottom of 33, which is ten rows. Both loops stop at the
            // first pixel that differs.
            for (int y = area.top(); y <= area.bottom() && !drawn; ++y)
                for (int x = area.left(); x <= area.right() && !drawn; ++x)
                    drawn = page.pixel(x, y) != canvas;
            EXPECT_TRUE(drawn) << exhibits()[index].name << " drew nothing";
        }
        // The appearance is part of the file name, so the second pass does not overwrite the first
        // one's picture.
        test::saveGalleryPicture(page, QStringLiteral("controls-") + QString::fromUtf8(rawValue(appearance).data()) +
                                     QStringLiteral(".png"));
    }
}

// An icon button shows the focus mark when the keyboard brings the focus to it, not after a click;
// a menu it opened hands the focus back as it was.
TEST(ControlsGallery, AnIconButtonShowsTheFocusMarkOnlyWhenTheKeyboardBringsTheFocus)
{
    QWidget window;
    auto* before = new IconButton(IconButtonStyle{}, &window);
    auto* button = new IconButton(IconButtonStyle{20}, &window);
    // Moves the second button aside, as both would otherwise sit at the window's top left corner.
    button->move(40, 0);
    window.show();
    window.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the steps below depend
    // on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QColor mark = toQColor(Tokens::Palette::focus.resolved(appearanceOf(*button)));
    // Reads a single pixel close to the button's left edge, one in and ten down, and compares it
    // exactly with the focus colour for the button's appearance.
    const auto marked = [&] { return button->grab().toImage().pixelColor(1, 10) == mark; };
    // Sent to `before`, which holds the focus at that moment; the next widget in tab order is
    // `button`, as it was created second.
    const auto tab = [&] { QTest::keyClick(before, Qt::Key_Tab); };
    const auto click = [&] { QTest::mouseClick(button, Qt::LeftButton); };
    // No menu is opened here: the focus is given with the reason Qt uses when a popup hands it
    // back.
    const auto menuCloses = [&] { button->setFocus(Qt::PopupFocusReason); };
    const struct {
        const char* how;
        // Run in order; `marked` is what is expected after the last of them.
        std::vector<std::function<void()>> steps;
        bool marked;
    } ways[] = {
        {"Tab", {tab}, true},
        {"a click", {click}, false},
        {"a menu opened from the keyboard closing", {tab, menuCloses}, true},
        {"a menu opened by a click closing", {click, menuCloses}, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        for (const auto& step : way.steps) {
            // Takes the focus away before each step, so that the step really brings it to
            // `button`; setting it on a widget that already has it changes nothing. For {tab,
            // menuCloses}, Tab shows the mark, this line removes the focus, and the popup reason
            // has to bring the mark back.
            before->setFocus(Qt::OtherFocusReason);
            step();
        }
        // Without the focus there would be no mark either, and the ways that expect none would
        // pass for the wrong reason.
        ASSERT_TRUE(button->hasFocus());
        EXPECT_EQ(marked(), way.marked);
        before->setFocus(Qt::OtherFocusReason);
        // The mark has to go with the focus, whichever way it came.
        EXPECT_FALSE(marked());
    }
}

} // namespace
} // namespace kestrove::app
