/*
 * Builds small screens from Qt widgets and the app's own controls, runs the accessibility audit
 * over them and compares its findings with an exact list of faults and the elements they stand at.
 * The screens of the big table follow one path: an AuditPage is made, a build function fills its
 * column, the page is shown until its window is active, and auditedFaults() audits it, leaving out
 * the focus-mark findings. Views read otherwise than the app reads them come from QAccessible
 * factories. These are process-wide and Qt caches the reading made first, so each is installed
 * only while its view is made and removed before the audit runs. The later tests cover what the
 * table does not: words in capitals, Tab order changed after showing, sheets, readings older than
 * a change, announcements, and an audit that must leave the screen as it was.
 */
#include "tests/Kestrove/Platform/AccessibilityAudit.h"

#include "Kestrove/Controls/CoveringOverlay.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/AccessibleMenuItem.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/AccessibleTable.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Views/RefusalLine.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

// A switch that shows its owner's value: a click asks the owner and leaves the knob where it is.
class OwnedSwitch final : public QAbstractButton {
public:
    explicit OwnedSwitch(QWidget* parent) : QAbstractButton(parent)
    {
        // QAbstractButton ignores setChecked() and toggle() while it is not checkable, so without
        // this the flipping reading below could not change the knob and its case would show
        // nothing.
        setCheckable(true);
        setText(QStringLiteral("Show names"));
    }

protected:
    // A click calls nextCheckState() before it emits clicked(). Left empty, the click still
    // reaches the owner but the checked state stays. toggle() goes to setChecked() without passing
    // here, so it does flip the knob: that difference is what the toggle cases turn on.
    void nextCheckState() override {}
    // QAbstractButton leaves paintEvent() pure virtual, so the class could not be instantiated
    // without an override. What it draws does not matter to these cases.
    void paintEvent(QPaintEvent*) override {}
};

// A reading of it that flips it without a click, as Qt's own reading of a button does.
class FlippingReading final : public QAccessibleWidget {
public:
    explicit FlippingReading(QWidget* view) : QAccessibleWidget(view, QAccessible::CheckBox) {}
    // The switch sets a text but no accessible name, and the general widget reading does not know
    // of a button's text. Answering the name here keeps the switch from being found nameless as
    // well, so its case shows one fault.
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? button().text() : QAccessibleWidget::text(kind);
    }
    // Asked of the button afresh at each call, so a toggle shows in the very next state read and
    // the audit can see what the action did.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button().isChecked();
        return state;
    }
    QStringList actionNames() const override { return {toggleAction(), setFocusAction()}; }
    // toggle() emits toggled() but never clicked(), and skips nextCheckState(). An owner that
    // listens for clicks hears nothing while the knob has already moved, which the case expects as
    // toggleIsNotAClick.
    void doAction(const QString& name) override
    {
        if (name == toggleAction()) button().toggle();
    }

private:
    // The cast is unchecked. It holds because flippingReadings() makes this reading for an
    // OwnedSwitch only.
    QAbstractButton& button() const { return *static_cast<QAbstractButton*>(widget()); }
};

// Qt asks the installed factories in turn, the newest first, and a null answer passes the object
// on to the next. Only the switch may be answered here, or other views made meanwhile would lose
// the app's reading. A reading that is returned belongs to Qt's cache.
QAccessibleInterface* flippingReadings(const QString&, QObject* object)
{
    // dynamic_cast, because OwnedSwitch has no Q_OBJECT of its own and so qobject_cast cannot tell
    // it from another button.
    return dynamic_cast<OwnedSwitch*>(object) ? new FlippingReading(static_cast<QWidget*>(object)) : nullptr;
}

// A line the view paints, holding nothing, which only the view can say decorates.
class PaintedRule final : public QWidget {
public:
    // A bare widget has no size hint, so the column would stretch it over the free space; one
    // pixel keeps it a line. With no Q_OBJECT its meta-object would call it QWidget, yet the cases
    // expect "PaintedRule", the name of the C++ class.
    explicit PaintedRule(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A view read its own way, not through the app's readings: as `told` says.
struct Told {
    // The order of these fields is part of how they are used. Several cases fill them by position,
    // as {QAccessible::Button, "Mine", {}, false, true, false} for a button that is checked, and
    // designated initializers must follow the declared order too. A field put in the middle would
    // shift those values; add new ones at the end.
    QAccessible::Role role = QAccessible::StaticText;
    QString name;
    QString value;
    // Sets both expandable and collapsed in the reading, so false means a view that does not fold
    // at all, not one that is unfolded.
    bool collapsed = false;
    // Sets both checkable and checked, so an unchecked check box cannot be told this way. The same
    // goes for `selected` below with selectable.
    bool checked = false;
    bool selected = false;
    QStringList actions{};
    // Only adds to the state: true makes a view that takes no focus claim that it does, while
    // false leaves the answer to its real focus policy.
    bool focusable = false;
};

class OwnWayView final : public QWidget {
public:
    // Inside the initializer `told(std::move(told))` the inner name is the parameter, which hides
    // the member of the same name.
    OwnWayView(Told told, QWidget* parent) : QWidget(parent), told(std::move(told)) {}
    // Const and held by the view, so a reading can hand out a reference to it for as long as the
    // view lives, and what is told cannot change between two questions of the audit.
    const Told told;
};

class OwnWayReading final : public QAccessibleWidget {
public:
    explicit OwnWayReading(OwnWayView* view) : QAccessibleWidget(view, view->told.role) {}
    // The told actions are names only: doAction() stays the base's, so they can be heard but do
    // nothing of their own. The base's names follow, such as the one for setting the focus where
    // the view can take it.
    QStringList actionNames() const override { return told().actions + QAccessibleWidget::actionNames(); }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) return told().name;
        if (kind == QAccessible::Value) return told().value;
        return QAccessibleWidget::text(kind);
    }
    // Starts from the real state of the widget, so that visible, enabled and focused stay true to
    // the screen, and overwrites only what Told speaks of. Focusable is joined by "or", since
    // setting it flatly to false would hide a focus the widget does take.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = told().collapsed;
        state.collapsed = told().collapsed;
        state.checkable = told().checked;
        state.checked = told().checked;
        state.selectable = told().selected;
        state.selected = told().selected;
        state.focusable = state.focusable || told().focusable;
        return state;
    }

private:
    // Unchecked cast, valid since ownWayReadings() pairs this reading with an OwnWayView and
    // nothing else.
    const Told& told() const { return static_cast<OwnWayView*>(widget())->told; }
};

QAccessibleInterface* ownWayReadings(const QString&, QObject* object)
{
    // The class has no Q_OBJECT, hence dynamic_cast. Any other object gets null, so views made
    // while the factory stands keep their usual reading.
    auto* view = dynamic_cast<OwnWayView*>(object);
    return view ? new OwnWayReading(view) : nullptr;
}

// A sheet read as Qt reads a bare dialog, which tells nothing of the keyboard it keeps.
QAccessibleInterface* unmodalReadings(const QString&, QObject* object)
{
    // QDialog does have a meta-object, so qobject_cast serves here. It matches any dialog, which
    // is why the factory must stand only while the one sheet is shown and read.
    auto* sheet = qobject_cast<QDialog*>(object);
    return sheet ? new QAccessibleWidget(sheet, QAccessible::Dialog) : nullptr;
}

// Adds a view read as `told` says to `page`.
void addOwnWayView(QVBoxLayout& column, QWidget& page, Told told)
{
    // The factory installed last is asked first, so this one is asked before the app's own
    // readings for as long as it stands.
    QAccessible::installFactory(ownWayReadings);
    auto* view = new OwnWayView(std::move(told), &page);
    column.addWidget(view);
    // Read once while the factory stands: Qt keeps the reading it made first.
    QAccessible::queryAccessibleInterface(view);
    // Taken out at once, so that the views added after this one, and those of later tests in the
    // same process, are read the app's way again.
    QAccessible::removeFactory(ownWayReadings);
}

// A page of `height` with a named field, over which `cover` may lay an overlay.
struct AuditPage {
    // The window owns the views and layouts put in it, so destroying the page frees them. It must
    // stay declared above `column`: members are initialized in the order of declaration, and the
    // layout's initializer already uses the window.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVBoxLayout* column = new QVBoxLayout(window.get());

    AuditPage()
    {
        // The overlay cases lay a view at 0, 0 of 600 by 400 over the page. Change this size and
        // theirs must change with it, or the overlay no longer covers the page.
        window->resize(600, 400);
        auto* title = new QLabel(QStringLiteral("Board"), window.get());
        column->addWidget(title);
    }
    // Call this after the views are added: children made before the window shows are shown with
    // it, while later ones need a show() of their own. It returns void because ASSERT_TRUE needs
    // that, and a failed wait ends only this method, not the test that called it.
    void show()
    {
        window->show();
        window->activateWindow();
        // Where the focus is told is asked of an active window only.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// A card read as one element, and at its foot a mark named in full by its sentence, which draws a
// by-line of other words than the sentence's ("by Maya Okafor" under "from Claude Code for Maya Okafor").
void addCardWithMark(AuditPage& page, bool markHidden)
{
    auto* card = new QWidget(page.window.get());
    auto* lines = new QVBoxLayout(card);
    // Read as part of the card in both variants, so this label is never the QLabel that the hidden
    // variant is found at; that one is the by-line's.
    lines->addWidget(new QLabel(QStringLiteral("KV-18"), card));
    auto* mark = new QWidget(card);
    auto* detail = new QHBoxLayout(mark);
    detail->addWidget(new QLabel(QStringLiteral("by Maya Okafor"), mark));
    mark->setAccessibleName(QStringLiteral("For your review, from Claude Code for Maya Okafor."));
    // The drawn "by Maya Okafor" cannot be matched to the sentence by its words, since the
    // sentence has no "by". This declares that the sentence speaks for what the mark draws, and
    // the card with the mark unhidden is expected to have no fault.
    app::namedInFull(*mark);
    app::AccessibleActions::on(*mark).oneElement(QAccessible::StaticText);
    // Hiding takes the sentence away while the by-line stays on screen. Nothing heard then says
    // its words, and the audit is expected to point at the by-line's label as shownNotHeard.
    if (markHidden) app::AccessibleActions::on(*mark).hidden();
    lines->addWidget(mark);
    // Comes last, when the mark is already inside, and makes the card one element whose words come
    // from what it holds. That is why the mark's sentence counts as heard with the card.
    app::AccessibleActions::on(*card).oneElement(QAccessible::StaticText);
    page.column->addWidget(card);
}

// A table of `page` under the heading "Project": a row for each title with a button of its verb,
// which tells its row's title when `told`.
void addTable(AuditPage& page, const std::vector<std::pair<const char*, const char*>>& titlesAndVerbs, bool told)
{
    auto* table = new QWidget(page.window.get());
    auto* rows = new QVBoxLayout(table);
    auto* heading = new QLabel(QStringLiteral("Project"), table);
    rows->addWidget(heading);
    // Shared, because the lambda given to readAsTable() can be asked for the cells after this
    // function has returned; its copy of the pointer keeps the list alive. The widgets in it are
    // plain pointers owned by the table, so the list is good only while they live.
    auto cells = std::make_shared<std::vector<std::vector<QWidget*>>>();
    for (const auto& [title, verb] : titlesAndVerbs) {
        auto* row = new QWidget(table);
        auto* line = new QHBoxLayout(row);
        auto* label = new QLabel(QString::fromUtf8(title), row);
        line->addWidget(label);
        auto* cell = new QWidget(row);
        auto* button = new QPushButton(QString::fromUtf8(verb), cell);
        (new QHBoxLayout(cell))->addWidget(button);
        line->addWidget(cell);
        // Gives the button its row's title to tell, so that two buttons both called "Client" are
        // told apart as that of "Ticket hall" and that of "Wayfinding".
        if (told) app::describeByRow(*button, label->text());
        rows->addWidget(row);
        // Two entries in a row, the title and the holder of the button, in the same order as the
        // two headings handed to readAsTable() below. The button's holder is the cell, not the
        // button itself.
        cells->push_back({label, cell});
    }
    // One heading for each column; null stands for the button column, which shows no heading.
    app::readAsTable(*table, {heading, nullptr}, [cells] { return *cells; });
    page.column->addWidget(table);
}

// A list of `page` with a row for each name, read as a group of that name, holding an "Answer".
void addGroupedList(AuditPage& page, const std::vector<const char*>& names)
{
    auto* list = new QWidget(page.window.get());
    list->setAccessibleName(QStringLiteral("Questions"));
    auto* rows = new QVBoxLayout(list);
    for (const char* name : names) {
        auto* row = new QWidget(list);
        // The row's name is the only thing that tells one "Answer" from the next here, as the
        // buttons get no description. The two callers differ just in whether the names say
        // anything.
        row->setAccessibleName(QString::fromUtf8(name));
        // Made a group so that its name is heard on the way to the button. A named plain container
        // is passed over, as the picker cases below show.
        app::AccessibleActions::on(*row).group();
        (new QHBoxLayout(row))->addWidget(new QPushButton(QStringLiteral("Answer"), row));
        rows->addWidget(row);
    }
    // Tells assistive technology that the rows are the items of a list. addRowsBox() leaves this
    // out, so between the two helpers rows are audited both in a declared list and in a plain box.
    app::AccessibleActions::on(*list).readAs(QAccessible::List);
    page.column->addWidget(list);
}

// A box of `page` with a row for each title, its text and a "Remove" button side by side, which tells
// its row's title when `told`: a plain box as a list of kept rows is, or a group named "Co-owners"
// when `boxed`. A title starting with "~" makes its row a frame, of another shape. The buttons are
// read as links when `linked`.
void addRowsBox(AuditPage& page, const std::vector<const char*>& titles, bool told, bool boxed, bool linked = false)
{
    // Depending on `boxed`, the rows stand in a plain widget that says nothing of itself or in a
    // named group. Neither is declared a list, so it is the likeness of the rows that has to give
    // them away.
    auto* box = new QWidget(page.window.get());
    if (boxed) {
        box->setAccessibleName(QStringLiteral("Co-owners"));
        app::AccessibleActions::on(*box).group();
    }
    auto* rows = new QVBoxLayout(box);
    for (const char* title : titles) {
        // Only the first character is looked at, which is fine for an empty title as well, since
        // that reads its ending zero. A null title is not allowed.
        const bool other = title[0] == '~';
        QWidget* row = other ? new QFrame(box) : new QWidget(box);
        row->setObjectName(QStringLiteral("coOwnerRow"));
        auto* line = new QHBoxLayout(row);
        // The marker is not part of the text: "~Lin Wei" makes a QFrame row that shows "Lin Wei",
        // while "Lin Wei" makes a QWidget row.
        auto* label = new QLabel(QString::fromUtf8(other ? title + 1 : title), row);
        line->addWidget(label);
        auto* remove = new QPushButton(QStringLiteral("Remove"), row);
        line->addWidget(remove);
        // The view stays a QPushButton however it is read, so the findings name it "QPushButton"
        // for links too.
        if (linked) app::readAsLink(*remove);
        if (told) app::describeByRow(*remove, *label);
        rows->addWidget(row);
    }
    page.column->addWidget(box);
}

// What the audit finds of the faults the pages below are made to show. Their plain Qt buttons draw
// no focus mark under the app's style, which the app's own buttons do: that is found by a test of
// its own.
std::vector<std::pair<AuditFault, std::string>> auditedFaults(QWidget& window)
{
    // Keeps the audit's own order and its repeats. The tests compare whole vectors, so a fault
    // found twice at like views must be listed twice and in the order the audit reports them.
    std::vector<std::pair<AuditFault, std::string>> faults;
    for (const auto& finding : auditAccessibility(window))
        if (finding.fault != AuditFault::focusNotMarked) faults.emplace_back(finding.fault, finding.element);
    return faults;
}

// Each small screen with one fault is found out, at the view that has it, and nothing else is.
TEST(AccessibilityAudit, FindsEachFaultAtItsView)
{
    struct Case {
        const char* what;
        std::function<void(AuditPage&)> build;
        // The complete answer expected: a missing fault, an extra one or another order fails the
        // case. A case with an empty list says that the screen must pass.
        std::vector<std::pair<AuditFault, std::string>> found;
    };
    // Faulty screens often stand next to a near twin that must pass, and several hold both kinds
    // of view at once. Such pairs mark where a rule ends, so when a rule of the audit changes,
    // look at both.
    const std::vector<Case> cases = {
        {"a clean screen", [](AuditPage& page) {
             // The name comes from the button's own text, so nothing more has to be set; the line
             // edit below has no such text and needs its accessible name.
             page.column->addWidget(new QPushButton(QStringLiteral("Add Task"), page.window.get()));
             auto* field = new QLineEdit(page.window.get());
             field->setAccessibleName(QStringLiteral("Title"));
             page.column->addWidget(field);
             // "Add" is no word of "Address": no repeat.
             auto* address = new QLabel(QStringLiteral("Address"), page.window.get());
             page.column->addWidget(address);
         }, {}},
        {"a heading drawn in capitals and heard so, beside keys and acronyms heard as they are", [](AuditPage& page) {
             auto* heading = new QLabel(QStringLiteral("PROJECTS"), page.window.get());
             app::AccessibleActions::on(*heading).heading();
             page.column->addWidget(heading);
             // Drawn in capitals like the heading above, but with an accessible name in ordinary
             // case. What counts is what is heard, so only "PROJECTS" is expected to be found.
             auto* drawn = new QLabel(QStringLiteral("WAITS ON YOU"), page.window.get());
             drawn->setAccessibleName(QStringLiteral("Waits on you"));
             page.column->addWidget(drawn);
             page.column->addWidget(new QLabel(QStringLiteral("KV-18 \u00B7 Pull request 109 by AI"), page.window.get()));
         }, {{AuditFault::heardInCapitals, "QLabel"}}},
        {"a painted rule that says nothing", [](AuditPage& page) {
             page.column->addWidget(new PaintedRule(page.window.get()));
         }, {{AuditFault::emptyElement, "PaintedRule"}}},
        {"the same rule hidden, the shared rule, bare views holding nothing read, and a bar that tells a value", [](AuditPage& page) {
             auto* rule = new PaintedRule(page.window.get());
             app::AccessibleActions::on(*rule).hidden();
             page.column->addWidget(rule);
             page.column->addWidget(new app::Hairline(page.window.get()));
             // A frame line of Qt's own and, below, a bare widget around an empty label hold as
             // little as PaintedRule does, yet nothing is expected here. Only the custom painted
             // class, in the case above, has to be hidden by hand.
             auto* spacer = new QFrame(page.window.get());
             spacer->setFrameShape(QFrame::HLine);
             page.column->addWidget(spacer);
             auto* slot = new QWidget(page.window.get());
             (new QVBoxLayout(slot))->addWidget(new QLabel(slot));
             page.column->addWidget(slot);
             auto* progress = new QProgressBar(page.window.get());
             progress->setAccessibleName(QStringLiteral("Upload"));
             page.column->addWidget(progress);
         }, {}},
        {"a spinner alone, one beside the words that say what loads, and one in a button", [](AuditPage& page) {
             page.column->addWidget(new app::ProgressSpinner(16, page.window.get()));
             auto* line = new QWidget(page.window.get());
             auto* row = new QHBoxLayout(line);
             auto* beside = new app::ProgressSpinner(12, line);
             row->addWidget(beside);
             auto* words = new QLabel(QStringLiteral("Loading Work History"), line);
             row->addWidget(words);
             // Ties the spinner to the label that says what is loading. The case below does the
             // same with a label that is hidden, and there the spinner is found as unheard.
             beside->saidBy(*words);
             page.column->addWidget(line);
             auto* refresh = new QPushButton(QStringLiteral("Refresh"), page.window.get());
             // Parented to the button without any layout. Neither the spinner nor the button is
             // expected to be found, since the button is heard by its text.
             new app::ProgressSpinner(12, refresh);
             page.column->addWidget(refresh);
         }, {}},
        {"a spinner hidden as a drawing, alone", [](AuditPage& page) {
             auto* spinner = new app::ProgressSpinner(16, page.window.get());
             // Hiding suits a decoration, but a spinner tells that something is going on. With no
             // words beside it that state would be lost, so this is found although the same
             // spinner unhidden passes above.
             app::AccessibleActions::on(*spinner).hidden();
             page.column->addWidget(spinner);
         }, {{AuditFault::busyUnheard, "ProgressSpinner"}}},
        {"a spinner said by words that are not read", [](AuditPage& page) {
             auto* spinner = new app::ProgressSpinner(16, page.window.get());
             page.column->addWidget(spinner);
             auto* words = new QLabel(QStringLiteral("Loading"), page.window.get());
             app::AccessibleActions::on(*words).hidden();
             page.column->addWidget(words);
             // The tie alone is not enough: the words it points to were hidden just before, so
             // nothing that is read says what loads.
             spinner->saidBy(*words);
         }, {{AuditFault::busyUnheard, "ProgressSpinner"}}},
        {"a box a click gives the focus to, to catch a paste", [](AuditPage& page) {
             auto* section = new QWidget(page.window.get());
             // Qt tells a widget focusable for any focus policy but NoFocus, so a box that Tab
             // never stops at can still be where the focus is, and then it needs a name.
             section->setFocusPolicy(Qt::ClickFocus);
             (new QVBoxLayout(section))->addWidget(new QLabel(QStringLiteral("Brief"), section));
             page.column->addWidget(section);
         }, {{AuditFault::unnamed, "QWidget"}}},
        {"a day told taking the focus, with no way to be given it", [](AuditPage& page) {
             // The view has the default policy, NoFocus, while its reading says focusable. The
             // audit must set one against the other to find that the focus is promised and never
             // given.
             addOwnWayView(*page.column, *page.window,
                           {.role = QAccessible::Cell, .name = QStringLiteral("Tuesday, 3 March 2026"), .focusable = true});
         }, {{AuditFault::focusNeverTaken, "OwnWayView"}}},
        {"a button with only a symbol", [](AuditPage& page) {
             page.column->addWidget(new QPushButton(page.window.get()));
         }, {{AuditFault::unnamed, "QPushButton"}}},
        {"a separating dot read between two texts", [](AuditPage& page) {
             auto* line = new QWidget(page.window.get());
             auto* row = new QHBoxLayout(line);
             row->addWidget(new QLabel(QStringLiteral("KV-18"), line));
             // A text of nothing but a middle dot. The two labels around it have words and are not
             // found, so the one expected QLabel is this one.
             row->addWidget(new QLabel(QStringLiteral("\u00B7"), line));
             row->addWidget(new QLabel(QStringLiteral("Review"), line));
             page.column->addWidget(line);
         }, {{AuditFault::symbolRead, "QLabel"}}},
        {"a mark whose name ends in a sign standing for the letter it lacks, beside signs within sentences",
         [](AuditPage& page) {
             auto* bullet = new QWidget(page.window.get());
             // The question mark stands apart from the word, at the end of the name. "Larkfield?"
             // below has it joined to the word, and the "@", the dash and the braces stand among
             // other words, so those four texts pass.
             bullet->setAccessibleName(QStringLiteral("Deliverable ?"));
             page.column->addWidget(bullet);
             page.column->addWidget(new QLabel(QStringLiteral("Ask a question. Type @ to choose who should answer."),
                                               page.window.get()));
             page.column->addWidget(new QLabel(QStringLiteral("Show this to Larkfield?"), page.window.get()));
             page.column->addWidget(new QLabel(QStringLiteral("Mon 2 \u2013 Fri 6 March"), page.window.get()));
             page.column->addWidget(new QLabel(QStringLiteral("{ \"project\": \"KV\" }"), page.window.get()));
         }, {{AuditFault::symbolRead, "QWidget"}}},
        {"a person's mark beside the person's name", [](AuditPage& page) {
             auto* card = new QWidget(page.window.get());
             auto* line = new QWidget(card);
             (new QVBoxLayout(card))->addWidget(line);
             auto* row = new QHBoxLayout(line);
             auto* mark = new QWidget(line);
             // The mark carries the same name as the label next to it, so the person would be
             // heard twice. The finding is expected at the mark, a QWidget, and not at the label.
             mark->setAccessibleName(QStringLiteral("Maya Okafor"));
             row->addWidget(mark);
             row->addWidget(new QLabel(QStringLiteral("Maya Okafor"), line));
             page.column->addWidget(card);
         }, {{AuditFault::markReadTwice, "QWidget"}}},
        {"a button whose hint names its keys in the Mac's glyphs", [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("New Project"), page.window.get());
             button->setToolTip(QStringLiteral("Start a Project (\u21E7\u2318N)"));
             page.column->addWidget(button);
             auto* spelled = new QPushButton(QStringLiteral("New Task"), page.window.get());
             spelled->setToolTip(QStringLiteral("New Task (Ctrl+N)"));
             // Telling the key as the button's shortcut is what lets the tooltip name it in words.
             // "Close (Esc)" in the next case has no such call and is found as keyInWords.
             app::tellKey(*spelled, QKeySequence(QStringLiteral("Ctrl+N")));
             page.column->addWidget(spelled);
         }, {{AuditFault::macKeysHeard, "QPushButton"}}},
        {"keys said as words of a control's name or description, where sentences say them as shown", [](AuditPage& page) {
             // Its tooltip's key in its name, told as no key.
             page.column->addWidget(new QPushButton(QStringLiteral("Search what the Project knows (Ctrl+F)"), page.window.get()));
             // Its key told as its shortcut and again as its description.
             auto* approve = new QPushButton(QStringLiteral("Approve"), page.window.get());
             approve->setAccessibleDescription(QStringLiteral("Ctrl+Enter"));
             app::tellKey(*approve, QKeySequence(QStringLiteral("Ctrl+Enter")));
             page.column->addWidget(approve);
             // A key of no modifier, heard in the help that the tooltip gives.
             auto* close = new QPushButton(QStringLiteral("Close"), page.window.get());
             close->setToolTip(QStringLiteral("Close (Esc)"));
             page.column->addWidget(close);
             // Told as its key, its tooltip's key is not heard; a sentence says a key as it shows it.
             auto* refresh = new QPushButton(QStringLiteral("Refresh"), page.window.get());
             refresh->setToolTip(QStringLiteral("Refresh (Ctrl+R)"));
             app::tellKey(*refresh, QKeySequence(QStringLiteral("Ctrl+R")));
             page.column->addWidget(refresh);
             page.column->addWidget(new QLabel(QStringLiteral("Capture a Task with Ctrl+N, or clear the filters."), page.window.get()));
             auto* picture = new QPushButton(QStringLiteral("Open"), page.window.get());
             // Ends in brackets like the tooltips above, but "KV" is no key. Brackets alone must
             // not count, or this would be a fourth finding.
             picture->setToolTip(QStringLiteral("Open (KV)"));
             page.column->addWidget(picture);
         }, {{AuditFault::keyInWords, "QPushButton"}, {AuditFault::keyInWords, "QPushButton"}, {AuditFault::keyInWords, "QPushButton"}}},
        {"keys the desktop keeps for itself, told as a control's or a field's", [](AuditPage& page) {
             // GNOME resizes the window on Alt+F8 and shows the activities on Super.
             auto* field = new QLineEdit(page.window.get());
             field->setAccessibleName(QStringLiteral("Password"));
             auto* eye = new QPushButton(QStringLiteral("Show password"), page.window.get());
             eye->setAccessibleName(eye->text());
             // The eye takes no Tab stop of its own; it is pressed by a key while the focus stays
             // in the field.
             eye->setFocusPolicy(Qt::NoFocus);
             // One call accounts for two of the three expected findings: the key is told at the
             // field and at the button beside it. The third is the Overview button's.
             app::pressesBeside(*field, *eye, QKeySequence(Qt::ALT | Qt::Key_F8));
             page.column->addWidget(field);
             page.column->addWidget(eye);
             auto* overview = new QPushButton(QStringLiteral("Overview"), page.window.get());
             app::tellKey(*overview, QKeySequence(Qt::META | Qt::Key_O));
             page.column->addWidget(overview);
             // Keys that reach the app pass.
             auto* refresh = new QPushButton(QStringLiteral("Refresh"), page.window.get());
             app::tellKey(*refresh, QKeySequence(Qt::CTRL | Qt::Key_R));
             page.column->addWidget(refresh);
             auto* inspector = new QPushButton(QStringLiteral("Show Inspector"), page.window.get());
             // Has Alt in it as Alt+F8 does and must pass, so the audit has to judge the whole
             // combination and not a single modifier.
             app::tellKey(*inspector, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
             page.column->addWidget(inspector);
         }, {{AuditFault::keyTakenByDesktop, "QLineEdit"}, {AuditFault::keyTakenByDesktop, "QPushButton"},
             {AuditFault::keyTakenByDesktop, "QPushButton"}}},
        {"a note made before the field above it, in a box read as Qt reads one", [](AuditPage& page) {
             auto* box = new QGroupBox(QStringLiteral("Brand"), page.window.get());
             // Made before the field but laid out under it. Qt's own reading of a box lists its
             // children in the order they were made, so the note would be heard first, against
             // what the eye sees. The fault belongs to the box that orders them.
             auto* note = new QLabel(QStringLiteral("Shown on white"), box);
             auto* field = new QLineEdit(box);
             field->setAccessibleName(QStringLiteral("Colour"));
             auto* lines = new QVBoxLayout(box);
             lines->addWidget(field);
             lines->addWidget(note);
             page.column->addWidget(box);
         }, {{AuditFault::readOutOfOrder, "QGroupBox"}}},
        {"a count whose figure is told as a value alone", [](AuditPage& page) {
             // Filled by position: role, name, value. The figure "3" is in the value only, and a
             // static text has no way of its own to have a value heard.
             addOwnWayView(*page.column, *page.window,
                           {QAccessible::StaticText, QStringLiteral("Backlog arrivals"), QStringLiteral("3")});
         }, {{AuditFault::valueNotHeard, "OwnWayView"}}},
        {"values AT-SPI carries, or that the name says", [](AuditPage& page) {
             auto* budget = new QProgressBar(page.window.get());
             budget->setAccessibleName(QStringLiteral("Budget"));
             budget->setValue(40);
             page.column->addWidget(budget);
             auto* field = new QLineEdit(QStringLiteral("Maya"), page.window.get());
             field->setAccessibleName(QStringLiteral("Name"));
             page.column->addWidget(field);
             auto* count = new QWidget(page.window.get());
             count->setAccessibleName(QStringLiteral("Backlog arrivals"));
             // The same name and figure as in the case above, but handed to the app's reading
             // together. Here the figure is expected to be heard, so nothing is found.
             app::AccessibleActions::on(*count).oneElement(QAccessible::StaticText, QStringLiteral("3"));
             page.column->addWidget(count);
             auto* picker = new QPushButton(QStringLiteral("Monday"), page.window.get());
             // Replaces "Monday" as the button's name, so the chosen day would be lost without the
             // next call, which reads the button as a picker of that value.
             picker->setAccessibleName(QStringLiteral("Weekly update day"));
             app::readAsPicker(*picker);
             page.column->addWidget(picker);
         }, {}},
        {"a fold whose name says it as its state does", [](AuditPage& page) {
             // The last value sets `collapsed`, so the state already says folded while the name
             // ends in the same word.
             addOwnWayView(*page.column, *page.window,
                           {QAccessible::Heading, QStringLiteral("Clients, 3 Projects, folded"), {}, true});
         }, {{AuditFault::foldSaidTwice, "OwnWayView"}}},
        {"folds named by their words, their state told once", [](AuditPage& page) {
             for (const auto& [name, unfolded] : {std::pair{"Clients, 3 Projects, folded", false},
                                                  std::pair{"Steps, expanded", true}}) {
                 auto* header = new QPushButton(page.window.get());
                 header->setAccessibleName(QString::fromUtf8(name));
                 // The lambda is asked later, when the page is read, long after this loop has
                 // moved on, so it keeps its own copy of the flag. A reference to the loop's pair
                 // would dangle by then.
                 app::AccessibleActions::on(*header).heading().folds([open = unfolded] { return open; });
                 page.column->addWidget(header);
             }
         }, {}},
        {"a field with only a placeholder", [](AuditPage& page) {
             auto* field = new QLineEdit(page.window.get());
             // A placeholder vanishes as soon as something is typed, so it is not taken for the
             // field's name.
             field->setPlaceholderText(QStringLiteral("Title"));
             page.column->addWidget(field);
         }, {{AuditFault::unnamedField, "QLineEdit"}}},
        {"a field of several lines showing a prompt never heard", [](AuditPage& page) {
             auto* field = new QPlainTextEdit(page.window.get());
             field->setAccessibleName(QStringLiteral("Description"));
             // The field does have a name here; what is missing is the prompt, which is on the
             // screen and in nothing that is heard.
             field->setPlaceholderText(QStringLiteral("Context and why it matters"));
             page.column->addWidget(field);
         }, {{AuditFault::shownNotHeard, "QPlainTextEdit"}}},
        {"a field of several lines with a prompt of its own drawn over it, never heard", [](AuditPage& page) {
             auto* field = new QPlainTextEdit(page.window.get());
             field->setAccessibleName(QStringLiteral("Steps to try"));
             // Parented to the viewport, so it lies over the text area and belongs to the editor.
             // Hidden from reading but still drawn, it is expected to be reported at the editor,
             // not at the label.
             auto* drawn = new QLabel(QStringLiteral("One step on each line."), field->viewport());
             app::AccessibleActions::on(*drawn).hidden();
             page.column->addWidget(field);
         }, {{AuditFault::shownNotHeard, "QPlainTextEdit"}}},
        {"fields whose prompts are heard while they show", [](AuditPage& page) {
             auto* notes = new QPlainTextEdit(page.window.get());
             notes->setAccessibleName(QStringLiteral("Description"));
             // The same prompt as in the faulty case above, set through the app's helper instead
             // of Qt's placeholder alone, which makes it heard.
             app::setFieldPrompt(*notes, QStringLiteral("Context and why it matters"));
             // Has text already, so its placeholder is not on the screen and there is nothing to
             // be missed: the check is of what shows, not of what is set.
             auto* filled = new QPlainTextEdit(QStringLiteral("The board shows it."), page.window.get());
             filled->setAccessibleName(QStringLiteral("Acceptance Criteria"));
             filled->setPlaceholderText(QStringLiteral("- One condition per line"));
             auto* cap = new QLineEdit(page.window.get());
             cap->setAccessibleName(QStringLiteral("Monthly cap"));
             cap->setPlaceholderText(QStringLiteral("$50.00"));
             for (QWidget* view : std::initializer_list<QWidget*>{notes, filled, cap}) page.column->addWidget(view);
         }, {}},
        {"a named container whose label is still read", [](AuditPage& page) {
             auto* row = new QWidget(page.window.get());
             // Two findings at one widget. The name of a plain container is passed over, and part
             // of it, "3 Tasks", is read again by the label inside. Reading the row as one element
             // settles both in a later case.
             row->setAccessibleName(QStringLiteral("Due today, 3 Tasks"));
             auto* line = new QHBoxLayout(row);
             line->addWidget(new QLabel(QStringLiteral("3 Tasks"), row));
             page.column->addWidget(row);
         }, {{AuditFault::nameNotHeard, "QWidget"}, {AuditFault::heardTwice, "QWidget"}}},
        {"a named picker whose choices are read and its name passed over", [](AuditPage& page) {
             auto* picker = new QWidget(page.window.get());
             // "Show" shares no word with "Formatted", so unlike the row above nothing is heard
             // twice and only the unheard name is left.
             picker->setAccessibleName(QStringLiteral("Show"));
             (new QHBoxLayout(picker))->addWidget(new QPushButton(QStringLiteral("Formatted"), picker));
             page.column->addWidget(picker);
         }, {{AuditFault::nameNotHeard, "QWidget"}}},
        {"the same picker read as a group", [](AuditPage& page) {
             auto* picker = new QWidget(page.window.get());
             picker->setAccessibleName(QStringLiteral("Show"));
             (new QHBoxLayout(picker))->addWidget(new QPushButton(QStringLiteral("Formatted"), picker));
             app::AccessibleActions::on(*picker).group();
             page.column->addWidget(picker);
         }, {}},
        {"two segments of one choice read as check boxes", [](AuditPage& page) {
             // A QButtonGroup is exclusive by default, and that makes the segments one choice.
             // Check boxes would suggest that several can be on together.
             auto* choices = new QButtonGroup(page.window.get());
             for (const char* title : {"Start a new company", "Join with a code"}) {
                 auto* segment = new QPushButton(QString::fromUtf8(title), page.window.get());
                 segment->setCheckable(true);
                 app::AccessibleActions::on(*segment).readAs(QAccessible::CheckBox);
                 // Gives each segment an owner that hears it toggle, so that the role is the only
                 // thing at fault.
                 QObject::connect(segment, &QPushButton::toggled, [] {});
                 choices->addButton(segment);
                 page.column->addWidget(segment);
             }
             choices->buttons().front()->setChecked(true);
         }, {{AuditFault::choiceReadAsCheck, "QPushButton"}, {AuditFault::choiceReadAsCheck, "QPushButton"}}},
        {"a selected choice and a filter that is on, read as push buttons", [](AuditPage& page) {
             // The last two values are `checked` and `selected`. "Board" is selected and "Mine" is
             // checked, which a plain button role does not tell; "List" is neither, so there are
             // two findings for three views.
             addOwnWayView(*page.column, *page.window, {QAccessible::Button, QStringLiteral("Board"), {}, false, false, true});
             addOwnWayView(*page.column, *page.window, {QAccessible::Button, QStringLiteral("Mine"), {}, false, true, false});
             addOwnWayView(*page.column, *page.window, {QAccessible::Button, QStringLiteral("List"), {}, false, false, false});
         }, {{AuditFault::choiceReadAsButton, "OwnWayView"}, {AuditFault::choiceReadAsButton, "OwnWayView"}}},
        {"a choice read as one button, selected", [](AuditPage& page) {
             auto* cell = new QWidget(page.window.get());
             (new QHBoxLayout(cell))->addWidget(new QLabel(QStringLiteral("Blocked"), cell));
             // Here the app's reading carries the selection with the button role, so the role that
             // was a fault above is none.
             app::AccessibleActions::on(*cell).oneElement(QAccessible::Button).selectable([] { return true; });
             page.column->addWidget(cell);
         }, {}},
        {"a heading and its count read one after the other", [](AuditPage& page) {
             auto* title = new QLabel(QStringLiteral("Waiting on you"), page.window.get());
             app::AccessibleActions::on(*title).heading();
             page.column->addWidget(title);
             // A bare figure straight after a heading: heard alone, "15" does not say what it
             // counts. The case with countedBy() below has the same two labels and passes.
             page.column->addWidget(new QLabel(QStringLiteral("15"), page.window.get()));
         }, {{AuditFault::countHeardApart, "QLabel"}}},
        {"a list's figures read apart from the heading and the step they number", [](AuditPage& page) {
             // Two ways of writing a list figure, with a leading zero and with a full stop. Each
             // stands in a row of its own with its step, hence one finding for each.
             for (const char* figure : {"01", "2."}) {
                 auto* item = new QWidget(page.window.get());
                 auto* line = new QHBoxLayout(item);
                 line->addWidget(new QLabel(QString::fromUtf8(figure), item));
                 line->addWidget(new QLabel(QStringLiteral("Open the Backlog"), item));
                 page.column->addWidget(item);
             }
         }, {{AuditFault::figureHeardApart, "QLabel"}, {AuditFault::figureHeardApart, "QLabel"}}},
        {"the same figure hidden and its step heard with it", [](AuditPage& page) {
             auto* item = new QWidget(page.window.get());
             auto* line = new QHBoxLayout(item);
             auto* figure = new QLabel(QStringLiteral("01"), item);
             app::AccessibleActions::on(*figure).hidden();
             auto* step = new QLabel(QStringLiteral("Open the Backlog"), item);
             // With the figure hidden, the step has to say it, or the number would be on screen
             // and heard nowhere.
             step->setAccessibleName(QStringLiteral("01 Open the Backlog"));
             line->addWidget(figure);
             line->addWidget(step);
             page.column->addWidget(item);
         }, {}},
        {"the same heading saying its count", [](AuditPage& page) {
             auto* title = new QLabel(QStringLiteral("Waiting on you"), page.window.get());
             auto* count = new QLabel(QStringLiteral("15"), page.window.get());
             // Joins the count to the heading's words. The label stays on screen and in the
             // layout, so only the hearing differs from the faulty twin above.
             app::AccessibleActions::on(*title).heading().countedBy(*count);
             page.column->addWidget(title);
             page.column->addWidget(count);
         }, {}},
        {"the same container read as one element", [](AuditPage& page) {
             auto* row = new QWidget(page.window.get());
             row->setAccessibleName(QStringLiteral("Due today, 3 Tasks"));
             auto* line = new QHBoxLayout(row);
             line->addWidget(new QLabel(QStringLiteral("3 Tasks"), row));
             app::AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
             page.column->addWidget(row);
         }, {}},
        {"a button Tab reaches inside a row read as one element", [](AuditPage& page) {
             auto* row = new QWidget(page.window.get());
             auto* line = new QHBoxLayout(row);
             line->addWidget(new QLabel(QStringLiteral("Could not save."), row));
             // Tab can land here, but the row is read as a single text, so the focus would go
             // where no element is heard. "Dismiss" takes no focus and so is not found, although
             // it is buried in the same row.
             line->addWidget(new QPushButton(QStringLiteral("Try again"), row));
             auto* dismiss = new QPushButton(QStringLiteral("Dismiss"), row);
             dismiss->setFocusPolicy(Qt::NoFocus);
             line->addWidget(dismiss);
             app::AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
             page.column->addWidget(row);
         }, {{AuditFault::focusUnseen, "QPushButton"}}},
        {"a field's title read beside the field it names", [](AuditPage& page) {
             // Differs from the field's name by its colon, and the field stands one level deeper,
             // in a frame. Both differences must be seen through for the title to count as read
             // twice.
             page.column->addWidget(new QLabel(QStringLiteral("Monthly cap:"), page.window.get()));
             auto* frame = new QWidget(page.window.get());
             auto* field = new QLineEdit(frame);
             field->setAccessibleName(QStringLiteral("Monthly cap"));
             (new QHBoxLayout(frame))->addWidget(field);
             page.column->addWidget(frame);
         }, {{AuditFault::titleReadTwice, "QLabel"}}},
        {"a title over its note, in a column beside the switch it names, deeper in its own frame", [](AuditPage& page) {
             // Title, note and switch stand in different holders, as in a settings row. The title
             // is found at its own label, while the repeated note is found at the check box that
             // tells it as its description.
             auto* row = new QWidget(page.window.get());
             auto* line = new QHBoxLayout(row);
             auto* labels = new QWidget(row);
             auto* lines = new QVBoxLayout(labels);
             lines->addWidget(new QLabel(QStringLiteral("Clarify the Tasks I capture"), labels));
             lines->addWidget(new QLabel(QStringLiteral("Asks before a Task is saved."), labels));
             line->addWidget(labels);
             auto* frame = new QWidget(row);
             auto* box = new QCheckBox(frame);
             box->setAccessibleName(QStringLiteral("Clarify the Tasks I capture"));
             box->setAccessibleDescription(QStringLiteral("Asks before a Task is saved."));
             QObject::connect(box, &QCheckBox::clicked, [] {});
             (new QHBoxLayout(frame))->addWidget(box);
             line->addWidget(frame);
             page.column->addWidget(row);
         }, {{AuditFault::titleReadTwice, "QLabel"}, {AuditFault::descriptionRepeats, "QCheckBox"}}},
        {"the same row with its title and note heard once, with the switch", [](AuditPage& page) {
             auto* row = new QWidget(page.window.get());
             auto* line = new QHBoxLayout(row);
             auto* labels = new QWidget(row);
             auto* lines = new QVBoxLayout(labels);
             auto* title = new QLabel(QStringLiteral("Clarify the Tasks I capture"), labels);
             auto* note = new QLabel(QStringLiteral("Asks before a Task is saved."), labels);
             lines->addWidget(title);
             lines->addWidget(note);
             line->addWidget(labels);
             auto* box = new QCheckBox(row);
             QObject::connect(box, &QCheckBox::clicked, [] {});
             line->addWidget(box);
             // Takes the place of setting the same words on both sides: the label gives its text
             // to the box and is no longer read itself. describeByLine() does the same for the
             // note.
             app::nameByTitle(*title, *box);
             app::describeByLine(*note, *box);
             page.column->addWidget(row);
         }, {}},
        {"a text of a control's words in a row of its own, beside another control", [](AuditPage& page) {
             auto* row = new QWidget(page.window.get());
             auto* line = new QHBoxLayout(row);
             // Has the same word as the button further down, but its own row holds another
             // control. Sharing words is not enough; a text titles only a control that stands by
             // it.
             line->addWidget(new QLabel(QStringLiteral("Archive"), row));
             line->addWidget(new QPushButton(QStringLiteral("Restore"), row));
             page.column->addWidget(row);
             page.column->addWidget(new QPushButton(QStringLiteral("Archive"), page.window.get()));
         }, {}},
        {"the same title heard once, as the field's name", [](AuditPage& page) {
             auto* title = new QLabel(QStringLiteral("Monthly cap:"), page.window.get());
             page.column->addWidget(title);
             auto* field = new QLineEdit(page.window.get());
             page.column->addWidget(field);
             app::nameByTitle(*title, *field);
         }, {}},
        {"a description that says the name again", [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("Remove"), page.window.get());
             button->setAccessibleDescription(QStringLiteral("Remove"));
             page.column->addWidget(button);
         }, {{AuditFault::descriptionRepeats, "QPushButton"}}},
        {"a description that opens with the name as a sentence, beside one that goes on from it", [](AuditPage& page) {
             for (const bool sentence : {true, false}) {
                 auto* button = new QPushButton(QStringLiteral("New Task"), page.window.get());
                 // Compare "New Task. It starts in Backlog.", where the name is a sentence by
                 // itself and is simply heard again, with "New Task in Backlog", where it runs on
                 // into something new. Only the first is found.
                 button->setAccessibleDescription(sentence ? QStringLiteral("New Task. It starts in Backlog.")
                                                           : QStringLiteral("New Task in Backlog"));
                 page.column->addWidget(button);
             }
         }, {{AuditFault::descriptionRepeats, "QPushButton"}}},
        {"a description that says the name's words between other stops", [](AuditPage& page) {
             auto* button = new QPushButton(page.window.get());
             button->setAccessibleName(QStringLiteral("Copy branch name, kes-41-signs"));
             // Differs from the name only in a colon where that has a comma, so the comparison
             // must go by the words and not by the exact text.
             button->setAccessibleDescription(QStringLiteral("Copy branch name: kes-41-signs"));
             page.column->addWidget(button);
         }, {{AuditFault::descriptionRepeats, "QPushButton"}}},
        {"a line in parts whose parts the name says, told whole by Qt's own bar and in part by a button", [](AuditPage& page) {
             // The casts give the two pointers one type, without which the braced list could not
             // be deduced. Both views get the same words, but only the bar is expected to be
             // found, once for the part "Note" that its name says already and once for the dot.
             for (QWidget* view : {static_cast<QWidget*>(new QProgressBar(page.window.get())),
                                   static_cast<QWidget*>(new QPushButton(page.window.get()))}) {
                 view->setAccessibleName(QStringLiteral("Pricing thoughts, Note"));
                 view->setAccessibleDescription(QStringLiteral("Note \u00B7 Feb 27"));
                 page.column->addWidget(view);
             }
         }, {{AuditFault::descriptionRepeats, "QProgressBar"}, {AuditFault::dotInDescription, "QProgressBar"}}},
        {"a time's parts set apart by a dot in a description, told so by Qt's own bar and as a run by a button", [](AuditPage& page) {
             auto* bar = new QProgressBar(page.window.get());
             bar->setAccessibleName(QStringLiteral("45 min. ago"));
             // No accessible description is set on either view, so what is heard as one is the
             // tooltip. That is how a dot written for the eye gets into speech.
             bar->setToolTip(QStringLiteral("Mon, Mar 9 \u00B7 7:40 AM"));
             page.column->addWidget(bar);
             auto* button = new QPushButton(page.window.get());
             button->setAccessibleName(QStringLiteral("Yesterday"));
             button->setToolTip(QStringLiteral("Sun, Mar 8 \u00B7 3:30 PM"));
             page.column->addWidget(button);
         }, {{AuditFault::dotInDescription, "QProgressBar"}}},
        {"a button's menu whose items show parts set apart by a dot, heard by Qt's own name and by one of their own", [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("Filter"), page.window.get());
             auto* menu = new QMenu(button);
             menu->addAction(QStringLiteral("A \u00B7 Board and capture"));
             // Shows the dot on screen like its neighbours but is spoken by a text of its own. It
             // is the one of the three dotted items that is not found; the other two findings are
             // the first item and the one in the submenu.
             app::speakMenuItemAs(*menu->addAction(QStringLiteral("B \u00B7 Signs")), QStringLiteral("B, Signs"));
             // A submenu's items are the menu's too.
             menu->addMenu(QStringLiteral("Move to"))->addAction(QStringLiteral("KV \u00B7 Kestrove"));
             button->setMenu(menu);
             page.column->addWidget(button);
         }, {{AuditFault::dotInMenuItem, "QAction"}, {AuditFault::dotInMenuItem, "QAction"}}},
        {"a button's menu whose greyed-out item shows why in its tooltip, told and untold", [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("Columns"), page.window.get());
             auto* menu = new QMenu(button);
             for (const bool told : {false, true}) {
                 QAction* hide = menu->addAction(told ? QStringLiteral("Hide Review") : QStringLiteral("Hide Backlog"));
                 hide->setEnabled(false);
                 // Rich text, while the description set below is plain. The two must be compared
                 // without the markup for the item that is told to pass.
                 hide->setToolTip(QStringLiteral("<p>One column always stays in view.</p>"));
                 if (told) app::describeMenuItem(*hide, QStringLiteral("One column always stays in view."));
             }
             // An item's tooltip that only says its text again is no help of its own.
             menu->addAction(QStringLiteral("Show all columns"));
             // A QMenu keeps its actions' tooltips to itself unless this is set, and help that
             // never shows would not be missing from what is heard.
             menu->setToolTipsVisible(true);
             button->setMenu(menu);
             page.column->addWidget(button);
         }, {{AuditFault::menuHelpNotHeard, "QAction"}}},
        {"a caption under the button whose name says what it does with it, then hidden while it does", [](AuditPage& page) {
             for (const bool hidden : {false, true}) {
                 // Two pictures, each its own: one name on both would be a verb no row tells.
                 const QString title = hidden ? QStringLiteral("The Roadmap") : QStringLiteral("The Backlog");
                 auto* picture = new QWidget(page.window.get());
                 auto* column = new QVBoxLayout(picture);
                 auto* button = new QPushButton(picture);
                 button->setAccessibleName(QStringLiteral("Open the picture larger: ") + title);
                 column->addWidget(button);
                 auto* caption = new QLabel(title, picture);
                 column->addWidget(caption);
                 // With this the caption is heard as the button's title and not on its own.
                 // Without it, "The Backlog" is read once in the button's name and again under it.
                 if (hidden) app::nameByTitle(*caption, *button);
                 page.column->addWidget(picture);
             }
         }, {{AuditFault::titleReadTwice, "QLabel"}}},
        {"a help line read beside the switch that tells it as its description", [](AuditPage& page) {
             auto* help = new QLabel(QStringLiteral("Turn off to share outside the company."), page.window.get());
             page.column->addWidget(help);
             auto* box = new QCheckBox(QStringLiteral("Show names"), page.window.get());
             // The same sentence as the label above. The finding is expected at the check box, the
             // view that repeats, and not at the label.
             box->setAccessibleDescription(QStringLiteral("Turn off to share outside the company."));
             QObject::connect(box, &QCheckBox::toggled, [] {});
             page.column->addWidget(box);
         }, {{AuditFault::descriptionRepeats, "QCheckBox"}}},
        {"a group whose description a text inside it says again, beside one whose text says more", [](AuditPage& page) {
             for (const bool again : {true, false}) {
                 auto* group = new QWidget(page.window.get());
                 auto* column = new QVBoxLayout(group);
                 group->setAccessibleName(again ? QStringLiteral("Ready, 0 Tasks") : QStringLiteral("Backlog, 0 Tasks"));
                 group->setAccessibleDescription(QStringLiteral("Approved Tasks wait here."));
                 app::AccessibleActions::on(*group).group();
                 // Both groups have the same description. Only the text inside differs: in the
                 // first it is that description again, in the second it is news.
                 column->addWidget(new QLabel(again ? QStringLiteral("Approved Tasks wait here.") : QStringLiteral("No Tasks"), group));
                 page.column->addWidget(group);
             }
         }, {{AuditFault::descriptionRepeats, "QWidget"}}},
        {"a field that tells its refusal, over the refusal's own line under it", [](AuditPage& page) {
             for (const bool toldOnce : {false, true}) {
                 auto* field = new QLineEdit(page.window.get());
                 field->setAccessibleName(toldOnce ? QStringLiteral("Password") : QStringLiteral("Email address"));
                 const QString refusal = toldOnce ? QStringLiteral("Password is too short.")
                                                  : QStringLiteral("Email address has already been taken.");
                 field->setAccessibleDescription(refusal);
                 page.column->addWidget(field);
                 // The mark and the words side by side, as a refusal stands.
                 auto* line = new QWidget(page.window.get());
                 (new QHBoxLayout(line))->addWidget(new QLabel(refusal, line));
                 // Hides the holder of the line, so the label in it is silent as well. The refusal
                 // is then heard only from the field, though both still show on screen.
                 if (toldOnce) app::AccessibleActions::on(*line).hidden();
                 page.column->addWidget(line);
             }
         }, {{AuditFault::descriptionRepeats, "QLineEdit"}}},
        {"a hint that says more than the name", [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("Approve"), page.window.get());
             button->setAccessibleDescription(QStringLiteral("Command Return"));
             page.column->addWidget(button);
             auto* refresh = new QPushButton(QStringLiteral("Refresh"), page.window.get());
             // Opens with the name's word and goes on from it, so it is not taken for a repeat.
             // Likewise "Answer" below is a word of its long name, yet passes.
             refresh->setAccessibleDescription(QStringLiteral("Refresh what the page shows"));
             page.column->addWidget(refresh);
             auto* row = new QPushButton(QStringLiteral("Claude asks and waits for your answer."), page.window.get());
             row->setAccessibleDescription(QStringLiteral("Answer"));
             page.column->addWidget(row);
         }, {}},
        {"a switch that waits on its owner, flipped by a toggle that is no click", [](AuditPage& page) {
             // The factory is gone again before the page is shown and audited, so this case
             // depends on the reading being made while the switch is added and on Qt keeping it.
             QAccessible::installFactory(flippingReadings);
             page.column->addWidget(new OwnedSwitch(page.window.get()));
             QAccessible::removeFactory(flippingReadings);
         }, {{AuditFault::toggleIsNotAClick, "OwnedSwitch"}}},
        {"the same switch read as the app reads it", [](AuditPage& page) {
             // No factory this time. The switch still refuses to flip by itself, so this passes
             // only because the app's reading works it in another way than toggle().
             page.column->addWidget(new OwnedSwitch(page.window.get()));
         }, {}},
        {"a check box whose owner hears its click", [](AuditPage& page) {
             auto* box = new QCheckBox(QStringLiteral("Mine only"), page.window.get());
             // Listens for the click alone, and the next case for the toggle alone. Either is
             // expected to pass for an ordinary check box, whose own click does both.
             QObject::connect(box, &QCheckBox::clicked, [] {});
             page.column->addWidget(box);
         }, {}},
        {"a check box whose owner hears it toggle", [](AuditPage& page) {
             auto* box = new QCheckBox(QStringLiteral("Mine only"), page.window.get());
             QObject::connect(box, &QCheckBox::toggled, [] {});
             page.column->addWidget(box);
         }, {}},
        {"a button whose label hides a line it shows", [](AuditPage& page) {
             auto* stop = new QPushButton(page.window.get());
             stop->setAccessibleName(QStringLiteral("Ready, 3 Tasks"));
             auto* lines = new QVBoxLayout(stop);
             lines->addWidget(new QLabel(QStringLiteral("Ready"), stop));
             auto* task = new QLabel(QStringLiteral("KV-41 Fix the sign-in"), stop);
             // The button's name says "Ready" but nothing of this line, and hiding it leaves it
             // drawn and unheard. The finding is at the hidden label, not at the button that holds
             // it.
             app::AccessibleActions::on(*task).hidden();
             lines->addWidget(task);
             page.column->addWidget(stop);
         }, {{AuditFault::shownNotHeard, "QLabel"}}},
        {"a route read as one element, a time hidden inside it", [](AuditPage& page) {
             auto* route = new QWidget(page.window.get());
             route->setAccessibleName(QStringLiteral("Doing, Review"));
             auto* line = new QHBoxLayout(route);
             line->addWidget(new QLabel(QStringLiteral("Doing"), route));
             line->addWidget(new QLabel(QStringLiteral("Review"), route));
             auto* time = new QLabel(QStringLiteral("14:02"), route);
             // "Doing" and "Review" are in the route's name and are covered by it; "14:02" is not,
             // so of the three labels only this one is found.
             app::AccessibleActions::on(*time).hidden();
             line->addWidget(time);
             app::AccessibleActions::on(*route).oneElement(QAccessible::StaticText);
             page.column->addWidget(route);
         }, {{AuditFault::shownNotHeard, "QLabel"}}},
        {"texts said by the element they stand in, or by a control beside them", [](AuditPage& page) {
             auto* stop = new QPushButton(page.window.get());
             stop->setAccessibleName(QStringLiteral("Ready, 3 Tasks"));
             auto* lines = new QVBoxLayout(stop);
             lines->addWidget(new QLabel(QStringLiteral("Ready"), stop));
             lines->addWidget(new QLabel(QStringLiteral("3"), stop));
             // The button's name lacks these words and still nothing is expected. What sets this
             // apart from the case with the hidden line is just that this label was not hidden.
             lines->addWidget(new QLabel(QStringLiteral("KV-41 Fix the sign-in"), stop));
             page.column->addWidget(stop);
             auto* title = new QLabel(QStringLiteral("Emails come from:"), page.window.get());
             page.column->addWidget(title);
             auto* field = new QLineEdit(page.window.get());
             page.column->addWidget(field);
             app::nameByTitle(*title, *field);
         }, {}},
        {"a card holding a mark named in full by a sentence the card says", [](AuditPage& page) {
             addCardWithMark(page, false);
         }, {}},
        {"a card holding a mark named in full, hidden, whose words the card leaves out", [](AuditPage& page) {
             addCardWithMark(page, true);
         }, {{AuditFault::shownNotHeard, "QLabel"}}},
        {"a table whose rows' buttons all say the same verb", [](AuditPage& page) {
             // Two buttons are alike but one finding is expected: the fault is reported once for
             // the set of rows, not once for each button.
             addTable(page, {{"Ticket hall", "Client"}, {"Wayfinding", "Client"}}, false);
         }, {{AuditFault::rowNotTold, "QPushButton"}}},
        {"a table whose rows' verbs tell their row, by a description or by their own words", [](AuditPage& page) {
             addTable(page, {{"Ticket hall", "Client"}, {"Wayfinding", "Client"}}, true);
             // These buttons are not told their row. They pass because "Open KV-41" and "Open
             // KV-42" differ by themselves, even though the titles beside them are nearly the
             // same.
             addTable(page, {{"Fix the sign-in", "Open KV-41"}, {"Fix the sign-out", "Open KV-42"}}, false);
         }, {}},
        {"a cell and a row's action drawn with dots, heard so when read their own way", [](AuditPage& page) {
             addOwnWayView(*page.column, *page.window, {.role = QAccessible::Cell, .name = QStringLiteral("Acme \u00B7 2 people")});
             // The name of this one has no dot; it is found through its action, so the names of
             // actions are held to the same rule as names of views.
             addOwnWayView(*page.column, *page.window,
                           {.name = QStringLiteral("Passage KV-3 v2"),
                            .actions = {QStringLiteral("Copy reference KV-3 \u00B7 v2")}});
         }, {{AuditFault::dotInName, "OwnWayView"}, {AuditFault::dotInName, "OwnWayView"}}},
        {"a line whose name is drawn with dots", [](AuditPage& page) {
             addOwnWayView(*page.column, *page.window,
                           {.role = QAccessible::StaticText, .name = QStringLiteral("Stop 1 of 3: KV-18 \u00B7 Review")});
         }, {{AuditFault::dotInName, "OwnWayView"}}},
        {"the same cell in a table and the same action on a row, read as the app reads them", [](AuditPage& page) {
             // The same dotted words as in the case with the cell above, now put on screen in
             // ordinary labels and read by the app, which must not pass the dot on to speech.
             addTable(page, {{"Acme \u00B7 2 people", "Open Ticket hall"}, {"Brightline \u00B7 not open", "Open Wayfinding"}},
                      false);
             auto* row = new QWidget(page.window.get());
             row->setAccessibleName(QStringLiteral("Passage KV-3 v2"));
             row->setFocusPolicy(Qt::TabFocus);
             // The actions are given as a function, so they are asked for when needed and not
             // fixed here. The dot in the name is on purpose: it is the app's reading that must
             // tell it without.
             app::AccessibleActions::attach(*row, [] {
                 return std::vector<app::AccessibleAction>{{QStringLiteral("Copy reference KV-3 \u00B7 v2"), [] {}}};
             }).oneElement(QAccessible::StaticText);
             page.column->addWidget(row);
         }, {}},
        {"a list whose rows, unnamed groups, hold the same verb", [](AuditPage& page) {
             addGroupedList(page, {"", ""});
         }, {{AuditFault::rowNotTold, "QPushButton"}}},
        {"a list whose rows are groups named by their questions around the same verb", [](AuditPage& page) {
             addGroupedList(page, {"Which build holds the fix?", "Does the sign-in keep the last account?"});
         }, {}},
        {"a box of rows of one shape, read as no list, whose buttons all say the same verb", [](AuditPage& page) {
             addRowsBox(page, {"Grace Hopper", "Lin Wei"}, false, false);
         }, {{AuditFault::rowNotTold, "QPushButton"}}},
        {"rows whose links all say the same, and rows whose links tell their row", [](AuditPage& page) {
             addRowsBox(page, {"Grace Hopper", "Lin Wei"}, false, false, true);
             // The same rows as the line above but with links that tell their row. A single
             // finding for both boxes shows that this one passes.
             addRowsBox(page, {"Grace Hopper", "Lin Wei"}, true, false, true);
         }, {{AuditFault::rowNotTold, "QPushButton"}}},
        {"a named group of such rows", [](AuditPage& page) {
             // Three rows and a name on the box, and still one finding: naming the group says what
             // the rows are, not which of them a button belongs to.
             addRowsBox(page, {"Grace Hopper", "Lin Wei", "Otto Berg"}, false, true);
         }, {{AuditFault::rowNotTold, "QPushButton"}}},
        {"rows of one shape whose verbs tell their row, and samples of two shapes side by side", [](AuditPage& page) {
             addRowsBox(page, {"Grace Hopper", "Lin Wei"}, true, true);
             // One row is a QWidget and the other a QFrame, so they do not count as a repeated
             // row, and two buttons with the same word are no fault.
             addRowsBox(page, {"Grace Hopper", "~Lin Wei"}, false, false);
         }, {}},
        {"a nameless holder whose help nothing inside it tells, and one whose line tells it", [](AuditPage& page) {
             const QString help = QStringLiteral("The coding agent links them here.");
             for (const bool told : {false, true}) {
                 auto* holder = new QWidget(page.window.get());
                 // The holder has no name and is not an element to stop at, so its tooltip is only
                 // heard if something inside tells it. In the second round the link does, by its
                 // description.
                 holder->setToolTip(help);
                 auto* line = new QVBoxLayout(holder);
                 auto* link = new QPushButton(QStringLiteral("Pull request #109"), holder);
                 app::readAsLink(*link);
                 if (told) link->setAccessibleDescription(help);
                 line->addWidget(link);
                 page.column->addWidget(holder);
             }
         }, {{AuditFault::descriptionNotHeard, "QWidget"}}},
        {"an overlay that takes no focus over a page Tab reaches", [](AuditPage& page) {
             page.column->addWidget(new QPushButton(QStringLiteral("Open"), page.window.get()));
             auto* overlay = new QWidget(page.window.get());
             // Covers the window exactly and lies on top, since of two siblings the one made later
             // is drawn above. It is in no layout, so its place has to be set by hand.
             overlay->setGeometry(0, 0, 600, 400);
         }, {{AuditFault::pageUnderOverlay, "QWidget"}}},
        {"an overlay whose Tab goes on to the page", [](AuditPage& page) {
             page.column->addWidget(new QPushButton(QStringLiteral("Open"), page.window.get()));
             auto* overlay = new QWidget(page.window.get());
             overlay->setGeometry(0, 0, 600, 400);
             // A stop of its own is not enough for the overlay: after "Close", Tab would go on to
             // "Open" beneath it. That is why this case is found just like the empty overlay
             // above.
             auto* close = new QPushButton(QStringLiteral("Close"), overlay);
             close->move(10, 10);
         }, {{AuditFault::pageUnderOverlay, "QWidget"}}},
        {"a page still loading under a covering overlay that is read on its own", [](AuditPage& page) {
             auto* beneath = new QWidget(page.window.get());
             (new QVBoxLayout(beneath))->addWidget(new app::ProgressSpinner(16, beneath));
             page.column->addWidget(beneath);
             // The app's overlay class in place of the plain widget used above. Nothing is
             // expected here, neither for the overlay nor for the spinner it covers.
             auto* overlay = new app::CoveringOverlay(page.window.get());
             overlay->setGeometry(0, 0, 600, 400);
             auto* field = new QLineEdit(overlay);
             field->setAccessibleName(QStringLiteral("Search"));
             field->move(10, 10);
         }, {}},
        {"scrolling panes: a stop whose content is all in view, a stop whose content scrolls, and one that stops only while it scrolls", [](AuditPage& page) {
             // The panes are 100 high, so contents of 40 fit and of 900 scroll. Only the first is
             // a stop with nothing to scroll: the second has a use for the focus, and the third
             // gives up its stop while everything is in view.
             const struct {
                 const char* name;
                 int contentHeight;
                 bool onlyWhileItScrolls;
             } panes[] = {{"fits", 40, false}, {"scrolls", 900, false}, {"fitsAndIsNoStop", 40, true}};
             for (const auto& made : panes) {
                 auto* pane = new QScrollArea(page.window.get());
                 // An element with an object name is reported with it, as in the expected
                 // QScrollArea "fits". That is how the finding shows which of the three panes is
                 // meant.
                 pane->setObjectName(QString::fromLatin1(made.name));
                 // Lets the content take the pane's width, with its minimum height still
                 // respected, so it is that minimum that decides whether the pane scrolls.
                 pane->setWidgetResizable(true);
                 pane->setFixedHeight(100);
                 auto* content = new QWidget;
                 content->setMinimumHeight(made.contentHeight);
                 app::setScrolledContent(*pane, content, QStringLiteral("Notes"));
                 if (made.onlyWhileItScrolls) app::stopOnlyWhileItScrolls(*pane);
                 page.column->addWidget(pane);
             }
         }, {{AuditFault::stopScrollsNothing, "QScrollArea \"fits\""}}},
        {"an overlay over a page held still", [](AuditPage& page) {
             auto* open = new QPushButton(QStringLiteral("Open"), page.window.get());
             // A disabled button is no Tab stop, so there is nothing under the overlay for Tab to
             // go on to. It is the only difference from the case with "Close" that is found.
             open->setEnabled(false);
             page.column->addWidget(open);
             auto* overlay = new QWidget(page.window.get());
             overlay->setGeometry(0, 0, 600, 400);
             auto* close = new QPushButton(QStringLiteral("Close"), overlay);
             close->move(10, 10);
         }, {}},
    };
    for (const Case& c : cases) {
        // A new window for each case, gone at the end of the round, so that no view, Tab order or
        // reading carries over into the next.
        AuditPage page;
        c.build(page);
        page.show();
        EXPECT_EQ(auditedFaults(*page.window), c.found) << c.what;
    }
}

// Tab reaching a button before the field that stands before it, or a column's views out of turn,
// is found at the view that lines them up; a grid's views, reached as they were made, are not.
// Words in capitals are found wherever they stand; codes, keys and acronyms are not words.
TEST(AccessibilityAudit, TellsWordsInCapitalsFromCodesAndKeys)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"PROJECTS", "PROJECTS"},
        {"KV-18 \u00B7 PULL REQUEST 109", "PULL REQUEST"},
        {"Everything else \u00B7 EVERYTHING ELSE", "EVERYTHING ELSE"},
        {"ON YOU", "ON YOU"},
        {"MARCH 2026", "MARCH"},
        {"Projects", ""},
        {"KV-18", ""},
        {"B3NO-7RTZ", ""},
        {"ABCD-EFGH", ""},
        {"KV \u00B7 WEB", ""},
        {"PR #42, opened by AI at 14:02 UTC", ""},
        {"Open the URL in the CLI", ""},
        {"PNG, JPEG and HEIC", ""},
        {"Tidy the setup steps in the README", ""},
        {"I", ""},
        {"OK", ""},
        // A short word alone is a word all the same; a key or an acronym is not.
        {"NEW", "NEW"},
        {"Blocked \u00B7 ADD", "ADD"},
        {"KV", ""},
        {"The API at 09:00 UTC", ""},
    };
    for (const auto& [told, found] : cases)
        EXPECT_EQ(auditWordsInCapitals(QString::fromUtf8(told)), QString::fromUtf8(found)) << told;
}

TEST(AccessibilityAudit, FindsTabGoingOtherwiseThanTheLayoutLinesViewsUp)
{
    AuditPage page;
    auto* line = new QFrame(page.window.get());
    // Made before the field but laid out after it. The same is done with the two buttons of the
    // grid, so order of making and order of standing differ in both places from the start.
    auto* use = new QPushButton(QStringLiteral("Use #757575"), line);
    auto* field = new QLineEdit(line);
    field->setAccessibleName(QStringLiteral("Colour"));
    auto* row = new QHBoxLayout(line);
    row->addWidget(field);
    row->addWidget(use);
    page.column->addWidget(line);
    auto* save = new QPushButton(QStringLiteral("Save"), page.window.get());
    page.column->addWidget(save);
    auto* cells = new QWidget(page.window.get());
    auto* second = new QPushButton(QStringLiteral("Second"), cells);
    auto* first = new QPushButton(QStringLiteral("First"), cells);
    auto* grid = new QGridLayout(cells);
    grid->addWidget(first, 0, 0);
    grid->addWidget(second, 0, 1);
    page.column->addWidget(cells);
    page.show();
    // An assertion, since the steps below only mean something if the page starts with no fault.
    // The extra brackets around the vector keep the comma in its type from splitting the macro's
    // arguments.
    ASSERT_EQ(auditedFaults(*page.window), (std::vector<std::pair<AuditFault, std::string>>{}));

    // setTabOrder() puts its second view right after its first, so Tab now reaches the button
    // before the field, against the row. The fault lies within that row, hence at the QFrame.
    QWidget::setTabOrder(use, field);
    EXPECT_EQ(auditedFaults(*page.window), (std::vector<std::pair<AuditFault, std::string>>{{AuditFault::tabOutOfOrder, "QFrame"}}));
    // These two calls build the chain save, field, use, and must run in this order. The row is
    // right again inside, but it now comes after the button that stands below it, so the fault
    // moves up to the window, whose column lines the two up.
    QWidget::setTabOrder(save, field);
    QWidget::setTabOrder(field, use);
    EXPECT_EQ(auditedFaults(*page.window), (std::vector<std::pair<AuditFault, std::string>>{{AuditFault::tabOutOfOrder, "QWidget"}}))
        << "the row after the button below it";
    // Undoes the orders set by hand above, so the audit's verdict changes with nothing else on the
    // page changing.
    app::orderTabAsRead(*page.window);
    EXPECT_EQ(auditedFaults(*page.window), (std::vector<std::pair<AuditFault, std::string>>{}));
}

// A sheet is announced by its title, its largest heading, not by a smaller heading inside it, nor
// without a name.
TEST(AccessibilityAudit, FindsASheetNamedByAHeadingOtherThanItsTitleOrByNothing)
{
    // The std::optional wrappers give the three pairs one type, which the braced list needs. A
    // pair without a fault means that this name must pass: it is the words of the largest heading.
    for (const auto& [named, found] : {std::pair{"What the client will read", std::optional(AuditFault::sheetNotNamedByTitle)},
                                       std::pair{"Show this to Harbour Hotels?", std::optional<AuditFault>()},
                                       std::pair{"", std::optional(AuditFault::unnamed)}}) {
        QDialog sheet;
        sheet.setWindowTitle(QString::fromUtf8(named));
        auto* column = new QVBoxLayout(&sheet);
        // The size alone decides which heading is the title: 28 points against 11. Both are read
        // as headings, so a sheet named by the small one is still named by a heading, only the
        // wrong one.
        for (const auto& [words, size] : {std::pair{"Show this to Harbour Hotels?", 28}, std::pair{"What the client will read", 11}}) {
            auto* heading = new QLabel(QString::fromUtf8(words), &sheet);
            QFont font = heading->font();
            font.setPointSize(size);
            heading->setFont(font);
            app::AccessibleActions::on(*heading).heading();
            column->addWidget(heading);
        }
        sheet.show();
        std::vector<std::pair<AuditFault, std::string>> expected;
        if (found) expected.emplace_back(*found, "QDialog");
        EXPECT_EQ(auditedFaults(sheet), expected) << named;
    }
}

// A sheet is heard by its name once: its title label is not read after it, in a frame inside the
// sheet as well; a painted text that says the name again is found, and a button that does is no title.
TEST(AccessibilityAudit, FindsASheetsNameReadAgainInsideIt)
{
    QDialog sheet;
    sheet.setWindowTitle(QStringLiteral("Delete KV-42?"));
    auto* column = new QVBoxLayout(&sheet);
    auto* frame = new QFrame(&sheet);
    auto* title = new QLabel(QStringLiteral("Delete KV-42?"), frame);
    (new QVBoxLayout(frame))->addWidget(title);
    column->addWidget(frame);
    // Differs from the sheet's title in its first letter and its missing question mark and still
    // counts as the same name, so it is silenced as well.
    auto* heading = new QLabel(QStringLiteral("delete KV-42"), &sheet);
    app::AccessibleActions::on(*heading).heading();
    column->addWidget(heading);
    column->addWidget(new QLabel(QStringLiteral("It leaves the board."), &sheet));
    // Says the name too, but it is something to press. It must stay heard, and the audit must not
    // take it for a repeated title.
    column->addWidget(new QPushButton(QStringLiteral("Delete KV-42"), &sheet));
    sheet.show();
    EXPECT_EQ(auditedFaults(sheet), (std::vector<std::pair<AuditFault, std::string>>{}));
    // No finding could also mean that the audit overlooked the two labels. This makes sure that
    // they really are told as invisible, though they still show on the screen.
    for (QLabel* label : {title, heading})
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(label)->state().invisible) << label->text().toStdString();

    auto* painted = new QWidget(&sheet);
    painted->setAccessibleName(QStringLiteral("Delete KV-42?"));
    app::AccessibleActions::on(*painted).oneElement(QAccessible::StaticText);
    column->addWidget(painted);
    // A child given to a window that is already showing does not appear by itself at once, and the
    // audit runs right after this. A view that is not shown would not be found.
    painted->show();
    EXPECT_EQ(auditedFaults(sheet),
              (std::vector<std::pair<AuditFault, std::string>>{{AuditFault::sheetNameReadAgain, "QWidget"}}));

    // A heading that opens with the sheet's name as a sentence of its own says it again as well; one
    // whose first words only happen to be the same does not.
    const struct {
        // The pairs turn on what follows the name. After "Your week." comes a new sentence, so the
        // name was said again; after "Your week," the sentence goes on; and "Your weekly" only
        // begins with the same letters.
        const char* name;
        const char* heading;
        bool readAgain;
    } leads[] = {{"Invite your client.", "Invite your client. 1 person can see it now.", true},
                 {"Your week", "Your week. Your week, as a sign.", true},
                 {"Your week", "Your week, as a sign.", false},
                 {"Your week", "Your weekly sign.", false}};
    for (const auto& lead : leads) {
        // Adds the heading to any failure in this round, as the vectors compared below do not say
        // which pair they came from.
        SCOPED_TRACE(lead.heading);
        QDialog opening;
        opening.setWindowTitle(QString::fromLatin1(lead.name));
        auto* lines = new QVBoxLayout(&opening);
        auto* title = new QLabel(QString::fromLatin1(lead.heading), &opening);
        app::AccessibleActions::on(*title).heading();
        lines->addWidget(title);
        lines->addWidget(new QPushButton(QStringLiteral("Done"), &opening));
        opening.show();
        std::vector<std::pair<AuditFault, std::string>> expected;
        if (lead.readAgain) expected.emplace_back(AuditFault::sheetNameReadAgain, "QLabel");
        EXPECT_EQ(auditedFaults(opening), expected);
    }
}

// Drops what was read of every view of `window`, so that each is read again as it is now.
void readAfresh(QWidget& window)
{
    // findChildren() leaves out the window itself, so it goes in by hand. Querying makes a reading
    // where there is none, and deleting it by its id empties Qt's cache for that view, so the next
    // question builds a new one from the view as it stands.
    std::vector<QWidget*> views{&window};
    for (QWidget* view : window.findChildren<QWidget*>()) views.push_back(view);
    for (QWidget* view : views)
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

// What a view tells does not depend on when it was first read: Qt keeps the reading it made of a
// view as the view was put in its place, so one made before a change must follow the view as one
// made after does.
TEST(AccessibilityAudit, FindsTheSameWhetherAViewWasReadBeforeItChangedOrAfter)
{
    struct Case {
        const char* what;
        std::function<void(AuditPage&)> build;
        std::function<void(AuditPage&)> change;
    };
    const std::vector<Case> cases = {
        {"two buttons that turn into the choices of one group",
         [](AuditPage& page) {
             for (const char* title : {"Start a new company", "Join with a code"})
                 page.column->addWidget(new QPushButton(QString::fromUtf8(title), page.window.get()));
         },
         [](AuditPage& page) {
             auto* choices = new QButtonGroup(page.window.get());
             for (auto* segment : page.window->findChildren<QPushButton*>()) {
                 segment->setCheckable(true);
                 choices->addButton(segment);
             }
             choices->buttons().front()->setChecked(true);
         }},
        {"a button whose owner hears its click, turned checkable",
         [](AuditPage& page) {
             auto* button = new QPushButton(QStringLiteral("Mine only"), page.window.get());
             // The owner listens before the button turns checkable, so this is a reading that was
             // first made of a plain push button and must afterwards work as one that can be
             // checked.
             QObject::connect(button, &QPushButton::clicked, [] {});
             page.column->addWidget(button);
         },
         [](AuditPage& page) { page.window->findChild<QPushButton*>()->setCheckable(true); }},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::pair<AuditFault, std::string>>> found;
        for (const bool readAfter : {false, true}) {
            AuditPage page;
            c.build(page);
            page.show();
            // Must come after show(), so that the views have been put in their places and read as
            // they were before they change.
            c.change(page);
            if (readAfter) readAfresh(*page.window);
            // Entry 0 holds what is found with the readings as they were kept, entry 1 what is
            // found once they have been dropped and made anew.
            found.push_back(auditedFaults(*page.window));
        }
        EXPECT_EQ(found[0], found[1]) << c.what;
        // The comparison above would also hold if both rounds found the same fault, so this asks
        // that there is none at all.
        EXPECT_EQ(found[0], (std::vector<std::pair<AuditFault, std::string>>{})) << c.what;
    }
}

// A sheet shown modal over its window is heard as modal, as the app reads a sheet; one read its own
// way without saying so is found.
TEST(AccessibilityAudit, FindsASheetShownModalThatIsNotToldModal)
{
    // Takes a factory as a plain function pointer, as installFactory() does. Null leaves the app's
    // own readings in charge.
    const auto heardAs = [](QAccessibleInterface* (*readings)(const QString&, QObject*)) {
        AuditPage page;
        page.show();
        if (readings) QAccessible::installFactory(readings);
        // The sheet is a child of the window but lives on the stack. Declared after the page, it
        // is destroyed first and leaves its parent in time; the other way round the window would
        // try to delete it.
        QDialog sheet(page.window.get());
        sheet.setWindowTitle(QStringLiteral("Record this computer"));
        (new QVBoxLayout(&sheet))->addWidget(new QPushButton(QStringLiteral("Done"), &sheet));
        // Has to be set before the sheet is shown, since Qt does not apply a change of modality to
        // a window already visible. show() returns at once, unlike exec(), so the audit can run
        // while the sheet stands.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        // Makes the reading while the factory is still there, so that Qt's cache holds it after
        // the factory is removed on the next line.
        QAccessible::queryAccessibleInterface(&sheet);
        if (readings) QAccessible::removeFactory(readings);
        return auditedFaults(sheet);
    };
    EXPECT_EQ(heardAs(nullptr), (std::vector<std::pair<AuditFault, std::string>>{}));
    EXPECT_EQ(heardAs(unmodalReadings), (std::vector<std::pair<AuditFault, std::string>>{{AuditFault::stateNotTold, "QDialog"}}));
}

// A refusal the window's announcement still tells once its line has left the screen, by itself or
// with the page around it, is found; one still standing under its field is not.
TEST(AccessibilityAudit, FindsARefusalStillToldOnceItsLineIsGone)
{
    enum class Line { standing, gone, pageGone };
    for (const Line state : {Line::standing, Line::gone, Line::pageGone}) {
        AuditPage page;
        auto* field = new QLineEdit(page.window.get());
        field->setAccessibleName(QStringLiteral("Email address"));
        page.column->addWidget(field);
        auto* holder = new QWidget(page.window.get());
        auto* line = new app::RefusalLine("Use a whole email address.", holder);
        (new QVBoxLayout(holder))->addWidget(line);
        page.column->addWidget(holder);
        // A child hidden explicitly before its window is shown stays hidden when the window
        // appears. Here the line itself goes, while for pageGone below only its holder does, and
        // the line is then out of sight without having been hidden itself.
        line->setVisible(state != Line::gone);
        holder->setVisible(state != Line::pageGone);
        page.show();
        field->setFocus();
        // Announced after the page is shown, with the very words of the line, in all three rounds.
        // What differs is only whether the line is there to be seen when the audit asks.
        app::announce(field, QStringLiteral("Use a whole email address."));
        const auto found = state == Line::standing ? std::vector<std::pair<AuditFault, std::string>>{}
                                                   : std::vector<std::pair<AuditFault, std::string>>{
                                                         {AuditFault::refusalToldAfterItWent, "RefusalLine"}};
        // The enum is scoped and has no way to be printed, so a failure names its round by number.
        EXPECT_EQ(auditedFaults(*page.window), found) << int(state);
    }
}

// The toggle check holds the owners' signals: the screen is left as it was and nobody heard a thing.
TEST(AccessibilityAudit, TogglingToCheckChangesNothing)
{
    AuditPage page;
    auto* box = new QCheckBox(QStringLiteral("Mine only"), page.window.get());
    int heard = 0;
    // Both signals raise one counter. A click would raise it twice and a toggle once, so zero
    // means that neither got through to a listener.
    QObject::connect(box, &QCheckBox::clicked, [&] { ++heard; });
    QObject::connect(box, &QCheckBox::toggled, [&] { ++heard; });
    page.column->addWidget(box);
    auto* field = new QLineEdit(page.window.get());
    field->setAccessibleName(QStringLiteral("Title"));
    page.column->addWidget(field);
    page.show();
    // The focus is placed on purpose in a view other than the box, so that an audit which moves it
    // and does not put it back is noticed.
    field->setFocus();

    // The findings are thrown away: this test is about what the audit leaves behind.
    auditAccessibility(*page.window);

    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(page.window->focusWidget(), field);
}

// A Tab stop drawn the same with the focus Tab brings as without is found; one that lays the focus
// mark over itself, a field whose cursor shows, or an editor whose field rings it as the focus
// comes (fading in), is not. The focus is left where it was, and still marked as it was.
TEST(AccessibilityAudit, FindsATabStopThatShowsNoFocusMark)
{
    AuditPage page;
    const auto stop = [&page](const char* name) {
        auto* view = new QWidget(page.window.get());
        view->setAccessibleName(QString::fromLatin1(name));
        // The object name is set next to the accessible name, so that the view can be told apart
        // by either; the check further down goes by the name that is heard.
        view->setObjectName(QString::fromLatin1(name));
        view->setFocusPolicy(Qt::TabFocus);
        // A bare widget has no size hint. A fixed size makes sure there is an area to draw in, as
        // the check is about whether the picture changes with the focus.
        view->setFixedSize(80, 24);
        page.column->addWidget(view);
        return view;
    };
    stop("unmarked");
    QWidget* marked = stop("marked");
    // Lays a mark over this stop and not over the other. The two are otherwise made alike, so the
    // mark alone explains why only one is found.
    new app::FocusMarkOver(*marked, 6);
    auto* field = new QLineEdit(page.window.get());
    field->setAccessibleName(QStringLiteral("Title"));
    page.column->addWidget(field);
    auto* ringed = new app::KestroveTextField({.title = QStringLiteral("Description"), .axis = app::FieldAxis::vertical},
                                              page.window.get());
    // Its ring alone shows the focus, as where the cursor stands hidden.
    ringed->findChild<QPlainTextEdit*>()->setCursorWidth(0);
    page.column->addWidget(ringed);
    page.show();
    // Focus by mouse, not by Tab: the mark is for the keyboard, so none is drawn now. The audit
    // brings the focus by Tab and has to hand it back as it came, or the mark would stay lit.
    marked->setFocus(Qt::MouseFocusReason);
    // Taken before the audit and held against a second picture after it, pixel by pixel.
    // focusWidget() alone would not notice a focus that came back with a mark it did not have.
    const QImage clicked = marked->grab().toImage();

    std::vector<std::string> found;
    // Calls the audit directly, because auditedFaults() drops just the fault this test is after.
    // It collects the name, as the class would be QWidget for the marked and the unmarked stop
    // alike.
    for (const auto& finding : auditAccessibility(*page.window))
        if (finding.fault == AuditFault::focusNotMarked) found.push_back(finding.name);
    EXPECT_EQ(found, (std::vector<std::string>{"unmarked"}));
    EXPECT_EQ(page.window->focusWidget(), marked);
    EXPECT_EQ(marked->grab().toImage(), clicked) << "a click's focus shows no mark after the audit either";
}

} // namespace
} // namespace kestrove::test
