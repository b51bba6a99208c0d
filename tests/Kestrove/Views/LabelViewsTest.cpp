/*
 * Checks the views that show a task's label: a badge, a row of chips for choosing one, a coloured
 * dot and checkable menu items. The tests build on a small set of labels, click or trigger the
 * controls, and compare what the callbacks recorded with the checked state. They also read the
 * chips through the accessibility interface and measure the motions that a choice starts, with and
 * without reduced motion.
 */
#include "Kestrove/Views/LabelViews.h"

#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TaskLabel label(std::int64_t id, std::string name, RouteColour colour)
{
    return TaskLabel{.id = id, .name = std::move(name), .colour = colour};
}

// Ids run from 1 while chips and menu items are indexed from 0, so position 1 is id 2. The first
// and the last share red, which the icon check on the menu items relies on.
std::vector<TaskLabel> threeLabels()
{
    return {label(1, "Bug", RouteColour::red), label(2, "Design", RouteColour::blue),
            label(3, "Research", RouteColour::red)};
}

TEST(LabelBadge, CompactAndNormalSizesAndANameNeverCut)
{
    const auto compact = app::labelBadgeLook(true);
    const auto normal = app::labelBadgeLook(false);
    EXPECT_EQ((std::tuple{compact.height, compact.dotSize, compact.fontSize}), (std::tuple{18.0, 7.0, 11.0}));
    EXPECT_EQ((std::tuple{normal.height, normal.dotSize, normal.fontSize}), (std::tuple{22.0, 8.0, 12.0}));

    app::LabelBadge shortName(label(1, "Bug", RouteColour::red), false);
    app::LabelBadge longName(label(1, "Waiting on the landlord", RouteColour::red), false);
    EXPECT_EQ(shortName.sizeHint().height(), 22);
    // The longer name has to widen the badge by a good margin; a name cut to a common width would
    // leave the two close.
    EXPECT_GT(longName.sizeHint().width(), shortName.sizeHint().width() + 100);
    // The minimum equals the ideal size, so a layout that honours it cannot squeeze the name.
    EXPECT_EQ(longName.minimumSizeHint(), longName.sizeHint());
    EXPECT_EQ(longName.accessibleName(), QStringLiteral("Label Waiting on the landlord"));
}

TEST(LabelChips, OneChipIsChosenAndChoosingNeverClears)
{
    QtMessageGuard guard;
    app::LabelChips chips(threeLabels());
    std::vector<std::int64_t> chosen;
    chips.onSelect([&](std::int64_t id) { chosen.push_back(id); });

    // An id that no label has chooses nothing.
    chips.setSelection(99);
    for (auto* chip : chips.chips()) EXPECT_FALSE(chip->isChecked());

    QTest::mouseClick(chips.chips()[1], Qt::LeftButton, {}, chips.chips()[1]->rect().center());
    EXPECT_EQ(chips.selection(), 2);
    EXPECT_TRUE(chips.chips()[1]->isChecked());
    // Clicking the chosen chip again keeps it chosen.
    QTest::mouseClick(chips.chips()[1], Qt::LeftButton, {}, chips.chips()[1]->rect().center());
    EXPECT_EQ(chips.selection(), 2);
    EXPECT_TRUE(chips.chips()[1]->isChecked());
    QTest::mouseClick(chips.chips()[0], Qt::LeftButton, {}, chips.chips()[0]->rect().center());
    EXPECT_EQ(chips.selection(), 1);
    EXPECT_FALSE(chips.chips()[1]->isChecked());
    // The repeated click is reported too, while setSelection(99) is not: the list holds the three
    // clicks and nothing else.
    EXPECT_EQ(chosen, (std::vector<std::int64_t>{2, 2, 1}));
    // Each chip is one choice of the row, read by its name, the chosen one as selected.
    chips.show();
    for (std::size_t i = 0; i < chips.chips().size(); ++i) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(chips.chips()[i]);
        EXPECT_EQ(accessibleReading(*chips.chips()[i]), "radio button: " + threeLabels()[i].name);
        // Chip 0 was the last one clicked.
        EXPECT_EQ(read->state().selected, i == 0) << i;
    }
    EXPECT_EQ(accessibleReading(chips), "group: Label");
    app::LabelDot dot(RouteColour::red, 8);
    dot.show();
    EXPECT_EQ(accessibleReading(dot), "hidden");
    EXPECT_TRUE(guard.takeMessages().empty());
}

TEST(LabelChips, ChoosingAChipTurnsBothChipsOnTheQuickMotionOrTheShortEaseUnderReduceMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        app::LabelChips chips(threeLabels());
        chips.setSelection(1);
        chips.show();
        QTest::mouseClick(chips.chips()[1], Qt::LeftButton, {}, chips.chips()[1]->rect().center());
        // One running motion per chip is expected, 160 long normally and 120 under reduced motion.
        const std::vector<int> length{reduce ? 120 : 160};
        EXPECT_EQ(runningDurations(*chips.chips()[1]), length) << "the chosen chip";
        EXPECT_EQ(runningDurations(*chips.chips()[0]), length) << "the one left";
        stepMotions(chips, 1);
        EXPECT_TRUE(runningDurations(chips).empty());
    }
}

TEST(LabelMenuItems, TheCurrentLabelIsCheckedAndPickingItChangesNothing)
{
    QMenu menu;
    std::vector<std::int64_t> picked;
    const auto labels = threeLabels();
    app::addLabelMenuItems(menu, labels, std::nullopt, [&](const TaskLabel& l) { picked.push_back(l.id); });
    ASSERT_EQ(menu.actions().size(), 3);
    for (auto* item : menu.actions()) EXPECT_FALSE(item->isChecked());
    menu.actions()[2]->trigger();
    EXPECT_EQ(picked, (std::vector<std::int64_t>{3}));

    QMenu current;
    // The callbacks of both menus write to the same list, so the 3 from the first menu is dropped
    // before the second is checked.
    picked.clear();
    app::addLabelMenuItems(current, labels, labels[1], [&](const TaskLabel& l) { picked.push_back(l.id); });
    EXPECT_TRUE(current.actions()[1]->isChecked());
    // Triggering a checkable action that stands alone turns its mark off, so this checks that the
    // current label stays marked as well as that the callback stays silent.
    current.actions()[1]->trigger();
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(current.actions()[1]->isChecked());
    EXPECT_EQ(current.actions()[0]->text(), QStringLiteral("Bug"));

    // One colour, one image, drawn once.
    EXPECT_EQ(current.actions()[0]->icon().cacheKey(), current.actions()[2]->icon().cacheKey());
    // Bug and Research are both red and share one cached image; Design is blue and has another.
    EXPECT_NE(current.actions()[0]->icon().cacheKey(), current.actions()[1]->icon().cacheKey());
}

} // namespace
} // namespace kestrove::test
