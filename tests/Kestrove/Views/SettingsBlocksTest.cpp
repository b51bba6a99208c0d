/*
 * Checks the building blocks of the settings panes: form rows, radio choices, titled groups, boxes
 * and empty placeholders. They are examined in three ways: by their margins and heights, through
 * the accessibility interface a screen reader uses, and by the colour of single pixels in a
 * grabbed image. Small helpers render a widget in a forced appearance, read a pixel as a hex
 * string and work out line spacing. Blocks built without a parent are held by a unique_ptr, since
 * no other widget would delete them.
 */
#include "Kestrove/Views/SettingsBlocks.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Views/GroupedForm.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kestrove::test {
namespace {

// A row's value shown as text is heard with its title, once, whenever it is set: the Account
// pane's "Email address" said only its title. A radio choice is heard as one choice of several,
// checked while it is the one taken, which only its mark showed.
TEST(SettingsBlocks, ARowsValueIsHeardWithItsTitleAndARadioChoiceTellsItIsTaken)
{
    QWidget pane;
    auto* column = new QVBoxLayout(&pane);
    auto* value = new QLabel(&pane);
    auto* row = app::groupedFormRow(QStringLiteral("Email address"), value, &pane);
    column->addWidget(row);
    auto* title = row->findChild<QLabel*>();
    // The value is a label inside the row too, so this makes sure that the lookup found the title
    // instead.
    ASSERT_NE(title, value);
    pane.show();
    const auto read = [](QWidget& view) { return QAccessible::queryAccessibleInterface(&view); };
    // The same label is set twice on a pane already shown, so its name has to follow the text it
    // has now. With an empty value the title stands alone, without a trailing comma.
    for (const auto& [shown, heard] : {std::pair{"", "Email address"},
                                       std::pair{"maya@larkfield.example", "Email address, maya@larkfield.example"}}) {
        value->setText(QString::fromUtf8(shown));
        EXPECT_EQ(read(*value)->text(QAccessible::Name), QString::fromUtf8(heard));
        EXPECT_TRUE(read(*title)->state().invisible) << "the title is heard as the value's name";
    }

    auto* top = new app::GroupedFormRadio(QStringLiteral("Top of Backlog"), &pane);
    auto* bottom = new app::GroupedFormRadio(QStringLiteral("Bottom of Backlog"), &pane);
    int clicks = 0;
    QObject::connect(top, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    bottom->setSelected(true);
    for (const auto& [choice, taken] : {std::pair{top, false}, std::pair{bottom, true}}) {
        QAccessibleInterface* face = read(*choice);
        EXPECT_EQ(face->role(), QAccessible::RadioButton) << choice->text().toStdString();
        const QAccessible::State state = face->state();
        EXPECT_TRUE(state.checkable) << choice->text().toStdString();
        // The state's flags are one-bit fields, so this one is turned into a bool to be compared
        // with one.
        EXPECT_EQ(bool(state.checked), taken) << choice->text().toStdString();
        EXPECT_FALSE(state.selectable) << "one choice of several, not an item of a list";
        ASSERT_NE(face->actionInterface(), nullptr);
        // Chosen by its toggle alone, as Qt offers a radio button's.
        const QStringList actions = face->actionInterface()->actionNames();
        // value(0) gives an empty string for an empty list, so a missing action fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(actions.value(0), QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction()));
    }
    // A screen reader's toggle is a click, as the mouse's is; which choice shows taken is the owner's to say.
    read(*top)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks, 1);
    // A child made after its parent was shown stays hidden until it is shown itself, so this comes
    // before the mouse click.
    top->show();
    QTest::mouseClick(top, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // Two clicks leave it unselected, because only setSelected changes the choice and nothing here
    // has called it on this one.
    EXPECT_FALSE(top->selected());
    EXPECT_FALSE(read(*top)->state().checked);
}

TEST(SettingsBlocks, AGroupHasAHeaderForATitleOrAnAccessoryEvenAnEmptyTitle)
{
    // An absent title and an empty one differ. With neither title nor accessory there is no
    // header, while an empty title still gets a header and a label, though no spoken name.
    const struct {
        std::optional<std::string> title;
        bool accessory;
        bool header;
    } cases[] = {
        {std::nullopt, false, false},
        {std::nullopt, true, true},
        {std::string(), false, true},
        {std::string("Labels"), true, true},
    };
    for (const auto& c : cases) {
        app::SettingsGroup group(c.title, std::nullopt, c.accessory ? app::settingsAddButton("Add", nullptr) : nullptr,
                                 new QWidget);
        EXPECT_EQ(group.header() != nullptr, c.header);
        if (group.header()) {
            EXPECT_GE(group.header()->minimumHeight(), 24);
        }
        EXPECT_EQ(group.title() != nullptr, c.title.has_value());
        // A titled group is heard as a group named by its title, which is not heard again inside it.
        const bool named = c.title && !c.title->empty();
        const auto read = accessibleRead(group);
        EXPECT_EQ(read.role == QAccessible::Grouping, named) << c.title.value_or("(none)");
        EXPECT_EQ(read.name, named ? QString::fromStdString(*c.title) : QString());
        if (named) {
            // Shown first, because Qt reports a widget that isn't visible as invisible anyway, and
            // the check would then prove nothing.
            group.show();
            EXPECT_TRUE(accessibleRead(*group.title()).hidden);
        }
    }
    app::SettingsGroup withFootnote(std::nullopt, std::string(), nullptr, new QWidget);
    EXPECT_NE(withFootnote.footnote(), nullptr) << "an empty footnote is still laid out";
}

// The appearance is forced before the grab, so the colours don't depend on the desktop's theme.
// grab also renders a widget that was never shown. The tests use widget positions as pixel
// positions, which holds at a device pixel ratio of 1.
QImage shownIn(QWidget& widget, Appearance appearance, QSize size)
{
    app::forceAppearance(widget, appearance);
    widget.resize(size);
    return widget.grab().toImage();
}

// QColor gives its hex digits in lower case. They are raised here to match the constants in the
// tests.
QString hexAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).name(QColor::HexRgb).toUpper();
}

TEST(SettingsBlocks, TheBoxIsGreyInsideAHairlineWithARuleOverEachRow)
{
    const struct {
        Appearance appearance;
        const char* fill;
        const char* rule;
    } cases[] = {{Appearance::light, "#E8E8E5", "#DCDCD8"}, {Appearance::dark, "#18191B", "#3A3B40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        std::unique_ptr<app::GroupedFormSection> box(app::settingsBox(nullptr));
        box->addRow(app::settingsRow("One", nullptr, false, box.get()));
        box->addRow(app::settingsRow("Two", nullptr, false, box.get()));
        // Two rows share a height of 80, so the second starts at y = 40, where its rule is
        // sampled. The fill is read at x = 250, well clear of the short labels on the left.
        const QImage image = shownIn(*box, c.appearance, {300, 80});
        EXPECT_EQ(hexAt(image, 250, 20), QString::fromLatin1(c.fill));
        EXPECT_EQ(hexAt(image, 150, 0), QString::fromLatin1(c.rule)) << "the top border";
        EXPECT_EQ(hexAt(image, 0, 40), QString::fromLatin1(c.rule)) << "the leading border";
        EXPECT_EQ(hexAt(image, 150, 40), QString::fromLatin1(c.rule)) << "the rule over the second row";
        // At x = 1 the pixel is just inside the leading border, so an inset rule would show the
        // fill colour here.
        EXPECT_EQ(hexAt(image, 1, 40), QString::fromLatin1(c.rule)) << "the rule runs the row's full width";
    }
}

TEST(SettingsBlocks, ARowIsPaddedMoreWithADetailAndAQuietRowMutesOnlyItsLabel)
{
    const struct {
        std::optional<std::string> detail;
        bool quiet;
        int vertical;
    } cases[] = {{std::nullopt, false, 6}, {std::string("Agents use the company's key."), false, 10},
                 {std::string("Three this month."), true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail.value_or("no detail"));
        std::unique_ptr<QWidget> row(app::settingsRow("Let AI work on it", c.detail, nullptr, c.quiet, nullptr));
        // QMargins takes left, top, right, bottom: 14 before the label, 12 at the far end, and 6
        // above and below, or 10 with a detail.
        EXPECT_EQ(row->layout()->contentsMargins(), QMargins(14, c.vertical, 12, c.vertical));
        EXPECT_EQ(row->layout()->spacing(), 12);
        EXPECT_GE(row->minimumHeight(), 40);
        auto* label = row->findChild<app::ThemedLabel*>(QStringLiteral("settingsRowLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->colour(), c.quiet ? Tokens::Palette::text2 : Tokens::Palette::text1);
        auto* detail = row->findChild<app::LimitedLines*>(QStringLiteral("settingsRowDetail"));
        // Without a detail no label is made at all, not even an empty one.
        ASSERT_EQ(detail != nullptr, c.detail.has_value());
        if (detail) {
            EXPECT_EQ(detail->text().toStdString(), *c.detail);
            EXPECT_EQ(detail->colour(), Tokens::Palette::text3);
        }
    }
}

// n lines 2 points apart: n line spacings of the font and n - 1 gaps.
void expectLinesTwoApart(int height, const QFont& font)
{
    const int spacing = QFontMetrics(font).lineSpacing();
    // Solves height = n * spacing + (n - 1) * 2 for n. With a spacing of 15, three lines take 49,
    // and 51 / 17 gives 3. A height that doesn't fit is rounded down here and fails the equality
    // below: 48 gives 2 lines, which would need 32.
    const int lines = (height + 2) / (spacing + 2);
    // A single line has no gap, so it would pass without testing anything.
    EXPECT_GE(lines, 2) << height;
    EXPECT_EQ(height, lines * spacing + (lines - 1) * 2);
}

TEST(SettingsBlocks, TheRowDetailAndTheEmptyNoteSetTheirLinesTwoPointsApart)
{
    const std::string text = "Agents read the Project's brief, its open questions and the sources it cites, then "
                             "write what they found back to the Task for someone to look at.";
    std::unique_ptr<QWidget> row(app::settingsRow("Let AI work on it", text, nullptr, false, nullptr));
    auto* detail = row->findChild<QWidget*>(QStringLiteral("settingsRowDetail"));
    ASSERT_NE(detail, nullptr);
    expectLinesTwoApart(detail->heightForWidth(240), app::systemFont(12));

    std::unique_ptr<QWidget> note(app::settingsEmptyNote(text, nullptr));
    // The 20 taken off is the note's margin of 10 above and 10 below. Its side margins of 14 leave
    // 240 of the 268 for text, the width the row's detail is measured at.
    expectLinesTwoApart(note->heightForWidth(268) - 20, app::systemFont(13));
}

// Both placeholders wear a dashed outline: along the top edge some pixels are the rule colour
// and some are not.
bool dashedTopEdge(const QImage& image)
{
    int ruled = 0;
    int open = 0;
    // Skips 12 pixels at both ends, so that the corners don't count as gaps.
    for (int x = 12; x < image.width() - 12; ++x) {
        if (hexAt(image, x, 0) == QStringLiteral("#DCDCD8")) ++ruled;
        else ++open;
    }
    // A solid line would leave no open pixels and a missing one no ruled pixels, so both counts
    // have to pass 10. The colour looked for is the light appearance's rule, so the image has to
    // be grabbed in light.
    return ruled > 10 && open > 10;
}

TEST(SettingsBlocks, TheEmptyRowKeepsItsHeightTheEmptyNoteGrowsAndBothAreDashed)
{
    const std::string longText(400, 'x');
    // Minimum and maximum are equal, so even 400 characters can't make the row taller.
    for (const auto& text : {std::string("No guests yet"), longText}) {
        std::unique_ptr<QWidget> row(app::settingsEmptyRow(text, nullptr, 52, 20));
        EXPECT_EQ(row->minimumHeight(), 52);
        EXPECT_EQ(row->maximumHeight(), 52);
        EXPECT_EQ(row->contentsMargins(), QMargins(20, 0, 20, 0));
    }
    // Left out, the height and the inset fall back to 36 and 14.
    std::unique_ptr<QWidget> row(app::settingsEmptyRow("No guests yet", nullptr));
    EXPECT_EQ(row->maximumHeight(), 36);
    EXPECT_EQ(row->contentsMargins(), QMargins(14, 0, 14, 0));
    EXPECT_TRUE(dashedTopEdge(shownIn(*row, Appearance::light, {300, 36})));

    std::unique_ptr<QWidget> shortNote(app::settingsEmptyNote("Nothing here yet.", nullptr));
    std::unique_ptr<QWidget> longNote(app::settingsEmptyNote(
        "Nothing here yet. Fields you add show on every Task of the Project, in this order, and people fill them "
        "in on the Task's page. Nothing here yet. Fields you add show on every Task of the Project.",
        nullptr));
    EXPECT_EQ(shortNote->contentsMargins(), QMargins(14, 10, 14, 10));
    EXPECT_GT(longNote->heightForWidth(300), shortNote->heightForWidth(300));
    // The note's height depends on its width, so the image takes the height it asks for at the 300
    // it is drawn at.
    EXPECT_TRUE(dashedTopEdge(shownIn(*shortNote, Appearance::light, {300, shortNote->heightForWidth(300)})));
}

} // namespace
} // namespace kestrove::test
