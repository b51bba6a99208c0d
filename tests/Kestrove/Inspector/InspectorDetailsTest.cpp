/*
 * Checks the detail rows of the Task inspector: label, custom fields, Deliverable, parent and the
 * person who captured the Task. The first tests look at the derived content and the label menu's
 * rule without widgets. The rest build InspectorDetails from the stored Task and a Project, then
 * hand it altered copies through setInputs(), as a live update would. Most of them guard one
 * promise: an update changes words in place and leaves the editors, drafts, links and keyboard
 * focus where they were. Others measure where values are drawn and what a screen reader hears.
 */
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Inspector/ChevronMenuButton.h"
#include "Kestrove/Inspector/FieldValueEditor.h"
#include "Kestrove/Inspector/InspectorDetails.h"
#include "Kestrove/Inspector/InspectorLabelPicker.h"
#include "Kestrove/Inspector/TaskDates.h"
#include "Kestrove/Views/LabelViews.h"
#include "tests/Kestrove/Inspector/InspectorFactsTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kestrove::test {
namespace {

// Reads the titles in the order in which the section gives its labels. The cast is unchecked, so
// it holds as long as the row labels are QLabels.
std::vector<std::string> rowNames(const app::InspectorDetails& details)
{
    std::vector<std::string> names;
    for (auto* label : details.rowLabels()) names.push_back(static_cast<QLabel*>(label)->text().toStdString());
    return names;
}

TEST(InspectorDetailsContent, RowsFollowTheTask)
{
    const auto task = sectionsTask();
    const auto content = app::detailsContent(task, inspectorProject());
    ASSERT_TRUE(content.label);
    EXPECT_EQ(content.label->name, "Client");
    std::vector<std::string> labelOrder;
    // This order is not the Project's own: its list starts with Bug, as the test of a new label
    // below relies on, while the content puts Feature first. The menu follows the content's order
    // too.
    for (const auto& label : content.projectLabels) labelOrder.push_back(label.name);
    EXPECT_EQ(labelOrder, (std::vector<std::string>{"Feature", "Bug", "Client"}));
    EXPECT_EQ(content.fieldRows.size(), 4U);
    EXPECT_EQ(content.deliverable,
              (app::DeliverableLinkLook{305, "B", "Lobby screens", RouteColour::blue, "Open B Lobby screens"}));
    EXPECT_EQ(content.parent, (app::ParentLinkLook{4188, "KV-31", "Lobby refresh"}));
    EXPECT_EQ(content.capturedBy, std::optional<std::string>("Grace Hopper"));

    // The same Task without its optional parts, and without a Project: each row has to drop out by
    // itself, and the labels to choose from are empty.
    auto bare = task;
    bare.label.reset();
    bare.deliverable.reset();
    bare.parent.reset();
    // A Task captured by its Primary Owner would name the same person twice, so the row is left
    // out in that case.
    bare.capturedBy = bare.primaryOwner;
    const auto plain = app::detailsContent(bare, std::nullopt);
    EXPECT_FALSE(plain.label);
    EXPECT_TRUE(plain.projectLabels.empty());
    EXPECT_FALSE(plain.deliverable);
    EXPECT_FALSE(plain.parent);
    EXPECT_FALSE(plain.capturedBy) << "captured by its own Primary Owner";
}

// Two conditions must both hold. The right comes from canRevise when it is set, and from canEdit
// when it is not; and there must be at least two labels, since with one there is nothing to change
// to.
TEST(InspectorLabelPickerModel, AMenuNeedsTheRightToReviseAndTwoLabels)
{
    const auto client = inspectorLabel(9, "Client", RouteColour::purple, 2);
    const auto labels = *inspectorProject().labels;
    const auto permissions = [](bool canEdit, std::optional<bool> canRevise) {
        TaskPermissions p;
        p.canEdit = canEdit;
        p.canRevise = canRevise;
        return p;
    };
    struct Case {
        const char* name;
        std::vector<TaskLabel> labels;
        TaskPermissions permissions;
        bool menu;
    };
    const std::vector<Case> cases{
        {"may revise with three labels", labels, permissions(false, true), true},
        {"no canRevise: canEdit decides", labels, permissions(true, std::nullopt), true},
        {"canRevise false wins over canEdit", labels, permissions(true, false), false},
        {"one label only", {client}, permissions(true, true), false},
        {"the Project is not loaded", {}, permissions(true, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The current label is Client in every case, so the menu, the help and the spoken name
        // differ through the labels and permissions alone.
        const auto picker = app::labelPickerModel(client, c.labels, c.permissions);
        EXPECT_EQ(picker.menu, c.menu);
        // Without a menu both texts are empty, so that a plain badge does not offer a change it
        // cannot make.
        EXPECT_EQ(picker.help, c.menu ? "Change the label" : "");
        EXPECT_EQ(picker.accessibleLabel, c.menu ? "Label Client. Change the label" : "");
    }
}

class InspectorDetailsTest : public InspectorFactsTest {};

TEST_F(InspectorDetailsTest, RowsInOrderWithEditorsForEditorsOnly)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    EXPECT_EQ(rowNames(*details), (std::vector<std::string>{"Label", "Estimate", "Client contact", "Size", "Launch",
                                                            "Deliverable", "Subtask of", "Captured by"}));
    ASSERT_NE(details->dates(), nullptr);
    EXPECT_FALSE(details->dates()->noteLine()->isVisibleTo(&host)) << "the note is the rows' help";
    // An editor is found by the Task's id and the field's id: "4201-3" is Estimate on Task 4201,
    // "4201-4" its Client contact and "4201-5" its Size.
    ASSERT_NE(details->editor("4201-3"), nullptr);
    ASSERT_NE(details->editor("4201-5"), nullptr);
    ASSERT_NE(details->labelPicker()->menuButton(), nullptr);

    // Both rights are taken away. With canRevise left true the label would keep its menu, since
    // that right decides before canEdit.
    auto reader = storedTask();
    reader.permissions.canEdit = false;
    reader.permissions.canRevise = false;
    details->setInputs(reader, inspectorProject());
    EXPECT_EQ(details->editor("4201-3"), nullptr);
    EXPECT_EQ(details->labelPicker()->menuButton(), nullptr);
    // The same widget now shows plain values. Just the visible labels are collected, in the order
    // of the field rows, and a field without a value reads "Not set".
    std::vector<std::string> values;
    for (auto* value : host.findChildren<QLabel*>(QStringLiteral("fieldValue")))
        if (value->isVisibleTo(&host)) values.push_back(value->text().toStdString());
    EXPECT_EQ(values, (std::vector<std::string>{"5", "Mara at the front desk", "Not set", "Not set"}));
}

TEST_F(InspectorDetailsTest, AStoreChangeOfAValueKeepsTheEditorAndItsDraft)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    auto* contact = details->editor("4201-4");
    ASSERT_NE(contact, nullptr);
    // The window is not activated in this test, so the editor is told of the keyboard by an event
    // sent by hand. That makes the text set next a draft in a field being edited.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(contact->valueField()->lineEdit(), &in);
    contact->valueField()->lineEdit()->setText(QStringLiteral("Typing"));

    // The update changes the very field being typed in, to "Mara", and a neighbour, to 8. The
    // draft must win in the first, while the second takes the store's value at once.
    auto changed = storedTask();
    changed.fields = std::vector{inspectorValue(3, "Estimate", TaskFieldKind::number, JSONValue(8.0)),
                                 inspectorValue(4, "Client contact", TaskFieldKind::text, JSONValue("Mara"))};
    details->setInputs(changed, inspectorProject());
    EXPECT_EQ(details->editor("4201-4"), contact) << "the same editor";
    EXPECT_EQ(contact->valueField()->lineEdit()->text(), QStringLiteral("Typing"));
    // The number arrives as 8.0 and is shown without decimals.
    EXPECT_EQ(details->editor("4201-3")->valueField()->lineEdit()->text(), QStringLiteral("8"));

    // Another Task never inherits a draft.
    auto other = changed;
    // The id is part of an editor's key, so the editor for 4201 must be gone and the one for 4300
    // must start from the stored "Mara", not from "Typing".
    other.id = 4300;
    details->setInputs(other, inspectorProject());
    EXPECT_EQ(details->editor("4201-4"), nullptr);
    ASSERT_NE(details->editor("4300-4"), nullptr);
    EXPECT_EQ(details->editor("4300-4")->valueField()->lineEdit()->text(), QStringLiteral("Mara"));
}

// Whatever else of the Task or its Project changes, the field being typed in keeps its editor, its
// draft and the keyboard, and sends nothing before the user is done.
TEST_F(InspectorDetailsTest, AChangeElsewhereKeepsTheFieldBeingTypedIn)
{
    showTask(sectionsTask());
    struct Case {
        const char* name;
        std::function<void(TaskDetail&, ProjectDetail&)> change;
    };
    // Each change touches a row above, below or beside the field: rows that go, words that change,
    // a label that loses its menu, and a Project with one more field or option. A section that
    // rebuilt its rows on such a change would lose the editor.
    const std::vector<Case> cases{
        {"the Deliverable is renamed", [](TaskDetail& task, ProjectDetail&) { task.deliverable->title = "Lobby screens, phase two"; }},
        {"the Task leaves its Deliverable", [](TaskDetail& task, ProjectDetail&) { task.deliverable.reset(); }},
        {"the Task is another's subtask",
         [](TaskDetail& task, ProjectDetail&) {
             task.parent->id = 4190;
             task.parent->identifier = "KV-33";
         }},
        {"the label goes", [](TaskDetail& task, ProjectDetail&) { task.label.reset(); }},
        {"the label's menu goes", [](TaskDetail& task, ProjectDetail&) { task.permissions.canRevise = false; }},
        {"the Project adds a field",
         [](TaskDetail&, ProjectDetail& project) {
             project.fields->push_back(inspectorField(7, "Budget", TaskFieldKind::number, 4));
         }},
        {"another field gains an option", [](TaskDetail&, ProjectDetail& project) { project.fields->at(3).options.push_back("Huge"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, so that no draft or focus carries over from the one before.
        QWidget host;
        auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
        host.show();
        // hasFocus() is true only inside the active window, so the host is made active before the
        // field is given the focus.
        QApplication::setActiveWindow(&host);
        const QPointer<app::FieldValueEditor> contact = details->editor("4201-4");
        ASSERT_TRUE(contact);
        const QPointer<QLineEdit> field = contact->valueField()->lineEdit();
        field->setFocus();
        field->setText(QStringLiteral("Typing"));
        ASSERT_TRUE(field->hasFocus());

        // The change is made to copies and reaches the section through setInputs() alone; the
        // store keeps the Task as it was, ready for the next case.
        auto task = storedTask();
        auto project = inspectorProject();
        c.change(task, project);
        details->setInputs(task, project);
        // An editor dropped with deleteLater() would still look alive here. Running the deletions
        // now makes the guarded pointers tell the truth.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(field);
        EXPECT_EQ(details->editor("4201-4"), contact.data());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), QStringLiteral("Typing"));
        // Gives any queued work its chance to send, so that the empty list of edits means
        // something.
        run();
        EXPECT_TRUE(edits().empty()) << "the draft is sent only when the user leaves it";
    }
}

// A row whose own words change takes them on the control it has, the keyboard staying on it.
TEST_F(InspectorDetailsTest, ARowTakesItsNewWordsInPlace)
{
    showTask(sectionsTask());
    auto reader = storedTask();
    // Without canEdit the fields are plain labels, which is the form whose words this test
    // follows.
    reader.permissions.canEdit = false;
    QWidget host;
    auto* details = new app::InspectorDetails(*model, reader, inspectorProject(), &host);
    host.show();
    QApplication::setActiveWindow(&host);
    const QPointer<QAbstractButton> deliverable = details->deliverableLink();
    const QPointer<QAbstractButton> parent = details->parentLink();
    // Several labels share this name. The first one found is taken to be Estimate, and the check
    // for "5" below confirms it before it is relied on.
    const QPointer<QLabel> estimate = host.findChild<QLabel*>(QStringLiteral("fieldValue"));
    const QPointer<QLabel> capturedBy = host.findChild<QLabel*>(QStringLiteral("capturedBy"));
    ASSERT_TRUE(deliverable && parent && estimate && capturedBy);
    ASSERT_EQ(estimate->text(), QStringLiteral("5"));
    // The keyboard is put on the parent link, the control whose target changes as well as its
    // words.
    parent->setFocus();

    auto changed = reader;
    changed.deliverable->title = "Lobby screens, phase two";
    changed.parent->id = 4190;
    changed.parent->identifier = "KV-33";
    changed.parent->title = "Lobby signage";
    changed.capturedBy->name = "Ada Lovelace";
    for (auto& value : *changed.fields)
        if (value.fieldId == 3) value.value = JSONValue(8.0);
    details->setInputs(changed, inspectorProject());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still set after the deferred deletions, so the four controls are the ones from before the
    // update.
    ASSERT_TRUE(deliverable && parent && estimate && capturedBy);
    EXPECT_EQ(details->deliverableLink(), deliverable.data());
    EXPECT_EQ(details->parentLink(), parent.data());
    EXPECT_TRUE(parent->hasFocus());
    expectReadings({
        {deliverable, "link: Deliverable B, Lobby screens, phase two, children not read"},
        {parent, "link: Subtask of, KV-33, children not read"},
        {estimate, "text: Estimate, 8"},
    });
    EXPECT_EQ(deliverable->findChild<QLabel*>()->text(), QStringLiteral("Lobby screens, phase two"));
    EXPECT_EQ(parent->findChild<QLabel*>()->text(), QStringLiteral("KV-33"));
    EXPECT_EQ(parent->toolTip(), QStringLiteral("Lobby signage"));
    EXPECT_EQ(estimate->text(), QStringLiteral("8"));
    EXPECT_EQ(capturedBy->text(), QStringLiteral("Ada Lovelace"));
    // The link must follow the parent given last: had it kept the one it was built with, it would
    // open the old parent, 4188.
    parent->click();
    run();
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 4190) << "the link opens the parent it now shows";
}

TEST_F(InspectorDetailsTest, TheDeliverableOpensItsProjectFilteredWithoutARememberedColumn)
{
    showTask(sectionsTask());
    // Two Projects have a remembered column. The click may forget the one for 17, the Project it
    // opens, and must leave the one for 18.
    model->setBoardFocus({{17, StageCategory::review}, {18, StageCategory::backlog}});
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    ASSERT_NE(details->deliverableLink(), nullptr);
    EXPECT_EQ(details->deliverableLink()->toolTip(), QStringLiteral("Open B Lobby screens"));
    details->deliverableLink()->click();
    run();
    EXPECT_EQ(model->destination(), app::Destination::project(17));
    // The filter is kept by Project: Project 17 is narrowed to Deliverable 305.
    EXPECT_EQ(model->deliverableFilters(), (std::map<std::int64_t, std::int64_t>{{17, 305}}));
    EXPECT_EQ(model->boardFocus(), (std::map<std::int64_t, StageCategory>{{18, StageCategory::backlog}}));
}

TEST_F(InspectorDetailsTest, TheParentLinkOpensTheParentsPage)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    ASSERT_NE(details->parentLink(), nullptr);
    EXPECT_EQ(details->parentLink()->toolTip(), QStringLiteral("Lobby refresh"));
    // The page opened is the parent's own, 4188, and is expected at the end of the path.
    details->parentLink()->click();
    run();
    ASSERT_FALSE(model->path().empty());
    EXPECT_EQ(model->path().back().id, 4188);
}

// Where the first ink of each field row's value stands on screen, by the row's title: past the
// title's column, on a plain ground.
std::map<std::string, int> valueInkStarts(QWidget& host)
{
    // The image starts out transparent and the host is drawn with its children but without its
    // window background. What is not transparent afterwards was therefore painted by a child, so
    // alpha alone can tell ink from ground.
    QImage image(host.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    std::map<std::string, int> starts;
    for (auto* row : host.findChildren<QWidget*>(QStringLiteral("fieldRow"))) {
        if (!row->isVisibleTo(&host)) continue;
        auto* title = row->findChild<QLabel*>(QStringLiteral("detailLabel"));
        // The area begins one pixel past the title's column and runs to the row's end, mapped to
        // the host because the image is in the host's coordinates.
        const QRect area(row->mapTo(&host, QPoint(title->geometry().right() + 1, 0)), QSize(row->width() - title->width() - 1, row->height()));
        int first = -1;
        // Goes column by column from the left and stops at the first pixel found, so the result is
        // the leftmost ink at any height. Alpha must be above 64 of 255, which passes over the
        // faintest edges of smoothed text. A row without ink keeps -1.
        for (int x = area.left(); x <= area.right() && first < 0; ++x)
            for (int y = area.top(); y <= area.bottom() && first < 0; ++y)
                if (qAlpha(image.pixel(x, y)) > 64) first = x;
        starts[title->text().toStdString()] = first;
    }
    return starts;
}

// A value that can be edited in place lines up with the same value read only: the field's padding,
// its hover outline and its focus ring stand out to the leading side of the value's place, so its
// text and a day's calendar symbol start where plain text starts.
TEST_F(InspectorDetailsTest, EditableValuesLineUpWithPlainOnes)
{
    showTask(sectionsTask());
    QWidget host;
    // Host and section have a fixed size that stays the same for both measurements, so a
    // difference can come just from the way the values are shown.
    host.resize(300, 400);
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    details->resize(host.size());
    host.show();
    ASSERT_NE(details->editor("4201-3"), nullptr);
    const auto editing = valueInkStarts(host);
    auto reader = storedTask();
    reader.permissions.canEdit = false;
    reader.permissions.canRevise = false;
    details->setInputs(reader, inspectorProject());
    ASSERT_EQ(details->editor("4201-3"), nullptr);
    const auto reading = valueInkStarts(host);
    for (const char* row : {"Estimate", "Client contact", "Launch"}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(editing.contains(row) && reading.contains(row));
        // Two rows without any ink would both give -1 and agree with each other, so ink has to be
        // found first.
        ASSERT_GE(reading.at(row), 0);
        // One pixel of difference is allowed, for example 96 against 97.
        EXPECT_NEAR(editing.at(row), reading.at(row), 1);
    }
}

TEST_F(InspectorDetailsTest, MenusAndLinksAreReadOnceByTheirNamesAndReadOnlyValuesWithTheirFields)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    ASSERT_NE(details->editor("4201-5"), nullptr);
    // "children not read" means that the badge or label inside a control is not heard again after
    // the control's own name.
    expectReadings({
        {details->labelPicker()->menuButton(), "menu button: Label Client. Change the label, children not read"},
        {details->editor("4201-5")->menuButton(), "menu button: Size, None, children not read"},
        {details->deliverableLink(), "link: Deliverable B, Lobby screens, children not read"},
        {details->parentLink(), "link: Subtask of, KV-31, children not read"},
    });
    // Each row's title is heard once, as or in the name of its control, never as a text of its own.
    const QStringList rowsHeard = heardInOrder(host);
    for (const char* title : {"Label", "Deliverable", "Subtask of", "Captured by"})
        EXPECT_FALSE(rowsHeard.contains(QString::fromLatin1(title))) << title << " in "
                                                                     << rowsHeard.join(QStringLiteral(" | ")).toStdString();

    auto reader = storedTask();
    reader.permissions.canEdit = false;
    details->setInputs(reader, inspectorProject());
    std::vector<std::string> heard;
    for (auto* value : host.findChildren<QLabel*>(QStringLiteral("fieldValue")))
        if (value->isVisibleTo(&host)) heard.push_back(accessibleReading(*value));
    EXPECT_EQ(heard, (std::vector<std::string>{"text: Estimate, 5", "text: Client contact, Mara at the front desk",
                                               "text: Size, not set", "text: Launch, not set"}));
    // The field's name is heard with its value, not once more before it.
    const QStringList all = heardInOrder(host);
    // The filter keeps every heard text that contains the field's name, so a title read by itself
    // would show up as a second entry beside the combined one.
    EXPECT_EQ(all.filter(QStringLiteral("Client contact")), QStringList{QStringLiteral("Client contact, Mara at the front desk")})
        << all.join(QStringLiteral(" | ")).toStdString();
}

// What a field's help, shown to a pointer over its name, is heard with: the elements of each
// field's row that tell it, by name, with the help they tell.
std::vector<std::string> helpHeardPerField(QWidget& host)
{
    std::vector<std::string> heard;
    // Walks the accessible tree under a row depth first and skips a hidden element with all below
    // it. An element counts when its description holds the phrase from the note on fields. Several
    // finds in one row are joined by " | ", which the test below uses to notice a help heard
    // twice.
    const std::function<void(QAccessibleInterface*, std::string&)> walk = [&](QAccessibleInterface* face, std::string& row) {
        if (!face || face->state().invisible) return;
        if (const QString told = face->text(QAccessible::Description); told.contains(QStringLiteral("leads choose")))
            row += (row.empty() ? "" : " | ") + face->text(QAccessible::Name).toStdString() + ": " + told.toStdString();
        for (int index = 0; index < face->childCount(); ++index) walk(face->child(index), row);
    };
    for (auto* row : host.findChildren<QWidget*>(QStringLiteral("fieldRow"))) {
        if (!row->isVisibleTo(&host)) continue;
        std::string told;
        walk(QAccessible::queryAccessibleInterface(row), told);
        // A row where nothing was told still adds an empty text, so the position in the list stays
        // that of the row on screen.
        heard.push_back(told);
    }
    return heard;
}

// The kind of a field and what fields are for, which a pointer over its name shows, is heard once
// with the field's value, whether that is an editor or read-only text: the name is not read, nor
// heard again as the help's first part ("Estimate · Number"), since the control's name says it.
TEST_F(InspectorDetailsTest, AFieldsHelpIsHeardWithItsValue)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    const std::string note =
        "The Project's leads choose these fields. Values are for people and agents to read and carry no weight.";
    // In the order of the field rows: Estimate, Client contact, Size and Launch. Each starts with
    // the field's kind, without the field's name before it.
    const std::vector<std::string> helps = {"Number. " + note, "Text. " + note, "Select. " + note, "Date. " + note};
    // One section goes from editors to plain values, so the second pass also shows that the help
    // moves over to the read-only text.
    for (const bool canEdit : {true, false}) {
        SCOPED_TRACE(canEdit ? "editors" : "read-only values");
        auto task = storedTask();
        task.permissions.canEdit = canEdit;
        details->setInputs(task, inspectorProject());
        const std::vector<std::string> heard = helpHeardPerField(host);
        // Asserted because the loop indexes the heard texts by the positions of the expected ones.
        ASSERT_EQ(heard.size(), helps.size());
        for (std::size_t index = 0; index < helps.size(); ++index) {
            // After what the control tells of itself ("Choose a day for Launch. "), if anything.
            const std::string& told = heard[index];
            // The help follows either the element's name, as in "Estimate: Number. ...", or the
            // control's own sentence, as in "Launch: Choose a day for Launch. Date. ...". Any
            // other beginning, such as the field's name repeated before its kind, fails both
            // endings.
            EXPECT_TRUE(told.ends_with(": " + helps[index]) || told.ends_with(". " + helps[index])) << "heard: " << told;
            EXPECT_EQ(told.find(" | "), std::string::npos) << "heard more than once: " << told;
        }
    }
}

// The label picked from the menu arrives as a store change: the picker and its menu button stay,
// with the keyboard on it, and the badge shows the new label.
TEST_F(InspectorDetailsTest, ANewLabelKeepsThePickerAndItsFocusedButton)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    QApplication::setActiveWindow(&host);
    const QPointer<app::InspectorLabelPicker> picker = details->labelPicker();
    const QPointer<QWidget> button = picker->menuButton();
    ASSERT_FALSE(button.isNull());
    button->setFocus();
    auto changed = storedTask();
    // The first label in the Project's own list is Bug, in place of Client.
    changed.label = inspectorProject().labels->at(0);
    details->setInputs(changed, inspectorProject());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(details->labelPicker(), picker.data());
    // The badge inside the button changes, yet the button must survive, as a rebuilt one would
    // drop the keyboard in the middle of the user's work.
    EXPECT_TRUE(button->hasFocus());
    // A badge is no QObject type of its own: findChild would take any view inside the button.
    app::LabelBadge* badge = nullptr;
    for (QWidget* view : button->findChildren<QWidget*>())
        if (auto* found = dynamic_cast<app::LabelBadge*>(view)) badge = found;
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->label().name, "Bug");
}

TEST_F(InspectorDetailsTest, PickingALabelChangesItAndTheCurrentOneSendsNothing)
{
    showTask(sectionsTask());
    QWidget host;
    auto* details = new app::InspectorDetails(*model, storedTask(), inspectorProject(), &host);
    host.show();
    auto* button = details->labelPicker()->menuButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Change the label"));
    // A screen reader hears a menu button, and opens its menu as a click does.
    expectHeardAsMenuButton(*button, [button]() -> QWidget* { return button->openMenu(); });
    run();
    button->popUp();
    ASSERT_NE(button->openMenu(), nullptr);
    const auto items = button->openMenu()->actions();
    // The items follow the content's order, Feature, Bug, Client, so index 2 is the current label
    // and index 1 is Bug.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Client"));
    EXPECT_TRUE(items[2]->isChecked());
    // Picking the label the Task already has must neither send an edit nor show a toast. Qt can
    // take the mark off a checked item when it is triggered, so the mark is checked again as well.
    items[2]->trigger();
    run();
    EXPECT_TRUE(edits().empty());
    EXPECT_TRUE(model->toasts().empty());
    EXPECT_TRUE(items[2]->isChecked()) << "a marked item stays marked";

    // trigger() does not close the menu, so the items read earlier are still there to use.
    items[1]->trigger();
    run();
    ASSERT_EQ(edits().size(), 1U);
    // The edit names the label by its id, 11 for Bug, inside the Task's object.
    EXPECT_EQ(lastEditBody()["task"]["label_id"], 11);
    // The edit is answered before the toast is looked at; its words name the new label.
    transport->respond(HTTPMethod::patch, "tasks/4201", 200, inspectorTaskAnswer());
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Label changed to Bug."});
    // The menu is a popup of its own, so it is closed before the host goes and does not stay open
    // for the next test.
    button->openMenu()->close();
}

} // namespace
} // namespace kestrove::test
