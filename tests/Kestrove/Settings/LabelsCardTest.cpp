/*
 * Drives the labels card inside the real Project settings sheet and checks both what the user sees
 * and what is sent to the server. A test opens the sheet in a given role, acts on a row, a menu or
 * the add row, and calls run() so that the request is held by the transport. It then reads the
 * request's body, answers it, and calls run() again before looking at the result. Names are
 * trimmed and compared without regard to case before anything is sent.
 */
#include "Kestrove/Controls/InlineValueField.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Settings/LabelsCard.h"
#include "tests/Kestrove/Settings/BoardCardsTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// The Project settings sheet's Board section over Project 17 with three labels.
class LabelsCardTest : public BoardCardsTest {
protected:
    // Collects what Qt prints during a test; anything left in it at the end fails the test.
    QtMessageGuard qtMessages;

    void TearDown() override
    {
        // The base class closes the sheet and runs the deferred deletes first, so messages printed
        // while the widgets are destroyed are counted too.
        BoardCardsTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    app::LabelsCard* open(ProjectRole role, std::vector<TaskLabel> labels)
    {
        openBoard(role, std::move(labels), {});
        return card();
    }

    // Asks the sheet for its present body on every call, so it can be used after a reload, when a
    // pointer taken earlier may no longer be the card on show. Null once the sheet is gone.
    app::LabelsCard* card() const
    {
        return board() ? board()->labelsCard() : nullptr;
    }

    // Bug is the default for agents' Tasks, which the wording of the delete confirmation depends
    // on.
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
    // A name of spaces alone is empty once trimmed, so it cannot be added.
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(labels->confirmAddButton()->isEnabled());
    // Typed after the three spaces, the 26 letters would make 29 characters.
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(name->text().size(), 24) << "cut to 24 characters";

    // Trimmed and compared without case, " chore " is the existing Chore, so it is refused before
    // any request is made.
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
    // The 201 alone does not finish the adding: the row waits for the Project to be read again,
    // which the GET below answers.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "projects/17/labels", 201, R"({"labels":[]})"));
    run();
    EXPECT_TRUE(card()->adding()) << "not closed before the Project is read again";
    const json reloaded{{"labels", json::array({{{"id", 1}, {"name", "Bug"}, {"colour", "red"}, {"position", 0}},
                                                {{"id", 4}, {"name", "Polish"}, {"colour", "green"}, {"position", 1}}})}};
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17", 200, projectAnswer(17, reloaded)));
    // The Tasks play no part here, so their requests are simply failed. Whether one was held is
    // not checked, unlike the Project's own GET, which has to be there.
    transport->respond(HTTPMethod::get, "projects/17/tasks", 500);
    run();
    transport->respond(HTTPMethod::get, "projects/17/tasks", 500);
    run();
    EXPECT_FALSE(card()->adding());
    card()->startAdding();
    // The row has to take Escape for itself; if the key went on to the sheet, the whole sheet
    // could close.
    QTest::keyClick(card()->newNameField(), Qt::Key_Escape);
    EXPECT_FALSE(card()->adding()) << "Escape closes the row";
    EXPECT_TRUE(sheet->isVisible());
}

TEST_F(LabelsCardTest, AFailedChangeShowsTheRefusalInTheSheetAndTheStoredNameReturns)
{
    auto* labels = open(ProjectRole::admin, three());
    ASSERT_TRUE(labels);
    auto* row = labels->rows().at(1);
    ASSERT_TRUE(row->rowMenu());
    const auto actions = row->rowMenu()->actions();
    actions.at(1)->trigger(); // Move down
    run();
    auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/2");
    ASSERT_TRUE(request);
    // Chore is at index 1 with stored position 2. Moving it down sends 2 as well, but as the
    // zero-based index of its new place, not as the stored position.
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"position", 2}})) << "only the changed part";
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/labels/2", 422,
                                   R"({"error":{"code":"invalid","message":"Labels are locked."}})"));
    run();
    ASSERT_TRUE(sheet->refusalLine()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->refusalLine()->message(), QStringLiteral("Labels are locked."));

    auto* field = card()->rows().at(0)->nameField();
    ASSERT_TRUE(field);
    field->lineEdit()->setFocus();
    // Trimmed and without case this is Idea, the third label, so the rename stops before the
    // server.
    field->lineEdit()->setText(QStringLiteral(" IDEA "));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/labels/1"), 0U) << "a taken name is not sent";

    field->lineEdit()->setText(QStringLiteral("Defect"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    run();
    request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/1");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"name", "Defect"}}));
    ASSERT_TRUE(transport->respond(HTTPMethod::patch, "projects/17/labels/1", 500));
    // The keyboard leaves the field before the failure is handled, so the field is no longer being
    // edited when its text is compared with the stored name.
    sheet->setFocus();
    run();
    EXPECT_EQ(card()->rows().at(0)->nameField()->lineEdit()->text(), QStringLiteral("Bug"));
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
    // Triggering a checked action can clear its tick, so the tick is looked at again after the own
    // colour is chosen.
    colours.at(0)->trigger();
    run();
    EXPECT_EQ(sent(HTTPMethod::patch, "projects/17/labels/1"), 0U);
    EXPECT_TRUE(colours.at(0)->isChecked());
    colours.at(5)->trigger();
    run();
    auto request = transport->heldRequest(HTTPMethod::patch, "projects/17/labels/1");
    ASSERT_TRUE(request);
    EXPECT_EQ(boardCardsSent(*request, "label"), (json{{"colour", "blue"}}));
    // The colour change is answered, as a failure, before the row's menu is used to delete the
    // label.
    transport->respond(HTTPMethod::patch, "projects/17/labels/1", 500);
    run();

    card()->rows().at(0)->rowMenu()->actions().last()->trigger();
    ASSERT_TRUE(card()->confirmation());
    auto* dialog = qobject_cast<QDialog*>(card()->confirmation());
    ASSERT_TRUE(dialog);
    const auto texts = dialog->findChildren<QLabel*>();
    // With Bug gone, Chore is the first label left and takes over as the default for agents'
    // Tasks. No Tasks were stored, hence the opening words.
    const bool says = std::any_of(texts.begin(), texts.end(), [](QLabel* label) {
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
    // For a member the name field and both menus are null, not just hidden, while the add button
    // exists but is not visible.
    for (auto* row : labels->rows()) {
        EXPECT_FALSE(row->nameField());
        EXPECT_FALSE(row->rowMenu());
        EXPECT_FALSE(row->colourMenu());
    }
}

} // namespace
} // namespace kestrove::test
