#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleCurrent.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Platform/NamedInFull.h"

#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/StatusPill.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

using namespace app;

QAccessibleInterface* traitsReadOf(QWidget& view)
{
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&view);
    EXPECT_NE(read, nullptr);
    return read;
}

QStringList traitsActionNames(QWidget& view)
{
    auto* actions = traitsReadOf(view)->actionInterface();
    return actions ? actions->actionNames() : QStringList{};
}

TEST(AccessibleTraits, AButtonGivenActionsAndASelectionIsAChoiceThatPresses)
{
    // Read once before it has any: the traits still reach assistive technologies.
    QPushButton button(QStringLiteral("&Inbox"));
    ASSERT_EQ(traitsReadOf(button)->role(), QAccessible::Button);
    int clicks = 0;
    int moved = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    bool selected = false;
    AccessibleActions::attach(button, [&] { return std::vector<AccessibleAction>{{QStringLiteral("Move Up"), [&] { ++moved; }}}; })
        .selectable([&] { return selected; });

    QAccessibleInterface* read = traitsReadOf(button);
    EXPECT_EQ(read->role(), QAccessible::RadioButton);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Inbox"));
    EXPECT_TRUE(read->state().selectable);
    EXPECT_FALSE(read->state().selected);
    EXPECT_FALSE(read->state().checked);
    selected = true;
    EXPECT_TRUE(read->state().selected);
    EXPECT_TRUE(read->state().checked);

    const QStringList names = traitsActionNames(button);
    EXPECT_EQ(names.first(), QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(names.contains(QStringLiteral("Move Up")));
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    read->actionInterface()->doAction(QStringLiteral("Move Up"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(moved, 1);
}

// A screen reader says whether a choice is the current one, or a filter on, only of a radio button
// or a check box, by its check: of a push button it says neither.
TEST(AccessibleTraits, AChoiceIsHeardByTheCheckOfItsRole)
{
    struct Case {
        const char* what;
        bool checkable;
        AccessibleActions::Choice choice;
        QAccessible::Role role;
        bool pressOffered;
    };
    const Case cases[] = {
        {"a segment that only asks for its mode", false, AccessibleActions::Choice::oneOfMany, QAccessible::RadioButton, true},
        {"a segment that checks", true, AccessibleActions::Choice::oneOfMany, QAccessible::RadioButton, false},
        {"a filter that is on or off", true, AccessibleActions::Choice::onOff, QAccessible::CheckBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPushButton button(QStringLiteral("Board"));
        button.setCheckable(c.checkable);
        bool selected = false;
        readAsSelectable(button, [&] { return selected; }, c.choice);
        QAccessibleInterface* read = traitsReadOf(button);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_TRUE(read->state().checkable);
        EXPECT_FALSE(read->state().checked);
        selected = true;
        EXPECT_TRUE(traitsReadOf(button)->state().checked);
        EXPECT_EQ(traitsActionNames(button).contains(QAccessibleActionInterface::pressAction()), c.pressOffered);
    }
}

// A card of a board is pressed to open its Task, and several can be selected at once: it is an
// item told selected, as of a list that selects several, not one of several radio buttons that
// are all "checked" together, nor a push button, of which a screen reader says no selection.
TEST(AccessibleTraits, AnElementOfASelectionOfSeveralIsAnItemToldSelectedWithoutACheck)
{
    QWidget card;
    card.setAccessibleName(QStringLiteral("KST-12 Harbour login"));
    bool selected = false;
    bool pressed = false;
    AccessibleActions::on(card)
        .oneElement(QAccessible::Button)
        .pressable([&] { pressed = true; })
        .selectable([&] { return selected; }, AccessibleActions::Choice::amongSeveral);
    QAccessibleInterface* read = traitsReadOf(card);
    EXPECT_EQ(read->role(), QAccessible::ListItem);
    EXPECT_TRUE(read->state().selectable);
    EXPECT_FALSE(read->state().selected);
    selected = true;
    EXPECT_TRUE(read->state().selected);
    EXPECT_FALSE(read->state().checkable);
    EXPECT_FALSE(read->state().checked);
    ASSERT_TRUE(traitsActionNames(card).contains(QAccessibleActionInterface::pressAction()));
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(pressed);
}

// An element read as text that is the current one of several (a stop of a route) is told selected,
// and not checked or "not checked": a screen reader says a check only of a choice's role.
TEST(AccessibleTraits, ATextElementThatIsCurrentIsSelectedWithoutACheck)
{
    QWidget row;
    row.setAccessibleName(QStringLiteral("Stop 1 of 3: Harbour login"));
    bool current = false;
    AccessibleActions::on(row).oneElement(QAccessible::StaticText).selectable([&] { return current; });
    QAccessibleInterface* read = traitsReadOf(row);
    EXPECT_EQ(read->role(), QAccessible::StaticText);
    EXPECT_TRUE(read->state().selectable);
    EXPECT_FALSE(read->state().checkable);
    current = true;
    EXPECT_TRUE(read->state().selected);
    EXPECT_FALSE(read->state().checked);
}

// A heading and the count beside it are one line on screen, heard as one: the count is not read
// after the heading, and the heading says it while it shows a figure.
TEST(AccessibleTraits, AHeadingSaysTheCountBesideIt)
{
    struct Case {
        const char* count;
        bool shown;
        const char* heard;
    };
    const Case cases[] = {
        {"2", true, "Acceptance Criteria, 2"},
        {"KV-18", true, "Acceptance Criteria, KV-18"},
        {"2", false, "Acceptance Criteria"},
        {"\u2013", true, "Acceptance Criteria"},
        {"", true, "Acceptance Criteria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        QWidget row;
        auto* title = new QLabel(QStringLiteral("ACCEPTANCE CRITERIA"), &row);
        title->setAccessibleName(QStringLiteral("Acceptance Criteria"));
        auto* count = new QLabel(QString::fromUtf8(c.count), &row);
        AccessibleActions::on(*title).heading().countedBy(*count);
        count->setVisible(c.shown);
        EXPECT_EQ(traitsReadOf(*title)->role(), QAccessible::Heading);
        EXPECT_EQ(traitsReadOf(*title)->text(QAccessible::Name), QString::fromUtf8(c.heard));
        EXPECT_TRUE(traitsReadOf(*count)->state().invisible);
    }
}

TEST(AccessibleTraits, EachTraitReadsAsItSays)
{
    struct Case {
        const char* what;
        std::function<void(QWidget&)> give;
        QAccessible::Role role;
        int children;
        QString name;
        bool invisible;
    };
    int presses = 0;
    const std::vector<Case> cases = {
        {"nothing given", [](QWidget& view) { AccessibleActions::on(view); }, QAccessible::Client, 3, {}, false},
        {"pressable", [&](QWidget& view) { AccessibleActions::on(view).pressable([&] { ++presses; }); },
         QAccessible::Button, 3, {}, false},
        {"one element", [](QWidget& view) { AccessibleActions::on(view).oneElement(QAccessible::StaticText); },
         QAccessible::StaticText, 0, QStringLiteral("KV-12, Fix the export"), false},
        {"one pressable element",
         [&](QWidget& view) { AccessibleActions::on(view).oneElement(QAccessible::Button).pressable([&] { ++presses; }); },
         QAccessible::Button, 0, QStringLiteral("KV-12, Fix the export"), false},
        // AT-SPI drops the value of a view without a value or text interface: the name says it.
        {"one element with a value",
         [](QWidget& view) { AccessibleActions::on(view).oneElement(QAccessible::StaticText, QStringLiteral("3 Tasks")); },
         QAccessible::StaticText, 0, QStringLiteral("KV-12, Fix the export, 3 Tasks"), false},
        {"named, with a value that changes",
         [](QWidget& view) {
             view.setAccessibleName(QStringLiteral("Weekly update day"));
             AccessibleActions::on(view).valued([] { return QStringLiteral("Monday"); });
         },
         QAccessible::Client, 3, QStringLiteral("Weekly update day, Monday"), false},
        {"with a value its name says already",
         [](QWidget& view) {
             view.setAccessibleName(QStringLiteral("Tokens: 3 of 10"));
             AccessibleActions::on(view).oneElement(QAccessible::StaticText, QStringLiteral("3 of 10"));
         },
         QAccessible::StaticText, 0, QStringLiteral("Tokens: 3 of 10, KV-12, Fix the export"), false},
        {"nameless, with a value",
         [](QWidget& view) {
             for (auto* label : view.findChildren<QLabel*>()) AccessibleActions::on(*label).hidden();
             AccessibleActions::on(view).oneElement(QAccessible::StaticText, QStringLiteral("Loading"));
         },
         QAccessible::StaticText, 0, QStringLiteral("Loading"), false},
        {"heading", [](QWidget& view) { AccessibleActions::on(view).heading(); }, QAccessible::Heading, 3, {}, false},
        {"hidden", [](QWidget& view) { AccessibleActions::on(view).hidden(); }, QAccessible::Client, 0, {}, true},
    };
    for (const auto& c : cases) {
        QWidget view;
        auto* column = new QVBoxLayout(&view);
        column->addWidget(new QLabel(QStringLiteral("KV-12")));
        // Not read, so not in the name of the element either.
        auto* unread = new QLabel(QStringLiteral("Esc"));
        AccessibleActions::on(*unread).hidden();
        column->addWidget(unread);
        column->addWidget(new QLabel(QStringLiteral("Fix the export")));
        view.show();
        c.give(view);
        QAccessibleInterface* read = traitsReadOf(view);
        EXPECT_EQ(read->role(), c.role) << c.what;
        EXPECT_EQ(read->childCount(), c.children) << c.what;
        EXPECT_EQ(read->text(QAccessible::Name), c.name) << c.what;
        EXPECT_EQ(read->state().invisible, c.invisible) << c.what;
        const bool pressable = c.role == QAccessible::Button;
        EXPECT_EQ(traitsActionNames(view).contains(QAccessibleActionInterface::pressAction()), pressable) << c.what;
        if (pressable) {
            const int before = presses;
            read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(presses, before + 1) << c.what;
        }
    }
}

// A view that folds tells it as expanded or collapsed, which AT-SPI carries, and its name is not
// made to say the fold again.
TEST(AccessibleTraits, AFoldIsToldAsExpandedOrCollapsed)
{
    QPushButton fold(QStringLiteral("Steps"));
    bool open = false;
    AccessibleActions::on(fold).folds([&] { return open; }).valued([&] {
        return open ? QStringLiteral("Open") : QStringLiteral("Closed");
    });
    for (const bool unfolded : {false, true}) {
        open = unfolded;
        const QAccessible::State state = traitsReadOf(fold)->state();
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(bool(state.expanded), unfolded);
        EXPECT_EQ(bool(state.collapsed), !unfolded);
        EXPECT_EQ(traitsReadOf(fold)->text(QAccessible::Name), "Steps");
    }
    // A name that says the fold is heard without it: the state says it.
    for (const auto& [named, heard] : {std::pair{"Clients, 3 Projects, folded", "Clients, 3 Projects"},
                                       std::pair{"Steps, Expanded", "Steps"},
                                       std::pair{"Unfolded steps", "Unfolded steps"}}) {
        fold.setAccessibleName(QString::fromUtf8(named));
        EXPECT_EQ(traitsReadOf(fold)->text(QAccessible::Name), heard) << named;
    }
}

// A sheet that holds the keyboard over its window tells that it does, whether or not it has traits
// of its own; the window beneath, a window that holds nothing and a view inside a sheet do not.
TEST(AccessibleTraits, AWindowModalSheetIsToldModal)
{
    QWidget window;
    window.show();
    const auto sheet = [&window](Qt::WindowModality modality, bool traits) {
        auto* made = new QDialog(&window);
        made->setWindowModality(modality);
        if (traits) AccessibleActions::on(*made).named([] { return QStringLiteral("Your week"); });
        made->show();
        return made;
    };
    const struct {
        const char* what;
        QDialog* sheet;
        bool modal;
    } cases[] = {
        {"a window-modal sheet", sheet(Qt::WindowModal, false), true},
        {"a window-modal sheet with traits", sheet(Qt::WindowModal, true), true},
        {"an application-modal sheet", sheet(Qt::ApplicationModal, false), true},
        {"a sheet that holds nothing", sheet(Qt::NonModal, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* inside = new QWidget(c.sheet);
        EXPECT_EQ(bool(traitsReadOf(*c.sheet)->state().modal), c.modal);
        EXPECT_FALSE(traitsReadOf(*inside)->state().modal);
        c.sheet->close();
    }
    EXPECT_FALSE(traitsReadOf(window)->state().modal);
}

// An item of its list, told selected while it is and nothing otherwise: no check to be "not
// checked", and a press that opens it.
TEST(AccessibleTraits, ARowButtonIsReadSelectedWhileItIs)
{
    RowButton row(RowButtonStyle{false, 7, nullptr});
    row.setAccessibleName(QStringLiteral("Inbox"));
    QAccessibleInterface* read = traitsReadOf(row);
    EXPECT_EQ(read->role(), QAccessible::ListItem);
    EXPECT_FALSE(read->state().selected);
    EXPECT_FALSE(read->state().checkable);
    row.setSelected(true);
    EXPECT_TRUE(traitsReadOf(row)->state().selected);
    EXPECT_FALSE(traitsReadOf(row)->state().checkable);
    int clicks = 0;
    QObject::connect(&row, &QAbstractButton::clicked, [&] { ++clicks; });
    traitsReadOf(row)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST(AccessibleTraits, AKeyCapIsNotReadAndALabelHiddenReadsNoText)
{
    KeyHint key("Esc");
    EXPECT_TRUE(traitsReadOf(key)->state().invisible);
    EXPECT_TRUE(traitsActionNames(key).isEmpty());

    QLabel placeholder(QStringLiteral("Required"));
    AccessibleActions::on(placeholder).hidden();
    EXPECT_TRUE(traitsReadOf(placeholder)->state().invisible);
    EXPECT_TRUE(traitsReadOf(placeholder)->text(QAccessible::Name).isEmpty());
}

// A spacer, a slot whose views are all unread and a label of no words say nothing: a screen
// reader does not come upon them, and does as soon as they hold something to read.
TEST(AccessibleTraits, AViewThatSaysNothingIsNotRead)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* spacer = new QWidget(&window);
    column->addWidget(spacer);
    auto* slot = new QWidget(&window);
    auto* inside = new QVBoxLayout(slot);
    auto* glyph = new QLabel(QStringLiteral("*"), slot);
    AccessibleActions::on(*glyph).hidden();
    inside->addWidget(glyph);
    column->addWidget(slot);
    auto* status = new QLabel(&window);
    column->addWidget(status);
    auto* focusable = new QWidget(&window);
    focusable->setFocusPolicy(Qt::ClickFocus);
    column->addWidget(focusable);
    window.show();
    for (QWidget* view : {spacer, slot, static_cast<QWidget*>(status)}) EXPECT_TRUE(accessibleRead(*view).hidden);
    // Taking focus, it is where the focus may be, and is read.
    EXPECT_FALSE(accessibleRead(*focusable).hidden);

    auto* saved = new QLabel(QStringLiteral("Saved"), slot);
    inside->addWidget(saved);
    saved->show();
    status->setText(QStringLiteral("Uploading"));
    spacer->setAccessibleName(QStringLiteral("Drop zone"));
    for (QWidget* view : {spacer, slot, static_cast<QWidget*>(status)}) EXPECT_FALSE(accessibleRead(*view).hidden);
}

TEST(AccessibleTraits, AViewKeepsItsTraitsWhereverItMovesAndLosesThemWithThem)
{
    QWidget first;
    QWidget second;
    auto* view = new QLabel(QStringLiteral("Required"), &first);
    AccessibleActions& traits = AccessibleActions::on(*view).hidden();
    view->setParent(&second);
    EXPECT_EQ(AccessibleActions::of(*view), &traits);
    EXPECT_EQ(&AccessibleActions::on(*view), &traits) << "no second set is made for it";
    EXPECT_TRUE(traitsReadOf(*view)->state().invisible);
    EXPECT_EQ(AccessibleActions::of(second), nullptr) << "its new parent has none of its own";

    delete &traits;
    EXPECT_EQ(AccessibleActions::of(*view), nullptr);
    EXPECT_FALSE(AccessibleActions::on(*view).isHidden()) << "traits made again start bare";
}

// One element without a name of its own says what its shown views say, in order: a button's text,
// a named view's name rather than its insides, nothing of a hidden, unshown or wordless view, no
// comma after a view's own full stop; the buttons inside it are its actions.
TEST(AccessibleTraits, OneElementSaysWhatItShowsAndOffersItsButtons)
{
    QWidget row;
    auto* line = new QHBoxLayout(&row);
    line->addWidget(new QLabel(QStringLiteral("\u00B7"), &row));
    line->addWidget(new QLabel(QStringLiteral("Handed off the work."), &row));
    line->addWidget(new QLabel(QStringLiteral("Agent for Ada"), &row));
    auto* named = new QWidget(&row);
    named->setAccessibleName(QStringLiteral("Label: Urgent"));
    new QLabel(QStringLiteral("inside the named view"), named);
    line->addWidget(named);
    auto* hidden = new QLabel(QStringLiteral("hidden"), &row);
    AccessibleActions::on(*hidden).hidden();
    line->addWidget(hidden);
    auto* unshown = new QLabel(QStringLiteral("unshown"), &row);
    unshown->hide();
    auto* nested = new QWidget(&row);
    new QLabel(QStringLiteral("Developer"), nested);
    line->addWidget(nested);
    int opened = 0;
    auto* open = new QPushButton(QStringLiteral("&Open"), &row);
    QObject::connect(open, &QPushButton::clicked, [&] { ++opened; });
    line->addWidget(open);
    AccessibleActions::on(row).oneElement(QAccessible::Button);

    QAccessibleInterface* read = traitsReadOf(row);
    EXPECT_EQ(read->text(QAccessible::Name), "Handed off the work. Agent for Ada, Label: Urgent, Developer, Open");
    EXPECT_EQ(read->childCount(), 0);
    ASSERT_TRUE(traitsActionNames(row).contains(QStringLiteral("Open")));
    read->actionInterface()->doAction(QStringLiteral("Open"));
    EXPECT_EQ(opened, 1);
    open->setEnabled(false);
    EXPECT_FALSE(traitsActionNames(row).contains(QStringLiteral("Open")));
}

// Tab onto a button inside one element that stands for the element's own action (the company
// switcher's chevron) is heard as the element taking the focus: the button is no element of its
// own, so the screen reader could tell neither where the keyboard went nor what it is on. A button
// read apart, or one not said to stand for its element, keeps the focus to itself.
TEST(AccessibleTraits, TheKeyboardOnAViewInsideOneElementIsOnTheElement)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    const auto row = [&](const char* name, bool heardAsRow = true, QWidget* in = nullptr) {
        QWidget* holder = in ? in : &window;
        auto* made = new QWidget(holder);
        auto* line = new QHBoxLayout(made);
        line->addWidget(new QLabel(QString::fromUtf8(name), made));
        auto* button = new QPushButton(QStringLiteral("Company"), made);
        button->setFocusPolicy(Qt::StrongFocus);
        line->addWidget(button);
        holder->layout()->addWidget(made);
        AccessibleActions::on(*made).oneElement(QAccessible::ButtonMenu);
        if (heardAsRow) focusHeardAsElement(*button);
        return std::pair{made, button};
    };
    const auto [switcher, chevron] = row("Larkfield Software, Company admin");
    const auto [stop, approve] = row("Stop 1 of 3");
    AccessibleActions::on(*stop).readsApart(*approve);
    const auto [folded, hiddenButton] = row("Folded");
    hiddenButton->hide();
    const auto [toast, dismiss] = row("Saved", false);
    // A line read apart from the element around it (a route's confidence line) is the one its
    // button is heard as; a button whose press is not the element's own stays among its actions.
    auto* route = new QWidget(&window);
    column->addWidget(route);
    (new QVBoxLayout(route))->addWidget(new QLabel(QStringLiteral("Delivery Stage, Doing"), route));
    const auto [line, time] = row("Observed", true, route);
    AccessibleActions::on(*route).oneElement(QAccessible::StaticText).readsApart(*line);
    const auto [step, read] = row("Handed off the work.", false);
    read->setText(QStringLiteral("Read the hand-off"));
    focusHeardAsElement(*read, HeardPress::offered);
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    window.show();
    QApplication::setActiveWindow(&window);

    const auto state = [](QWidget* view) { return traitsReadOf(*view)->state(); };
    EXPECT_TRUE(state(switcher).focusable);
    EXPECT_FALSE(state(stop).focusable) << "its button is read on its own";
    EXPECT_FALSE(state(folded).focusable) << "nothing in it takes Tab";
    EXPECT_FALSE(state(toast).focusable) << "its button is not said to stand for it";
    elsewhere->setFocus();
    EXPECT_FALSE(state(switcher).focused);
    chevron->setFocus();
    ASSERT_TRUE(chevron->hasFocus());
    EXPECT_TRUE(state(switcher).focused);
    approve->setFocus();
    EXPECT_FALSE(state(stop).focused);
    EXPECT_FALSE(state(switcher).focused);
    dismiss->setFocus();
    EXPECT_FALSE(state(toast).focused);
    time->setFocus();
    EXPECT_TRUE(state(line).focused);
    EXPECT_FALSE(state(route).focused);
    read->setFocus();
    EXPECT_TRUE(state(step).focused);
    EXPECT_FALSE(traitsActionNames(*switcher).contains(QStringLiteral("Company")));
    EXPECT_TRUE(traitsActionNames(*step).contains(QStringLiteral("Read the hand-off")));
    // A screen reader speaks no action: the element tells the press it offers as its description,
    // and folds as the press does. The element's own press is not told again.
    const auto description = [](QWidget* view) { return traitsReadOf(*view)->text(QAccessible::Description); };
    EXPECT_EQ(description(step), QStringLiteral("Read the hand-off"));
    EXPECT_EQ(description(switcher), QString());
    EXPECT_FALSE(state(step).expandable);
    bool open = false;
    AccessibleActions::on(*read).folds([&open] { return open; });
    EXPECT_TRUE(state(step).expandable);
    EXPECT_TRUE(state(step).collapsed);
    open = true;
    EXPECT_TRUE(state(step).expanded);
}

// An element told as taking Tab takes the focus by its action too, as any control does (AT-SPI's
// grab of the focus is that action): the keyboard goes to the view inside heard as it. One with no
// such view shown, or disabled, offers nothing.
TEST(AccessibleTraits, AnElementTakingTabInsideTakesTheFocusByItsAction)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    const auto element = [&](bool buttonShown) {
        auto* made = new QWidget(&window);
        auto* line = new QHBoxLayout(made);
        line->addWidget(new QLabel(QStringLiteral("Observed"), made));
        auto* button = new QPushButton(QStringLiteral("Mar 5, 9:15 AM"), made);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setVisible(buttonShown);
        line->addWidget(button);
        column->addWidget(made);
        AccessibleActions::on(*made).oneElement(QAccessible::Button);
        focusHeardAsElement(*button);
        return std::pair{made, button};
    };
    const auto [line, time] = element(true);
    const auto [bare, hidden] = element(false);
    window.show();
    QApplication::setActiveWindow(&window);
    elsewhere->setFocus();

    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    EXPECT_FALSE(traitsActionNames(*bare).contains(setFocus));
    ASSERT_TRUE(traitsActionNames(*line).contains(setFocus));
    EXPECT_EQ(traitsActionNames(*line).count(setFocus), 1);
    traitsReadOf(*line)->actionInterface()->doAction(setFocus);
    EXPECT_TRUE(time->hasFocus());
    EXPECT_TRUE(traitsReadOf(*line)->state().focused);
    line->setEnabled(false);
    EXPECT_FALSE(traitsActionNames(*line).contains(setFocus));
}

// Every element told as taking the focus takes it by its action, listed after what it does and
// the commands it offers (a screen reader takes the first for its press): a row the keyboard is on
// in a list that keeps the focus gives it to the list and leaves the selection be, and a view that
// takes the focus itself offers it after its commands.
TEST(AccessibleTraits, AnElementToldFocusableTakesTheFocusByItsLastAction)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* elsewhere = new QLineEdit(&window);
    column->addWidget(elsewhere);
    auto* list = new QWidget(&window);
    list->setFocusPolicy(Qt::StrongFocus);
    auto* rows = new QVBoxLayout(list);
    int chosen = 0;
    const auto row = [&](const char* title, bool selected) {
        auto* made = new QPushButton(QString::fromLatin1(title), list);
        made->setFocusPolicy(Qt::NoFocus);
        QObject::connect(made, &QAbstractButton::clicked, [&chosen] { ++chosen; });
        readAsCurrentWhileSelected(*made, *list, [selected] { return selected; });
        rows->addWidget(made);
        return made;
    };
    QPushButton* current = row("Which layout should the form follow?", true);
    QPushButton* other = row("How long do screenshots stay?", false);
    column->addWidget(list);
    auto* passage = new QWidget(&window);
    passage->setFocusPolicy(Qt::TabFocus);
    AccessibleActions::attach(*passage, [] {
        return std::vector<AccessibleAction>{{QStringLiteral("Copy reference"), [] {}},
                                             {QStringLiteral("Copy passage"), [] {}}};
    });
    column->addWidget(passage);
    window.show();
    QApplication::setActiveWindow(&window);

    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    list->setFocus();
    ASSERT_TRUE(traitsReadOf(*current)->state().focusable);
    EXPECT_EQ(traitsActionNames(*current), (QStringList{QAccessibleActionInterface::pressAction(), setFocus}));
    EXPECT_FALSE(traitsActionNames(*other).contains(setFocus)) << "the keyboard is not on it";
    traitsReadOf(*current)->actionInterface()->doAction(setFocus);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(chosen, 0) << "taking the focus chooses no row";
    EXPECT_TRUE(traitsReadOf(*current)->state().focused);

    EXPECT_EQ(traitsActionNames(*passage),
              (QStringList{QStringLiteral("Copy reference"), QStringLiteral("Copy passage"), setFocus}));
    traitsReadOf(*passage)->actionInterface()->doAction(setFocus);
    EXPECT_TRUE(passage->hasFocus());
}

// Over a real AT-SPI bus the screen reader is last told the focus went to the element, after Qt
// told it of the button inside, so that the element's name is what it says.
TEST(ScreenshotBusOneElement, TheFocusOfAViewInsideOneElementIsToldAsTheElements)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    QWidget window;
    auto* line = new QHBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    line->addWidget(field);
    auto* row = new QWidget(&window);
    auto* inside = new QHBoxLayout(row);
    inside->addWidget(new QLabel(QStringLiteral("Larkfield Software, Company admin"), row));
    auto* chevron = new QPushButton(QStringLiteral("Company"), row);
    chevron->setFocusPolicy(Qt::StrongFocus);
    inside->addWidget(chevron);
    line->addWidget(row);
    AccessibleActions::on(*row).oneElement(QAccessible::ButtonMenu);
    focusHeardAsElement(*chevron);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QCoreApplication::processEvents();
    static std::vector<QObject*>* focusTold = nullptr;
    std::vector<QObject*> told;
    focusTold = &told;
    // What the app hears goes on to it as before, so the test hears what a user hears.
    static QAccessible::UpdateHandler passedOn = nullptr;
    passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (focusTold && event->type() == QAccessible::Focus) focusTold->push_back(event->object());
        if (passedOn) passedOn(event);
    });
    chevron->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    QAccessible::installUpdateHandler(passedOn);
    focusTold = nullptr;
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), row);
}

// A picker says its own name and the choice it shows, whenever it changes; a painted
// text is read where it is drawn.
// An element read as one says what its labels show, composed each time it is read: when their
// words change, it tells its new name once, as it shows them; an element named of its own does not.
TEST(ScreenshotBusOneElement, AnElementNamedByWhatItShowsTellsItsNewWordsOnce)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    struct Case {
        const char* what;
        QString ownName;
        QString newWords;
        int told;
    };
    const Case cases[] = {
        {"new words", {}, QStringLiteral("Wayfinding, 3"), 1},
        {"the same words", {}, QStringLiteral("Wayfinding, 2"), 0},
        {"a name of its own", QStringLiteral("Section"), QStringLiteral("Wayfinding, 3"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget element;
        auto* line = new QHBoxLayout(&element);
        auto* label = new QLabel(QStringLiteral("Wayfinding, 2"), &element);
        line->addWidget(label);
        auto* other = new QLabel(QStringLiteral("Deliverable B"), &element);
        line->addWidget(other);
        if (!c.ownName.isEmpty()) element.setAccessibleName(c.ownName);
        AccessibleActions::on(element).oneElement(QAccessible::Heading);
        element.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
        element.repaint();
        static std::vector<QObject*>* renamed = nullptr;
        std::vector<QObject*> told;
        renamed = &told;
        // What the app hears goes on to it as before, so the test hears what a user hears.
        static QAccessible::UpdateHandler passedOn = nullptr;
        passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (renamed && event->type() == QAccessible::NameChanged) renamed->push_back(event->object());
            if (passedOn) passedOn(event);
        });
        label->setText(c.newWords);
        element.repaint();
        // A paint with nothing new says nothing again.
        element.repaint();
        QAccessible::installUpdateHandler(passedOn);
        renamed = nullptr;
        EXPECT_EQ(std::count(told.begin(), told.end(), &element), c.told);
        if (c.ownName.isEmpty()) {
            EXPECT_TRUE(traitsReadOf(element)->text(QAccessible::Name).contains(c.newWords));
        }
    }
}

// An element that is not painted while its words change (drawn as a picture while a motion plays,
// or covered) tells its new name in the turn they change, once, not at its next paint.
TEST(ScreenshotBusOneElement, AnElementNotPaintedTellsItsNewWordsInTheTurnTheyChange)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    struct Case {
        const char* what;
        std::function<void(QLabel& title, QLabel& count)> change;
        QString heard;
    };
    const Case cases[] = {
        {"a label's new words",
         [](QLabel& title, QLabel& count) {
             title.setText(QStringLiteral("Wayfinding"));
             count.setText(QStringLiteral("3"));
         },
         QStringLiteral("Wayfinding, 3")},
        {"a label hidden", [](QLabel&, QLabel& count) { count.hide(); }, QStringLiteral("Deliverable B")},
        {"the same words", [](QLabel& title, QLabel&) { title.setText(QStringLiteral("Deliverable B")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget element;
        auto* line = new QHBoxLayout(&element);
        auto* title = new QLabel(QStringLiteral("Deliverable B"), &element);
        auto* count = new QLabel(QStringLiteral("2"), &element);
        line->addWidget(title);
        line->addWidget(count);
        AccessibleActions::on(element).oneElement(QAccessible::StaticText);
        element.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&element));
        element.repaint();
        ASSERT_EQ(traitsReadOf(element)->text(QAccessible::Name), "Deliverable B, 2");
        // Nothing paints it from here on, as when a picture of it is drawn in its place.
        element.setUpdatesEnabled(false);
        static std::vector<std::pair<QObject*, QString>>* renamed = nullptr;
        static QAccessible::UpdateHandler passedOn = nullptr;
        std::vector<std::pair<QObject*, QString>> told;
        renamed = &told;
        passedOn = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (renamed && event->type() == QAccessible::NameChanged)
                renamed->emplace_back(event->object(), event->accessibleInterface()->text(QAccessible::Name));
            if (passedOn) passedOn(event);
        });
        c.change(*title, *count);
        QCoreApplication::processEvents();
        QAccessible::installUpdateHandler(passedOn);
        renamed = nullptr;
        std::vector<std::string> heard;
        for (const auto& [object, name] : told)
            if (object == &element) heard.push_back(name.toStdString());
        EXPECT_EQ(heard, c.heard.isEmpty() ? std::vector<std::string>{} : std::vector{c.heard.toStdString()});
    }
}

// Hearing what Qt tells for those elements keeps what Qt does with it: a row inserted into a table
// moves the headings a screen reader already read by one row, not more.
TEST(ScreenshotBusOneElement, ATableWhoseRowsChangeKeepsItsHeadingsInPlace)
{
    if (!qEnvironmentVariableIsSet("KESTROVE_TEST_ATSPI")) GTEST_SKIP() << "runs under tests/support/with-atspi";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000)) << "Qt's bridge to AT-SPI stayed off";
    QStandardItemModel model(3, 1);
    QTableView table;
    table.setModel(&model);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&table);
    ASSERT_TRUE(read);
    QAccessibleInterface* firstHeading = nullptr;
    for (int i = 0; i < read->childCount() && !firstHeading; ++i)
        if (QAccessibleInterface* child = read->child(i); child && child->role() == QAccessible::RowHeader) firstHeading = child;
    ASSERT_TRUE(firstHeading);
    ASSERT_EQ(firstHeading->text(QAccessible::Name).toStdString(), "1");
    const QAccessible::Id heard = QAccessible::uniqueId(firstHeading);
    model.insertRow(0);
    QAccessibleInterface* moved = QAccessible::accessibleInterface(heard);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->text(QAccessible::Name).toStdString(), "2");
}

TEST(AccessibleTraits, APickerTellsItsChoiceAndAPaintedTextIsRead)
{
    QPushButton picker(QStringLiteral("Member"));
    picker.setAccessibleName(QStringLiteral("Role"));
    readAsPicker(picker);
    QAccessibleInterface* read = traitsReadOf(picker);
    EXPECT_EQ(read->role(), QAccessible::ComboBox);
    // Named by its choice, as a screen reader hears a combo box's value, and labelled by what it is
    // for: "Role, combo box, Member".
    const auto labels = [](QAccessibleInterface& face) {
        QStringList said;
        for (const auto& [label, relation] : face.relations(QAccessible::Label)) said << label->text(QAccessible::Name);
        return said;
    };
    EXPECT_EQ(read->text(QAccessible::Name), "Member");
    EXPECT_EQ(read->text(QAccessible::Value), "Member");
    EXPECT_EQ(labels(*read), QStringList{"Role"});
    picker.setText(QStringLiteral("Admin"));
    EXPECT_EQ(read->text(QAccessible::Name), "Admin");
    EXPECT_EQ(read->text(QAccessible::Value), "Admin");
    ASSERT_EQ(read->relations(QAccessible::Label).size(), 1);
    QAccessibleInterface* label = read->relations(QAccessible::Label).front().first;
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    ASSERT_EQ(label->relations(QAccessible::Labelled).size(), 1);
    EXPECT_EQ(label->relations(QAccessible::Labelled).front().first, read);
    EXPECT_EQ(read->childCount(), 0) << "the label is told as the picker's, not read apart";
    // A picker that says no more than its choice is named by it and labelled by nothing.
    QPushButton bare(QStringLiteral("Monday"));
    readAsPicker(bare);
    EXPECT_EQ(traitsReadOf(bare)->text(QAccessible::Name), "Monday");
    EXPECT_TRUE(labels(*traitsReadOf(bare)).isEmpty());
    // A title shown beside a picker is its label, heard once: hidden from the tree.
    QWidget form;
    auto* title = new QLabel(QStringLiteral("Weekly update day"), &form);
    auto* day = new QPushButton(QStringLiteral("Tuesday"), &form);
    readAsPicker(*day);
    nameByTitle(*title, *day);
    form.show();
    EXPECT_EQ(traitsReadOf(*day)->text(QAccessible::Name), "Tuesday");
    EXPECT_EQ(labels(*traitsReadOf(*day)), QStringList{"Weekly update day"});
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(title)->state().invisible);

    QWidget canvas;
    QWidget* text = paintedText(canvas, QStringLiteral("A workspace for coordinating people"));
    QAccessibleInterface* painted = traitsReadOf(*text);
    EXPECT_EQ(painted->role(), QAccessible::StaticText);
    EXPECT_EQ(painted->text(QAccessible::Name), "A workspace for coordinating people");
    EXPECT_TRUE(text->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// A button that holds views of its own is one button: they are its label, said in its name and
// not read again; so with traits of its own too. A press clicks it.
TEST(AccessibleTraits, AButtonHoldingViewsIsOneButton)
{
    for (const bool selectable : {false, true}) {
        SCOPED_TRACE(selectable ? "selectable" : "plain");
        // Made after a view with traits, as in the app, whose reading the traits' factory serves.
        QLabel first;
        AccessibleActions::on(first).hidden();
        QPushButton button;
        auto* line = new QHBoxLayout(&button);
        line->addWidget(new QLabel(QStringLiteral("KV-18"), &button));
        line->addWidget(new QLabel(QStringLiteral("Record work from the pushes"), &button));
        if (selectable) readAsSelectable(button, [] { return true; });
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        QAccessibleInterface* read = traitsReadOf(button);
        EXPECT_EQ(read->role(), selectable ? QAccessible::RadioButton : QAccessible::Button);
        EXPECT_EQ(read->text(QAccessible::Name), "KV-18, Record work from the pushes");
        EXPECT_EQ(read->childCount(), 0);
        read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicks, 1);
    }
}

// A button drawn as a link that opens something is heard as a link, by what it shows, and a
// screen reader's press follows it as a click does; a disabled one goes nowhere.
TEST(AccessibleTraits, ALinkIsHeardAsALinkWhosePressFollowsIt)
{
    QPushButton link;
    auto* line = new QHBoxLayout(&link);
    line->addWidget(new QLabel(QStringLiteral("KV-31"), &link));
    readAsLink(link);
    int clicks = 0;
    QObject::connect(&link, &QPushButton::clicked, [&] { ++clicks; });
    QAccessibleInterface* read = traitsReadOf(link);
    EXPECT_EQ(read->role(), QAccessible::Link);
    EXPECT_EQ(read->text(QAccessible::Name), "KV-31");
    EXPECT_EQ(read->childCount(), 0);
    ASSERT_TRUE(traitsActionNames(link).contains(QAccessibleActionInterface::pressAction()));
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    link.setEnabled(false);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

// Named as it is made, before its views are put in: naming a view makes its reading, which must
// still become one button's once the views come.
// The dots drawn between a line's parts are not heard, which a screen reader says as "middle dot",
// nor the angle between the steps of a way to a setting:
// a label, a button and an element named with them read their parts as a run, while the screen
// keeps the dots. A dot inside a word is left as it is.
// Parts are read as one run: a part ending a sentence is followed by a space alone, and what comes
// after it begins a sentence of its own, never a lower-case word after a full stop; a stop that
// closes a short word (an abbreviated unit) ends no sentence.
TEST(AccessibleTraits, PartsAreReadAsOneRunOfSentences)
{
    const struct {
        QStringList parts;
        const char* heard;
    } cases[] = {
        {{"Title", "Kestrel Vista", "Waits for your answer.", "in 3 days"},
         "Title, Kestrel Vista, Waits for your answer. In 3 days"},
        {{"Ship it?", "just now"}, "Ship it? Just now"},
        {{"Handed off the work.", "With Maya"}, "Handed off the work. With Maya"},
        {{"Due:", "in 3 days"}, "Due: in 3 days"},
        {{"Last push 3 hr.", "by Maya"}, "Last push 3 hr. by Maya"},
        {{"Seen in 2 mo.", "ago"}, "Seen in 2 mo. ago"},
        {{"Checked, e.g.", "twice"}, "Checked, e.g. twice"},
        {{"Waits for your answer.", "iOS build"}, "Waits for your answer. iOS build"},
        {{"Done.", "", "3 files"}, "Done. 3 files"},
    };
    for (const auto& [parts, heard] : cases)
        EXPECT_EQ(joinSpoken(parts, QStringLiteral(", ")).toStdString(), heard);
}

TEST(AccessibleTraits, TheDotsBetweenPartsAreNotHeard)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Target 2026-06-30 \u00B7 Project lead"), &window);
    auto* stops = new QLabel(QStringLiteral("Handed off the work. \u00B7 8:10 AM"), &window);
    auto* button = new QPushButton(QStringLiteral("KV-18 \u00B7 Pull request 109"), &window);
    auto* named = new QPushButton(QStringLiteral("Open"), &window);
    named->setAccessibleName(QStringLiteral("7 commits \u00B7 7 files \u00B7 merged"));
    auto* element = new QWidget(&window);
    (new QHBoxLayout(element))->addWidget(new QLabel(QStringLiteral("Recording \u00B7 last push 3 hr. ago"), element));
    AccessibleActions::on(*element).oneElement(QAccessible::StaticText);
    auto* word = new QLabel(QStringLiteral("v1\u00B72"), &window);
    auto* way = new QLabel(QStringLiteral("Revoke any time in Settings \u203A Agents."), &window);
    for (QWidget* view : std::initializer_list<QWidget*>{label, stops, button, named, element, word, way})
        column->addWidget(view);
    window.show();
    expectReadings({
        {label, "text: Target 2026-06-30, Project lead"},
        {stops, "text: Handed off the work. 8:10 AM"},
        {button, "button: KV-18, Pull request 109"},
        {named, "button: 7 commits, 7 files, merged"},
        {element, "text: Recording, last push 3 hr. ago, children not read"},
        {word, "text: v1\u00B72"},
        {way, "text: Revoke any time in Settings, Agents."},
    });
    EXPECT_EQ(label->text(), QStringLiteral("Target 2026-06-30 \u00B7 Project lead"));
}

TEST(AccessibleTraits, AButtonNamedBeforeItsViewsComeIsOneButton)
{
    QLabel first;
    AccessibleActions::on(first).hidden();
    QPushButton button;
    button.setAccessibleName(QStringLiteral("KV-18 Record work from the pushes"));
    ASSERT_NE(traitsReadOf(button), nullptr);
    auto* line = new QHBoxLayout(&button);
    line->addWidget(new QLabel(QStringLiteral("KV-18"), &button));
    line->addWidget(new QLabel(QStringLiteral("Record work from the pushes"), &button));
    auto* more = new QPushButton(QStringLiteral("and 2 more"), &button);
    line->addWidget(more);
    int clicks = 0;
    int unfolds = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(more, &QPushButton::clicked, [&] { ++unfolds; });

    QAccessibleInterface* read = traitsReadOf(button);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), "KV-18 Record work from the pushes");
    EXPECT_EQ(read->childCount(), 0);
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    // The button inside it stays within reach, as one of its actions.
    ASSERT_TRUE(traitsActionNames(button).contains(QStringLiteral("and 2 more")));
    read->actionInterface()->doAction(QStringLiteral("and 2 more"));
    EXPECT_EQ(unfolds, 1);
    EXPECT_EQ(clicks, 1);
}

// A button or one element given a name says besides it what the views inside it show that the name
// leaves out (a stop named by its count says the Tasks under it), in the order they show; what the
// name says already, what is hidden and the buttons inside it, heard as its actions, are not said.
TEST(AccessibleTraits, ANamedElementSaysWhatItShowsBesidesItsName)
{
    for (const bool oneElement : {false, true}) {
        SCOPED_TRACE(oneElement ? "one element" : "a button");
        QLabel first;
        AccessibleActions::on(first).hidden();
        const std::unique_ptr<QWidget> stop(oneElement ? new QWidget : new QPushButton);
        stop->setAccessibleName(QStringLiteral("Ready, 3 Tasks"));
        auto* lines = new QVBoxLayout(stop.get());
        lines->addWidget(new QLabel(QStringLiteral("Ready"), stop.get()));
        auto* task = new QWidget(stop.get());
        auto* line = new QHBoxLayout(task);
        for (const char* text : {"KV-41", "Blocked", "Fix the sign-in"}) line->addWidget(new QLabel(QString::fromUtf8(text), task));
        lines->addWidget(task);
        lines->addWidget(new QLabel(QStringLiteral("+2 more"), stop.get()));
        auto* hidden = new QLabel(QStringLiteral("Drawn twice"), stop.get());
        AccessibleActions::on(*hidden).hidden();
        lines->addWidget(hidden);
        lines->addWidget(new QPushButton(QStringLiteral("Open board"), stop.get()));
        if (oneElement) AccessibleActions::on(*stop).oneElement(QAccessible::Button);
        EXPECT_EQ(traitsReadOf(*stop)->text(QAccessible::Name),
                  QStringLiteral("Ready, 3 Tasks, KV-41, Blocked, Fix the sign-in, +2 more"));
        EXPECT_TRUE(traitsActionNames(*stop).contains(QStringLiteral("Open board")));
    }
}

// An element whose name says all it is (a drop zone named by what it adds, a file row whose status
// word says its mark) adds none of the texts it shows, as a button or as one element.
TEST(AccessibleTraits, AnElementNamedInFullSaysItsNameAlone)
{
    for (const bool oneElement : {false, true}) {
        SCOPED_TRACE(oneElement ? "one element" : "a button");
        const std::unique_ptr<QWidget> zone(oneElement ? new QWidget : new QPushButton);
        zone->setAccessibleName(QStringLiteral("Add source. Call transcripts, PDFs, specs, designs"));
        auto* lines = new QVBoxLayout(zone.get());
        lines->addWidget(new QLabel(QStringLiteral("Drop files here"), zone.get()));
        lines->addWidget(new QLabel(QStringLiteral("M"), zone.get()));
        if (oneElement) AccessibleActions::on(*zone).oneElement(QAccessible::StaticText);
        namedInFull(*zone);
        EXPECT_EQ(traitsReadOf(*zone)->text(QAccessible::Name), "Add source. Call transcripts, PDFs, specs, designs");
    }
}

// One element holding one named in full (a card and the change mark at its foot, named by its
// sentence) says that name, not the pieces of it the mark draws: "by Maya Okafor" is not heard
// after "For your review, from Claude Code for Maya Okafor at 13:28.".
TEST(AccessibleTraits, OneElementSaysAViewNamedInFullByItsNameAlone)
{
    for (const bool cardNamed : {false, true}) {
        SCOPED_TRACE(cardNamed ? "the card named" : "the card unnamed");
        QWidget card;
        if (cardNamed) card.setAccessibleName(QStringLiteral("KV-18, Record work from the pushes to git"));
        auto* lines = new QVBoxLayout(&card);
        if (!cardNamed) lines->addWidget(new QLabel(QStringLiteral("KV-18"), &card));
        auto* mark = new QWidget(&card);
        auto* detail = new QHBoxLayout(mark);
        detail->addWidget(new QLabel(QStringLiteral("by Maya Okafor"), mark));
        detail->addWidget(new QLabel(QStringLiteral("13:28"), mark));
        mark->setAccessibleName(QStringLiteral("For your review, from Claude Code for Maya Okafor at 13:28."));
        namedInFull(*mark);
        AccessibleActions::on(*mark).oneElement(QAccessible::StaticText);
        lines->addWidget(mark);
        AccessibleActions::on(card).oneElement(QAccessible::Button);
        EXPECT_EQ(traitsReadOf(card)->text(QAccessible::Name),
                  cardNamed ? "KV-18, Record work from the pushes to git, For your review, from Claude Code for Maya "
                              "Okafor at 13:28."
                            : "KV-18, For your review, from Claude Code for Maya Okafor at 13:28.");
    }
}

// One element that shows a word twice (an avatar named by the person beside the person's name)
// says it once.
TEST(AccessibleTraits, OneElementSaysWhatTwoOfItsViewsShowOnce)
{
    QWidget header;
    auto* line = new QHBoxLayout(&header);
    auto* avatar = new QWidget(&header);
    avatar->setAccessibleName(QStringLiteral("Theo Lindqvist"));
    line->addWidget(avatar);
    line->addWidget(new QLabel(QStringLiteral("Theo Lindqvist"), &header));
    line->addWidget(new QLabel(QStringLiteral("What your agents did."), &header));
    AccessibleActions::on(header).oneElement(QAccessible::Heading);
    EXPECT_EQ(traitsReadOf(header)->text(QAccessible::Name), "Theo Lindqvist, What your agents did.");
}

// A caption of parts set apart by dots adds only the parts the name leaves out: a clock named by
// its time is not heard to say "Local time" twice.
TEST(AccessibleTraits, ACaptionInPartsAddsOnlyThePartsTheNameLeavesOut)
{
    const struct {
        const char* caption;
        const char* heard;
    } cases[] = {
        {"Local time \u00B7 UTC", "Local time, 10:00 AM, UTC"},
        {"LOCAL TIME \u00B7 UTC+2 \u00B7 BERLIN", "Local time, 10:00 AM, UTC+2, BERLIN"},
        {"Local time \u00B7 10:00 AM", "Local time, 10:00 AM"},
        {"Time in Berlin", "Local time, 10:00 AM, Time in Berlin"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.caption);
        QWidget clock;
        clock.setAccessibleName(QStringLiteral("Local time, 10:00 AM"));
        auto* line = new QVBoxLayout(&clock);
        line->addWidget(new QLabel(QString::fromUtf8(each.caption), &clock));
        AccessibleActions::on(clock).oneElement(QAccessible::Button);
        EXPECT_EQ(traitsReadOf(clock)->text(QAccessible::Name), QString::fromUtf8(each.heard));
    }
}

// A group keeps what it holds reachable and does not read again the views its name says.
TEST(AccessibleTraits, AGroupIsNamedOnceAndKeepsItsViewsReachable)
{
    QWidget column;
    auto* stack = new QVBoxLayout(&column);
    auto* heading = new QLabel(QStringLiteral("In progress"), &column);
    stack->addWidget(heading);
    auto* note = new QLabel(QStringLiteral("2 this week"), &column);
    stack->addWidget(note);
    auto* card = new QPushButton(QStringLiteral("KV-18 Record work"), &column);
    stack->addWidget(card);
    column.setAccessibleName(QStringLiteral("In progress, 1 Task"));
    AccessibleActions::on(column).group({heading});
    column.show();

    QAccessibleInterface* read = traitsReadOf(column);
    EXPECT_EQ(read->role(), QAccessible::Grouping);
    EXPECT_EQ(read->text(QAccessible::Name), "In progress, 1 Task");
    EXPECT_EQ(read->childCount(), 3);
    EXPECT_TRUE(traitsReadOf(*heading)->state().invisible);
    EXPECT_FALSE(traitsReadOf(*note)->state().invisible);
    EXPECT_FALSE(traitsReadOf(*card)->state().invisible);
    EXPECT_EQ(read->indexOfChild(traitsReadOf(*card)), 2);
}

// The traits read every view from the application's start, not from the first view given traits:
// in a run where nothing had any yet, a button holding views is one button.
TEST(AccessibleTraitsDeathTest, ViewsAreReadThroughTheTraitsFromTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QPushButton button;
            auto* line = new QHBoxLayout(&button);
            line->addWidget(new QLabel(QStringLiteral("KV-18"), &button));
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&button);
            std::_Exit(read && read->childCount() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A title beside its control is heard once, as the control's name: a field without a name takes
// the title's words; a switch named alike hides it too; a control named otherwise keeps its name
// and leaves the title to be read.
TEST(AccessibleTraits, ATitleIsHeardOnceAsItsControlsName)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* capTitle = new QLabel(QStringLiteral("Monthly cap:"), &form);
    capTitle->setToolTip(QStringLiteral("Monthly cap \u00B7 Number. Shown on every Task."));
    auto* frame = new QWidget(&form);
    auto* cap = new QLineEdit(frame);
    (new QHBoxLayout(frame))->addWidget(cap);
    auto* switchTitle = new QLabel(QStringLiteral("SHOW NAMES"), &form);
    auto* names = new QCheckBox(&form);
    names->setAccessibleName(QStringLiteral("Show names"));
    auto* stageTitle = new QLabel(QStringLiteral("Stage"), &form);
    auto* remove = new QPushButton(QStringLiteral("Remove"), &form);
    for (QWidget* view : std::initializer_list<QWidget*>{capTitle, frame, switchTitle, names, stageTitle, remove})
        column->addWidget(view);
    nameByTitle(*capTitle, *cap);
    nameByTitle(*switchTitle, *names);
    nameByTitle(*stageTitle, *remove);
    form.show();

    EXPECT_EQ(traitsReadOf(*cap)->text(QAccessible::Name), "Monthly cap");
    // Its title's help is told with it, short of the part its name says.
    EXPECT_EQ(traitsReadOf(*cap)->text(QAccessible::Description), "Number. Shown on every Task.");
    EXPECT_TRUE(traitsReadOf(*capTitle)->state().invisible);
    EXPECT_TRUE(traitsReadOf(*switchTitle)->state().invisible);
    EXPECT_EQ(traitsReadOf(*remove)->text(QAccessible::Name), "Remove");
    EXPECT_FALSE(traitsReadOf(*stageTitle)->state().invisible);
    EXPECT_EQ(traitsReadOf(*stageTitle)->text(QAccessible::Name), "Stage");

    // Without its control on screen the title is all there is to hear.
    cap->hide();
    EXPECT_FALSE(traitsReadOf(*capTitle)->state().invisible);
}

// A key that a shortcut of the window binds, shown in a tag beside or inside the control it runs
// or in its tooltip, is told as that control's key, as Qt tells a button's own shortcut: the key
// binding of its press, which a screen reader says with it, and of no other action, though Qt's
// bridge gives the accelerator to each action that tells no key. The tag is not read, and the
// tooltip does not say the key again.
TEST(AccessibleTraits, AKeyShownBesideAControlIsToldAsItsKey)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* start = new QPushButton(&page);
    start->setAccessibleName(QStringLiteral("Review 2 in a row"));
    auto* inside = new QHBoxLayout(start);
    auto* tag = new QLabel(QStringLiteral("Ctrl+Shift+R"), start);
    inside->addWidget(tag);
    auto* pill = new QWidget(&page);
    pill->setAccessibleName(QStringLiteral("Open the Task"));
    AccessibleActions::on(*pill).pressable([] {});
    auto* cap = new QLabel(QStringLiteral("Ctrl+O"), &page);
    auto* refresh = new QPushButton(&page);
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    refresh->setToolTip(QStringLiteral("Refresh (Ctrl+R)"));
    auto* own = new QPushButton(QStringLiteral("Open"), &page);
    own->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    auto* pin = new QPushButton(QStringLiteral("Pin"), &page);
    pin->setCheckable(true);
    for (QWidget* view : std::initializer_list<QWidget*>{start, pill, cap, refresh, own, pin}) column->addWidget(view);
    tellKey(*start, QKeySequence(QStringLiteral("Ctrl+Shift+R")), *tag);
    tellKey(*pill, QKeySequence(QStringLiteral("Ctrl+O")), *cap);
    tellKey(*refresh, QKeySequence(QStringLiteral("Ctrl+R")));
    tellKey(*pin, QKeySequence(QStringLiteral("Ctrl+P")));
    page.show();

    struct Case {
        QWidget* control;
        QString name;
        QString description;
        QString key;
    };
    const std::vector<Case> cases = {
        {start, QStringLiteral("Review 2 in a row"), {}, QStringLiteral("Ctrl+Shift+R")},
        {pill, QStringLiteral("Open the Task"), {}, QStringLiteral("Ctrl+O")},
        {refresh, QStringLiteral("Refresh"), {}, QStringLiteral("Ctrl+R")},
        {own, QStringLiteral("Open"), {}, QStringLiteral("Ctrl+L")},
        {pin, QStringLiteral("Pin"), {}, QStringLiteral("Ctrl+P")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* read = traitsReadOf(*c.control);
        EXPECT_EQ(read->text(QAccessible::Name), c.name);
        EXPECT_EQ(read->text(QAccessible::Description), c.description);
        QAccessibleActionInterface* actions = read->actionInterface();
        ASSERT_NE(actions, nullptr);
        // Each action's key as the bridge hands it over: its binding, else the accelerator.
        QStringList keyed;
        for (const QString& action : actions->actionNames()) {
            QStringList keys = actions->keyBindingsForAction(action);
            if (keys.isEmpty() && !read->text(QAccessible::Accelerator).isEmpty()) keys << read->text(QAccessible::Accelerator);
            if (!keys.isEmpty()) keyed << action + QStringLiteral(": ") + keys.join(QLatin1Char(';'));
        }
        EXPECT_EQ(keyed, QStringList{QAccessibleActionInterface::pressAction() + QStringLiteral(": ") + c.key})
            << actions->actionNames().join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_TRUE(traitsReadOf(*cap)->state().invisible) << "the cap beside it is not read";
    const QStringList heard = heardInOrder(page);
    EXPECT_TRUE(heard.filter(QStringLiteral("Ctrl+")).isEmpty()) << heard.join(QStringLiteral(" | ")).toStdString();
}

// A tooltip that only says the name again (an icon button's, an elided text's) is no description;
// one that says more is told, the dots between its parts heard as a run.
TEST(AccessibleTraits, ATooltipThatSaysTheNameIsNotToldAgain)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* remove = new QPushButton(&page);
    remove->setAccessibleName(QStringLiteral("Remove"));
    remove->setToolTip(QStringLiteral("Remove"));
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), &page);
    refresh->setToolTip(QStringLiteral("Refresh (Ctrl+R)"));
    auto* holding = new QPushButton(&page);
    new QLabel(QStringLiteral("Open Kestrel Vista"), holding);
    holding->setToolTip(QStringLiteral("Kestrel Vista"));
    auto* cut = new QLabel(QStringLiteral("0 Tasks"), &page);
    cut->setToolTip(QStringLiteral("0 Tasks"));
    auto* avatar = new QWidget(&page);
    avatar->setAccessibleName(QStringLiteral("Maya Okafor"));
    avatar->setToolTip(QStringLiteral("Maya Okafor"));
    auto* marked = new QWidget(&page);
    marked->setAccessibleName(QStringLiteral("Maya Okafor, accountable"));
    marked->setToolTip(QStringLiteral("Maya Okafor"));
    AccessibleActions::on(*marked).oneElement(QAccessible::StaticText);
    auto* branch = new QPushButton(&page);
    branch->setAccessibleName(QStringLiteral("Copy branch name, kes-41-signs"));
    branch->setToolTip(QStringLiteral("Copy branch name: kes-41-signs"));
    // A tip that leads with words the name says, before a colon, is told from after it.
    auto* pull = new QPushButton(&page);
    pull->setAccessibleName(QStringLiteral("Pull request 42, Open on GitHub"));
    pull->setToolTip(QStringLiteral("Open on GitHub: https://github.com/tovra/kestrove/pull/42"));
    // Of a line in parts set apart by dots, the parts the name says are not told again.
    auto* source = new QPushButton(&page);
    source->setAccessibleName(QStringLiteral("Pricing thoughts, Note, excluded from AI"));
    source->setAccessibleDescription(QStringLiteral("Note \u00B7 Feb 27 \u00B7 excluded from AI"));
    auto* chip = new QPushButton(&page);
    chip->setAccessibleName(QStringLiteral("Source 1, Kickoff call"));
    chip->setToolTip(QStringLiteral("\u201CShip it weekly\u201D \u00B7 Kickoff call"));
    // The dots between the parts it tells are not said as "middle dot": the parts are a run.
    auto* age = new QLabel(QStringLiteral("45 min. ago"), &page);
    age->setToolTip(QStringLiteral("Mon, Mar 9 \u00B7 7:40 AM"));
    auto* reading = new QPushButton(&page);
    reading->setAccessibleName(QStringLiteral("Card states v3.pdf"));
    reading->setAccessibleDescription(QStringLiteral("Read \u00B7 4 possible decisions found"));
    // The same words in another order say nothing new either.
    auto* bar = new QWidget(&page);
    bar->setAccessibleName(QStringLiteral("Context size"));
    bar->setToolTip(QStringLiteral("~5860 tokens of 8000"));
    AccessibleActions::on(*bar).oneElement(QAccessible::StaticText, QStringLiteral("5860 of 8000 tokens"));
    // A nameless filler's tooltip that the line inside it tells, the rest as its description;
    // one that says more than its line is told.
    const auto filler = [&page](const char* tip) {
        auto* holder = new QWidget(&page);
        auto* line = new QLabel(QStringLiteral("Also waiting on Ana Ruiz"), holder);
        line->setAccessibleDescription(QStringLiteral("Whoever decides first clears it for all of you."));
        (new QHBoxLayout(holder))->addWidget(line);
        holder->setToolTip(QString::fromUtf8(tip));
        return holder;
    };
    auto* waiting = filler("Also waiting on Ana Ruiz. Whoever decides first clears it for all of you.");
    auto* away = filler("Ana Ruiz is away until Monday.");
    // One whose lines tell what of its help matters in words of their own is not told it again.
    auto* told = filler("Ana Ruiz is away until Monday.");
    AccessibleActions::on(*told).group().helpToldInside();
    for (QWidget* view :
         std::initializer_list<QWidget*>{remove, refresh, holding, cut, avatar, marked, branch, pull, source, chip, age, reading,
                                         bar, waiting, away, told})
        column->addWidget(view);
    page.show();
    EXPECT_EQ(traitsReadOf(*age)->text(QAccessible::Description), "Mon, Mar 9, 7:40 AM");
    EXPECT_EQ(traitsReadOf(*reading)->text(QAccessible::Description), "Read, 4 possible decisions found");
    EXPECT_EQ(traitsReadOf(*away)->text(QAccessible::Description), "Ana Ruiz is away until Monday.");
    EXPECT_EQ(traitsReadOf(*source)->text(QAccessible::Description), "Feb 27");
    EXPECT_EQ(traitsReadOf(*chip)->text(QAccessible::Description), "\u201CShip it weekly\u201D");
    EXPECT_EQ(traitsReadOf(*pull)->text(QAccessible::Description), "https://github.com/tovra/kestrove/pull/42");

    for (QWidget* view : std::initializer_list<QWidget*>{remove, holding, cut, avatar, marked, branch, bar, waiting, told})
        EXPECT_EQ(traitsReadOf(*view)->text(QAccessible::Description), "") << traitsReadOf(*view)->text(QAccessible::Name).toStdString();
    EXPECT_EQ(traitsReadOf(*refresh)->text(QAccessible::Description), "Refresh (Ctrl+R)");
    EXPECT_EQ(traitsReadOf(*cut)->role(), QAccessible::StaticText);
    EXPECT_EQ(traitsReadOf(*cut)->text(QAccessible::Name), "0 Tasks");
}

TEST(AccessibleTraits, AHelpLineIsHeardOnceAsItsControlsDescription)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* help = new QLabel(QStringLiteral("Turn off to share outside the company."), &form);
    auto* names = new QCheckBox(QStringLiteral("Show names"), &form);
    column->addWidget(help);
    column->addWidget(names);
    describeByLine(*help, *names);
    form.show();

    for (const bool enabled : {true, false, true}) {
        names->setEnabled(enabled);
        EXPECT_EQ(traitsReadOf(*names)->text(QAccessible::Description), "Turn off to share outside the company.") << enabled;
        EXPECT_TRUE(traitsReadOf(*help)->state().invisible) << enabled;
    }
    names->hide();
    EXPECT_FALSE(traitsReadOf(*help)->state().invisible);
}

// A row of a title over its note beside a switch, read along: the note is heard after the switch
// the title names, never before it as if it belonged to the row above, and once, whether or not
// the switch takes a press.
TEST(AccessibleTraits, ANoteIsHeardAfterItsSwitchEnabledOrNot)
{
    QWidget card;
    auto* column = new QVBoxLayout(&card);
    auto* above = new QCheckBox(QStringLiteral("Paper"), &card);
    column->addWidget(above);
    auto* row = new QWidget(&card);
    auto* line = new QHBoxLayout(row);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Figma"), row);
    auto* note = new QLabel(QStringLiteral("Last recorded yesterday, on KV-24"), row);
    texts->addWidget(title);
    texts->addWidget(note);
    line->addLayout(texts, 1);
    auto* toggle = new KestroveSwitch(QString(), row);
    line->addWidget(toggle);
    column->addWidget(row);
    nameByTitle(*title, *toggle);
    describeByLine(*note, *toggle);
    card.show();

    for (const bool enabled : {true, false}) {
        toggle->setEnabled(enabled);
        QStringList heard;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
        for (int index = 0; index < face->childCount(); ++index)
            if (QAccessibleInterface* child = face->child(index); child && !child->state().invisible)
                heard << child->text(QAccessible::Name) + " | " + child->text(QAccessible::Description);
        EXPECT_EQ(heard, QStringList{"Figma | Last recorded yesterday, on KV-24"}) << (enabled ? "enabled" : "disabled");
    }
}

// Views are read in the order their layout places them, whatever order they were made in: a note
// made before the control above it, a row added under a button, a button kept while the views
// around it are made again. A view the layout does not hold (a halo drawn under its field) is read
// with the view made after it.
TEST(AccessibleTraits, ViewsAreReadInTheOrderTheirLayoutPlacesThem)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* above = new QLineEdit(&window);
    above->setAccessibleName(QStringLiteral("Name"));
    auto* card = new QWidget(&window);
    auto* kept = new QPushButton(QStringLiteral("Change…"), card);
    auto* halo = new QWidget(card);
    auto* field = new QLineEdit(card);
    field->setAccessibleName(QStringLiteral("Remote"));
    auto* words = new QLabel(QStringLiteral("larkfield/kestrel-vista"), card);
    auto* lines = new QVBoxLayout(card);
    auto* row = new QHBoxLayout;
    row->addWidget(words);
    row->addWidget(field);
    row->addWidget(kept);
    lines->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Pushes go here"), card);
    note->lower();
    lines->addWidget(note);
    column->addWidget(above);
    column->addWidget(card);
    // A grid's order is no line to read along: its views are read as they were made.
    auto* grid = new QWidget(&window);
    auto* second = new QLabel(QStringLiteral("Second"), grid);
    auto* first = new QLabel(QStringLiteral("First"), grid);
    auto* cells = new QGridLayout(grid);
    cells->addWidget(first, 0, 0);
    cells->addWidget(second, 0, 1);
    column->addWidget(grid);
    // A split view's panes as they stand, left to right: Qt reads the last one it took first.
    auto* split = new QSplitter(&window);
    split->addWidget(new QLabel(QStringLiteral("Sidebar")));
    split->addWidget(new QLabel(QStringLiteral("Detail")));
    column->addWidget(split);
    window.show();
    const QStringList inLayout{"larkfield/kestrel-vista", "Remote", "Change…", "Pushes go here"};
    EXPECT_EQ(heardInOrder(*card), inLayout);
    EXPECT_EQ(heardInOrder(*grid), (QStringList{"Second", "First"}));
    EXPECT_EQ(heardInOrder(*split), (QStringList{"Sidebar", "Detail"}));
    // A sheet too, still read as a dialog named by its title.
    QDialog sheet(&window);
    sheet.setWindowTitle(QStringLiteral("Invite people"));
    auto* done = new QPushButton(QStringLiteral("Done"), &sheet);
    auto* plate = new QLabel(QStringLiteral("Invitation code K7QM-2XPA"), &sheet);
    auto* sheetColumn = new QVBoxLayout(&sheet);
    sheetColumn->addWidget(plate);
    sheetColumn->addWidget(done);
    sheet.show();
    EXPECT_EQ(heardInOrder(sheet), (QStringList{"Invitation code K7QM-2XPA", "Done"}));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->role(), QAccessible::Dialog);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&sheet)->text(QAccessible::Name), "Invite people");
    QAccessibleInterface* cardFace = QAccessible::queryAccessibleInterface(card);
    for (int index = 0; index < cardFace->childCount(); ++index)
        EXPECT_EQ(cardFace->indexOfChild(cardFace->child(index)), index);
    const std::vector<QWidget*> read = childViewsAsRead(*card);
    EXPECT_EQ(read, (std::vector<QWidget*>{words, halo, field, kept, note}));
}

// A field's prompt is told after its name only while it shows in the empty field, and not when
// the name already says it; the field stays the one Qt reads, with its text to read and edit.
TEST(AccessibleTraits, AFieldTellsItsPromptOnceAndOnlyWhileItShows)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* cap = new QLineEdit(&form);
    cap->setAccessibleName(QStringLiteral("Monthly cap"));
    cap->setPlaceholderText(QStringLiteral("$50.00"));
    auto* option = new QLineEdit(&form);
    option->setAccessibleName(QStringLiteral("Option 2"));
    option->setPlaceholderText(QStringLiteral("Option"));
    auto* search = new QLineEdit(&form);
    setFieldPrompt(*search, QStringLiteral("Search Tasks"));
    auto* key = new QLineEdit(&form);
    key->setAccessibleName(QStringLiteral("API key"));
    key->setEchoMode(QLineEdit::Password);
    key->setText(QStringLiteral("sk-12"));
    for (QWidget* view : std::initializer_list<QWidget*>{cap, option, search, key}) column->addWidget(view);
    form.show();

    EXPECT_EQ(traitsReadOf(*cap)->text(QAccessible::Description), "$50.00");
    EXPECT_EQ(traitsReadOf(*option)->text(QAccessible::Description), "");
    EXPECT_EQ(traitsReadOf(*search)->text(QAccessible::Name), "Search Tasks");
    EXPECT_EQ(traitsReadOf(*search)->text(QAccessible::Description), "");
    cap->setText(QStringLiteral("$75.00"));
    EXPECT_EQ(traitsReadOf(*cap)->text(QAccessible::Description), "") << "the prompt no longer shows";

    QAccessibleInterface* read = traitsReadOf(*cap);
    EXPECT_EQ(read->role(), QAccessible::EditableText);
    EXPECT_TRUE(read->state().editable);
    EXPECT_EQ(read->text(QAccessible::Value), "$75.00");
    QAccessibleTextInterface* text = read->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->text(1, 3), "75");
    text->setSelection(0, 1, 3);
    EXPECT_EQ(cap->selectedText(), "75");
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
    EXPECT_EQ(text->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "75.00");
    ASSERT_NE(read->editableTextInterface(), nullptr);
    read->editableTextInterface()->replaceText(1, 3, QStringLiteral("80"));
    EXPECT_EQ(cap->text(), "$80.00");
    read->setText(QAccessible::Value, QStringLiteral("$90.00"));
    EXPECT_EQ(cap->text(), "$90.00");

    // A secret is told as masks and its text is not read out.
    QAccessibleInterface* secret = traitsReadOf(*key);
    EXPECT_TRUE(secret->state().passwordEdit);
    EXPECT_EQ(secret->text(QAccessible::Value).size(), 5);
    EXPECT_NE(secret->text(QAccessible::Value), "sk-12");
    EXPECT_EQ(secret->textInterface()->text(0, 5), "");
}

// A field of several lines tells its prompt as a line field does: a titled field hears it after
// its title while it shows, beside the help it has; one named by its prompt does not hear it twice.
TEST(AccessibleTraits, AFieldOfSeveralLinesTellsItsPromptWhileItShows)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* notes = new QPlainTextEdit(&form);
    notes->setAccessibleName(QStringLiteral("Description"));
    setFieldPrompt(*notes, QStringLiteral("Context and why it matters"));
    auto* criteria = new QPlainTextEdit(&form);
    criteria->setAccessibleName(QStringLiteral("Acceptance Criteria"));
    criteria->setAccessibleDescription(QStringLiteral("Shown to the agent"));
    setFieldPrompt(*criteria, QStringLiteral("- One condition per line"));
    auto* reply = new QPlainTextEdit(&form);
    setFieldPrompt(*reply, QStringLiteral("Write a reply"));
    for (QWidget* view : std::initializer_list<QWidget*>{notes, criteria, reply}) column->addWidget(view);
    form.show();

    EXPECT_EQ(traitsReadOf(*notes)->text(QAccessible::Description), "Context and why it matters");
    EXPECT_EQ(traitsReadOf(*criteria)->text(QAccessible::Description), "- One condition per line. Shown to the agent");
    EXPECT_EQ(traitsReadOf(*reply)->text(QAccessible::Name), "Write a reply");
    EXPECT_EQ(traitsReadOf(*reply)->text(QAccessible::Description), "");

    notes->setPlainText(QStringLiteral("Riders miss the platform change."));
    criteria->setPlainText(QStringLiteral("- The sign shows the new platform"));
    EXPECT_EQ(traitsReadOf(*notes)->text(QAccessible::Description), "") << "the prompt no longer shows";
    EXPECT_EQ(traitsReadOf(*criteria)->text(QAccessible::Description), "Shown to the agent");
    criteria->clear();
    EXPECT_EQ(traitsReadOf(*criteria)->text(QAccessible::Description), "- One condition per line. Shown to the agent");
    notes->clear();
    setFieldPrompt(*notes, QStringLiteral("Why it matters"));
    EXPECT_EQ(traitsReadOf(*notes)->text(QAccessible::Description), "Why it matters") << "a new prompt replaces the old";
}

} // namespace
} // namespace kestrove::test
