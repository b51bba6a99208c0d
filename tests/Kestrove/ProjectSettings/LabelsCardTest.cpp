/*
 * Drives the labels card inside a real settings sheet, with a transport that holds each request
 * until the test answers it. A test opens the Board section for a role, clicks or types, lets the
 * executor run, then looks at the request held and at what the card shows after the answer. The
 * motion tests relist the labels and step the running motions to fractions of their length, or
 * play them frame by frame, comparing drawn places with the curve. Rows are 38 high and the
 * new-label row 40, which the expected numbers rest on.
 */
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ProjectSettings/LabelsCard.h"
#include "Kestrove/Look/ControlText.h"
#include "KestroveKit/Design/Tokens.h"
#include "tests/Kestrove/Controls/IconInkSupport.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/KeyboardPress.h"
#include "tests/Kestrove/Settings/BoardCardsTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrove::test {
namespace {

// The Project settings sheet's Board section over Project 17 with three labels.
class LabelsCardTest : public BoardCardsTest {
protected:
    // Collects what Qt reports while a test runs; the teardown below expects the list to be empty.
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // The base goes down first, so that a message Qt emits during its teardown fails the test
        // too.
        BoardCardsTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    // Opens the sheet with no further records and hands back its card, or null when the section
    // did not come up, so each test asserts the pointer before using it.
    app::LabelsCard* open(ProjectRole role, std::vector<TaskLabel> labels)
    {
        openBoard(role, std::move(labels), {});
        return card();
    }

    // Asks the board anew on each call, so it gives the card that stands now, even after the
    // Project has been read again. A pointer kept from before such a reading is only good if the
    // card was kept.
    app::LabelsCard* card() const
    {
        return board() ? board()->labelsCard() : nullptr;
    }

    // The Project read again once "Polish" was added; the card needs none of its Tasks.
    void readAgainWithPolish()
    {
        // Chore and Idea are left out of this answer on purpose or not at no cost to the tests:
        // what closes the add row is a list that holds the new name, Polish.
        const json reloaded{{"labels", json::array({{{"id", 1}, {"name", "Bug"}, {"colour", "red"}, {"position", 0}},
                                                    {{"id", 4}, {"name", "Polish"}, {"colour", "green"}, {"position", 1}}})}};
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17", 200, projectAnswer(17, reloaded)));
        // The results of the Task list answers are not checked. A 500 ends such a request if one
        // is waiting, before and after the executor has run.
        transport->respond(HTTPMethod::get, "projects/17/tasks", 500);
        run();
        transport->respond(HTTPMethod::get, "projects/17/tasks", 500);
        run();
    }

    // Bug, the first, is the agents' default, and no label is the default for new Tasks. The rows
    // come out in this order, so index 0 is Bug, 1 is Chore and 2 is Idea.
    std::vector<TaskLabel> three() const
    {
        return {boardCardsLabel(1, "Bug", RouteColour::red, false, true), boardCardsLabel(2, "Chore", RouteColour::blue),
                boardCardsLabel(3, "Idea", RouteColour::purple)};
    }
};

TEST_F(LabelsCardTest, AddingTrimsTheNameRefusesATakenOneAndClosesTheRowOnceSaved)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->rows().size(), 3U);
    ASSERT_TRUE(labels->addButton()->isVisibleTo(sheet));
    labels->addButton()->click();
    ASSERT_TRUE(labels->adding());
    EXPECT_FALSE(labels->addButton()->isEnabled()) << "one add row at a time";
    auto* name = labels->newNameField();
    ASSERT_TRUE(name);
    // Three spaces are text but trim to nothing, so there is no name to confirm yet.
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(labels->confirmAddButton()->isEnabled());
    // The letters are typed after the three spaces already there: 29 characters are offered and 24
    // stay.
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(name->text().size(), 24) << "cut to 24 characters";

    // Taken although the stored name is Chore: the typed one is trimmed and then compared without
    // regard to case.
    name->setText(QStringLiteral(" chore "));
    QTest::keyClick(name, Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::post, "projects/17/labels"), 0U);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"Another label has that name."});
    EXPECT_TRUE(labels->adding()) << "the row stays open with the text";
    EXPECT_TRUE(sheet->isVisible()) << "Return stays in the row";

    name->setText(QStringLiteral("  Polish "));
    labels->confirmAddButton()->click();
    run();
    const auto request = transport->heldRequest(HTTPMethod::post, "projects/17/labels");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "label").value("name", ""), "Polish");
    EXPECT_EQ(boardCardsSent(*request, "label").value("colour", ""), "green") << "blue and purple are taken";
    // The answer to the POST carries no labels, and the row stays open on it. Only the Project
    // read again, with Polish in its list, closes the row, so the user never sees a moment with
    // neither the row nor the new label.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/labels", 201, R"({"labels":[]})"));
    run();
    EXPECT_TRUE(card()->adding()) << "not closed before the Project is read again";
    readAgainWithPolish();
    EXPECT_FALSE(card()->adding());
    card()->startAdding();
    // Escape has to be used up by the row; passed on, it could close the whole sheet, which the
    // last check rules out.
    QTest::keyClick(card()->newNameField(), Qt::Key_Escape);
    EXPECT_FALSE(card()->adding()) << "Escape closes the row";
    EXPECT_TRUE(sheet->isVisible());
}

// Closing the add row, by Escape or by a name saved, leaves the keyboard on the card's "Add label",
// not nowhere: the next Tab goes on from there, and a screen reader hears where it is.
TEST_F(LabelsCardTest, ClosingTheAddRowLeavesTheKeyboardOnAddLabel)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    ASSERT_TRUE(pressWithKeyboard(*labels->addButton()));
    ASSERT_TRUE(labels->adding());
    // The focus is set by hand, so this test does not hang on the row having taken the keyboard
    // itself; that is checked with the row's motion further down.
    labels->newNameField()->setFocus();
    QTest::keyClick(labels->newNameField(), Qt::Key_Escape);
    EXPECT_FALSE(labels->adding());
    // The button is disabled while the row is open, and Qt gives no focus to a disabled widget, so
    // the card has to enable it before it moves the keyboard there.
    EXPECT_EQ(QApplication::focusWidget(), labels->addButton()) << "after Escape";

    ASSERT_TRUE(pressWithKeyboard(*labels->addButton()));
    labels->newNameField()->setFocus();
    QTest::keyClicks(labels->newNameField(), QStringLiteral("Polish"));
    QTest::keyClick(labels->newNameField(), Qt::Key_Return);
    run();
    // As above, the 201 alone does not close the row. The keyboard can return to the button only
    // after the Project has been read again.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/labels", 201, R"({"labels":[]})"));
    run();
    readAgainWithPolish();
    ASSERT_FALSE(card()->adding());
    EXPECT_EQ(QApplication::focusWidget(), card()->addButton()) << "after a name saved";
}

TEST_F(LabelsCardTest, AnOpenAddRowAndItsTypedNameOutliveASaveOfTheSection)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    // A QPointer turns null when its object is deleted, so it tells a card that was kept from a
    // new one that took its place.
    QPointer<app::LabelsCard> kept(labels);
    labels->startAdding();
    // hasFocus is true only in the active window, so the sheet has to be active before the focus
    // checks below mean anything.
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    labels->newNameField()->setFocus();
    QTest::keyClicks(labels->newNameField(), QStringLiteral("Polis"));
    // Another setting of the same section is changed, which sends a PATCH for the Project and
    // leaves the labels alone. The unfinished name must come through both the sending and the
    // answer.
    board()->pickPlacement(NewTaskPlacement::top);
    run();
    ASSERT_TRUE(transport->heldRequest(HTTPMethod::patch, "projects/17")) << "the placement is being saved";
    ASSERT_TRUE(kept) << "the card is kept while the section saves";
    EXPECT_EQ(card(), kept.data());
    EXPECT_TRUE(kept->adding());
    EXPECT_EQ(kept->newNameField()->text(), QStringLiteral("Polis"));
    EXPECT_TRUE(kept->newNameField()->hasFocus());
    // The save is made to fail, so the end of a save is tried without a new Project record
    // arriving.
    transport->respond(HTTPMethod::patch, "projects/17", 500);
    run();
    ASSERT_TRUE(kept) << "and when the save ends";
    EXPECT_TRUE(kept->adding());
    EXPECT_EQ(kept->newNameField()->text(), QStringLiteral("Polis"));
}

TEST_F(LabelsCardTest, AFailedChangeShowsTheRefusalInTheSheetAndTheStoredNameReturns)
{
    auto* labels = open(ProjectRole::admin, three());
    ASSERT_TRUE(labels);
    // Row 1 is Chore, the middle one of three, so it can move both ways.
    auto* row = labels->rows().at(1);
    ASSERT_TRUE(row->rowMenu());
    const auto actions = row->rowMenu()->actions();
    actions.at(1)->trigger(); // Move down
    run();
    auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/2");
    ASSERT_TRUE(request);
    // Positions count from 0: Chore stands at 1 and moving down asks for 2. Name and colour stay
    // out of the request, so it cannot overwrite them with older values.
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"position", 2}})) << "only the changed part";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/labels/2", 422,
                                   R"({"error":{"code":"invalid","message":"Labels are locked."}})"));
    run();
    ASSERT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->refusalLine()->message(), QStringLiteral("Labels are locked."));

    auto* field = card()->rows().at(0)->nameField();
    ASSERT_TRUE(field);
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    field->lineEdit()->setFocus();
    // Typed into Bug's field, this is Idea's name once trimmed and compared without regard to
    // case, so it counts as taken by another row.
    field->lineEdit()->setText(QStringLiteral(" IDEA "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/labels/1"), 0U) << "a taken name is not sent";
    EXPECT_TRUE(sheet->isVisible()) << "Return stays in the field";
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Bug")) << "the stored name is back while still in the field";
    // A second way to the same end: the blank name is not an error and is not sent, and the stored
    // name simply returns, again with the keyboard still in the field.
    field->lineEdit()->setText(QStringLiteral("  "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Bug")) << "a blank name puts the stored one back";

    field->lineEdit()->setText(QStringLiteral("Defect"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    run();
    request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/1");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"name", "Defect"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/labels/1", 500));
    // The keyboard leaves the field after the refused save. Nothing was stored, so Defect must
    // give way to Bug, the name the record still holds.
    sheet->setFocus();
    run();
    EXPECT_EQ(card()->rows().at(0)->nameField()->lineEdit()->text(), QStringLiteral("Bug"));
}

TEST_F(LabelsCardTest, EachRowCountsTheTasksThatCarryItsLabel)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    const auto task = [](std::int64_t id, std::optional<TaskLabel> label) {
        TaskSummary summary;
        summary.id = id;
        summary.label = std::move(label);
        return summary;
    };
    IdTable<std::vector<TaskSummary>> lists;
    // One Task carries Bug, two carry Chore, none carries Idea, and the fourth has no label and
    // must count in no row. The list is keyed by the Project's id.
    lists[17] = {task(1, three()[0]), task(2, three()[1]), task(3, three()[1]), task(4, std::nullopt)};
    model->store()->setTaskLists(lists);
    run();
    struct Case {
        std::size_t row;
        const char* text;
        const char* tooltip;
        ThemedColor colour;
    };
    // The text is the bare number, while tooltip and accessible name spell out the unit, with the
    // singular only for 1: 0 reads as 0 Tasks.
    for (const auto& c : {Case{0, "1", "1 Task", Tokens::Palette::text3}, Case{1, "2", "2 Tasks", Tokens::Palette::text3},
                          Case{2, "0", "0 Tasks", Tokens::Palette::text4}}) {
        auto* count = card()->rows().at(c.row)->countLabel();
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(count->toolTip(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(count->accessibleName(), QString::fromUtf8(c.tooltip));
        EXPECT_EQ(count->colour(), c.colour) << c.tooltip << ": a 0 is faint";
        // The width is the same for every count, so a number that changes does not shift what
        // stands beside it in the row.
        EXPECT_EQ(count->width(), 36);
    }
    EXPECT_EQ(card()->rows().at(1)->nameField()->lineEdit()->accessibleName(), QStringLiteral("Name of Chore label"));
}

// The name field is outlined while the pointer is over any part of its row, and still while it
// moves from the row onto the field and off it again within the row.
TEST_F(LabelsCardTest, ThePointerOnARowOutlinesItsNameField)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    auto* row = labels->rows().at(1);
    auto* field = row->nameField();
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->showsHoverOutline());
    // The events are sent by hand, so the test depends on no real pointer. The row and the field
    // each get their own enter and leave, in the order a pointer crossing them would give.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(field->showsHoverOutline()) << "over the row's count or dot";
    QApplication::sendEvent(field, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(field, &leave);
    EXPECT_TRUE(field->showsHoverOutline()) << "off the field, still on the row";
    // Only now is the pointer off the row as well. The outline has to follow the row's own state,
    // since the field's leave came earlier and did not end it.
    QApplication::sendEvent(row, &leave);
    EXPECT_FALSE(field->showsHoverOutline());
}

TEST_F(LabelsCardTest, TheOwnColourSendsNothingAndDeletingAsksFirst)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    auto* row = labels->rows().at(0);
    ASSERT_TRUE(row->colourMenu());
    const auto colours = row->colourMenu()->actions();
    ASSERT_EQ(colours.size(), 10);
    EXPECT_TRUE(colours.at(0)->isChecked()) << "red is the label's colour";
    // Triggering a checkable QAction unchecks it unless an exclusive group holds it, so the mark
    // could be lost by choosing the same colour again. The second check below guards that.
    colours.at(0)->trigger();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/labels/1"), 0U);
    EXPECT_TRUE(colours.at(0)->isChecked());
    // Entry 5 is blue in the menu's order, where red is entry 0. The menu offers all ten colours,
    // and Chore being blue already does not stop Bug from taking it.
    colours.at(5)->trigger();
    run();
    auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/1");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"colour", "blue"}}));
    // The refused change leaves Bug as it was, so the deletion below starts from the stored
    // labels.
    transport->respond(HTTPMethod::patch, "projects/17/labels/1", 500);
    run();

    // Delete is the last entry of the row's menu. It opens a question first, and the request is
    // looked for only after the dialog has been accepted.
    card()->rows().at(0)->rowMenu()->actions().last()->trigger();
    ASSERT_TRUE(card()->confirmation());
    auto* dialog = qobject_cast<QDialog*>(card()->confirmation());
    ASSERT_TRUE(dialog);
    const auto texts = dialog->findChildren<QLabel*>();
    const bool says = std::any_of(texts.begin(), texts.end(), [](QLabel* label) {
        // Bug is the agents' default and carries no Tasks, so the message names no move of Tasks
        // but says that Chore, the first label left, takes the default over.
        return label->text() == QStringLiteral("No Tasks carry it. Chore becomes the default for agents' Tasks. Each "
                                               "change is recorded in Work History.");
    });
    EXPECT_TRUE(says);
    dialog->accept();
    run();
    EXPECT_TRUE(transport->heldRequest(HTTPMethod::delete_, "projects/17/labels/1"));
}

TEST_F(LabelsCardTest, AMemberSeesTheLabelsWithoutControls)
{
    auto* labels = open(ProjectRole::member, three());
    ASSERT_TRUE(labels);
    EXPECT_FALSE(labels->addButton()->isVisibleTo(sheet));
    for (auto* row : labels->rows()) {
        EXPECT_FALSE(row->nameField());
        EXPECT_FALSE(row->rowMenu());
        EXPECT_FALSE(row->colourMenu());
        // The plain dot stands in for the colour menu when the row cannot be edited. A colour
        // alone tells a screen reader nothing more than the name does, so it is left out of the
        // reading.
        auto* dot = row->findChild<QWidget*>(QStringLiteral("labelDot"));
        ASSERT_TRUE(dot);
        EXPECT_EQ(accessibleReading(*dot), "hidden") << "the name beside it says which label";
    }
}

// Who may edit changing (a role, the record's permission) keeps every row, which takes its controls
// or its plain name in place; the keyboard on a control that goes moves on past the rows, where the
// box was made again.
TEST_F(LabelsCardTest, AChangeOfWhoMayEditKeepsTheRowsAndTheKeyboardInTheSheet)
{
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    QCoreApplication::processEvents();
    // Kept as QPointers, so a row that was deleted shows up as null even if a new one were made at
    // the same address.
    const std::vector<QPointer<app::LabelRow>> rows(labels->rows().begin(), labels->rows().end());
    // The right to edit is first taken away and then given back, so the second pass starts from
    // the plain rows the first one left.
    for (const bool mayEdit : {false, true}) {
        SCOPED_TRACE(mayEdit ? "may edit again" : "may no longer edit");
        if (!mayEdit) {
            // The keyboard is put on a control that is about to go, which is the case where Qt
            // could leave it nowhere.
            labels->rows()[1]->nameField()->lineEdit()->setFocus();
            ASSERT_TRUE(labels->rows()[1]->nameField()->lineEdit()->hasFocus());
        }
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { labels->setLabels(three(), {}, mayEdit); }),
                  std::vector<std::string>{});
        // Carries out the waiting deleteLater calls, so that findChild and the focus check do not
        // still meet controls on their way out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(labels->rows().size(), rows.size());
        for (std::size_t at = 0; at < rows.size(); ++at) {
            EXPECT_EQ(labels->rows()[at], rows[at].data()) << "row " << at << " is kept";
            EXPECT_EQ(labels->rows()[at]->nameField() != nullptr, mayEdit);
            EXPECT_EQ(labels->rows()[at]->rowMenu() != nullptr, mayEdit);
            EXPECT_EQ(labels->rows()[at]->findChild<QWidget*>(QStringLiteral("labelDot")) != nullptr, !mayEdit);
        }
        EXPECT_EQ(labels->newLabelRow() != nullptr, mayEdit);
        EXPECT_EQ(labels->addButton()->isVisibleTo(sheet), mayEdit);
        if (!mayEdit) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr) << "the keyboard stays in the sheet";
            EXPECT_TRUE(focused->isVisible());
            // The keyboard may not land in another row: those rows lose their controls as well, so
            // it has to go on to something past them that stays visible.
            EXPECT_FALSE(std::ranges::any_of(labels->rows(), [&](QWidget* row) { return row->isAncestorOf(focused); }));
        }
    }
    ASSERT_TRUE(pressWithKeyboard(*labels->addButton()));
    EXPECT_TRUE(labels->adding()) << "the new-label row opens again";
}

TEST_F(LabelsCardTest, ARowMenusEllipsisFollowsAChangeOfAppearance)
{
    // The starting appearance is fixed, so the button is first made with the light ink whatever
    // the machine uses.
    app::applyAppearance(app::AppearancePreference::light);
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    auto* menu = labels->rows().front()->menuButton();
    ASSERT_TRUE(menu);
    const auto inks = inksAcrossAppearances(*menu);
    // Rules out a negative reading, with which the next check could pass with no light ink to
    // compare: at -1, a dark ink of 60 would be enough.
    EXPECT_GE(inks.light, 0);
    EXPECT_GT(inks.dark, inks.light + 60) << "the ellipsis kept the light appearance's ink";
}

// The card's motion, moved to set points by hand, with Reduce Motion off and on.
class LabelsCardMotionTest : public LabelsCardTest, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<app::ManualReduceMotion> reduce;

    void SetUp() override
    {
        LabelsCardTest::SetUp();
        // Made after the base is set up and before any card is opened, so the card's motions start
        // under the setting the parameter asks for.
        reduce = std::make_unique<app::ManualReduceMotion>(GetParam(), QApplication::instance());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of the setup, before the base takes the sheet away.
        reduce.reset();
        LabelsCardTest::TearDown();
    }

    bool reduced() const { return GetParam(); }

    app::LabelsCard* shown()
    {
        auto* labels = open(ProjectRole::lead, three());
        // A turn of the event loop: the card has been drawn as it stands.
        QCoreApplication::processEvents();
        return labels;
    }
    // Keeps the right to edit, so that the list is all that changes and the rows keep their
    // controls.
    void relist(const std::vector<TaskLabel>& labels) { card()->setLabels(labels, {}, true); }
    // Every motion of the card's sheet at `fraction` of its length, laid out as it would be drawn:
    // what went from the card may fade over the room it gives back, beside it.
    void at(double fraction)
    {
        stepMotions(*card()->window(), fraction);
        settleLayouts();
    }
    // Each widget's layout pass asks its parent for one in the next round of posted events.
    static void settleLayouts()
    {
        for (int round = 0; round < 8; ++round) QApplication::sendPostedEvents();
    }
    // The running motion's length on `view` itself, in milliseconds; -1 for none or more than one.
    static int motionLength(QWidget& view)
    {
        // Only groups directly on the view count, so a motion running on a child does not pass for
        // the view's own. Groups that have ended are passed over, and two at once give -1, so
        // overlapping motions fail the check as none would.
        std::vector<QSequentialAnimationGroup*> running;
        for (auto* group : view.findChildren<QSequentialAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly))
            if (group->state() == QAbstractAnimation::Running) running.push_back(group);
        return running.size() == 1 ? running.front()->totalDuration() : -1;
    }
    // Where a row is drawn: its place in the box and its offset.
    static double drawnTop(const QWidget& row) { return row.geometry().top() + app::motionLookOf(row).offset.y(); }
    // Gives the part of the way covered at a part of the time: 0 at the start and 1 at the end on
    // both curves. The one for Reduce Motion is symmetric, so there half the time is exactly half
    // the way.
    double eased(double fraction) const
    {
        return (reduced() ? Tokens::Motion::Curve{0.42, 0, 0.58, 1} : Tokens::Motion::easeOutStrong).value(fraction);
    }
    int listLength() const { return reduced() ? 120 : 260; }
};

TEST_P(LabelsCardMotionTest, AMovedLabelIsTheSameRowGoingToItsNewPlace)
{
    auto* labels = shown();
    ASSERT_TRUE(labels);
    const auto before = labels->rows();
    ASSERT_EQ(before.size(), 3U);
    auto* field = before[0]->nameField()->lineEdit();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    field->setFocus();
    // An unfinished name is left in the field without Return, so it lives only in the widget and
    // would be lost if the row were made again.
    field->setText(QStringLiteral("Bu"));
    auto moved = three();
    // The vector still lists Bug first and only the positions are swapped, so the new order of the
    // rows has to come from position and not from the place in the list.
    moved[0].position = 2;
    moved[1].position = 1;
    relist(moved);
    ASSERT_EQ(labels->rows(), (std::vector<app::LabelRow*>{before[1], before[0], before[2]})) << "kept, not made again";
    auto* bug = before[0];
    auto* chore = before[1];
    EXPECT_TRUE(field->hasFocus()) << "the name being typed keeps its field";
    EXPECT_EQ(field->text(), QStringLiteral("Bu"));
    EXPECT_EQ(bug->geometry().top(), 38) << "laid out at its new place at once";
    EXPECT_TRUE(bug->rowMenu()->actions().at(0)->isEnabled()) << "the row knows it can move up now";
    EXPECT_FALSE(chore->rowMenu()->actions().at(0)->isEnabled());
    // Idea is at 76 before and after. A motion started on it would show that the card moves every
    // row and not just those whose place changed.
    EXPECT_EQ(motionLength(*before[2]), -1) << "a row that keeps its place stays still";
    EXPECT_EQ(motionLength(*bug), reduced() ? -1 : 260);
    for (const double fraction : {0.0, 0.5, 1.0}) {
        at(fraction);
        // Under Reduce Motion a moved row is at its new place at once.
        EXPECT_NEAR(drawnTop(*bug), reduced() ? 38 : 38 * eased(fraction), 0.6) << fraction;
        // The two rows pass each other: at the start Bug is drawn at 0 and Chore at 38, at the end
        // the other way round, each by an offset that runs out to nothing.
        EXPECT_NEAR(drawnTop(*chore), reduced() ? 0 : 38 - 38 * eased(fraction), 0.6) << fraction;
        EXPECT_EQ(app::motionLookOf(*bug).opacity, 1) << "it only slides";
    }
    // No offset or opacity may stay behind when the motion ends, or the row would go on being
    // drawn away from its place.
    EXPECT_EQ(app::motionLookOf(*bug), app::MotionLook{}) << "a plain row again";
}

TEST_P(LabelsCardMotionTest, ARemovedLabelFadesWhereItStoodAndANewOneRisesIntoItsPlace)
{
    auto* labels = shown();
    ASSERT_TRUE(labels);
    const auto before = labels->rows();
    QWidget* box = before.front()->parentWidget();
    const auto labelled = three();
    // Chore goes from the middle while Polish comes at the end, so three things happen at once: a
    // picture fades at 38, Idea closes up from 76 to 38, and Polish takes the place at 76.
    relist({labelled[0], labelled[2], boardCardsLabel(4, "Polish", RouteColour::green)});
    ASSERT_EQ(labels->rows().size(), 3U);
    auto* idea = labels->rows()[1];
    auto* polish = labels->rows()[2];
    EXPECT_EQ(idea, before[2]);
    // The row itself has left the list, so what fades is a picture of it, held by QPointer because
    // it is deleted when the fade ends.
    QPointer<QWidget> chore = leavingPicture(*box);
    ASSERT_TRUE(chore) << "the row that went leaves its picture";
    EXPECT_EQ(chore->geometry().top(), 38) << "where it stood";
    EXPECT_TRUE(chore->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes no clicks";
    for (const double fraction : {0.0, 0.5}) {
        at(fraction);
        EXPECT_NEAR(app::motionLookOf(*chore).opacity, 1 - eased(fraction), 0.02) << fraction;
        // Under Reduce Motion the new row waits unseen while the picture fades, and what stays waits
        // where it stood.
        EXPECT_NEAR(app::motionLookOf(*polish).opacity, reduced() ? 0 : eased(fraction), 0.02) << fraction;
        EXPECT_NEAR(drawnTop(*idea), reduced() ? 76 : 76 - 38 * eased(fraction), 0.6) << fraction;
        // Polish starts 6 below its place, at 82, and rises to 76 while it fades in. Reduce Motion
        // leaves this slide out.
        if (!reduced())
            EXPECT_NEAR(drawnTop(*polish), 76 + 6 * (1 - eased(fraction)), 0.6) << "it comes in at its place, rising";
    }
    // Plays the fade to its end. Under Reduce Motion only then does the second part begin, in
    // which the new row appears, so the order of this call and the next steps matters.
    EXPECT_TRUE(goneAfterMotions(*card(), chore)) << "gone once faded";
    if (reduced()) {
        // Then it fades in at its place.
        at(0.5);
        EXPECT_NEAR(app::motionLookOf(*polish).opacity, eased(0.5), 0.02);
        EXPECT_EQ(drawnTop(*polish), 76);
        at(1);
    }
    EXPECT_EQ(app::motionLookOf(*polish), app::MotionLook{});
    EXPECT_EQ(drawnTop(*idea), 38);
    EXPECT_EQ(drawnTop(*polish), 76);
}

TEST_P(LabelsCardMotionTest, TheBoxGivesBackARemovedRowsRoomWithTheMotion)
{
    auto* labels = shown();
    ASSERT_TRUE(labels);
    QWidget* box = labels->rows().front()->parentWidget();
    const int full = box->height();
    EXPECT_EQ(full, 3 * 38);
    const auto labelled = three();
    // Made before the change, so that the motions it starts can be played frame by frame on the
    // executor.
    AnimationClock animations{*executor};
    // Idea, the last row, goes, so no row below has to slide and the height of the box is the only
    // thing that moves.
    relist({labelled[0], labelled[1]});
    if (reduced()) {
        for (const double fraction : {0.0, 0.5, 1.0}) {
            // The height holds at 114 through the fade and drops to 76 in one step at the end,
            // with no values in between.
            at(fraction);
            // Under Reduce Motion the room stays until the row has faded.
            EXPECT_NEAR(box->height(), full - (fraction < 1 ? 0 : 38), 1) << fraction;
        }
        return;
    }
    // The box's edge stays under the row while it is seen fading, so that the box never cuts it
    // off, then closes on the curve.
    std::vector<double> heights{double(box->height())};
    int seen = 0;
    // Thirty frames of 16 ms make 480 ms, well past the 260 ms a moved row takes, so the last
    // height is the settled one.
    for (int frame = 1; frame <= 30; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        settleLayouts();
        heights.push_back(box->height());
        const QWidget* picture = leavingPicture(*card()->window());
        // Frames where the picture is gone or at 5 per cent or less are skipped, since from there
        // the closing edge cuts off nothing that can be seen.
        if (!picture || !picture->isVisible() || app::motionLookOf(*picture).opacity <= 0.05) continue;
        ++seen;
        EXPECT_EQ(box->height(), full) << "frame " << frame;
    }
    // Without this the loop could pass by never meeting a visible picture, and the height check
    // inside it would have proved nothing.
    EXPECT_GT(seen, 1) << "the row is seen fading";
    EXPECT_TRUE(glidesAlong(heights));
    EXPECT_EQ(heights.back(), full - 38);
}

TEST_P(LabelsCardMotionTest, TheNewLabelRowOpensAndClosesInHeightAndOpacity)
{
    auto* labels = shown();
    ASSERT_TRUE(labels);
    ASSERT_FALSE(labels->newLabelRow()->isVisibleTo(sheet)) << "closed at first";
    QWidget* box = labels->rows().front()->parentWidget();
    // The height without the row is the base for all that follows: open, the box is 40 higher, and
    // closed again it must be back at exactly this.
    const int closed = box->height();
    labels->addButton()->click();
    QWidget* row = labels->newLabelRow();
    const auto fades = lookChangeDurations(*row);
    // One change of look on the row, not two, so the fade is not started a second time on top of
    // the first.
    ASSERT_EQ(fades.size(), 1U);
    // Under Reduce Motion it fades in as the box opens at once; else, as a label that comes does, it
    // waits unseen while the box's growing edge crosses it, then fades in whole on its own 0.18 s.
    if (reduced())
        EXPECT_EQ(fades.front(), 120);
    else
        EXPECT_GT(fades.front(), 180);
    for (const double fraction : {0.0, 0.5, 1.0}) {
        at(fraction);
        // The box makes the row's room on the curve.
        EXPECT_NEAR(box->height(), closed + (reduced() ? 40 : 40 * eased(fraction)), 1) << fraction;
        // With full motion the opacity is compared only at the start. Later it depends on how long
        // the row waits for the growing edge, which is not worked out here.
        if (reduced() || fraction == 0)
            EXPECT_NEAR(app::motionLookOf(*row).opacity, reduced() ? eased(fraction) : 0, 0.02) << fraction;
        EXPECT_EQ(app::motionLookOf(*row).offset.y(), 0) << fraction << ": at its place";
    }
    EXPECT_EQ(app::motionLookOf(*row), app::MotionLook{}) << "open and plain";
    // The field can have the focus only if some window is active, so the check is waived on a
    // platform that has made none active.
    EXPECT_TRUE(labels->newNameField()->hasFocus() || !QApplication::activeWindow()) << "the field takes the keyboard";

    AnimationClock animations{*executor};
    // The row is hidden at once and what is seen afterwards is its picture, so the checks below
    // follow the picture for the fade and the box for the room.
    labels->cancelAdding();
    EXPECT_FALSE(row->isVisibleTo(sheet)) << "it goes at once, its picture fading where it stood";
    QPointer<QWidget> going = leavingPicture(*box->window());
    ASSERT_TRUE(going);
    EXPECT_EQ(lookChangeDurations(*going), std::vector<int>{reduced() ? 120 : 180});
    at(0.5);
    EXPECT_NEAR(app::motionLookOf(*going).opacity, 1 - eased(0.5), 0.02);
    EXPECT_FALSE(labels->newNameField()->isEnabled()) << "a closing row takes no typing";
    // The box keeps the row's room while the row is seen fading, then closes (under Reduce Motion
    // at once once it has faded).
    at(0);
    // The motions were stepped to the middle above and have just been put back to their start, so
    // the frames show the whole closing from its full height.
    std::vector<double> heights{double(box->height())};
    for (int frame = 1; frame <= 30; ++frame) {
        playFrame(*executor, animations, std::chrono::milliseconds(16));
        settleLayouts();
        heights.push_back(box->height());
        if (going && going->isVisible() && app::motionLookOf(*going).opacity > 0.05)
            EXPECT_EQ(box->height(), closed + 40) << "frame " << frame;
    }
    // Under Reduce Motion the box closes in one step, which is no glide, so only full motion is
    // held to the curve.
    if (!reduced()) EXPECT_TRUE(glidesAlong(heights));
    at(1);
    EXPECT_EQ(box->height(), closed);

    // The row is the same widget each time, so the closing has to be undone: the field is emptied
    // and takes typing again.
    labels->startAdding();
    EXPECT_TRUE(labels->newNameField()->text().isEmpty()) << "opening again starts empty";
    EXPECT_TRUE(labels->newNameField()->isEnabled());
}

// When a group above the cards changes height, the section keeps the cards and moves them with the
// layout: drawn where they stood, gliding to the place the layout gives them, their rows unmoved.
TEST_P(LabelsCardMotionTest, TheCardsGlideAsOneWhenAGroupAboveThemGrows)
{
    auto* labels = shown();
    ASSERT_TRUE(labels);
    // The parent holds the cards together, and it alone carries the offset. The rows inside are
    // placed relative to it, which is why they can stay unmoved while all of it glides.
    QWidget* cards = labels->parentWidget();
    const auto rows = labels->rows();
    const int stood = cards->y();
    auto project = *sheet->detail();
    // A further stage makes the group above the cards taller while the labels stay as they were.
    project.stages.push_back(Stage{90, "Polishing", StageCategory::review, 9});
    model->store()->storeProjectDetail(project);
    run();
    ASSERT_EQ(card(), labels) << "the cards are kept";
    ASSERT_TRUE(cards->layout());
    for (const double fraction : {0.0, 0.5, 1.0}) {
        stepMotions(*board(), fraction);
        settleLayouts();
        const int place = cards->y();
        EXPECT_GT(place, stood) << "a stage row was added above";
        // The offset starts as the whole way back and runs out to nothing. If the cards were
        // pushed from 300 to 340, say, they would be drawn at 300 at first and at 340 at the end.
        EXPECT_NEAR(drawnTop(*cards), reduced() ? place : place + (stood - place) * (1 - eased(fraction)), 0.6)
            << fraction;
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->geometry().top(), static_cast<int>(i) * 38) << fraction;
    }
}

// What a user sees as the new-label row opens and closes and as labels come and go: the box makes
// and gives back the room on the curve, the cards below it gliding with it, and nothing jumps.
TEST_F(LabelsCardTest, TheBoxMakesAndGivesBackRoomOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    auto* labels = open(ProjectRole::lead, three());
    QApplication::sendPostedEvents();
    ASSERT_TRUE(labels);
    // Hands the sheet's motions to the test's executor, so that watchChange can play them frame by
    // frame in place of real time.
    app::setMotionExecutor(*sheet, executor);
    const auto labelled = three();
    const auto polish = boardCardsLabel(4, "Polish", RouteColour::green);
    // The changes build on one another and must run in this order: the row opens and closes, a
    // fourth label comes, Chore goes, the row opens again, and Chore returns while it is open.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"open", [&] { labels->startAdding(); }},
        {"close", [&] { labels->cancelAdding(); }},
        {"a label comes", [&] { labels->setLabels({labelled[0], labelled[1], labelled[2], polish}, {}, true); }},
        {"one goes", [&] { labels->setLabels({labelled[0], labelled[2], polish}, {}, true); }},
        {"open again", [&] { labels->startAdding(); }},
        {"a label comes while it is open",
         [&] { labels->setLabels({labelled[0], labelled[1], labelled[2], polish}, {}, true); }},
    };
    // What stays moves on the curve and what goes is seen going.
    for (const auto& [name, change] : changes)
        EXPECT_EQ(watchChange(*sheet, *executor, change), std::vector<std::string>{}) << name;
}

// In a sheet just too short for its section, a label that goes takes the scroll bar away as the
// card closes its room, and one that comes brings it back: the cards keep their places and widths
// throughout, and with nothing to scroll they stand as far from either side of the sheet's pane.
TEST_F(LabelsCardTest, AScrollBarThatComesOrGoesWithALabelLeavesTheCardsInPlace)
{
    app::ManualReduceMotion moving(false, QApplication::instance());
    auto* labels = open(ProjectRole::lead, three());
    ASSERT_TRUE(labels);
    app::setMotionExecutor(*sheet, executor);
    auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("projectSettingsScroll"));
    ASSERT_NE(scroll, nullptr);
    // The room the section needs at the pane's width.
    const int needs = std::max(scroll->widget()->minimumSizeHint().height(),
                               scroll->widget()->heightForWidth(scroll->viewport()->width()));
    // What the sheet has around the scroll area is added back. If the section needs 600 and the
    // sheet is 700 with a scroll area of 500, the sheet becomes 790 and the area 590, ten short.
    sheet->setFixedHeight(needs - 10 + sheet->height() - scroll->height());
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "ten points to scroll";
    const auto labelled = three();
    const struct {
        const char* what;
        std::vector<TaskLabel> labels;
        bool scrolls;
    } changes[] = {{"a label goes", {labelled[0], labelled[2]}, false}, {"it comes back", labelled, true}};
    // One row is 38 high and only ten are missing, so a single label that goes is enough to make
    // everything fit, and its return is enough to bring the scroll bar back.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Measured before each change, so every frame is held against where the card stood just
        // then. Only left and width are compared, as the height is meant to change.
        const QRect stood = drawnPart(*labels).drawn;
        int frame = 0;
        EXPECT_EQ(watchChange(*sheet, *executor, [&] { labels->setLabels(change.labels, {}, true); }, [&] {
            const QRect drawn = drawnPart(*labels).drawn;
            EXPECT_EQ(std::pair(drawn.left(), drawn.width()), std::pair(stood.left(), stood.width())) << "frame " << frame++;
        }), std::vector<std::string>{});
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), change.scrolls);
        // right() of a QRect is the last point inside it, hence the 1 taken off. In a pane 400
        // wide, a card from 20 and 360 wide ends at 379, which leaves 20 on the other side too.
        const QRect inPane(labels->mapTo(scroll, QPoint(0, 0)), labels->size());
        if (!change.scrolls) EXPECT_EQ(inPane.left(), scroll->width() - 1 - inPane.right()) << "even margins";
    }
}

// Bool() gives false and then true, so each motion test runs twice, and the name shows which
// setting failed.
INSTANTIATE_TEST_SUITE_P(ReduceMotion, LabelsCardMotionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Reduced") : std::string("Full");
                         });

} // namespace
} // namespace kestrove::test
