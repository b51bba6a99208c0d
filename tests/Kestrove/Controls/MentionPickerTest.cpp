/*
 * Checks the mention picker at three levels: the list height and key rules as plain functions, the
 * picker wired to a text field, and the picker alone for its sections, marks and accessibility. In
 * the wired fixture, keys pass through a filter on the field that changes a shared state, and
 * callbacks carry the selection on to the picker. Hovering and clicking come from the picker
 * instead, but end in the same state and the same list of chosen ids. Row indexes run through the
 * people on the task first and then the team, without counting headers.
 */
#include "Kestrove/Controls/MentionPicker.h"

#include "Kestrove/Controls/Avatar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/Kestrove/Controls/LaidOverBar.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The initials are cut from `candidate.name` because `name` has already been moved from. They are
// the first byte, which is a whole letter only for ASCII names; an empty name gives empty
// initials.
MentionCandidate person(std::int64_t id, std::string name, std::optional<std::string> role = std::nullopt)
{
    MentionCandidate candidate;
    candidate.personId = id;
    candidate.name = std::move(name);
    candidate.role = std::move(role);
    candidate.initials = candidate.name.substr(0, 1);
    return candidate;
}

// Ids run on from `firstId` and appear in the names: `people(2, 5)` gives Person 5 and Person 6.
std::vector<MentionCandidate> people(int count, std::int64_t firstId)
{
    std::vector<MentionCandidate> made;
    for (int i = 0; i < count; ++i) made.push_back(person(firstId + i, "Person " + std::to_string(firstId + i)));
    return made;
}

TEST(MentionPickerTest, TheListIsAsHighAsItsRowsAndHeadersUpTo256)
{
    struct Case {
        std::size_t onTask, team;
        int height;
    };
    // Each row adds 32; a header adds 22 when it comes first and 26 when it follows rows, so {1,
    // 1} comes to 112. With nobody listed the height is 0, not that of a lone header.
    const Case cases[] = {
        {0, 1, 22 + 32},          // the team header comes first: the shorter one
        {2, 0, 22 + 2 * 32},      // no team header at all
        {1, 1, 22 + 32 + 26 + 32},
        {8, 0, 256},              // 278 points of content
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        // Packs both counts into one number for the trace: 1 and 1 read as 11, 8 and 0 as 80.
        SCOPED_TRACE(c.onTask * 10 + c.team);
        EXPECT_EQ(app::mentionListHeight(c.onTask, c.team), c.height);
    }
}

TEST(MentionPickerTest, KeysMoveChooseAndCloseOnlyWhenThePickerMayTakeThem)
{
    const std::string text = "Ask @an";
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool composing;
        int selection;
        int rows;
        // The first flag is true where the picker takes the key from the field, the second where
        // the key also chooses the selected row.
        app::MentionKeyEffect effect;
        int selectionAfter;
    };
    // The selection stops at either end instead of wrapping round. The keypad modifier does not
    // count as a held key, since Qt sets it for the keypad's own Enter, while Shift and Control
    // leave the key to the field. Selection 3 of 3 rows is one past the last index, so Return is
    // not taken and no row is looked up.
    const Case cases[] = {
        {"down", Qt::Key_Down, {}, false, 0, 3, {true, false}, 1},
        {"down on the last row", Qt::Key_Down, {}, false, 2, 3, {true, false}, 2},
        {"up", Qt::Key_Up, {}, false, 2, 3, {true, false}, 1},
        {"up on the first row", Qt::Key_Up, {}, false, 0, 3, {true, false}, 0},
        {"return", Qt::Key_Return, {}, false, 1, 3, {true, true}, 1},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1, 3, {true, true}, 1},
        {"return outside the list", Qt::Key_Return, {}, false, 3, 3, {false, false}, 3},
        {"shift held", Qt::Key_Down, Qt::ShiftModifier, false, 0, 3, {false, false}, 0},
        {"command held", Qt::Key_Return, Qt::ControlModifier, false, 0, 3, {false, false}, 0},
        {"composing", Qt::Key_Return, {}, true, 0, 3, {false, false}, 0},
        {"no rows", Qt::Key_Down, {}, false, 0, 0, {false, false}, 0},
        {"a letter", Qt::Key_A, {}, false, 0, 3, {false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so no selection carries over from the one before.
        MentionPickerState state;
        state.selection = c.selection;
        EXPECT_EQ(app::applyMentionKey(state, c.key, c.modifiers, c.composing, text, c.rows), c.effect);
        EXPECT_EQ(state.selection, c.selectionAfter);
        EXPECT_FALSE(state.closedBefore);
    }
    // Escape is taken but chooses nothing. Whether the picker is open is then asked with the same
    // text the key was applied to.
    MentionPickerState state;
    EXPECT_EQ(app::applyMentionKey(state, Qt::Key_Escape, {}, false, text, 3), (app::MentionKeyEffect{true, false}));
    EXPECT_FALSE(state.isOpen(text));
}

// A composer's field with an open picker, as the question composer wires them.
class MentionComposerTest : public ::testing::Test {
protected:
    // Declared before `picker` and so destroyed after it: the picker built on this window is
    // deleted through its own pointer while the window still exists. Swapping the two would let
    // the window go first.
    QWidget window;
    // The window owns the field as its child; the reference only names it, so nothing here deletes
    // it.
    QLineEdit& field = *new QLineEdit(&window);
    MentionPickerState state;
    // Row 0 is Person 1 and row 1 is Person 2. The team's ids start at 10, so rows 2 to 9 are
    // Person 10 to Person 17, and an id tells which list it came from.
    std::vector<MentionCandidate> onTask = people(2, 1);
    std::vector<MentionCandidate> team = people(8, 10);
    std::unique_ptr<app::MentionPicker> picker;
    std::vector<std::string> chosen;

    void SetUp() override
    {
        field.setText(QStringLiteral("Ask @"));
        window.resize(400, 400);
        window.show();
        // Keyboard focus needs an active window, and a test window is not sure to be made active
        // by the desktop.
        QApplication::setActiveWindow(&window);
        field.setFocus();
        // The picker has to exist before the first key arrives, because the filter's callbacks use
        // it without a null check.
        rebuild();
        QApplication::processEvents();
        // These callbacks capture only the fixture and read the picker and the field when called,
        // so they also hold for a picker that `rebuild` puts in later. The choice indexes `all()`
        // directly, which relies on the filter passing only a selection below the row count.
        new app::MentionKeyFilter(field, state,
                                  {[this] { return picker->rowCount(); }, [this] { return field.text().toStdString(); },
                                   [this](int selection) { choose(all()[static_cast<std::size_t>(selection)]); },
                                   [this] { picker->setSelection(state.selection); }, {}});
    }
    std::vector<MentionCandidate> all() const
    {
        // On the task first, then the team: this order has to match the picker's rows, or Return
        // would record another person than the highlighted one.
        auto joined = onTask;
        joined.insert(joined.end(), team.begin(), team.end());
        return joined;
    }
    void rebuild()
    {
        picker = std::make_unique<app::MentionPicker>(
            onTask, team, state.selection,
            [this](int index) {
                // The state is written and the picker told the same index, so a key pressed after
                // hovering goes on from the hovered row.
                state.selection = index;
                picker->setSelection(index);
            },
            [this](const MentionCandidate& candidate) { choose(candidate); }, &window);
        picker->move(0, 40);
        // Qt leaves a child added to a window already on screen hidden until it is shown.
        picker->show();
    }
    void choose(const MentionCandidate& candidate) { chosen.push_back(candidate.id()); }
};

TEST_F(MentionComposerTest, ArrowsMoveTheSelectionAndReturnChoosesWithoutReachingTheField)
{
    ASSERT_TRUE(field.hasFocus());
    // Up on the first row stays there. If it wrapped to the last row, the two Downs below would
    // not end on row 2.
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(state.selection, 0);
    QTest::keyClick(&field, Qt::Key_Down);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(state.selection, 2);
    EXPECT_EQ(picker->selection(), 2);
    QTest::keyClick(&field, Qt::Key_Return);
    // Row 2 is the first one past the two people on the task, hence the team's first id, 10.
    EXPECT_EQ(chosen, std::vector<std::string>{"person-10"});
    // A letter is the field's.
    QTest::keyClick(&field, Qt::Key_P);
    EXPECT_EQ(field.text(), QStringLiteral("Ask @p"));
    // Nothing in this fixture links a change of text to the state, so typing leaves the selection
    // where it was.
    EXPECT_EQ(state.selection, 2);
}

TEST_F(MentionComposerTest, EscapeClosesThePickerAndLeavesTheTextAlone)
{
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(state.isOpen(field.text().toStdString()));
    // Closed, the keys are the field's again.
    QTest::keyClick(&field, Qt::Key_Down);
    // A filter that still took the key would have moved the selection to 1.
    EXPECT_EQ(state.selection, 0);
    EXPECT_EQ(field.text(), QStringLiteral("Ask @"));
}

TEST_F(MentionComposerTest, MovingDownPastTheVisibleRowsScrollsJustEnoughAndBack)
{
    auto* bar = picker->list()->verticalScrollBar();
    // Ten rows and two headers make 22 + 64 + 26 + 256 = 368, so the list is held at 256 and has
    // something to scroll.
    ASSERT_EQ(picker->list()->height(), 256);
    ASSERT_EQ(bar->value(), 0);
    for (int i = 0; i < 9; ++i) QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(state.selection, 9);
    auto* last = picker->row(9);
    const QRect shown(last->mapTo(picker->list()->viewport(), QPoint(0, 0)), last->size());
    // `QRect::bottom()` is the last pixel row inside the rectangle, so height - 1 means the row
    // ends flush with the viewport and was not scrolled further than needed.
    EXPECT_EQ(shown.bottom(), picker->list()->viewport()->height() - 1);
    // Back up, just far enough to show the first row again: its header stays above.
    for (int i = 0; i < 9; ++i) QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(picker->row(0)->mapTo(picker->list()->viewport(), QPoint(0, 0)).y(), 0);
    // The 22 scrolled away are the first header's height; a list scrolled right back to its start
    // would read 0.
    EXPECT_EQ(bar->value(), 22);
}

TEST_F(MentionComposerTest, HoveringSelectsARowAndClickingChoosesIt)
{
    auto* row = picker->row(1);
    QTest::mouseMove(row, row->rect().center());
    // The enter event is sent directly, so the hover does not depend on where the real pointer
    // stands.
    QEnterEvent enter(QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), row->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(state.selection, 1);
    EXPECT_EQ(picker->selection(), 1);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::mouseClick(picker->row(3), Qt::LeftButton);
    // Return takes the hovered row 1, Person 2. The click takes row 3, which is index 1 in the
    // team, Person 11.
    EXPECT_EQ(chosen, (std::vector<std::string>{"person-2", "person-11"}));
}

// Typing on narrows the list in the same panel: a candidate that still matches keeps its row, and
// with it the pointer over it, at its new place; the headers and the list's height follow the list.
TEST_F(MentionComposerTest, ANarrowerListKeepsTheRowsThatStillMatch)
{
    // A `QPointer` turns null when its widget is deleted, so the test can ask later whether the
    // row survived without touching freed memory.
    const QPointer<QWidget> kept = picker->row(3);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->accessibleName(), QStringLiteral("Person 11"));
    // Persons 11 and 12 remain, so the row held above moves from index 3 to index 0.
    picker->setCandidates({}, {team[1], team[2]}, 0);
    // A widget given to `deleteLater` stays a child until that event is handled, and
    // `findChildren` would still count it. Handling it here makes the counts below exact.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker->rowCount(), 2);
    EXPECT_EQ(picker->row(0), kept.data());
    EXPECT_EQ(picker->row(1)->accessibleName(), QStringLiteral("Person 12"));
    auto headers = picker->findChildren<QLabel*>(QStringLiteral("mentionSectionHeader"));
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(), QStringLiteral("PROJECT TEAM"));
    EXPECT_EQ(headers.front()->height(), 22) << "the team header comes first at the shorter height";
    EXPECT_EQ(picker->list()->height(), app::mentionListHeight(0, 2));
    QEnterEvent enter(QPointF(5, 5), kept->mapToGlobal(QPointF(5, 5)), kept->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(kept, &enter);
    EXPECT_EQ(state.selection, 0) << "the kept row highlights its new place";
    QTest::mouseClick(picker->row(1), Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<std::string>{"person-12"});

    // Person 11 is now left out and Person 12 moves from row 1 to row 2, behind the two people on
    // the task.
    picker->setCandidates(onTask, {team[2]}, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull()) << "a candidate no longer listed takes its row away";
    headers = picker->findChildren<QLabel*>(QStringLiteral("mentionSectionHeader"));
    ASSERT_EQ(headers.size(), 2);
    // The headers are told apart by their text, since the order of child widgets need not be their
    // order on screen once the list has changed.
    for (QLabel* header : headers)
        EXPECT_EQ(header->height(), header->text() == QStringLiteral("PROJECT TEAM") ? 26 : 22)
            << "a later team header gets its room above";
    EXPECT_EQ(picker->row(2)->accessibleName(), QStringLiteral("Person 12"));
    // Two rows on the task and one in the team come to 22 + 64 + 26 + 32 = 144.
    EXPECT_EQ(picker->list()->height(), app::mentionListHeight(2, 1));
}

TEST(MentionPickerSectionsTest, WithNoOneOnTheTaskTheTeamHeaderComesFirstAtTheShorterHeight)
{
    // Both callbacks are null, as this test only reads the picker and neither hovers nor chooses.
    app::MentionPicker picker({}, people(2, 5), 0, nullptr, nullptr);
    const auto headers = picker.findChildren<QLabel*>(QStringLiteral("mentionSectionHeader"));
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.front()->text(), QStringLiteral("PROJECT TEAM"));
    EXPECT_EQ(headers.front()->height(), 22);
    EXPECT_EQ(picker.rowCount(), 2);
    EXPECT_EQ(picker.width(), app::MentionPicker::pickerWidth);
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("People to mention"));

    app::MentionPicker both(people(1, 1), people(1, 5), 0, nullptr, nullptr);
    const auto two = both.findChildren<QLabel*>(QStringLiteral("mentionSectionHeader"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0]->text(), QStringLiteral("ON THIS TASK"));
    EXPECT_EQ(two[1]->height(), 26);
}

// Typing that lists more candidates than the list shows, or fewer again, brings or takes its scroll
// bar: the rows keep their width, the bar lying over the list's trailing margin clear of them, and the header, the
// rows' marks and the key hints stand in one line where nothing scrolls.
TEST(MentionPickerSectionsTest, AScrollBarThatComesOrGoesLeavesTheRowsInPlace)
{
    app::MentionPicker picker(people(2, 1), {}, 0, nullptr, nullptr);
    picker.show();
    QScrollArea& list = *picker.list();
    expectBarComesAndGoesInPlace(list, nullptr, 6);
    // Rows and headers lie inside the scrolling list and the key hints may not, so positions are
    // compared only after mapping them to the picker itself.
    const auto leftIn = [&](const QWidget& widget, QPoint at) { return widget.mapTo(&picker, at).x(); };
    const int rowLeft = leftIn(*picker.row(0), QPoint(0, 0));
    // `topRight()` is the last pixel inside the row, hence the extra 1: in a picker 300 wide, a
    // row covering 10 to 289 leaves 300 - 289 - 1 = 10 on the right.
    EXPECT_EQ(picker.width() - leftIn(*picker.row(0), picker.row(0)->rect().topRight()) - 1, rowLeft)
        << "as far from either side";
    auto* header = picker.findChild<QLabel*>(QStringLiteral("mentionSectionHeader"));
    auto* mark = picker.row(0)->findChild<app::Avatar*>();
    auto* hints = picker.findChild<QWidget*>(QStringLiteral("mentionKeyHints"));
    ASSERT_TRUE(header && mark && hints && hints->layout());
    const int markLeft = leftIn(*mark, QPoint(0, 0));
    // Contents rectangles are compared because a widget's margins shift its text or layout away
    // from its own left edge.
    EXPECT_EQ(leftIn(*header, header->contentsRect().topLeft()), markLeft);
    EXPECT_EQ(leftIn(*hints, hints->layout()->contentsRect().topLeft()), markLeft);
}

TEST(MentionPickerSectionsTest, EachRowCarriesTheMarkOfWhoItNames)
{
    auto agent = person(7, "Ada");
    // The agent name alone turns this person's row into an agent's, which the row shows by an
    // `AgentMark`.
    agent.agentName = "Claude";
    app::MentionPicker picker({MentionCandidate::everyone(), agent}, people(1, 5), 0, nullptr, nullptr);
    ASSERT_EQ(picker.rowCount(), 3);
    EXPECT_EQ(picker.row(0)->findChild<QWidget*>(), nullptr); // the everyone mark is drawn
    EXPECT_NE(picker.row(1)->findChild<app::AgentMark*>(), nullptr);
    EXPECT_NE(picker.row(2)->findChild<app::Avatar*>(), nullptr);
}

// A row says all it shows: for whom an agent acts, and the role; two agents of one name for
// different people sound apart.
TEST(MentionPickerSectionsTest, ARowSaysForWhomAnAgentActsAndTheRole)
{
    auto forAda = person(7, "Ada", std::string("Developer"));
    forAda.agentName = "Claude";
    auto forGrace = person(8, "Grace");
    forGrace.agentName = "Claude";
    app::MentionPicker picker({forAda, forGrace, person(9, "Linus", std::string("Reviewer"))}, {}, 0, nullptr, nullptr);
    ASSERT_EQ(picker.rowCount(), 3);
    EXPECT_EQ(accessibleRead(*picker.row(0)).name, "Claude for Ada, Developer");
    // Without a role the name ends after the person, with no comma left over.
    EXPECT_EQ(accessibleRead(*picker.row(1)).name, "Claude for Grace");
    EXPECT_EQ(accessibleRead(*picker.row(2)).name, "Linus, Reviewer");
}

TEST(MentionPickerSectionsTest, AScreenReaderHearsRowsAsItemsThatPickAndHeadersAsHeadingsButNotTheKeys)
{
    std::vector<std::string> chosen;
    // Selection 1 is Person 5, the first of the team, so row 2, Person 6, serves as the unselected
    // row.
    app::MentionPicker picker(people(1, 1), people(2, 5), 1, nullptr,
                              [&chosen](const MentionCandidate& candidate) { chosen.push_back(candidate.name); });
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(picker.row(2));
    ASSERT_NE(row, nullptr);
    // Items of the list, the selected one told so: radio buttons had every other row "not checked".
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Person 6"));
    // The mark and texts inside a row are not offered as elements of their own; the row's name has
    // to say everything.
    EXPECT_EQ(row->childCount(), 0);
    EXPECT_FALSE(row->state().selected);
    EXPECT_FALSE(row->state().checkable);
    EXPECT_FALSE(row->state().checked);
    EXPECT_TRUE(row->state().selectable);
    QAccessibleInterface* selected = QAccessible::queryAccessibleInterface(picker.row(1));
    EXPECT_TRUE(selected->state().selected);
    EXPECT_FALSE(selected->state().checked);
    ASSERT_NE(row->actionInterface(), nullptr);
    // Pressing through the accessibility interface has to reach the same choice callback as a
    // click, though Person 6 is not the selected row.
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, (std::vector<std::string>{"Person 6"}));

    for (auto* header : picker.findChildren<QLabel*>(QStringLiteral("mentionSectionHeader")))
        EXPECT_EQ(QAccessible::queryAccessibleInterface(header)->role(), QAccessible::Heading);
    auto* keys = picker.findChild<QWidget*>(QStringLiteral("mentionKeyHints"));
    ASSERT_NE(keys, nullptr);
    // The key hints are not read, neither as an element nor among the picker's words.
    QAccessibleInterface* legend = QAccessible::queryAccessibleInterface(keys);
    // The interface can still be queried, so being unread shows in its invisible state and in its
    // having no children.
    EXPECT_TRUE(legend->state().invisible);
    EXPECT_EQ(legend->childCount(), 0);
    const QStringList heard = heardInOrder(picker);
    EXPECT_FALSE(heard.join(QStringLiteral(" | ")).contains(QStringLiteral("to close"))) << heard.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace kestrove::test
