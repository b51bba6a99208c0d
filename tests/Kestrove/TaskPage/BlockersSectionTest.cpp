/*
 * Tests the Blockers of a Task from the inside out: the model that turns a TaskDetail into lines
 * and labels, the rule for a description that can be raised, and the live section with its forms,
 * requests and motions. In the request tests the Task goes into the store, the section is built
 * from the stored copy, the test answers the request itself through the transport, and then hands
 * the section the stored Task again with setTask. Motion tests either step the running motions to
 * a fraction of their length or let watchChange play a change and look at it frame by frame. Times
 * are counted from one fixed instant, so the relative wording does not depend on the day the tests
 * run.
 */
#include "Kestrove/TaskPage/BlockersSection.h"

#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/TaskPage/PlanPlainButton.h"
#include "Kestrove/TaskPage/PlanPopoverForm.h"
#include "Kestrove/TaskPage/RaiseBlockerForm.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/TaskPage/PlanTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;

// The model tests pass this as the present moment, and the Blockers are dated from it.
const platform::Instant blockersNow = at("2026-03-05T10:00:00Z");

// Raised three days and resolved one day before the fixed instant. No person means that nobody is
// known to have resolved it; no resolution means that no note was left.
Blocker blockerResolved(std::int64_t id, std::optional<Person> by, std::optional<std::string> resolution)
{
    auto blocker = planBlocker(id, "Resolved " + std::to_string(id), blockersNow - 72h);
    blocker.resolvedAt = blockersNow - 24h;
    blocker.resolvedBy = std::move(by);
    blocker.resolution = std::move(resolution);
    return blocker;
}

// ---- Decisions ------------------------------------------------------------------------------------

TEST(BlockersSectionModel, TheRaisingTimeIsJustNowWithinAMinuteEitherWayElseRelative)
{
    // The edge lies at a full minute: 59 seconds in the past or the future are still "just now",
    // while exactly 60 seconds ago is "1 min. ago". Instants further ahead are worded as well, so
    // a raising time in the future does not break the line.
    const std::vector<std::pair<platform::Instant, std::string>> cases{
        {blockersNow, "just now"},
        {blockersNow - 59s, "just now"},
        {blockersNow + 59s, "just now"},
        {blockersNow - 60s, "1 min. ago"},
        {blockersNow - 2h, "2 hr. ago"},
        {blockersNow - 25h, "yesterday"},
        {blockersNow + 2h, "in 2 hr."},
    };
    for (const auto& [raised, text] : cases) {
        auto task = planTask();
        task.blockers = {planBlocker(1, "Waiting", raised)};
        // The locale is given outright, so the wording does not follow the language of the
        // machine.
        const auto model = app::blockersSectionModel(task, blockersNow, "en_US");
        ASSERT_EQ(model.open.size(), 1u) << text;
        EXPECT_EQ(model.open.front().line, "Raised by Theo Lindqvist \u00B7 " + text);
    }
}

TEST(BlockersSectionModel, OpenCardsCountAndResolvedFold)
{
    const Person maya = planPerson(1, "Maya Okafor", "MO");
    struct Case {
        const char* name;
        std::vector<Blocker> blockers;
        bool canEdit;
        // Empty, not zero, when nothing is open.
        std::optional<int> count;
        std::vector<std::string> cardLines;
        // Empty when nothing is resolved, which leaves no fold to label.
        std::optional<std::string> resolvedLabel;
        std::vector<std::string> resolvedLines;
    };
    // An empty note and a missing one read alike: neither puts a colon after the name, as
    // "Resolved by someone" and "Resolved by Maya Okafor" show. In the second case the resolved
    // Blocker 4 is taken out from between 3 and 5, and those two keep their order.
    const std::vector<Case> cases{
        {"all resolved", {blockerResolved(1, maya, "The vendor answered."), blockerResolved(2, std::nullopt, "")},
         true, std::nullopt, {}, "2 resolved",
         {"Resolved by Maya Okafor: The vendor answered.", "Resolved by someone"}},
        {"open in server order",
         {planBlocker(3, "Waiting for design", blockersNow - 10s), blockerResolved(4, maya, std::nullopt),
          planBlocker(5, "Waiting for the vendor", blockersNow - 2h)},
         true, 2, {"Raised by Theo Lindqvist \u00B7 just now", "Raised by Theo Lindqvist \u00B7 2 hr. ago"},
         "1 resolved", {"Resolved by Maya Okafor"}},
        {"a viewer", {planBlocker(3, "Waiting", blockersNow + 30s)}, false, 1,
         {"Raised by Theo Lindqvist \u00B7 just now"}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        auto task = planTask();
        task.permissions.canEdit = c.canEdit;
        task.blockers = c.blockers;
        const auto model = app::blockersSectionModel(task, blockersNow, "en_US");
        EXPECT_EQ(model.count, c.count) << c.name;
        // The right to edit governs the raise button and the resolve button of each card; the
        // lines are the same for a viewer.
        EXPECT_EQ(model.showsRaise, c.canEdit) << c.name;
        std::vector<std::string> lines;
        for (const auto& card : model.open) {
            lines.push_back(card.line);
            EXPECT_EQ(card.showsResolve, c.canEdit) << c.name;
        }
        EXPECT_EQ(lines, c.cardLines) << c.name;
        EXPECT_EQ(model.resolvedLabel, c.resolvedLabel) << c.name;
        std::vector<std::string> resolved;
        for (const auto& row : model.resolved) resolved.push_back(row.line);
        EXPECT_EQ(resolved, c.resolvedLines) << c.name;
    }
}

// White space counts for nothing when the text is judged, but it is not taken off: the test of
// raising finds the spaces still in the request.
TEST(RaiseBlockerForm, ADescriptionOfOnlyWhiteSpaceCannotBeRaised)
{
    EXPECT_FALSE(app::blockerDescriptionAccepted(""));
    EXPECT_FALSE(app::blockerDescriptionAccepted(" \n\t "));
    EXPECT_TRUE(app::blockerDescriptionAccepted("  Waiting for design "));
}

// ---- The section on a store -----------------------------------------------------------------------

class BlockersSectionTest : public PlanSectionTest {
protected:
    // Each test has its own copy and may change it before it is shown.
    TaskDetail task = withBlockers();

    // Static, so that it can give the member above its first value.
    static TaskDetail withBlockers()
    {
        auto task = planTask();
        // Tests reach these by position: 0 is Blocker 591, 1 is 592, both open, and 2 is 590,
        // already resolved. A change of order here would make them act on the wrong one.
        task.blockers = {planBlocker(591, "Waiting for the badge design", blockersNow - 2h),
                         planBlocker(592, "Waiting for the vendor", blockersNow - 5min),
                         blockerResolved(590, planPerson(1, "Maya Okafor", "MO"), "The server sends it now.")};
        // Written by hand beside the list, so it has to be changed with it where a test depends on
        // it.
        task.openBlockerCount = 2;
        return task;
    }
};

TEST_F(BlockersSectionTest, RaisingClosesTheFormBeforeItsRequestAndSendsTheDescriptionAsTyped)
{
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    ASSERT_NE(section.raiseButton(), nullptr);
    EXPECT_EQ(section.raiseButton()->text(), "Raise a Blocker\u2026");
    section.raiseButton()->click();
    run();
    EXPECT_TRUE(section.raising());
    // The form is found as a child of the button that opens it.
    auto* form = section.raiseButton()->findChild<app::RaiseBlockerForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    form->type(" \n ");
    EXPECT_FALSE(form->confirmButton()->isEnabled());
    // Typing replaces what the form held: the blank text entered before is not in the request
    // checked below.
    form->type("  Waiting on legal  ");
    form->confirmButton()->click();
    // Looked at before run, so the form must already be closed within the click, without waiting
    // for the request or its answer.
    EXPECT_FALSE(form->isVisible());
    run();
    EXPECT_FALSE(section.raising());
    // The spaces on both sides reach the server unchanged.
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/blockers"), R"({"description":"  Waiting on legal  "})");

    // The server's answer carries the whole Task, here with the new Blocker 593 added to it.
    auto answered = task;
    answered.blockers.push_back(planBlocker(593, "  Waiting on legal  ", blockersNow));
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/blockers", 200, planTaskAnswer(answered)));
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"Blocker raised."});
    // The section gets the Task from the store again; the new card and the count of 3 are checked
    // after that.
    section.setTask(storedTask(59));
    ASSERT_NE(section.card(593), nullptr);
    EXPECT_EQ(section.header()->countLabel()->text(), "3");
}

TEST_F(BlockersSectionTest, AFailedRaiseLeavesTheTaskAndTheFormClosed)
{
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    // Opens the form as a click on the button does.
    section.raise();
    run();
    auto* form = section.raiseButton()->findChild<app::RaiseBlockerForm*>();
    ASSERT_NE(form, nullptr);
    form->type("Waiting on legal");
    form->confirmButton()->click();
    run();
    // The refusal carries its own words, and those are what the user is told.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/blockers", 403,
                                   planRefusal("forbidden", "You cannot change this Task.")));
    run();
    EXPECT_EQ(toastMessages(), std::vector<std::string>{"You cannot change this Task."});
    section.setTask(storedTask(59));
    // The two open Blockers of the start are still there, so the failed request has added none.
    EXPECT_EQ(section.shown().open.size(), 2u);
    EXPECT_FALSE(section.raising());
    // A new form starts empty (the closed one has gone by the time anyone can click again).
    QApplication::processEvents();
    section.raise();
    run();
    app::RaiseBlockerForm* again = nullptr;
    // A closed form may still hang under the button, so the new one is recognised by being
    // visible.
    for (auto* made : section.raiseButton()->findChildren<app::RaiseBlockerForm*>())
        if (made->isVisible()) again = made;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "");
}

TEST_F(BlockersSectionTest, TheResolutionNoteIsTheSectionsAndIsEmptiedOnlyBySuccess)
{
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    section.card(591)->resolveButton()->click();
    run();
    ASSERT_EQ(section.resolving(), 591);
    auto* form = section.resolveForm();
    ASSERT_NE(form, nullptr);
    // The note is optional.
    EXPECT_TRUE(form->confirmButton()->isEnabled());
    form->type("The vendor ");
    // Cancelling closes the popover but keeps the note, which the next one to open shows again.
    form->cancelButton()->click();
    run();
    EXPECT_EQ(section.resolving(), std::nullopt);

    // Another card's popover shows the same note.
    section.openResolve(592);
    run();
    ASSERT_NE(section.resolveForm(), nullptr);
    EXPECT_EQ(section.resolveForm()->text(), "The vendor ");
    section.resolveForm()->type("The vendor answered.");
    section.resolveForm()->confirmButton()->click();
    // As with raising, the popover has closed before the request is answered.
    EXPECT_EQ(section.resolving(), std::nullopt);
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/blockers/592/resolution"), R"({"resolution":"The vendor answered."})");
    // The request fails, so the text has to survive for another try.
    ASSERT_TRUE(transport->respond(HTTPMethod::post, "tasks/59/blockers/592/resolution", 500));
    run();
    EXPECT_EQ(section.resolution(), "The vendor answered.");

    section.openResolve(592);
    run();
    // Nothing is typed this time: the note kept from the failed try is the one sent.
    section.resolveForm()->confirmButton()->click();
    run();
    auto answered = task;
    // Position 1 is Blocker 592, the one being resolved.
    answered.blockers[1].resolvedAt = blockersNow;
    answered.blockers[1].resolvedBy = planPerson(9, "Person", "P");
    answered.blockers[1].resolution = "The vendor answered.";
    ASSERT_TRUE(
        transport->respond(HTTPMethod::post, "tasks/59/blockers/592/resolution", 200, planTaskAnswer(answered)));
    run();
    // Success empties the note, so that the next Blocker does not start with the words of this
    // one.
    EXPECT_EQ(section.resolution(), "");
    EXPECT_EQ(toastMessages().back(), "Blocker resolved.");
    section.setTask(storedTask(59));
    EXPECT_EQ(section.card(592), nullptr);
    // Blocker 590, resolved from the start, and now 592.
    EXPECT_EQ(section.shown().resolvedLabel, "2 resolved");
}

TEST_F(BlockersSectionTest, ABlankResolutionIsSentAsNone)
{
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    section.openResolve(591);
    run();
    // A note of white space goes out as null. A description raised with spaces around it is sent
    // as typed, so the two texts are treated differently.
    section.resolveForm()->type("   ");
    section.resolveForm()->confirmButton()->click();
    run();
    EXPECT_EQ(lastBody(HTTPMethod::post, "tasks/59/blockers/591/resolution"), R"({"resolution":null})");
}

TEST_F(BlockersSectionTest, TheResolvedListUnfoldsAndTheFoldOutlivesAnUpdate)
{
    // No open Blocker at all, and neither resolved one has a person. One has a note and the other
    // has none, to show both forms of the line.
    task.blockers = {blockerResolved(590, std::nullopt, "Done."), blockerResolved(589, std::nullopt, std::nullopt)};
    task.openBlockerCount = 0;
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    // With nothing open the header has no count label, so code that reads it has to allow for
    // null.
    EXPECT_EQ(section.header()->countLabel(), nullptr);
    ASSERT_NE(section.resolvedToggle(), nullptr);
    EXPECT_EQ(section.resolvedToggle()->accessibleName(), "2 resolved");
    // The list does not exist until it is unfolded; it is not merely hidden.
    EXPECT_EQ(section.resolvedList(), nullptr);
    // A screen reader hears the fold collapsed, then expanded.
    const auto told = [&] {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(section.resolvedToggle())->state();
        return std::pair<bool, bool>(state.expandable, state.expanded);
    };
    EXPECT_EQ(told(), std::pair(true, false)) << "collapsed";
    section.resolvedToggle()->click();
    ASSERT_NE(section.resolvedList(), nullptr);
    EXPECT_EQ(told(), std::pair(true, true)) << "expanded";
    std::vector<std::string> texts;
    // Two labels belong to each row, the Blocker's words and then the line about its resolution,
    // and the rows follow the order of the list.
    for (auto* label : section.resolvedList()->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Resolved 590", "Resolved by someone: Done.", "Resolved 589",
                                               "Resolved by someone"}));
    auto raised = task;
    raised.blockers.insert(raised.blockers.begin(), planBlocker(600, "New", blockersNow));
    // The update goes straight to the section, without the store, and brings an open Blocker; the
    // list the user unfolded has to stay open through it.
    section.setTask(raised);
    EXPECT_TRUE(section.showsResolved());
    EXPECT_NE(section.card(600), nullptr);
}

TEST_F(BlockersSectionTest, AResolutionBeingTypedStaysWhileBlockersComeAndGo)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.resize(500, 600);
    section.show();
    section.setShowsResolved(true);
    // Row of Blocker 590. The pointer turns null if the row is destroyed, which shows at the end
    // whether it was kept or made again.
    QPointer<QWidget> resolvedRow = section.resolvedList()->findChild<QWidget*>(QStringLiteral("resolvedBlocker"));
    ASSERT_NE(resolvedRow, nullptr);
    section.openResolve(592);
    run();
    app::PlanPopoverForm* form = section.resolveForm();
    ASSERT_NE(form, nullptr);
    form->type("The vendor ans");
    // Kept for comparison after the update: a card made again would have lost the popover and the
    // words being typed in it.
    app::BlockerCard* card = section.card(592);

    // Someone else raises a Blocker and resolves another meanwhile.
    auto changed = task;
    // The insertion at the front moves the others along. The order is now 600, 591, 592, 590, so
    // position 1 on the next line is 591, and the Blocker being written about, 592, stays open.
    changed.blockers.insert(changed.blockers.begin(), planBlocker(600, "Waiting on legal", blockersNow));
    changed.blockers[1].resolvedAt = blockersNow;
    // Taken before the update, after which the section may no longer give out this card although
    // it is still sliding away.
    QPointer<QWidget> resolvedCard = section.card(591);
    section.setTask(changed);
    EXPECT_EQ(section.card(592), card) << "the card keeps its widget";
    EXPECT_EQ(section.resolveForm(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->text(), "The vendor ans");

    // The new card drops in from 6 points above; the resolved one slides 24 points right as it goes.
    QWidget* raised = section.card(600);
    ASSERT_NE(raised, nullptr);
    ASSERT_TRUE(resolvedCard);
    // Step zero sets the motions at their start, where the new card is still invisible and stands
    // at its upper place.
    stepMotions(section, 0);
    EXPECT_EQ(app::motionLookOf(*raised).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*raised).offset, QPointF(0, -6));
    stepMotions(section, 0.5);
    // On its way the card is somewhere strictly between its place and the full 24 points.
    EXPECT_GT(app::motionLookOf(*resolvedCard).offset.x(), 0);
    EXPECT_LT(app::motionLookOf(*resolvedCard).offset.x(), 24);
    stepMotions(section, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(resolvedCard.isNull());
    EXPECT_EQ(app::motionLookOf(*raised), app::MotionLook{});
    ASSERT_TRUE(resolvedRow) << "a resolved row stays as the list grows";
    EXPECT_TRUE(resolvedRow->isVisible());
    // Blocker 590, there from the start, and 591, which has just joined it.
    EXPECT_EQ(section.resolvedList()->findChildren<QWidget*>(QStringLiteral("resolvedBlocker")).size(), 2);
}

// The stack and its cards play as the list of open Blockers changes whatever the Reduce Motion
// setting: a card drops in from 6 points above and slides 24 points right as it goes, on the 0.26 s
// curve. Unfolding the resolved ones, the user's act, takes the short ease-in-out.
TEST_F(BlockersSectionTest, UnderReduceMotionCardsStillDropInAndSlideAwayOnTheListsCurve)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.resize(500, 600);
    section.show();
    // Delivers what showing the section has posted, so the change starts from a settled layout.
    QApplication::sendPostedEvents();
    auto changed = task;
    changed.blockers.insert(changed.blockers.begin(), planBlocker(600, "Waiting on legal", blockersNow));
    // Position 1 after the insertion is Blocker 591, whose card is fetched on the next line.
    changed.blockers[1].resolvedAt = blockersNow;
    QPointer<QWidget> resolvedCard = section.card(591);
    ASSERT_TRUE(resolvedCard);
    section.setTask(changed);
    QWidget* raised = section.card(600);
    ASSERT_NE(raised, nullptr);
    // The setting is on, and still both cards are to take the full 260 ms.
    for (QWidget* card : {raised, resolvedCard.data()})
        EXPECT_EQ(lookChangeDurations(*card), std::vector<int>{260}) << card->objectName().toStdString();
    stepMotions(section, 0);
    EXPECT_EQ(app::motionLookOf(*raised).offset, QPointF(0, -6));
    stepMotions(section, 0.5);
    // The looks follow the curve and not the time. If the curve stood at 0.9 half way, the new
    // card would have opacity 0.9 and be 0.6 points too high, while the old one would have opacity
    // 0.1 and be 21.6 points to the right.
    const double eased = Tokens::Motion::easeOutStrong.value(0.5);
    EXPECT_NEAR(app::motionLookOf(*raised).opacity, eased, 0.02);
    EXPECT_NEAR(app::motionLookOf(*resolvedCard).opacity, 1 - eased, 0.02);
    EXPECT_NEAR(app::motionLookOf(*raised).offset.y(), -6 * (1 - eased), 0.2);
    EXPECT_NEAR(app::motionLookOf(*resolvedCard).offset.x(), 24 * eased, 0.5);
    stepMotions(section, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(resolvedCard.isNull());

    section.setShowsResolved(true);
    ASSERT_NE(section.resolvedList(), nullptr);
    EXPECT_FALSE(section.resolvedList()->findChildren<QWidget*>(QStringLiteral("resolvedBlocker")).empty());
    // Unfolding uses its own length of 120 ms and not the 260 of the cards.
    EXPECT_EQ(lookChangeDurations(*section.resolvedList()), std::vector<int>{120});

    // The header's count of open Blockers rolls with the stack, on its curve too.
    auto raisedAgain = changed;
    // Blockers 600 and 592 were open; 601 makes three, so the count has to change its text.
    raisedAgain.blockers.insert(raisedAgain.blockers.begin(), planBlocker(601, "Waiting on the printer", blockersNow));
    auto* count = section.header()->countLabel();
    ASSERT_NE(count, nullptr);
    const QString before = count->text();
    section.setTask(raisedAgain);
    EXPECT_NE(count->text(), before);
    EXPECT_EQ(runningDurations(*count), std::vector<int>{260});
}

// An open Blocker whose description grows on the server takes its new line on the stack's curve:
// the card grows and what follows glides while the words cross-fade where they stand, with or
// without Reduce Motion.
TEST_F(BlockersSectionTest, ADescriptionThatGrowsTakesItsNewLineAsWhatFollowsGlides)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        // Built here and given to the section directly; this test needs neither the store nor the
        // transport.
        auto shown = planTask();
        shown.blockers = {planBlocker(700, "Waiting on legal", blockersNow)};
        QWidget host;
        auto* section = new app::BlockersSection(*model, shown, &host);
        // A widget under the section, whose place tells how the room above it opens.
        QWidget* below = withNeighbourBelow(host, *section, 40);
        host.resize(420, 600);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        auto* card = section->card(700);
        ASSERT_NE(card, nullptr);
        // Measured before the change, to show afterwards that the longer text really took more
        // room.
        const int tall = card->height();
        // Long enough to wrap at the host's width of 420; a text that stayed on one line would
        // move nothing.
        shown.blockers[0].description = "Waiting on legal to read the vendor's contract, sign its data annex and send "
                                        "the keys back to the team by the end of the week";
        std::vector<double> path;
        // Plays the change and calls the second function as it goes. What it gives back are the
        // faults it noticed, so an empty list is the pass. The neighbour is followed by where it
        // is drawn, which during a glide can differ from where the layout has put it.
        const auto found = watchChange(
            host, *executor, [&] { section->setTask(shown); },
            [&] { path.push_back(app::LayoutMotion::drawnAt(*below).y()); }, reduced);
        EXPECT_EQ(found, std::vector<std::string>());
        // The same card takes the new words; it is not replaced by another.
        EXPECT_EQ(section->card(700), card);
        EXPECT_GT(card->height(), tall) << "the new words take another line";
        // With fewer than three places a glide could not be told from a jump.
        ASSERT_GE(path.size(), 3u);
        EXPECT_GT(path.back() - path.front(), 10);
        EXPECT_TRUE(glidesAlong(path)) << ::testing::PrintToString(path);
    }
}

// Folding plays as unfolding does: the list fades where it stood as its room closes on the curve
// with what follows gliding up, and the chevron is the same one both ways, turning. The fold keeps
// the keyboard and says whether it is open.
TEST_F(BlockersSectionTest, TheResolvedListFoldsAsItUnfoldsAndItsChevronTurnsBothWays)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    // A second resolved Blocker gives the list two rows.
    task.blockers.push_back(blockerResolved(589, std::nullopt, "Signed."));
    showTask(task);
    QWidget host;
    auto* section = new app::BlockersSection(*model, storedTask(59), &host);
    QWidget* below = withNeighbourBelow(host, *section, 40);
    host.resize(500, 700);
    host.show();
    // The key presses below need the keyboard in this window.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::sendPostedEvents();
    // Held as QPointers to find out, after both directions, whether the button and its chevron are
    // still the ones that were there at the start.
    const QPointer<app::PlanPlainButton> toggle = section->resolvedToggle();
    ASSERT_NE(toggle, nullptr);
    toggle->setFocus(Qt::TabFocusReason);
    const QPointer<app::DisclosureChevron> chevron = toggle->findChild<app::DisclosureChevron*>();
    ASSERT_NE(chevron, nullptr);
    const auto told = [&] { return QAccessible::queryAccessibleInterface(toggle)->state().expanded; };

    // The order is fixed: folding starts from the list that unfolding has opened.
    for (const bool unfolding : {true, false}) {
        SCOPED_TRACE(unfolding ? "unfolding" : "folding");
        const int from = below->y();
        // Null when unfolding starts, since the list is made by the key press and picked up right
        // after it. When folding, it is the list about to go.
        QPointer<QWidget> list = section->resolvedList();
        std::vector<double> turns;
        std::vector<int> places;
        int listSeenFading = 0;
        EXPECT_EQ(watchChange(
                      host, *executor,
                      [&] {
                          QTest::keyClick(toggle, Qt::Key_Space);
                          if (!list) list = section->resolvedList();
                      },
                      [&] {
                          if (chevron) turns.push_back(chevron->turn());
                          places.push_back(below->y());
                          // Folding, the list fades where it stood through its picture, over the
                          // room closing under it.
                          const QWidget* seen = list && list->isVisible() ? list.data() : seenLeavingPicture(host);
                          // Frames close to invisible or to fully shown are left out, so that only
                          // true in-between stages count as fading.
                          if (seen && drawnOpacity(*seen) > 0.05 && drawnOpacity(*seen) < 0.95) ++listSeenFading;
                      }),
                  std::vector<std::string>{});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(toggle);
        EXPECT_EQ(section->resolvedToggle(), toggle.data()) << "the fold line is the same button";
        EXPECT_TRUE(toggle->hasFocus());
        EXPECT_EQ(told(), unfolding);
        ASSERT_TRUE(chevron) << "the chevron is not made again";
        EXPECT_EQ(toggle->findChild<app::DisclosureChevron*>(), chevron.data());
        // A turn of 1 is open and 0 is closed; the frames seen on the way must include something
        // in between.
        EXPECT_EQ(chevron->turn(), unfolding ? 1 : 0);
        EXPECT_TRUE(std::any_of(turns.begin(), turns.end(), [](double turn) { return turn > 0.1 && turn < 0.9; }))
            << "the chevron turns";
        const int to = below->y();
        EXPECT_EQ(unfolding, to > from);
        // The product is positive for a place strictly between the two ends, whichever way it
        // goes. From 100 to 160, a place of 130 gives 30 times 30; from 160 to 100 it gives minus
        // 30 times minus 30.
        EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                [&](int y) { return y != from && y != to && (y - from) * (to - y) > 0; }))
            << "what follows glides";
        EXPECT_GT(listSeenFading, 3) << "the list is seen fading";
        EXPECT_EQ(section->resolvedList() != nullptr, unfolding);
        if (!unfolding) EXPECT_TRUE(list.isNull()) << "the list goes once it has faded";
    }
}

// Unfolding reveals whole rows: while the list's room opens, a resolved row whose line takes two
// lines in a narrow section is either not yet seen or seen whole, never cut by the room's edge.
TEST_F(BlockersSectionTest, TheResolvedRowsUnfoldWholeWhileTheirRoomOpens)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    task.blockers.push_back(blockerResolved(589, std::nullopt,
                                            "Signed off by the airport's legal team after the second review of the gate "
                                            "signs, with the changes the client asked for."));
    showTask(task);
    QWidget host;
    auto* section = new app::BlockersSection(*model, storedTask(59), &host);
    withNeighbourBelow(host, *section, 40);
    // Narrow on purpose, so that the long resolution wraps.
    host.resize(320, 700);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QApplication::sendPostedEvents();

    int framesSeen = 0;
    int cutFrames = 0;
    std::string cut;
    bool twoLines = false;
    EXPECT_EQ(watchChange(
                  host, *executor, [&] { section->setShowsResolved(true); },
                  [&] {
                      QWidget* list = section->resolvedList();
                      // There is no list before the change makes it, and such a frame says nothing
                      // about rows.
                      if (!list || !list->isVisible()) return;
                      ++framesSeen;
                      bool whole = true;
                      for (auto* row : list->findChildren<QWidget*>(QStringLiteral("resolvedBlocker"))) {
                          // Checks that the case is the one meant, a row of two lines. With a line
                          // spacing of 16 the text must be higher than 30, which one line of 16 is
                          // not and two lines of 32 are; the 2 taken off allows for small
                          // differences.
                          for (auto* text : row->findChildren<QLabel*>())
                              twoLines = twoLines || text->heightForWidth(text->width()) >
                                                         2 * text->fontMetrics().lineSpacing() - 2;
                          const auto [drawn, visible] = drawnPart(*row);
                          // A row that is practically transparent may be cut, as nobody sees it;
                          // otherwise the visible part has to equal the whole row.
                          if (drawnOpacity(*row) < 0.01 || visible == drawn) continue;
                          whole = false;
                          cut = std::to_string(visible.height()) + " of " + std::to_string(drawn.height()) +
                                " points seen at opacity " + std::to_string(drawnOpacity(*row));
                      }
                      // Adds one for a frame with a cut row, however many rows were cut in it.
                      cutFrames += !whole;
                  }),
              std::vector<std::string>{});
    EXPECT_TRUE(twoLines) << "a resolved row takes two lines";
    // Guards against passing because the list was hardly seen at all.
    EXPECT_GT(framesSeen, 3);
    EXPECT_EQ(cutFrames, 0) << "a row is drawn cut mid-motion: " << cut;
}

// A Blocker resolved moves the stack on its 0.26 s curve whatever the Reduce Motion setting, the fold
// line with it: when the last open one goes, the line that counts the resolved ones fades in as the
// card slides away; when the line counts one more, the card's room closes as what follows glides up.
TEST_F(BlockersSectionTest, AResolvedBlockerMovesTheStackAndTheResolvedLineWithIt)
{
    // One open Blocker and none resolved, so there is no fold line yet.
    auto lastOpen = planTask();
    lastOpen.blockers = {planBlocker(591, "Waiting for the badge design", blockersNow - 2h)};
    const struct {
        const char* name;
        TaskDetail before;
        // Whether the fold line appears with the change or was already there and merely counts one
        // more.
        bool lineComes;
    } cases[] = {
        {"the last open Blocker is resolved", lastOpen, true},
        {"one of two is resolved beside one resolved before", task, false},
    };
    for (const auto& c : cases)
        for (const bool reduce : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reduce ? ", under Reduce Motion" : ""));
            app::ManualReduceMotion setting(reduce, QApplication::instance());
            QWidget host;
            auto* section = new app::BlockersSection(*model, c.before, &host);
            withNeighbourBelow(host, *section, 40);
            host.resize(500, 600);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            QApplication::sendPostedEvents();
            // Makes sure of the starting point: no fold line where one is to come, and one where
            // it is to be updated.
            ASSERT_EQ(section->resolvedToggle() == nullptr, c.lineComes);
            auto resolved = c.before;
            // Position 0 is Blocker 591 in both cases. Setting the time alone is enough to make it
            // a resolved one.
            resolved.blockers[0].resolvedAt = blockersNow;
            std::vector<int> lengths;
            std::vector<double> seen;
            auto found = watchChange(
                host, *executor,
                [&] {
                    section->setTask(resolved);
                    ASSERT_NE(section->resolvedToggle(), nullptr);
                    // Read right after the change, while the animations it started are still
                    // running.
                    lengths = lookChangeDurations(*section->resolvedToggle());
                },
                [&] {
                    if (auto* toggle = section->resolvedToggle(); toggle && toggle->isVisible())
                        seen.push_back(drawnOpacity(*toggle));
                },
                reduce);
            // The resolved card slides away whatever the setting; nothing else may travel.
            const auto slides = std::erase_if(found, [](const std::string& finding) {
                return finding.starts_with("travels ") && finding.find("BlockerCard") != std::string::npos;
            });
            // The findings about the card's slide have been taken out and counted. Under Reduce
            // Motion there is exactly one, as watchChange reports travel there; with full motion
            // there is none. Whatever is left is a fault, which the next line rules out.
            EXPECT_EQ(slides, reduce ? 1U : 0U);
            EXPECT_EQ(found, std::vector<std::string>{});
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), 1);
            // A line that was there before has no entrance to check.
            if (!c.lineComes) continue;
            EXPECT_EQ(lengths, std::vector<int>{260});
            // Low in the first frame and seen part way later, so the line fades in and does not
            // switch on.
            EXPECT_LT(seen.front(), 0.2) << "it is not there at once";
            EXPECT_TRUE(
                std::any_of(seen.begin(), seen.end(), [](double opacity) { return opacity > 0.3 && opacity < 0.9; }));
        }
}

TEST_F(BlockersSectionTest, AViewerSeesCardsAndTheFoldButNoButtons)
{
    task.permissions.canEdit = false;
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    EXPECT_EQ(section.raiseButton(), nullptr);
    // The section is never shown in this test, so plain visibility would be false for everything.
    // This asks whether the button would be seen if its card were.
    EXPECT_FALSE(section.card(591)->resolveButton()->isVisibleTo(section.card(591)));
    EXPECT_NE(section.resolvedToggle(), nullptr);
    // Opening by code is refused as well: a viewer gets no form by either way, not just no button.
    section.openResolve(591);
    section.raise();
    run();
    EXPECT_EQ(section.resolveForm(), nullptr);
    EXPECT_FALSE(section.raising());
}

// Each card's "Resolve…" tells the Blocker it resolves, whose words are then heard with it alone;
// a viewer, who has no button, hears them as the card's text.
TEST_F(BlockersSectionTest, EachResolveButtonTellsItsBlocker)
{
    showTask(task);
    app::BlockersSection section(*model, storedTask(59));
    section.show();
    const auto described = [&](std::int64_t id) {
        return QAccessible::queryAccessibleInterface(section.card(id)->resolveButton())->text(QAccessible::Description);
    };
    // Finds the label by its words and asks whether a screen reader gets it. False also when no
    // label has these words, so a check that it is false does not prove the label exists.
    const auto textHeard = [&](std::int64_t id, const QString& words) {
        for (QLabel* label : section.card(id)->findChildren<QLabel*>())
            if (label->text() == words) return !QAccessible::queryAccessibleInterface(label)->state().invisible;
        return false;
    };
    EXPECT_EQ(described(591), "Waiting for the badge design");
    EXPECT_EQ(described(592), "Waiting for the vendor");
    // The button already tells these words, and hearing them from the card too would say them
    // twice.
    EXPECT_FALSE(textHeard(591, QStringLiteral("Waiting for the badge design")));

    auto edited = task;
    // Position 1 is Blocker 592. The button's description has to follow the edit and not keep the
    // words it was made with.
    edited.blockers[1].description = "Waiting for the vendor's quote";
    showTask(edited);
    section.setTask(storedTask(59));
    EXPECT_EQ(described(592), "Waiting for the vendor's quote");

    // The same section turns into a viewer's: with the button gone, the words have to become
    // readable on the card again.
    edited.permissions.canEdit = false;
    showTask(edited);
    section.setTask(storedTask(59));
    EXPECT_TRUE(textHeard(591, QStringLiteral("Waiting for the badge design")));
}

} // namespace
} // namespace kestrove::test
