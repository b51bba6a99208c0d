#include "Kestrove/Dashboard/FocusPanel.h"

#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Dashboard/DecisionRow.h"
#include "Kestrove/Dashboard/FocusPanelModel.h"
#include "Kestrove/Dashboard/TaskLine.h"
#include "tests/Kestrove/Brief/BriefTestSupport.h"
#include "tests/Kestrove/Controls/CrossFadeFrames.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Dashboard/OverviewPanelsTestSupport.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/WatchChange.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace kestrove::test {
namespace {

using app::OverviewSignal;

class FocusPanelView : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
    }
    void TearDown() override
    {
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    app::FocusPanel* panel(OverviewSignal focus)
    {
        auto* made = new app::FocusPanel(*model, {focus}, window.get());
        auto* column = new QVBoxLayout(window.get());
        column->addWidget(made);
        window->resize(900, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return made;
    }
    void waiting(int items)
    {
        Inbox inbox;
        for (int index = 0; index < items; ++index)
            inbox.items.push_back(briefInboxItem("item-" + std::to_string(index), InboxKind::clientRequest, std::nullopt));
        model->store()->setReceivedInbox(inbox);
    }
    // Three items wait on the user and one Project has two Tasks in review.
    void waitingAndInReview()
    {
        waiting(3);
        Overview overview;
        overview.projects.resize(1);
        overview.projects[0].id = 7;
        model->store()->setOverview(overview);
        model->store()->setTaskLists({{7, {overviewTask(3, StageCategory::review), overviewTask(5, StageCategory::review)}}});
    }
    static void clickMiddle(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }
    static std::vector<std::string> rowKeys(const app::FocusPanel& shown)
    {
        std::vector<std::string> keys;
        for (auto* row : shown.decisionRows()) keys.push_back(row->item().key + (row->primary() ? "*" : ""));
        return keys;
    }
};

TEST_F(FocusPanelView, DecisionRowsOpenTheirItemAndTheFirstWaitingOneIsPrimary)
{
    waiting(7);
    auto* shown = panel(OverviewSignal::decisions);
    EXPECT_EQ(rowKeys(*shown),
              (std::vector<std::string>{"item-0*", "item-1", "item-2", "item-3", "item-4", "item-5"}));
    EXPECT_EQ(shown->count()->text(), "7");
    ASSERT_NE(shown->moreWaiting(), nullptr);
    EXPECT_TRUE(shown->moreWaiting()->isVisibleTo(shown));
    EXPECT_EQ(shown->moreWaiting()->text(), "1 more waiting on you");
    // Read, and reached by Tab, under the rows where it stands.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(shown->moreWaiting()->parentWidget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->child(list->childCount() - 1)->object(), shown->moreWaiting());
    QWidget* after = shown->decisionRows().back()->nextInFocusChain();
    while (after && !((after->focusPolicy() & Qt::TabFocus) && after->isVisibleTo(shown))) after = after->nextInFocusChain();
    EXPECT_EQ(after, shown->moreWaiting()) << "Tab goes from the last row to the line under it";

    clickMiddle(shown->decisionRows()[2]);
    EXPECT_EQ(model->focusedInboxKey(), "item-2");
    EXPECT_EQ(model->destination(), app::Destination::decisions());

    // The first item is answered: the rest move up and the next one becomes primary in its row.
    auto* kept = shown->decisionRows()[2];
    auto* next = shown->decisionRows()[1];
    Inbox rest;
    for (int index = 1; index < 7; ++index)
        rest.items.push_back(briefInboxItem("item-" + std::to_string(index), InboxKind::clientRequest, std::nullopt));
    model->store()->setReceivedInbox(rest);
    run();
    EXPECT_EQ(rowKeys(*shown),
              (std::vector<std::string>{"item-1*", "item-2", "item-3", "item-4", "item-5", "item-6"}));
    EXPECT_EQ(shown->decisionRows()[1], kept) << "a row that stays keeps its view";
    EXPECT_EQ(shown->decisionRows()[0], next);
    EXPECT_EQ(next->content().action, app::DecisionRowAction::primaryButton);
    ASSERT_NE(next->actionButton(), nullptr);
    clickMiddle(next->actionButton());
    EXPECT_EQ(model->focusedInboxKey(), "item-1");
    EXPECT_EQ(shown->count()->text(), "6");
    EXPECT_FALSE(shown->moreWaiting()->isVisibleTo(shown)) << "six items need no more-waiting button";
}

TEST_F(FocusPanelView, RowsThatStayKeepTheirPlaceWhileOthersArriveAndLeave)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    waiting(3);
    auto* shown = panel(OverviewSignal::decisions);
    auto* kept = shown->decisionRows()[1];
    Inbox next;
    next.items = {briefInboxItem("item-0", InboxKind::clientRequest, std::nullopt),
                  briefInboxItem("new", InboxKind::clientRequest, std::nullopt),
                  briefInboxItem("item-1", InboxKind::clientRequest, std::nullopt)};
    model->store()->setReceivedInbox(next);
    EXPECT_EQ(rowKeys(*shown), (std::vector<std::string>{"item-0*", "new", "item-1"}));
    EXPECT_EQ(shown->decisionRows()[2], kept);
    // The new row drops in from 6 points above.
    app::DecisionRow* arrived = shown->decisionRows()[1];
    stepMotions(*shown, 0);
    EXPECT_EQ(app::motionLookOf(*arrived).opacity, 0);
    EXPECT_EQ(app::motionLookOf(*arrived).offset, QPointF(0, -6));
    stepMotions(*shown, 1);
    EXPECT_EQ(app::motionLookOf(*arrived), app::MotionLook{});
}

TEST_F(FocusPanelView, SeeAllAndTheMoreWaitingButtonGoToDecisions)
{
    waiting(8);
    for (const char* name : {"seeAll", "moreWaiting"}) {
        model->navigate(app::Destination::overview());
        auto* shown = panel(OverviewSignal::decisions);
        auto* target = shown->findChild<app::StyledButton*>(QString::fromUtf8(name));
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isVisibleTo(shown)) << name;
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_EQ(model->destination(), app::Destination::decisions()) << name;
        window = std::make_unique<QWidget>();
    }
}

TEST_F(FocusPanelView, TaskLinesOpenTheirTaskAndAChangedSignalReplacesTheList)
{
    Overview overview;
    overview.projects.resize(2);
    overview.projects[0].id = 7;
    overview.projects[0].name = "Gate displays";
    overview.projects[1].id = 8;
    model->store()->setOverview(overview);
    auto blocked = overviewTask(4, StageCategory::inProgress);
    blocked.openBlockerCount = 2;
    model->store()->setTaskLists({{7, {overviewTask(3, StageCategory::review), blocked, overviewTask(5, StageCategory::review)}}});

    auto* shown = panel(OverviewSignal::inReview);
    ASSERT_EQ(shown->taskLines().size(), 2u);
    EXPECT_FALSE(shown->taskLines()[0]->showsDivider());
    EXPECT_TRUE(shown->taskLines()[1]->showsDivider());
    EXPECT_EQ(shown->taskLines()[0]->content().projectName, "Gate displays");
    EXPECT_EQ(shown->count()->text(), "2");
    // The title heads what lies behind the signal, its count heard with it.
    const AccessibleRead title = accessibleRead(*shown->title());
    EXPECT_EQ(title.role, QAccessible::Heading);
    EXPECT_EQ(title.name.toStdString(), "In review, 2");
    EXPECT_FALSE(shown->seeAll()->isVisibleTo(shown));
    clickMiddle(shown->taskLines()[1]);
    EXPECT_EQ(model->path(), (std::vector<app::TaskRoute>{{5}}));

    shown->setInputs({OverviewSignal::blocked});
    EXPECT_EQ(shown->title()->text(), "Blocked");
    ASSERT_EQ(shown->taskLines().size(), 1u);
    EXPECT_EQ(shown->taskLines()[0]->content().blockers, "2 Blockers");

    // Project 8's list arrives with a blocked Task: it joins after Project 7's, whose blocked Task
    // gains a Blocker meanwhile and shows it in the same line.
    app::TaskLine* first = shown->taskLines()[0];
    auto later = overviewTask(9, StageCategory::backlog);
    later.openBlockerCount = 1;
    model->store()->editTaskLists([&](auto& lists) {
        lists[8] = {later};
        lists[7][1].openBlockerCount = 3;
    });
    ASSERT_EQ(shown->taskLines().size(), 2u);
    EXPECT_EQ(shown->taskLines()[0], first);
    EXPECT_EQ(first->content().blockers, "3 Blockers");
    EXPECT_EQ(shown->taskLines()[1]->content().identifier, "GD-9");

    shown->setInputs({OverviewSignal::unconfirmed});
    EXPECT_TRUE(shown->taskLines().empty());
    auto* empty = dynamic_cast<app::EmptyState*>(shown->list());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), "Every position shown is confirmed.");
    EXPECT_FALSE(shown->count()->isVisibleTo(shown));
}

// A newer record of a Task under the pointer keeps its line and the words in it, hovered, and
// changes what they say in place, as a user sees nothing made again; only another count of
// Blockers is another pill, and without an open one there is none.
TEST_F(FocusPanelView, ANewerRecordOfATaskChangesItsLineInPlace)
{
    Overview overview;
    overview.projects.resize(1);
    overview.projects[0].id = 7;
    overview.projects[0].name = "Gate displays";
    model->store()->setOverview(overview);
    model->store()->setTaskLists({{7, {overviewTask(3, StageCategory::review)}}});
    auto* shown = panel(OverviewSignal::inReview);
    ASSERT_EQ(shown->taskLines().size(), 1u);
    const QPointer<app::TaskLine> line = shown->taskLines()[0];
    QEnterEvent enter(QPointF(5, 5), line->mapToGlobal(QPointF(5, 5)), line->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(line, &enter);
    app::HoverHighlight* highlight = nullptr;
    for (QObject* child : line->children())
        if (auto* found = dynamic_cast<app::HoverHighlight*>(child)) highlight = found;
    ASSERT_TRUE(highlight && highlight->hovered());
    const auto labelSaying = [&](const QString& text) {
        QPointer<QLabel> said;
        for (auto* label : line->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(line)) said = label;
        return said;
    };
    const QPointer<QLabel> title = labelSaying(QStringLiteral("Task 3"));
    const QPointer<QLabel> identifier = labelSaying(QStringLiteral("GD-3"));
    ASSERT_TRUE(title && identifier);

    EXPECT_EQ(watchChange(*window, *executor,
                          [&] {
                              model->store()->editTaskLists([](auto& lists) {
                                  lists[7][0].title = "Task 3 before the board meets";
                                  lists[7][0].confidence.message = "Waiting on the vendor";
                              });
                          }),
              std::vector<std::string>{});
    ASSERT_TRUE(line && title && identifier);
    EXPECT_EQ(shown->taskLines()[0], line.data());
    EXPECT_TRUE(highlight->hovered()) << "the line keeps its hover";
    EXPECT_EQ(title->text(), QStringLiteral("Task 3 before the board meets"));
    EXPECT_TRUE(labelSaying(QStringLiteral("Waiting on the vendor")));
    EXPECT_TRUE(labelSaying(QStringLiteral("\u00B7"))) << "the message follows the Project after its separator";

    const auto pills = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList shownPills;
        for (auto* widget : line->findChildren<QWidget*>())
            if (dynamic_cast<app::StatusPill*>(widget) && widget->isVisibleTo(line))
                shownPills << widget->accessibleName();
        shownPills.sort();
        return shownPills;
    };
    model->store()->editTaskLists([](auto& lists) { lists[7][0].openBlockerCount = 2; });
    ASSERT_TRUE(line && title);
    EXPECT_EQ(pills(), (QStringList{QStringLiteral("2 Blockers"), QStringLiteral("Stage")}));
    model->store()->editTaskLists([](auto& lists) { lists[7][0].openBlockerCount = 0; });
    ASSERT_TRUE(line && title);
    EXPECT_EQ(pills(), QStringList{QStringLiteral("Stage")}) << "without an open Blocker no pill says so";
}

// A newer record that asks a row of the panel for another part (a decision row that becomes the
// first, a Task line's other stage, owners or count of Blockers) keeps the row: the part it showed
// fades out where it stood as the new one fades in, on the row's short curve, or on the ease-in-out
// under Reduce Motion.
TEST_F(FocusPanelView, ANewRecordsOtherPartsCrossFadeInTheRowThatShowsIt)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    app::setMotionExecutor(*window, executor);
    waiting(6);
    Overview overview;
    overview.projects.resize(1);
    overview.projects[0].id = 7;
    model->store()->setOverview(overview);
    TaskSummary blockedTask = overviewTask(3, StageCategory::review);
    blockedTask.openBlockerCount = 2;
    model->store()->setTaskLists({{7, {blockedTask}}});
    auto* column = new QVBoxLayout(window.get());
    auto* decisions = new app::FocusPanel(*model, {OverviewSignal::decisions}, window.get());
    auto* blocked = new app::FocusPanel(*model, {OverviewSignal::blocked}, window.get());
    column->addWidget(decisions);
    column->addWidget(blocked);
    column->addStretch(1);
    window->resize(900, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    const auto editTask = [this](std::function<void(TaskSummary&)> edit) {
        return [this, edit] { model->store()->editTaskLists([&](auto& lists) { edit(lists[7][0]); }); };
    };
    struct Change {
        const char* name;
        // The row that shows the change, before it is made.
        std::function<QWidget*()> row;
        // Each call changes the part again.
        std::function<void()> make;
    };
    const auto line = [blocked]() -> QWidget* { return blocked->taskLines().at(0); };
    const std::vector<Change> changes = {
        {"the next decision becomes the first", [decisions]() -> QWidget* { return decisions->decisionRows().at(1); },
         [this] {
             Inbox rest = *model->store()->inbox();
             rest.items.erase(rest.items.begin());
             model->store()->setReceivedInbox(rest);
         }},
        {"stage", line, editTask([](TaskSummary& task) {
             task.stage = task.stage.category == StageCategory::review ? Stage{2, "Doing", StageCategory::inProgress, 0}
                                                                        : Stage{3, "Stage", StageCategory::review, 0};
         })},
        {"owners", line, editTask([](TaskSummary& task) {
             task.primaryOwner = task.primaryOwner.id == 41 ? Person{} : Person{41, "Grace Hopper", "GH", ActorKind::human};
         })},
        {"Blockers", line, editTask([](TaskSummary& task) { task.openBlockerCount = 5 - task.openBlockerCount; })},
        // The pill's words change their width ("2 Blockers", "1 Blocker"): the title beside it takes
        // its new width on the pill's curve.
        {"Blockers of another width", line,
         editTask([](TaskSummary& task) { task.openBlockerCount = task.openBlockerCount == 1 ? 2 : 1; })},
    };
    // The parts that came into `row` since `before`: new widgets shown in a widget that was there.
    const auto partsThatCame = [](QWidget& row, const std::set<QWidget*>& before) {
        std::vector<QPointer<QWidget>> came;
        for (auto* widget : row.findChildren<QWidget*>())
            if (!before.contains(widget) && before.contains(widget->parentWidget()) && widget->isVisibleTo(&row) &&
                widget->objectName() != QStringLiteral("leavingPicture"))
                came.emplace_back(widget);
        return came;
    };
    for (const bool reduced : {false, true}) {
        reduce.setOn(reduced);
        for (const auto& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (reduced ? " under Reduce Motion" : ""));
            const QPointer<QWidget> row = change.row();
            ASSERT_TRUE(row);
            bool faded = false;
            EXPECT_EQ(watchChange(
                          *window, *executor, change.make,
                          [&] { faded = faded || (row && leavingPicture(*row)); }, reduced),
                      std::vector<std::string>{});
            EXPECT_TRUE(faded) << "what the row showed fades where it stood";
            ASSERT_TRUE(row && row->isVisible()) << "the row stays";

            const QPointer<QWidget> next = change.row();
            ASSERT_TRUE(next);
            std::set<QWidget*> before{next.data()};
            for (auto* widget : next->findChildren<QWidget*>()) before.insert(widget);
            change.make();
            QApplication::sendPostedEvents();
            const auto came = partsThatCame(*next, before);
            ASSERT_EQ(came.size(), 1u);
            EXPECT_EQ(lookChangeDurations(*came[0]), std::vector<int>{120});
            stepLookChanges(*came[0], 0.5);
            const auto& curve = reduced ? app::Animation::reducedMotion().curve : Tokens::Motion::easeOutGentle;
            EXPECT_NEAR(app::motionLookOf(*came[0]).opacity, curve.value(0.5), 0.02);
            stepMotions(*window, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Answering the first decision makes the next row the first: its primary button, wider than the
// plain words it follows, takes its room as the words beside it make way on the curve, so nothing
// in the row jumps.
TEST_F(FocusPanelView, TheRowThatBecomesTheFirstMakesRoomForItsButtonOnTheCurve)
{
    app::ManualReduceMotion reduce(false, QApplication::instance());
    app::setMotionExecutor(*window, executor);
    waiting(3);
    Inbox inbox = *model->store()->receivedInbox();
    for (auto& item : inbox.items) item.actionLabel = "Read the request";
    model->store()->setReceivedInbox(inbox);
    auto* shown = panel(OverviewSignal::decisions);
    QApplication::sendPostedEvents();
    const QPointer<app::DecisionRow> next = shown->decisionRows().at(1);
    inbox.items.erase(inbox.items.begin());
    EXPECT_EQ(watchChange(*window, *executor, [&] { model->store()->setReceivedInbox(inbox); }),
              std::vector<std::string>{});
    ASSERT_EQ(shown->decisionRows().front(), next.data());
    EXPECT_TRUE(next->primary());
}

// What a user sees as the focus moves: the title's words cross-fade, the count beside them glides to
// its new place, and the panel's height and what follows it move on the change's curve.
TEST_F(FocusPanelView, AChangeOfFocusCrossFadesTheTitleAndMovesWhatFollowsOnTheCurve)
{
    app::ManualReduceMotion still(false, QApplication::instance());
    app::setMotionExecutor(*window, executor);
    waitingAndInReview();
    auto* shown = panel(OverviewSignal::decisions);
    auto* follows = new QWidget(window.get());
    follows->setFixedHeight(30);
    auto* column = static_cast<QVBoxLayout*>(window->layout());
    column->addWidget(follows);
    column->addStretch(1);
    QApplication::sendPostedEvents();

    for (const OverviewSignal focus : {OverviewSignal::inReview, OverviewSignal::unconfirmed, OverviewSignal::decisions}) {
        SCOPED_TRACE(static_cast<int>(focus));
        EXPECT_EQ(watchChange(*window, *executor, [&] { shown->setInputs({focus}); }), std::vector<std::string>{});
    }

    const QPoint countWas = shown->count()->pos();
    shown->setInputs({OverviewSignal::inReview});
    QApplication::sendPostedEvents();
    stepMotions(*shown, 0.5);
    QLabel* gone = nullptr;
    for (auto* picture : shown->findChildren<QLabel*>(QStringLiteral("leavingPicture"), Qt::FindDirectChildrenOnly))
        if (picture->geometry().topLeft() == shown->title()->pos()) gone = picture;
    ASSERT_NE(gone, nullptr) << "the words that go fade where they stood";
    EXPECT_GT(app::motionLookOf(*gone).opacity, 0);
    EXPECT_LT(app::motionLookOf(*shown->title()).opacity, 1);
    const double countDrawn = shown->count()->x() + app::motionLookOf(*shown->count()).offset.x();
    EXPECT_LT(countDrawn, countWas.x()) << "the count glides after the shorter title";
    EXPECT_GT(countDrawn, shown->count()->x());
}

// The count beside the title takes its new number with it as the focus moves: the old number fades
// out over the count as it is drawn, gliding with it, while the new one fades in, Reduce Motion or
// not (the change only fades).
TEST_F(FocusPanelView, TheCountCrossFadesToItsNewNumberAsTheFocusMoves)
{
    app::setMotionExecutor(*window, executor);
    waitingAndInReview();
    auto* shown = panel(OverviewSignal::decisions);
    QApplication::sendPostedEvents();
    for (const bool reduced : {false, true}) {
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const auto& change : {std::pair{OverviewSignal::inReview, "2"}, std::pair{OverviewSignal::decisions, "3"}}) {
            const OverviewSignal focus = change.first;
            const char* number = change.second;
            SCOPED_TRACE(std::string(reduced ? "under Reduce Motion, to " : "to ") + number);
            QLabel& count = *shown->count();
            // How opaque the old number and the count are drawn, from the frame of the change on.
            std::vector<InkSeen> seen;
            bool changed = false;
            watchChange(*window, *executor, [&] { shown->setInputs({focus}); changed = true; }, [&] {
                if (!changed) return;
                auto* old = static_cast<app::ScreenSnapshot*>(app::fadingTextOf(count));
                const bool drawn = old && old->isVisible();
                if (drawn && !seen.empty()) EXPECT_EQ(drawnPart(*old).drawn, drawnPart(count).drawn) << "frame " << seen.size();
                seen.push_back({drawn ? old->opacity() : 0, drawnOpacity(count)});
            });
            EXPECT_EQ(count.text(), QString::fromUtf8(number));
            EXPECT_TRUE(crossFades(seen)) << describeInk(seen);
        }
    }
}

// The store bringing rows to an empty list, or taking its last, changes the list's kind: the one
// that goes fades where it stood as the other fades in, and what follows the panel moves on the
// curve (at once under Reduce Motion). Empty words that stay the same are kept.
TEST_F(FocusPanelView, AListOfAnotherKindFromTheStoreCrossFadesAndTheEmptyWordsThatStayAreKept)
{
    app::setMotionExecutor(*window, executor);
    auto* shown = panel(OverviewSignal::decisions);
    auto* follows = new QWidget(window.get());
    follows->setObjectName(QStringLiteral("follows"));
    follows->setFixedHeight(30);
    follows->setFocusPolicy(Qt::StrongFocus);
    auto* column = static_cast<QVBoxLayout*>(window->layout());
    column->addWidget(follows);
    column->addStretch(1);
    QApplication::sendPostedEvents();
    const QPointer<QWidget> empty = shown->list();
    ASSERT_TRUE(empty);
    Overview overview;
    overview.board.decisions = 4;
    model->store()->setOverview(overview);
    QApplication::sendPostedEvents();
    EXPECT_EQ(shown->count()->text(), "4");
    EXPECT_EQ(shown->list(), empty.data()) << "the same words stand";

    for (const bool reduced : {false, true}) {
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const int items : {3, 0}) {
            SCOPED_TRACE(std::string(reduced ? "under Reduce Motion, " : "") + std::to_string(items) + " waiting");
            bool goneSeen = false;
            bool comingSeen = false;
            std::vector<int> followsAt;
            QPointer<QWidget> coming;
            const QPointer<QWidget> going = shown->list();
            bool keyboardInGoing = false;
            // The keyboard on a row that goes moves on, never left on nothing.
            if (items == 0) shown->decisionRows().front()->setFocus(Qt::TabFocusReason);
            const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
            const auto found = watchChange(
                *window, *executor,
                [&] {
                    waiting(items);
                    coming = shown->list();
                },
                [&] {
                    // It fades itself, or its picture does where it stood.
                    if (going && going != coming && going->isVisible()) goneSeen = goneSeen || between(drawnOpacity(*going));
                    if (QWidget* picture = seenLeavingPicture(*shown)) goneSeen = goneSeen || between(drawnOpacity(*picture));
                    if (coming) comingSeen = comingSeen || between(drawnOpacity(*coming));
                    // From the frame of the change on, the keyboard is out of the list that goes.
                    QWidget* focused = QApplication::focusWidget();
                    if (!followsAt.empty() && going && focused && (focused == going || going->isAncestorOf(focused)))
                        keyboardInGoing = true;
                    followsAt.push_back(drawnPart(*follows).drawn.y());
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_TRUE(goneSeen) << "the list that goes fades out";
            EXPECT_TRUE(comingSeen) << "the one that comes fades in";
            int longest = 0;
            for (std::size_t at = 1; at < followsAt.size(); ++at)
                longest = std::max(longest, std::abs(followsAt[at] - followsAt[at - 1]));
            const int way = std::abs(followsAt.back() - followsAt.front());
            EXPECT_GT(way, 0);
            EXPECT_FALSE(keyboardInGoing) << "the keyboard went on as the list began to go";
            if (items == 0) EXPECT_EQ(QApplication::focusWidget(), follows) << "to what follows";
            if (!reduced) EXPECT_LE(longest * 2, way) << ::testing::PrintToString(followsAt);
        }
    }
}

// The store bringing the first decision while the list keeps its empty words brings the count and
// See all, another number crosses the count to it, and taking the last takes both away: each fades
// in or out with the change (where it stood as it goes), Reduce Motion or not, as the lists do.
TEST_F(FocusPanelView, TheCountAndSeeAllFromTheStoreFadeWithTheChange)
{
    app::setMotionExecutor(*window, executor);
    auto* shown = panel(OverviewSignal::decisions);
    QApplication::sendPostedEvents();
    ASSERT_FALSE(shown->count()->isVisible());
    const auto between = [](double opacity) { return opacity > 0.1 && opacity < 0.9; };
    for (const bool reduced : {false, true}) {
        const app::ManualReduceMotion reduce(reduced, QApplication::instance());
        for (const int decisions : {4, 5, 0}) {
            SCOPED_TRACE(std::string(reduced ? "under Reduce Motion, " : "") + std::to_string(decisions) + " waiting");
            const bool comes = !shown->count()->isVisible();
            bool countSeen = false;
            bool seeAllSeen = false;
            bool oldNumberSeen = false;
            std::set<QWidget*> leavingSeen;
            const auto found = watchChange(
                *window, *executor,
                [&] {
                    Overview overview;
                    overview.board.decisions = decisions;
                    model->store()->setOverview(overview);
                },
                [&] {
                    if (shown->count()->isVisible()) countSeen = countSeen || between(drawnOpacity(*shown->count()));
                    if (shown->seeAll()->isVisible()) seeAllSeen = seeAllSeen || between(drawnOpacity(*shown->seeAll()));
                    for (const double opacity : fadingWordsOpacities(*shown)) oldNumberSeen = oldNumberSeen || between(opacity);
                    for (QWidget* picture : shown->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                        if (picture->isVisible() && between(drawnOpacity(*picture))) leavingSeen.insert(picture);
                },
                reduced);
            EXPECT_EQ(found, std::vector<std::string>{});
            EXPECT_EQ(shown->count()->isVisible(), decisions > 0);
            EXPECT_EQ(shown->seeAll()->isVisible(), decisions > 0);
            if (decisions == 0) {
                EXPECT_EQ(leavingSeen.size(), 2u) << "the count and See all fade where they stood";
            } else if (comes) {
                EXPECT_TRUE(countSeen) << "the count fades in";
                EXPECT_TRUE(seeAllSeen) << "See all fades in";
            } else {
                EXPECT_EQ(shown->count()->text(), QString::number(decisions));
                EXPECT_TRUE(oldNumberSeen) << "the old number fades out";
                EXPECT_TRUE(countSeen) << "as the new one fades in";
            }
        }
    }
}

// A change of focus only fades, so it keeps its 0.18 s curve under Reduce Motion: the list and the
// title that come fade in on it, without moving.
TEST_F(FocusPanelView, UnderReduceMotionAChangeOfFocusStillFadesOnItsCurve)
{
    app::ManualReduceMotion reduce(true, QApplication::instance());
    waiting(3);
    auto* shown = panel(OverviewSignal::decisions);
    QApplication::sendPostedEvents();
    shown->setInputs({OverviewSignal::unconfirmed});
    QApplication::sendPostedEvents();
    for (QWidget* coming : {shown->list(), static_cast<QWidget*>(shown->title())}) {
        EXPECT_EQ(lookChangeDurations(*coming), std::vector<int>{180}) << coming->objectName().toStdString();
        stepLookChanges(*coming, 0.5);
        EXPECT_NEAR(app::motionLookOf(*coming).opacity, Tokens::Motion::easeOutStrong.value(0.5), 0.02);
        EXPECT_EQ(app::motionLookOf(*coming).offset, QPointF());
    }
}

} // namespace
} // namespace kestrove::test
