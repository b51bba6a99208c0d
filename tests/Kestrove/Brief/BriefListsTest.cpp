/*
 * Shows the brief's lists as real widgets and checks them through what a user would see, hear,
 * click or press. The fixture tests build a list from hand-made brief items, put it into one
 * window and activate that window. Where a test clicks or presses Return, it then reads the model
 * to learn where that led: the destination, the focused inbox item, the review run or the path of
 * open Tasks. The workspace is entered before a list is made, and the list is added before the
 * window is sized. The last test needs no model and steps an animation clock by hand.
 */
#include "Kestrove/Brief/BriefTaskLists.h"
#include "Kestrove/Brief/WaitingList.h"

#include "Kestrove/Brief/BriefSectionFrame.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/support/TestTime.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace kestrove::test {
namespace {

using namespace std::chrono;
using app::Destination;

// The window is declared after qtMessages, so it is destroyed before it. The layout belongs to the
// window and needs no delete.
class BriefListsView : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    QWidget window;
    QVBoxLayout* column = new QVBoxLayout(&window);

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        // Any Qt message logged since the start of the test fails it here, before the model is
        // taken down.
        EXPECT_TRUE(qtMessages.takeMessages().empty());
        AppModelTest::TearDown();
    }
    // Hands the view back with its own type, so a test can build a list and keep it in one
    // expression. The layout makes the window the view's parent, which then deletes it.
    template <class View>
    View* add(View* view)
    {
        column->addWidget(view);
        return view;
    }
    void showActive()
    {
        // The height comes from the size hint, so lists have to be added before this call to be
        // counted in it.
        window.resize(960, window.sizeHint().height());
        window.show();
        QApplication::setActiveWindow(&window);
        // Return is sent to the window itself, so the window must be active first. ASSERT needs a
        // function that returns void, and a failure leaves this helper, not the test that called
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static void clickMiddle(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }
    // The flag decides who gets Return: with a decision the first row takes it, without one the
    // batch button does. The question and the review batch of 2 are there either way.
    static BriefWaiting waiting(bool decisions)
    {
        BriefWaiting made;
        if (decisions) made.decisions = {briefInboxItem("decision_request-5", InboxKind::decisionRequest, 17)};
        made.questions = {briefInboxItem("question-3", InboxKind::question, 24)};
        made.batches = {briefBatch(InboxKind::review, 2, {18, 19})};
        return made;
    }
};

TEST_F(BriefListsView, WithDecisionsTheFirstDecisionIsTheDefaultAndTheBatchButtonIsSecondary)
{
    auto* list = add(new app::WaitingList(*model, waiting(true)));
    showActive();
    // The decision and the question are rows, while the batch is a panel of its own, so the count
    // is 2 and not 3.
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_TRUE(list->rows()[0]->primary());
    EXPECT_EQ(list->rows()[1]->content().action, app::DecisionRowAction::secondaryButton);
    ASSERT_NE(list->batchPanel(), nullptr);
    EXPECT_FALSE(app::isDefaultAction(*list->batchPanel()->button()));
    // Return belongs to the decision here, so the batch button must not announce a key it does not
    // answer to.
    EXPECT_TRUE(pressKeys(*list->batchPanel()->button()).isEmpty());
    EXPECT_EQ(list->batchPanel()->button()->text(), "Review 2 in a row");

    // Return answers the decision: it opens in the Decisions view, focused.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model->focusedInboxKey(), "decision_request-5");
    EXPECT_EQ(model->destination(), Destination::decisions());
    // No run has started, which shows that Return did not reach the batch button as well.
    EXPECT_EQ(model->reviewRun(), nullptr);

    // A question is answered in the Decisions view too, where it is focused.
    clickMiddle(list->rows()[1]);
    EXPECT_EQ(model->focusedInboxKey(), "question-3");
}

TEST_F(BriefListsView, WithoutDecisionsReturnStartsTheRunThroughEveryBatchedItemStillWaiting)
{
    Inbox inbox;
    // One review is still in the inbox although the batch was made with 2, so the run must have a
    // single stop, review-0. The question is waiting too, but it is not part of the batch and gets
    // no stop.
    inbox.items = {briefInboxItem("review-0", InboxKind::review, 18), briefInboxItem("question-3", InboxKind::question, 24)};
    model->store()->setReceivedInbox(inbox);
    auto* list = add(new app::WaitingList(*model, waiting(false)));
    showActive();
    ASSERT_NE(list->batchPanel(), nullptr);
    EXPECT_TRUE(app::isDefaultAction(*list->batchPanel()->button()));
    // A screen reader says the key that presses it.
    EXPECT_EQ(pressKeys(*list->batchPanel()->button()), QStringList{QStringLiteral("Return")});
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(model->destination(), Destination::decisions());
    ASSERT_NE(model->reviewRun(), nullptr);
    ASSERT_EQ(model->reviewRun()->run.stops.size(), 1u);
    EXPECT_EQ(model->reviewRun()->run.stops[0].key, "review-0");
}

TEST_F(BriefListsView, OnlyBatchesStartAtTheTopAndTheListKeepsToItsColumnButForTheRows)
{
    BriefWaiting batches;
    batches.batches = {briefBatch(InboxKind::review, 1, {1})};
    auto* list = add(new app::WaitingList(*model, batches));
    showActive();
    auto* tier = list->findChild<app::TierLabel*>();
    ASSERT_NE(tier, nullptr);
    EXPECT_EQ(tier->pos(), QPoint(0, 0));
    EXPECT_EQ(tier->contentsMargins(), QMargins(app::DecisionRow::bleed, 0, 0, 12)) << "no gap above the first tier";
    EXPECT_EQ(list->batchPanel()->x(), app::DecisionRow::bleed);
    // A batch of 1 has its own wording, where a batch of 2 reads "Review 2 in a row".
    EXPECT_EQ(list->batchPanel()->button()->text(), "Review it");
    // The section frame reads this property and starts the content that much earlier. The label
    // and the panel are indented by the same amount, so they land back on the column's edge.
    EXPECT_EQ(list->property(app::briefContentBleedProperty).toInt(), app::DecisionRow::bleed);
}

TEST_F(BriefListsView, DueAndNextRowsOpenTheirTasks)
{
    auto* due = add(new app::DueList(*model, {briefDue(3, false), briefDue(4, true)}));
    auto* next = add(new app::NextList(*model, {briefNext(7, briefPerson(9, "Person"), std::nullopt)}));
    showActive();
    EXPECT_EQ(due->findChild<QLabel*>(QStringLiteral("dueSummary"))->text(), "One Task due today, one past due");
    ASSERT_EQ(due->rows().size(), 2u);
    EXPECT_EQ(due->rows()[0]->rule(), app::BriefListRow::Rule::none);
    // The line between the two rows belongs to the lower one, as its top rule, so the first row
    // has none.
    EXPECT_EQ(due->rows()[1]->rule(), app::BriefListRow::Rule::top);
    EXPECT_GE(due->rows()[0]->height(), 44);
    clickMiddle(due->rows()[1]);
    clickMiddle(next->rows()[0]);
    // Both clicks add to one path, so it lists the Tasks in the order of the clicks, 4 and then 7.
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{4}, {7}}));
}

TEST_F(BriefListsView, StuckRowsOpenTheTaskOrTheProjectsKnowledgeAndTellHowLongInTheirHelp)
{
    // The label counts from this moment, the tooltip from the clock. Row a has been stuck since 90
    // minutes before it, which is cut down to "1h". Row b has been stuck since after it, which
    // shows as "0m" rather than a negative age, while the tooltip sees 20 seconds and says "just
    // now".
    const Instant made = wall->now() - hours(3);
    auto* stuck = add(new app::StuckList(
        *model,
        {briefStuck("a", BriefStuckKind::blocked, 12, made - minutes(90)),
         briefStuck("b", BriefStuckKind::openQuestion, std::nullopt, wall->now() - seconds(20))},
        made));
    showActive();
    ASSERT_EQ(stuck->rows().size(), 2u);
    const auto ages = stuck->findChildren<QLabel*>(QStringLiteral("stuckAge"));
    ASSERT_EQ(ages.size(), 2);
    EXPECT_EQ(ages[0]->text(), "1h");
    EXPECT_EQ(ages[1]->text(), "0m");
    EXPECT_EQ(stuck->rows()[1]->toolTip(), "Stuck since just now");
    // Here the upper row carries the line, below itself, unlike the due rows.
    EXPECT_EQ(stuck->rows()[0]->rule(), app::BriefListRow::Rule::bottom);

    clickMiddle(stuck->rows()[0]);
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{12}}));
    // Row b has no Task, so its click leads to the project and switches that project to its
    // knowledge mode.
    clickMiddle(stuck->rows()[1]);
    EXPECT_EQ(model->destination(), Destination::project(4));
    EXPECT_EQ(model->projectModes().at(4), app::ProjectMode::knowledge);
}

TEST_F(BriefListsView, TheNextListsYouFollowsTheSignedInAccount)
{
    auto* next = add(new app::NextList(*model, {briefNext(7, briefPerson(9, "Ada Lind"), "Claude Code"),
                                                briefNext(8, std::nullopt, "Codex")}));
    showActive();
    // These labels are fetched once and read again after the account changes, so the list has to
    // update their words in place. Rebuilding the rows would leave the pointers dangling.
    const auto owners = next->findChildren<QLabel*>(QStringLiteral("nextOwner"));
    ASSERT_EQ(owners.size(), 2);
    EXPECT_EQ(owners[0]->text(), "You");
    EXPECT_EQ(owners[1]->text(), "No Execution Owner");
    EXPECT_NE(next->rows()[0]->findChild<QWidget*>(QStringLiteral("agentBadge")), nullptr);
    EXPECT_EQ(next->rows()[1]->findChild<QWidget*>(QStringLiteral("nextOwnerAvatar")), nullptr);
    // Heard as shown: the owner as the row names them and the agent on the badge, not the avatar's
    // name beside "You".
    EXPECT_TRUE(accessibleRead(*next->rows()[0]).name.endsWith(", You via Claude Code"))
        << accessibleRead(*next->rows()[0]).name.toStdString();
    EXPECT_TRUE(accessibleRead(*next->rows()[1]).name.endsWith(", No Execution Owner"));

    // Person 9 owns the first Task and was signed in until now, so signing in as 10 turns "You"
    // into the owner's name.
    signIn(10);
    EXPECT_EQ(owners[0]->text(), "Ada Lind");
    EXPECT_TRUE(accessibleRead(*next->rows()[0]).name.endsWith(", Ada Lind via Claude Code"));
}

// A shown row given new words cross-fades to them where it stands: the old words' picture fades out
// as the new ones fade in, where the row swapped them at once.
TEST(BriefListRowTest, NewWordsCrossFadeWhereTheRowStands)
{
    // Time moves by playFrame alone, 16 ms a call, so the fade can be stopped halfway and looked
    // at.
    ManualExecutor clock;
    AnimationClock animations{clock};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = new app::BriefListRow(app::BriefListRow::Rule::none, &window);
    column->addWidget(row);
    column->addStretch(1);
    row->setContent(new QLabel(QStringLiteral("Renew the permit"), row), 11, 44);
    window.resize(400, 120);
    window.show();
    for (int frame = 0; frame < 4; ++frame) playFrame(clock, animations, milliseconds(16));
    auto* words = new QLabel(QStringLiteral("Renew the permit for the square"), row);
    row->setContent(words, 11, 44);
    // Four frames are 64 ms, which lands inside the fade: both opacities below must be short of
    // their end values.
    for (int frame = 0; frame < 4; ++frame) playFrame(clock, animations, milliseconds(16));
    // A QPointer turns null when its widget is deleted, which lets the check after the fade see
    // that the picture is gone.
    const QPointer<QWidget> going = leavingPicture(window);
    ASSERT_TRUE(going) << "the old words leave their picture";
    EXPECT_GT(drawnOpacity(*going), 0);
    EXPECT_LT(drawnOpacity(*going), 1);
    EXPECT_LT(drawnOpacity(*words), 1) << "the new words fade in";
    // Sixty frames are 960 ms, enough for the fade to end.
    for (int frame = 0; frame < 60; ++frame) playFrame(clock, animations, milliseconds(16));
    // Widgets given to deleteLater go away when this event is delivered, and no event loop runs
    // here to do it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(going);
    EXPECT_EQ(drawnOpacity(*words), 1);
}

} // namespace
} // namespace kestrove::test
