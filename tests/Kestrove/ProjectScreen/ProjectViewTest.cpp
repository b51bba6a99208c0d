/*
 * Drives one Project's screen in a real window and checks what it shows, what it asks the server
 * for, and how it moves from one mode to the next. The fixture fills a store with Project 17,
 * builds the screen under a toolbar and pumps its work through settle(); tests then click, change
 * the model or store, and read widgets back. What a test wants in the Project's role, client,
 * members or work goes into the fixture's record before show() stores it. Motion tests let the
 * entrances finish first, then either step the motion by hand or hand the change to watchChange,
 * whose callback looks at the frames and whose returned strings are findings. Export tests answer
 * the held request themselves, and a coroutine stands in for the save panel.
 */
#include "Kestrove/ProjectScreen/ProjectView.h"

#include "Kestrove/Board/ProjectBoard.h"
#include "Kestrove/ClientPortal/SeeInConcourseLink.h"
#include "Kestrove/Dashboard/OverviewMoved.h"
#include "Kestrove/Dashboard/OverviewSide.h"
#include "Kestrove/Dashboard/OverviewStartHere.h"
#include "Kestrove/ProjectPages/ProjectOverviewView.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/ProjectPages/ProjectKnowledgeView.h"
#include "Kestrove/ProjectPages/ProjectTimelineView.h"
#include "Kestrove/ProjectPages/TimelineControls.h"
#include "Kestrove/ProjectScreen/ChipButton.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/ProjectScreen/ModePicker.h"
#include "Kestrove/ProjectScreen/NewTaskSheet.h"
#include "Kestrove/ProjectScreen/ProjectList.h"
#include "Kestrove/ProjectScreen/ProjectControlsRow.h"
#include "Kestrove/ProjectScreen/StatusFilter.h"
#include "Kestrove/ProjectScreen/TaskFilterMenu.h"
#include "Kestrove/Requests/RequestsPage.h"
#include "Kestrove/Requests/RequestsSign.h"
#include "KestroveKit/API/API.h"
#include "Platform/Files.h"
#include "tests/Kestrove/Board/BoardTestSupport.h"
#include "Kestrove/Recording/WorkPlaceBanner.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Shell/WatchChange.h"
#include "tests/Kestrove/ProjectScreen/ProjectScreenTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"
#include "tests/KestroveKit/Records/TimelineFixtures.h"
#include "tests/KestroveKit/Store/StoreTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

#include "Kestrove/ProjectSettings/ProjectSettingsSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace kestrove::test {
namespace {

// What the save panel was offered, and what it answers: a destination, or none for Cancel.
struct SavePanelLog {
    // One entry for each time the panel was asked, so an empty list proves that an export stopped
    // before it.
    std::vector<app::TasksFile> offered;
    // Stays set from one export to the next; a test that wants Cancel after an answer has to reset
    // it.
    std::optional<app::TasksFileDestination> answer;
};

// Both parameters are taken by value, so they live in the coroutine's frame and outlast the lambda
// call that started it. The log is shared with the fixture, which reads what was offered after the
// coroutine has ended.
Task<std::optional<app::TasksFileDestination>> answerSavePanel(std::shared_ptr<SavePanelLog> log, app::TasksFile file)
{
    log->offered.push_back(std::move(file));
    co_return log->answer;
}

// The screen in a window of its own under the page toolbar, over a store that holds Project 17.
class ProjectViewTest : public BoardModelTest {
protected:
    // Gathers Qt's own warnings over the whole test; TearDown fails the test if there are any.
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window;
    // Owned by the window through Qt's parenting, as the screen is, so both pointers dangle once
    // the window is reset and are set again by the next show().
    QToolBar* toolbar = nullptr;
    app::ProjectView* screen = nullptr;
    // Shared rather than held directly because the screen's panel callback keeps its own
    // reference.
    std::shared_ptr<SavePanelLog> panel = std::make_shared<SavePanelLog>();
    TemporaryFolder files;

    // On the board unless told otherwise; a member's Project opens on its overview.
    void show(bool loaded = true, std::optional<app::ProjectMode> mode = app::ProjectMode::board)
    {
        // Deliverables, labels and tasks are written anew on each call, so a test changes those
        // after show(); the role, client, members and work set on the project beforehand are kept.
        enterWorkspace();
        // The mode has to be in the model before the screen is built, so that it opens there. With
        // nullopt the model is told nothing and the screen picks its own first page.
        if (mode) model->setProjectMode(*mode, 17);
        project.deliverables = {projectDeliverable(70, "A", "Onboarding")};
        project.labels = std::vector<TaskLabel>{{1, "Urgent", RouteColour::red, 0}};
        tasks = {boardCard(1, boardBacklog), boardCard(2, boardReady), boardCard(3, boardDone)};
        // Of the three Tasks only Task 2, the Ready one, belongs to Deliverable 70, so a filter on
        // 70 leaves exactly that Task.
        tasks[1].deliverableId = 70;
        // Unloaded, the store is left without the Project and its list, which puts the screen in
        // its loading state until a test stores them itself.
        if (loaded) {
            model->store()->storeProjectDetail(project);
            model->store()->storeServerList(tasks, 17);
        }
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        toolbar = new QToolBar(window.get());
        column->addWidget(toolbar);
        screen = new app::ProjectView(*model, 17, window.get());
        column->addWidget(screen, 1);
        // The toolbar belongs to the window, not to the screen, so the screen has to be handed it
        // before its page actions can appear.
        screen->addPageActions(*toolbar);
        // Captures a copy of the shared pointer and not the fixture, so the callback stays valid
        // for as long as the screen keeps it.
        screen->setSavePanel([log = panel](QWidget*, app::TasksFile file) { return answerSavePanel(log, file); });
        window->resize(1200, 800);
        window->show();
        // Sends the first requests and delivers the first layouts, but does not play the entrances
        // to their end. A test that measures places at rest steps the motions to 1 as well.
        settle();
    }

    // The Project's work is not recorded and a member may answer: the work-place banner asks.
    void asksWhereWorkHappens()
    {
        // Only changes the fixture's record, so it has to come before show(), which is what puts
        // the record in the store.
        ProjectWork work;
        work.answer = WorkAnswer::notAsked;
        work.canAnswer = true;
        work.unrecorded = 2;
        project.work = work;
    }

    void settle()
    {
        // The model's work goes first because it may post Qt events, which the second call then
        // delivers. processEvents() does not carry out deleteLater(), so a test that needs a
        // widget really gone sends the DeferredDelete events itself.
        run();
        QApplication::processEvents();
    }

    // Looks the item up by its object name, not by its words, so the menu need not be open.
    QAction* transferItem(const char* name) const { return screen->transferMenu()->findChild<QAction*>(name); }
    QAction* toolbarAction(QWidget* widget) const
    {
        // A toolbar wraps each widget in an action and shows or hides it through that action, so
        // visibility is asked of the action. Returns null for a widget the toolbar does not hold.
        for (auto* action : toolbar->actions())
            if (toolbar->widgetForAction(action) == widget) return action;
        return nullptr;
    }

    void TearDown() override
    {
        // The window goes before the base class tears down, since the screen refers to the model.
        // The messages are read last so that warnings raised while the widgets are destroyed count
        // too.
        window.reset();
        BoardModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
};

// Starts with an empty store and then fills it under the open screen, so one screen goes through
// both states without being rebuilt.
TEST_F(ProjectViewTest, LoadsTheProjectAndShowsOnlyProgressAndRefreshUntilItArrives)
{
    show(false);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17"), 1u);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/tasks"), 1u);
    EXPECT_NE(screen->loadingIndicator(), nullptr);
    // With no Project record to name it, the title is a plain word; the real name replaces it
    // below.
    EXPECT_EQ(screen->title(), "Project");
    EXPECT_FALSE(toolbarAction(screen->transferButton())->isVisible());
    EXPECT_FALSE(toolbarAction(screen->newTaskButton())->isVisible());
    // The shortcut is an action of its own, reachable while the New Task button is hidden, so it
    // has to refuse by itself while nothing is loaded.
    screen->findChild<QAction*>("newTaskShortcut")->trigger();
    EXPECT_FALSE(screen->state().creating) << "nothing to capture into yet";

    // Written straight to the store, which the screen watches; the two requests counted above stay
    // unanswered.
    model->store()->storeProjectDetail(project);
    model->store()->storeServerList(tasks, 17);
    settle();
    EXPECT_EQ(screen->loadingIndicator(), nullptr);
    EXPECT_EQ(screen->title(), "Lobby");
    ASSERT_NE(screen->board(), nullptr);
    EXPECT_EQ(screen->board()->tasks().size(), 3u);
    EXPECT_TRUE(toolbarAction(screen->transferButton())->isVisible());
    EXPECT_TRUE(toolbarAction(screen->newTaskButton())->isVisible());
    EXPECT_FALSE(screen->headerRule()->isVisible()) << "the board has no rule under the header";
    // The menu, Refresh, the settings, then New Task.
    std::vector<std::string> order;
    // Actions without a widget or an object name, such as separators, are passed over, so only
    // named controls are held to the order.
    for (auto* action : toolbar->actions())
        if (auto* widget = toolbar->widgetForAction(action); widget && !widget->objectName().isEmpty())
            order.push_back(widget->objectName().toStdString());
    EXPECT_EQ(order, (std::vector<std::string>{"pageActionsSpacer", "taskTransferMenu", "refreshButton", "projectSettingsButton",
                                               "newTaskButton"}));
}

// The header's three blocks stand and enter in order: the sign, the work-place banner, the controls.
TEST_F(ProjectViewTest, TheWorkPlaceBannerStandsBetweenTheSignAndTheControlsAndEntersSecond)
{
    // The entrances are read while they run: on the test's clock, not ended by a slow machine.
    AnimationClock animations{*executor};
    // Before show(), or the header would be built without a banner and the second of the three
    // blocks would be missing.
    asksWhereWorkHappens();
    show();
    auto* header = screen->findChild<QWidget*>(QStringLiteral("projectHeader"));
    ASSERT_TRUE(header);
    std::vector<QWidget*> blocks;
    // Listed from top to bottom, as the loop below compares each block with the one before it.
    // Only direct children count, because the header's layout can give an index only for items it
    // holds itself.
    for (const char* name : {"projectSign", "workPlaceBannerHost", "controlsBlock"}) {
        blocks.push_back(header->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
        ASSERT_TRUE(blocks.back()) << name;
        ASSERT_TRUE(blocks.back()->isVisible()) << name;
    }
    std::vector<int> entrances;
    for (QWidget* block : blocks) {
        // Several changes may run on one block; the longest says when its entrance is over. A
        // block with none counts as 0, which can pass only for the first block, since each later
        // one must be strictly longer.
        const auto lengths = lookChangeDurations(*block);
        entrances.push_back(lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end()));
    }
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_LT(header->layout()->indexOf(blocks[i - 1]), header->layout()->indexOf(blocks[i])) << i;
        // QRect::bottom() is the last row inside the rectangle: a block at 0 with height 40 ends
        // at 39, and one that touches it starts at 40.
        EXPECT_LE(blocks[i - 1]->geometry().bottom(), blocks[i]->geometry().top()) << i;
        EXPECT_LT(entrances[i - 1], entrances[i]) << "each block enters after the one above it";
    }
}

// Walks one screen from the board to the list and back, so the filters set in the list are still
// in the model when the board returns.
TEST_F(ProjectViewTest, TheModePickerAndChipsChangeWhatTheListShowsAndLoadAllCompleteTasks)
{
    show();
    // Counted as a difference from here on, because show() has already asked for the Project's
    // tasks once.
    const auto completeLoads = [&] { return sent(HTTPMethod::get, "projects/17/tasks"); };
    const auto before = completeLoads();
    auto* picker = screen->modePicker();
    ASSERT_NE(picker->segment(app::ProjectMode::list), nullptr);
    EXPECT_NE(picker->segment(app::ProjectMode::overview), nullptr);
    picker->segment(app::ProjectMode::list)->click();
    settle();
    // The choice is kept in the model under the Project's id, which is where show() puts a mode
    // too.
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::list);
    EXPECT_EQ(screen->shownMode(), app::ProjectMode::list);
    EXPECT_EQ(screen->board(), nullptr);
    ASSERT_NE(screen->list(), nullptr);
    EXPECT_EQ(screen->list()->tasks().size(), 3u);
    EXPECT_TRUE(screen->headerRule()->isVisible());
    EXPECT_EQ(completeLoads(), before + 1) << "list mode loads every complete Task";
    ASSERT_NE(screen->statusFilter(), nullptr);

    // A Ready chip narrows the list, not the board.
    auto* ready = screen->statusFilter()->chipButton(StageCategory::ready);
    ASSERT_NE(ready, nullptr);
    ready->click();
    settle();
    EXPECT_EQ(model->taskViewFilter().statuses, std::set<StageCategory>{StageCategory::ready});
    // listed() has the status filter applied and visible() has not: of backlog, Ready and done
    // only Task 2 is listed, while three stay visible for the board.
    EXPECT_EQ(screen->listed().size(), 1u);
    EXPECT_EQ(screen->list()->tasks().size(), 1u);
    EXPECT_EQ(screen->visible().size(), 3u);
    // The way back to every status has to be offered while a status is chosen, or the narrowed
    // list could not be widened from here.
    EXPECT_TRUE(screen->statusFilter()->everyStatusOffered());
    screen->statusFilter()->everyStatusButton()->click();
    EXPECT_TRUE(model->taskViewFilter().statuses.empty());

    // "Mine" hides what others own; the board, shown again, follows it.
    screen->controlsRow()->mineChip()->click();
    EXPECT_TRUE(model->taskViewFilter().onlyMine);
    // The accessor turns null as soon as the mode changes, while the widget itself lives on to
    // fade; the guarded pointer tells when it is really deleted.
    const QPointer<QWidget> filter(screen->statusFilter());
    picker->segment(app::ProjectMode::board)->click();
    settle();
    EXPECT_EQ(screen->statusFilter(), nullptr);
    // The status chips fade out where they stood as their room closes, then go.
    QWidget* leaving = leavingPicture(*screen);
    ASSERT_NE(leaving, nullptr);
    EXPECT_TRUE(leaving->isVisible());
    // Stopped halfway, the opacity has to lie strictly between 0 and 1. A picture that vanished at
    // once or did not fade would sit at one of the ends.
    stepMotions(*screen, 0.5);
    const double halfway = app::motionLookOf(*leaving).opacity;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    stepMotions(*screen, 1);
    // The chips are deleted through the event loop once the fade has ended, and settle() does not
    // deliver that event.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(filter);
    EXPECT_EQ(leavingPicture(*screen), nullptr);
    ASSERT_NE(screen->board(), nullptr);
    EXPECT_TRUE(screen->board()->tasks().empty()) << "Person 9 owns none of them";
}

// The same check runs in both directions, once as the status chips' room opens and once as it
// closes, so neither way can jump or rebuild the sign.
TEST_F(ProjectViewTest, AnotherModeIsTakenInPlaceAndTheHeaderGlidesToItsHeightWithTheContentUnderIt)
{
    // On the test's own clock: on real time a loaded machine moves the motion on between a step
    // and the look.
    AnimationClock animations{*executor};
    show();
    // Plays the entrances to their end, so the heights read below are those of a header at rest.
    stepMotions(*screen, 1);
    QApplication::processEvents();
    // Held by identity: the sign found after the change has to be this very object, and the
    // guarded pointer would be null had it been replaced and deleted.
    const QPointer<app::KestroveSign> sign = screen->findChild<app::KestroveSign*>(QStringLiteral("projectSign"));
    ASSERT_TRUE(sign);
    auto* header = screen->findChild<QWidget*>(QStringLiteral("projectHeader"));
    auto* host = screen->findChild<QWidget*>(QStringLiteral("projectContent"));
    ASSERT_TRUE(header && host);
    // An ASSERT that fails in here leaves only the lambda, so the test goes on to its next
    // statement.
    const auto change = [&](app::ProjectMode mode) {
        // Read before the click, since the motion has to start from what was last drawn and not
        // from the new layout.
        const int fromHeight = header->height();
        const int fromTop = host->y();
        // The change plays at once; the clock is not let run on before the frames are stepped.
        screen->modePicker()->segment(mode)->click();
        ASSERT_EQ(screen->shownMode(), mode);
        if (auto* chips = screen->statusFilter())
            EXPECT_LT(app::motionLookOf(*chips).opacity, 1) << "the status chips fade in as their room opens";
        EXPECT_EQ(screen->findChild<app::KestroveSign*>(QStringLiteral("projectSign")), sign.data())
            << "the sign takes the mode in place";
        EXPECT_EQ(header->height(), fromHeight) << "the header starts from the height it was drawn with";
        // The rule is one pixel high, hidden over the board and shown over the other modes, so the
        // content may shift by that pixel on the first frame and no more.
        EXPECT_NEAR(host->y(), fromTop, 1) << "the rule alone comes or goes at once";
        // The content's height is read only after this small step, when it has taken the size it
        // keeps during the motion. Read before it, the one layout that the change itself needs
        // would look like a layout at each frame.
        stepMotions(*screen, 0.05);
        const int shownHeight = screen->content()->height();
        stepMotions(*screen, 0.15);
        const int midHeight = header->height();
        EXPECT_GT(std::abs(midHeight - fromHeight), 4) << "its height follows the curve";
        // The content starts right under the header, or one lower when the rule lies between them:
        // a header at 0 that is 120 high puts it at 121 with the rule and at 120 without.
        EXPECT_EQ(host->y(), header->y() + header->height() + (screen->headerRule()->isVisible() ? 1 : 0))
            << "the content moves with it";
        EXPECT_EQ(screen->content()->height(), shownHeight) << "the content is not laid out at each frame";
        stepMotions(*screen, 1);
        settle();
        // More than 4 pixels were still to go after the middle step, so that step was truly midway
        // and not already at the end. Only now does the content take its host's full height.
        EXPECT_GT(std::abs(header->height() - midHeight), 4);
        EXPECT_EQ(screen->content()->height(), host->height());
    };
    change(app::ProjectMode::list);
    ASSERT_NE(screen->statusFilter(), nullptr);
    change(app::ProjectMode::board);
    EXPECT_EQ(screen->statusFilter(), nullptr);
}

// A mode whose statement differs cross-fades the sign's words with the rest of the header: the old
// words fade out where they stood from the first frame, as the new ones fade in.
TEST_F(ProjectViewTest, AnotherModesStatementCrossFadesInTheSign)
{
    AnimationClock animations{*executor};
    show(true, app::ProjectMode::overview);
    // One frame of 16 ms on the test's own clock, so the opacities below depend on the count of
    // frames and not on the machine's speed.
    const auto frame = [&] { playFrame(*executor, animations, std::chrono::milliseconds(16)); };
    // 40 frames are 640 ms, which lets the entrance finish so that no words are still fading when
    // the mode changes.
    for (int at = 0; at < 40; ++at) frame();
    auto* sign = screen->findChild<app::KestroveSign*>(QStringLiteral("projectSign"));
    ASSERT_TRUE(sign);
    // A copy, since the sign's content is replaced in place by the click.
    const std::string was = sign->content().statement;
    screen->modePicker()->segment(app::ProjectMode::list)->click();
    ASSERT_NE(sign->content().statement, was);
    // Starts at full opacity, so the first frame already has to be fainter than 1; after that each
    // frame is compared with the one before it.
    std::vector<double> fading{1};
    for (int at = 0; at < 6; ++at) {
        frame();
        const auto words = fadingWordsOpacities(*sign);
        // Exactly one set of old words: none would mean they were cut off, two that they were
        // drawn twice.
        ASSERT_EQ(words.size(), 1u) << "frame " << at;
        EXPECT_LT(words.front(), fading.back()) << "frame " << at;
        EXPECT_GT(words.front(), 0) << "frame " << at;
        fading.push_back(words.front());
    }
    // 26 frames after the click, 416 ms in all, the old words have to be gone.
    for (int at = 0; at < 20; ++at) frame();
    EXPECT_TRUE(fadingWordsOpacities(*sign).empty());
}

// The mode that goes fades out on the quick ease-out, under Reduce Motion too: a quarter of the way
// through it is mostly gone, where the short ease-in-out would have it mostly there.
TEST_F(ProjectViewTest, TheModeThatGoesFadesOnTheQuickCurveWhateverReduceMotionSays)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "with motion");
        // Made before show(), so the entrance and the change both run under this setting. It lives
        // for one pass of the loop.
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        AnimationClock animations{*executor};
        show();
        stepMotions(*screen, 1);
        QWidget* board = screen->content();
        ASSERT_NE(board, nullptr);
        // The raw pointer is used after the screen has moved on to other content, so this guard
        // first proves that the board was kept alive for its fade.
        const QPointer<QWidget> leaving(board);
        screen->modePicker()->segment(app::ProjectMode::list)->click();
        ASSERT_TRUE(leaving);
        ASSERT_NE(screen->content(), board);
        // One change and no second beside it, 120 ms long in both passes, so Reduce Motion neither
        // drops nor shortens this fade.
        EXPECT_EQ(lookChangeDurations(*board), std::vector<int>{120});
        stepLookChanges(*board, 0.25);
        // A symmetric ease-in-out has done less than half its way at a quarter of its time, which
        // would leave the opacity above 0.5. Below 0.4 therefore tells the two curves apart.
        EXPECT_LT(app::motionLookOf(*board).opacity, 0.4);
        stepMotions(*screen, 1);
        // The window has to go before the clock and the setting made in this pass do, and before
        // show() builds the next one.
        window.reset();
    }
}

// Seen frame by frame: the work-place banner gives back its room in the header as it fades, the
// controls gliding up after it, and makes it again as it comes back.
TEST_F(ProjectViewTest, TheWorkPlaceBannerMakesAndGivesBackItsRoomAsItFades)
{
    asksWhereWorkHappens();
    show();
    stepMotions(*screen, 1);
    // Layouts pass up from child to parent a turn at a time, so one settle() is not enough to
    // bring the header to rest.
    for (int pass = 0; pass < 10; ++pass) settle();
    auto* banner = screen->findChild<app::WorkPlaceBanner*>(QStringLiteral("workPlaceBannerHost"));
    auto* controls = screen->findChild<QWidget*>(QStringLiteral("controlsBlock"));
    ASSERT_TRUE(banner && controls);
    ASSERT_TRUE(banner->isVisible());
    // In the window's coordinates, where the banner's room shows as a difference in height
    // whichever parent the controls have.
    const int below = controls->mapTo(window.get(), QPoint()).y();

    // Away first and then back, so the second pass can demand the exact place the controls started
    // from.
    for (const bool asks : {false, true}) {
        // watchChange makes the change, plays it and returns what it found wrong as text; an empty
        // list means that nothing was found. Comparing lists prints the findings when the test
        // fails.
        EXPECT_EQ(watchChange(*window, *executor, [&] { banner->setAsks(asks); }), std::vector<std::string>{});
        for (int pass = 0; pass < 4; ++pass) settle();
        EXPECT_EQ(banner->isVisible(), asks);
        if (asks) EXPECT_EQ(controls->mapTo(window.get(), QPoint()).y(), below);
        else EXPECT_LT(controls->mapTo(window.get(), QPoint()).y(), below);
    }
}

// Leaving the list for the overview, every control that goes is seen fading where its row draws it
// as the row glides up into the banner's room, in one picture each (two fading together are seen
// more opaque than the curve; one left where the row stood is a picture left behind), and the
// banner that goes with the mode fades with its words, not as an empty box.
TEST_F(ProjectViewTest, WhatGoesWithTheModeFadesOnceWithItsRowAndTheBannerWithItsWords)
{
    asksWhereWorkHappens();
    // Gives the controls row its people and its divider, both of which are among the controls
    // followed below.
    project.members = {Membership{1, Person{41, "Grace Hopper", "GH", ActorKind::human}, ProjectRole::member},
                       Membership{2, Person{42, "Ada Byron", "AB", ActorKind::human}, ProjectRole::lead}};
    show(true, app::ProjectMode::list);
    stepMotions(*screen, 1);
    for (int pass = 0; pass < 10; ++pass) settle();
    auto* row = screen->controlsRow();
    // A gliding widget is drawn away from the place its layout gave it, so the place is taken from
    // where it is drawn.
    const auto placeOf = [](const QWidget& widget) {
        return QRect(app::LayoutMotion::drawnAt(widget).toPoint(), widget.size());
    };
    const QPoint rowStood = placeOf(*row).topLeft();
    // Names and places are copied before the click, because the controls themselves may not
    // outlast the change.
    std::vector<std::pair<std::string, QRect>> going;
    // The casts give the braced list one element type; without them it could not be deduced.
    for (QWidget* control : {static_cast<QWidget*>(row->filterMenu()), static_cast<QWidget*>(row->mineChip()),
                             row->divider(), row->people()}) {
        ASSERT_TRUE(control && control->isVisible());
        going.emplace_back(control->objectName().toStdString(), placeOf(*control));
    }
    auto* bannerView = screen->findChild<QWidget*>(QStringLiteral("workPlaceBanner"));
    ASSERT_TRUE(bannerView && bannerView->isVisible());
    const QPointer<QWidget> title = bannerView->findChild<QWidget*>(QStringLiteral("title"));
    ASSERT_TRUE(title);

    int frame = 0;
    watchChange(*window, *executor, [&] { screen->modePicker()->segment(app::ProjectMode::overview)->click(); }, [&] {
        // Skips the first call and the ones after the fourth, so three frames are checked, traced
        // as 1 to 3. Past those the pictures may have faded out, and their absence would prove
        // nothing.
        if (frame++ == 0 || frame > 4) return;
        SCOPED_TRACE("frame " + std::to_string(frame - 1));
        // How far the row has come from where it stood. If it was drawn at 200 and is now at 188,
        // a control that stood at 210 has to be pictured at 198.
        const QPoint carried = placeOf(*row).topLeft() - rowStood;
        // The counter has already been raised here, so this is the second frame checked, by which
        // time the row has to have moved.
        if (frame == 3) EXPECT_LT(carried.y(), 0) << "the row glides up meanwhile";
        for (const auto& [name, stood] : going) {
            int pictures = 0;
            // A picture counts only when it is visible, not fully faded, and exactly where the row
            // would now carry its control. One left behind at the old place is not counted, and a
            // doubled one makes two.
            for (auto* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible() && drawnOpacity(*picture) > 0 && placeOf(*picture) == stood.translated(carried))
                    ++pictures;
            EXPECT_EQ(pictures, 1) << name;
        }
        // The banner's words have to be the same live widget and not already deleted, or there is
        // no opacity to read.
        ASSERT_TRUE(title);
        const QWidget* view = title->parentWidget();
        while (view->objectName() != QStringLiteral("workPlaceBanner")) view = view->parentWidget();
        // Both opacities are as drawn, so words that vanished at once inside a box still fading
        // would differ here by more than the rounding allowed.
        EXPECT_NEAR(drawnOpacity(*title), drawnOpacity(*view), 0.01) << "the banner's words fade with its box";
    });
}

// Leaving the list for the overview, the status chips fade where they stood as the header closes
// their room: they are cut only where the rule and the content glide into it, not by the controls'
// block, whose edge draws nothing and passes over them sooner; the watch sees them throughout.
TEST_F(ProjectViewTest, TheStatusChipsFadeSeenUntilTheRuleGlidesOverTheirRoom)
{
    // Pins motion on, so the result does not depend on the setting of the machine that runs the
    // test.
    app::ManualReduceMotion moving(false, QApplication::instance());
    show(true, app::ProjectMode::list);
    stepMotions(*screen, 1);
    for (int pass = 0; pass < 10; ++pass) settle();
    QWidget* chips = screen->statusFilter();
    ASSERT_TRUE(chips && chips->isVisible());
    // In the window's coordinates, the same as the drawn parts it is compared with in each frame.
    const QRect stood(chips->mapTo(window.get(), QPoint()), chips->size());
    const QWidget* rule = screen->headerRule();
    int fading = 0;
    bool closedOver = false;
    const auto found = watchChange(*window, *executor, [&] { screen->modePicker()->segment(app::ProjectMode::overview)->click(); }, [&] {
        for (auto* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture"))) {
            // Other controls leave pictures too; the chips' own is told by its rectangle, which
            // must not move. If it did, nothing would match and the count of fading frames at the
            // end would fail. Nearly faded pictures are left out.
            if (drawnPart(*picture).drawn != stood || drawnOpacity(*picture) <= 0.02) continue;
            ++fading;
            const int ruleTop = drawnPart(*rule).drawn.top();
            // Once true it stays true: it records that the rule reached the chips' room in some
            // frame while they could still be seen.
            closedOver = closedOver || ruleTop <= stood.bottom();
            QRect seen = stood;
            // The rows expected to show end just above the rule. For chips on rows 100 to 129, a
            // rule at 120 leaves 100 to 119, and a rule at 200 leaves them whole.
            seen.setBottom(std::min(stood.bottom(), ruleTop - 1));
            const QRect drawn = drawnRegion(*picture).boundingRect();
            // The whole region is compared and not only its height, so a cut from the side or a
            // hole in the picture fails too.
            EXPECT_TRUE(picture->isVisible() && drawnRegion(*picture) == QRegion(seen))
                << "drawn " << drawn.top() << ".." << drawn.bottom() << " of " << stood.top() << ".." << stood.bottom()
                << ", the rule at " << ruleTop << ", frame " << fading;
        }
    });
    EXPECT_EQ(found, std::vector<std::string>{});
    // Without this the test could pass with a rule that did not come near the chips, and the cut
    // would go unchecked.
    EXPECT_TRUE(closedOver) << "the rule glides up over where the chips stood";
    EXPECT_GT(fading, 3) << "the chips are seen fading";
}

// Leaving the list for the overview while the work-place banner goes too, the controls glide up
// into the banner's room and the status chips under them go along as they fade, in one picture,
// seen until they have faded: standing where they were, the header closing over both rooms cut
// them off at once. The banner's room closes on its own curve whatever Reduce Motion, so there too
// what fades below it travels up with the header.
TEST_F(ProjectViewTest, TheStatusChipsRideUpWithTheControlsWhenTheBannerGoesWithThem)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        asksWhereWorkHappens();
        show(true, app::ProjectMode::list);
        stepMotions(*screen, 1);
        for (int pass = 0; pass < 10; ++pass) settle();
        QWidget* chips = screen->statusFilter();
        ASSERT_TRUE(chips && chips->isVisible());
        // The banner has to be there at the start, since it is the closing of its room that
        // carries the controls up.
        ASSERT_TRUE(screen->findChild<QWidget*>(QStringLiteral("workPlaceBanner")));
        // The chips' picture travels here, so it is told from the others by its size and not by
        // its place.
        const QSize size = chips->size();
        int frame = 0;
        int seenFading = 0;
        const auto found = watchChange(*window, *executor, [&] {
            screen->modePicker()->segment(app::ProjectMode::overview)->click();
        }, [&] {
            // The first call is passed over; the checks start with the frame after it.
            if (frame++ == 0) return;
            std::vector<QWidget*> fading;
            for (auto* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isVisible() && picture->size() == size && drawnOpacity(*picture) > 0.02) fading.push_back(picture);
            ASSERT_LE(fading.size(), 1u) << "frame " << frame - 1;
            // Once faded, or before the picture is made, there is nothing to measure. The count at
            // the end makes sure that not every frame takes this way out.
            if (fading.empty()) return;
            ++seenFading;
            // More than a fifth has to show for as long as the picture is more than a tenth
            // opaque. This lets the header trim it near the end but catches chips cut off while
            // still plain to see.
            if (drawnOpacity(*fading.front()) > 0.1)
                EXPECT_GT(seenShare(*fading.front()), 0.2) << "frame " << frame - 1 << ", opacity " << drawnOpacity(*fading.front());
        }, reduce);
        std::vector<std::string> unexpected;
        // Under Reduce Motion the watch reports travel as a finding, but here the controls are
        // meant to travel with the banner's room. Only that kind is dropped, and only in that
        // pass.
        for (const auto& finding : found)
            if (!(reduce && finding.starts_with("travels in change"))) unexpected.push_back(finding);
        EXPECT_EQ(unexpected, std::vector<std::string>{});
        EXPECT_GT(seenFading, 2) << "the chips are seen fading";
        // Taken down before the setting this pass was made under ends with its scope.
        window.reset();
    }
}

// Under Reduce Motion, the work-place banner that goes with the list (or comes back with it) fades
// where it stands, and the controls below glide into its room or out of it as it fades, on the
// banner's own curve: neither jumping by its height at once nor waiting for it to have faded.
TEST_F(ProjectViewTest, UnderReduceMotionTheControlsGlideWithTheBannersRoomAsItFades)
{
    app::ManualReduceMotion reduceMotion(true, QApplication::instance());
    asksWhereWorkHappens();
    show(true, app::ProjectMode::list);
    stepMotions(*screen, 1);
    for (int pass = 0; pass < 10; ++pass) settle();
    auto* controls = screen->findChild<QWidget*>(QStringLiteral("controlsBlock"));
    ASSERT_TRUE(controls && screen->findChild<QWidget*>(QStringLiteral("workPlaceBanner")));
    // The order matters: the list is on show first, so going to the overview takes the banner away
    // and going back brings it in.
    const struct {
        app::ProjectMode mode;
        bool bannerGoes;
    } changes[] = {{app::ProjectMode::overview, true}, {app::ProjectMode::list, false}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.bannerGoes ? "the banner goes" : "the banner comes");
        // Read anew for each change, as the second one starts where the first one ended.
        const double stood = app::LayoutMotion::drawnAt(*controls).y();
        QPointer<QWidget> banner;
        std::optional<double> bannerAt;
        // Per frame: the banner's opacity while it is seen, and where the controls are drawn.
        std::vector<std::pair<double, double>> frames;
        const auto found = watchChange(*window, *executor, [&] { screen->modePicker()->segment(change.mode)->click(); }, [&] {
            // A banner that goes is there from the first frame, while one that comes may be made
            // by the change, so it is looked for until it is found.
            if (!banner) banner = screen->findChild<QWidget*>(QStringLiteral("workPlaceBanner"));
            const double opacity = banner && banner->isVisible() ? drawnOpacity(*banner) : 0;
            if (opacity > 0 && opacity < 1) {
                // The first place at which it is seen partly faded becomes the one that later
                // frames have to match exactly.
                if (!bannerAt) bannerAt = app::LayoutMotion::drawnAt(*banner).y();
                EXPECT_EQ(app::LayoutMotion::drawnAt(*banner).y(), *bannerAt) << "the banner fades where it stands";
            }
            frames.emplace_back(opacity, app::LayoutMotion::drawnAt(*controls).y());
        }, true);
        std::vector<std::string> unexpected;
        // The controls are meant to glide here although motion is reduced, so that one kind of
        // finding is expected and the others are not.
        for (const auto& finding : found)
            if (!finding.starts_with("travels in change")) unexpected.push_back(finding);
        EXPECT_EQ(unexpected, std::vector<std::string>{});
        ASSERT_TRUE(bannerAt) << "the banner is seen fading";
        const double end = frames.back().second;
        // A smaller y is higher up: with controls that stood at 140, a banner that goes has to
        // leave them above 140 and one that comes must not.
        EXPECT_EQ(end < stood, change.bannerGoes) << "the controls take or give back the banner's room";
        int gliding = 0;
        for (std::size_t at = 1; at < frames.size(); ++at) {
            const auto [opacity, y] = frames[at];
            const double before = frames[at - 1].second;
            // They may rest for a frame but must not turn back, which would show as a shake.
            EXPECT_TRUE(change.bannerGoes ? y <= before : y >= before) << "frame " << at << " draws the controls at " << y;
            // Counts only frames in which the banner is partly faded and the controls are at
            // neither end. A jump puts them at the end at once and a late start leaves them at the
            // beginning, so both would count nothing.
            if (opacity > 0 && opacity < 1 && y != stood && y != end) ++gliding;
        }
        EXPECT_GT(gliding, 2) << "the controls are seen gliding while the banner fades";
        // Brings the screen to rest, so the next change measures its start from a still header.
        for (int pass = 0; pass < 10; ++pass) settle();
    }
}

// Under Reduce Motion the mode that goes fades where it stood, though the header above takes
// another height at once as the status chips come with the list or go with it.
TEST_F(ProjectViewTest, UnderReduceMotionTheModeThatGoesFadesWhereItStoodAsTheHeaderChangesHeight)
{
    app::ManualReduceMotion reduceMotion(true, QApplication::instance());
    show();
    stepMotions(*screen, 1);
    for (int pass = 0; pass < 10; ++pass) settle();
    const auto* host = screen->findChild<QWidget*>(QStringLiteral("projectContent"));
    ASSERT_NE(host, nullptr);
    // The list brings the status chips and the board takes them away, so the header above grows in
    // one pass and shrinks in the other.
    for (const auto mode : {app::ProjectMode::list, app::ProjectMode::board}) {
        SCOPED_TRACE(mode == app::ProjectMode::list ? "to the list" : "back to the board");
        const QPointer<QWidget> leaving(screen->content());
        ASSERT_TRUE(leaving);
        // The place the layout gives it, in window coordinates: the content has to be held still
        // there while its host moves.
        const QPoint stood = leaving->mapTo(window.get(), QPoint());
        const int hostStood = host->mapTo(window.get(), QPoint()).y();
        int fading = 0;
        const auto found = watchChange(*window, *executor, [&] { screen->modePicker()->segment(mode)->click(); }, [&] {
            if (!leaving || !leaving->isVisible()) return;
            const double opacity = drawnOpacity(*leaving);
            // Only frames partway through the fade say anything about where it happens.
            if (opacity <= 0 || opacity >= 1) return;
            ++fading;
            EXPECT_EQ(leaving->mapTo(window.get(), QPoint()), stood) << "at opacity " << opacity;
        }, true);
        EXPECT_EQ(found, std::vector<std::string>{});
        EXPECT_GT(fading, 2) << "it is seen fading";
        // Proves that the header did change height, since otherwise a mode that stands still would
        // show nothing.
        EXPECT_NE(host->mapTo(window.get(), QPoint()).y(), hostStood) << "the header takes another height";
    }
}

// A Task renamed changes nothing the header shows: neither the header nor its recording pill is
// laid out or drawn again, while a renamed Project still shows in its sign.
TEST_F(ProjectViewTest, AStoreChangeThatLeavesTheHeaderAsItShowsLeavesItAlone)
{
    // The recording pill shows in the sign's note.
    ProjectWork work;
    // Unlike asksWhereWorkHappens(), this leaves whether the member may answer at its default.
    work.answer = WorkAnswer::notAsked;
    work.unrecorded = 3;
    project.work = work;
    show();
    stepMotions(*screen, 1);
    // The banner's fade ends in layouts that climb the header a turn at a time.
    for (int pass = 0; pass < 10; ++pass) settle();
    auto* header = screen->findChild<QWidget*>(QStringLiteral("projectHeader"));
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->findChild<QWidget*>(QStringLiteral("recordingPill")));
    // Installed on the application, this sees the events of every widget, so it also catches ones
    // sent to children of the header made later.
    struct HeaderEvents : QObject {
        QWidget* header = nullptr;
        std::vector<std::string> seen;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            const auto type = event->type();
            // Keeps the header's own events and those of its descendants, and of these only
            // painting, layout, moving and resizing. Each is noted as class, object name and event
            // number, so a failure says which widget was disturbed.
            if (widget && (widget == header || header->isAncestorOf(widget)) &&
                (type == QEvent::Paint || type == QEvent::LayoutRequest || type == QEvent::Move ||
                 type == QEvent::Resize))
                seen.push_back(widget->metaObject()->className() + (" " + widget->objectName().toStdString()) + " " +
                               std::to_string(type));
            // False lets the event through; the filter only listens and does not change what the
            // screen does.
            return false;
        }
    } events;
    events.header = header;
    // Installed only now, after the header has come to rest, so the layouts of its entrance are
    // not recorded.
    QApplication::instance()->installEventFilter(&events);
    tasks[0].title = "Renamed while shown";
    model->store()->storeServerList(tasks, 17);
    settle();
    // Removed before the second half, where the header is supposed to change.
    QApplication::instance()->removeEventFilter(&events);
    // The renamed Task has reached the screen, so a quiet header means that it was left alone and
    // not that the change was missed.
    ASSERT_TRUE(std::ranges::any_of(screen->visible(), [](const TaskSummary& task) {
        return task.title == "Renamed while shown";
    }));
    EXPECT_EQ(events.seen, std::vector<std::string>{});

    project.name = "Renamed Project";
    model->store()->storeProjectDetail(project);
    settle();
    auto* sign = screen->findChild<app::KestroveSign*>(QStringLiteral("projectSign"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->content().title, "Renamed Project");
}

// The page is told by its type and its Project, and each of its two lists has to be asked for
// exactly once.
TEST_F(ProjectViewTest, TheKnowledgeModeShowsTheProjectsKnowledgePage)
{
    show();
    ASSERT_NE(screen->modePicker()->segment(app::ProjectMode::knowledge), nullptr);
    screen->modePicker()->segment(app::ProjectMode::knowledge)->click();
    settle();
    // content() gives only the general widget, so a null result here means that another kind of
    // page is on show.
    auto* page = dynamic_cast<app::ProjectKnowledgeView*>(screen->content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->project().id, 17);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/knowledge/items"), 1u);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/knowledge/sources"), 1u);
}

// This mode swaps the kind of sign, where the others checked here keep one sign and change its
// words, so the way back is tested too.
TEST_F(ProjectViewTest, TheRequestsModeShowsTheRequestsPageUnderTheRequestsSign)
{
    // Set before show(), which stores it. The count of 2 in the client record is what the sign
    // spells out as "Two requests".
    project.client = ProjectClient{"Harbour Hotels", true, 2};
    show(true, app::ProjectMode::requests);
    auto* page = dynamic_cast<app::RequestsPage*>(screen->content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->project().id, 17);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/concourse_requests"), 1u);
    // Both kinds of sign bear the same object name, so the type has to be asked to tell which one
    // stands there.
    auto* sign = dynamic_cast<app::RequestsSign*>(screen->findChild<QWidget*>(QStringLiteral("projectSign")));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->wordsText(), QStringLiteral("Two requests to read. None is on the board yet."));

    screen->modePicker()->segment(app::ProjectMode::board)->click();
    settle();
    // Until its deletion is delivered the old sign is still a child of the screen and could be the
    // one found by name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dynamic_cast<app::RequestsSign*>(screen->findChild<QWidget*>(QStringLiteral("projectSign"))), nullptr)
        << "the usual sign comes back";
}

TEST_F(ProjectViewTest, TheFilterMenuNarrowsTheBoardToADeliverable)
{
    show();
    auto* menu = screen->controlsRow()->filterMenu();
    ASSERT_NE(menu, nullptr);
    // Fills the menu without popping it up, so its actions can be read and triggered directly.
    menu->rebuildMenu();
    QAction* onboarding = nullptr;
    for (auto* action : menu->filterMenu()->actions())
        if (action->text() == QString::fromUtf8("A \u00B7 Onboarding")) onboarding = action;
    ASSERT_NE(onboarding, nullptr);
    onboarding->trigger();
    settle();
    // The filter belongs to the Project and is kept in the model, where a new Task's sheet also
    // finds its Deliverable.
    EXPECT_EQ(model->deliverableFilter(project), 70);
    ASSERT_NE(screen->board(), nullptr);
    ASSERT_EQ(screen->board()->tasks().size(), 1u);
    EXPECT_EQ(screen->board()->tasks()[0].id, 2);
    // The button's label now names the choice, so it is longer than the plain one and needs the
    // room checked below.
    EXPECT_FALSE(menu->labelModel().plain);
    // The longer label gets its room in the row, once the row has glided there.
    stepMotions(*screen, 1);
    QApplication::processEvents();
    EXPECT_GE(menu->width(), menu->sizeHint().width());
    EXPECT_GT(menu->sizeHint().width(), 100);
}

// The filter's label widens and narrows with the Deliverable chosen; the controls row plays it
// as the board's cards come and go.
TEST_F(ProjectViewTest, ChoosingADeliverableAndBackGlidesTheFilterToItsNewWidth)
{
    show();
    const int plainWidth = screen->controlsRow()->filterMenu()->width();
    // settle() is part of the watched change, so the request, the cards and the new width fall
    // under the same watch.
    EXPECT_EQ(watchChange(*window, *executor, [&] { model->setDeliverableFilter(70, 17); settle(); }),
              std::vector<std::string>{});
    EXPECT_GT(screen->controlsRow()->filterMenu()->width(), plainWidth);
    EXPECT_EQ(watchChange(*window, *executor, [&] { model->setDeliverableFilter(std::nullopt, 17); settle(); }),
              std::vector<std::string>{});
    // Exactly the first width again, so no room is left over from the longer label.
    EXPECT_EQ(screen->controlsRow()->filterMenu()->width(), plainWidth);
}

// Edits a capture first and then starts a new Task, which would show any title or edit state
// carried over from one sheet to the next.
TEST_F(ProjectViewTest, NewTaskStartsAFreshCaptureEvenAfterAnEdit)
{
    show();
    // Set early, but read only at the end, where the new Task's sheet has to start in this
    // Deliverable.
    model->setDeliverableFilter(70, 17);
    Capture capture;
    capture.id = "capture-1";
    capture.task.title = "Fix the lift";
    screen->editCapture(capture);
    EXPECT_TRUE(screen->state().editingCapture);
    settle();
    ASSERT_NE(screen->captureSheet(), nullptr);
    EXPECT_EQ(screen->captureSheet()->state().title, "Fix the lift");
    // The button may be missing or only hidden; either way discarding is not offered.
    const auto offersDiscard = [&] {
        auto* discard = screen->captureSheet()->discardButton();
        return discard && discard->isVisible();
    };
    EXPECT_TRUE(offersDiscard());
    // However the sheet goes, the screen no longer edits the capture.
    screen->captureSheet()->reject();
    settle();
    EXPECT_FALSE(screen->state().creating);
    EXPECT_FALSE(screen->state().editingCapture);

    auto* shortcut = screen->findChild<QAction*>("newTaskShortcut");
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    // Triggers the action as the keys would, without depending on which widget has the focus.
    shortcut->trigger();
    settle();
    EXPECT_TRUE(screen->state().creating);
    EXPECT_FALSE(screen->state().editingCapture);
    ASSERT_NE(screen->captureSheet(), nullptr);
    EXPECT_TRUE(screen->captureSheet()->isVisible());
    EXPECT_TRUE(screen->captureSheet()->state().title.empty());
    EXPECT_FALSE(offersDiscard());
    // A new Task starts in the Deliverable the screen is filtered to.
    EXPECT_EQ(screen->captureSheet()->state().deliverable, 70);
    EXPECT_EQ(screen->newTaskButton()->toolTip(), "Capture a Task (Ctrl+N)");
    screen->captureSheet()->reject();
    settle();
}

// Requests pass through the model, where any Project's screen can see them, so each screen may
// take only those that carry its own id.
TEST_F(ProjectViewTest, SettingsRequestsAreAnsweredOnlyByTheirProjectsScreen)
{
    // Placed before the screen exists, so no change is announced to it later; it has to look for a
    // waiting request when it is built.
    model->setProjectSettingsRequest(app::ProjectSettingsRequest{17, Copy::ProjectSettings::Section::code});
    show();
    EXPECT_EQ(model->projectSettingsRequest(), std::nullopt) << "a request made before the screen is answered on arrival";
    EXPECT_EQ(screen->state().settingsSection, Copy::ProjectSettings::Section::code);
    // Counts the requests answered, so that asking twice for the same section can still be told
    // from asking once.
    EXPECT_EQ(screen->state().settingsAsked, 1);

    const app::ProjectSettingsRequest other{7, Copy::ProjectSettings::Section::brief};
    model->setProjectSettingsRequest(other);
    // A request for Project 7 has to stay in the model, or the screen it is meant for would not
    // find it.
    EXPECT_EQ(model->projectSettingsRequest(), other);
    model->setProjectSettingsRequest(app::ProjectSettingsRequest{17, Copy::ProjectSettings::Section::ai});
    EXPECT_EQ(screen->state().settingsSection, Copy::ProjectSettings::Section::ai);
    // Two and not three: the other Project's request was neither answered nor counted.
    EXPECT_EQ(screen->state().settingsAsked, 2);
}

TEST_F(ProjectViewTest, SettingsRequestsOpenOneSheetThatSwitchesSectionAndLoadsTheClientSettings)
{
    show();
    model->setProjectSettingsRequest(app::ProjectSettingsRequest{17, Copy::ProjectSettings::Section::board});
    settle();
    auto* sheet = screen->findChild<app::ProjectSettingsSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->section(), Copy::ProjectSettings::Section::board);
    // Opening the sheet loads the client's settings once, even though it opens on another section.
    EXPECT_EQ(transport->requests(HTTPMethod::get, "projects/17/concourse").size(), 1U);

    model->setProjectSettingsRequest(app::ProjectSettingsRequest{17, Copy::ProjectSettings::Section::client});
    settle();
    EXPECT_EQ(screen->findChildren<app::ProjectSettingsSheet*>().size(), 1) << "one sheet at a time";
    // Read through the pointer taken earlier, so it is the sheet already open that switched and
    // not a second one.
    EXPECT_EQ(sheet->section(), Copy::ProjectSettings::Section::client) << "the open sheet switches section";

    sheet->reject();
    settle();
    EXPECT_FALSE(screen->state().settingUp);

    auto* gear = toolbar->findChild<QAbstractButton*>(QStringLiteral("projectSettingsButton"));
    ASSERT_TRUE(gear);
    ASSERT_TRUE(toolbarAction(gear)->isVisible());
    gear->click();
    settle();
    // Looked up again, because the sheet found before was closed and its pointer must not be
    // relied on.
    sheet = screen->findChild<app::ProjectSettingsSheet*>();
    ASSERT_NE(sheet, nullptr);
    // The gear names no section of its own, so this is the one the sheet opens on by default.
    EXPECT_EQ(sheet->section(), Copy::ProjectSettings::Section::people);
    sheet->reject();
    settle();
}

// Calls the callbacks that the page's parts were given, as their buttons would, to check that each
// is joined to the screen or the model.
TEST_F(ProjectViewTest, TheOverviewIsAMembersFirstPageAndItsActionsReachTheScreen)
{
    // No mode is chosen beforehand, so what opens is the screen's own default.
    show(true, std::nullopt);
    ASSERT_NE(screen->overview(), nullptr);
    EXPECT_EQ(screen->board(), nullptr);
    EXPECT_TRUE(screen->headerRule()->isVisible());
    auto* page = screen->overview();
    ASSERT_NE(page->side(), nullptr);
    page->side()->inputs().openSettings(Copy::ProjectSettings::Section::people);
    settle();
    EXPECT_TRUE(screen->state().settingUp);
    EXPECT_EQ(screen->state().settingsSection, Copy::ProjectSettings::Section::people);

    // With no Tasks the overview offers its start-here part, and with Tasks again the part that
    // says what moved, so the list is emptied and then filled to reach both.
    model->store()->storeServerList({}, 17);
    settle();
    ASSERT_NE(page->startHere(), nullptr);
    page->startHere()->inputs().newTask();
    settle();
    EXPECT_TRUE(screen->state().creating);
    screen->captureSheet()->reject();
    settle();

    model->store()->storeServerList(tasks, 17);
    settle();
    ASSERT_NE(page->moved(), nullptr);
    // The mode is in the model as soon as the callback returns, so nothing has to settle before it
    // is read.
    page->moved()->inputs().showTimeline();
    EXPECT_EQ(model->projectModes().at(17), app::ProjectMode::timeline);
}

TEST_F(ProjectViewTest, TheTransferMenuFollowsRoleAndSampleData)
{
    show();
    EXPECT_TRUE(screen->transferButton()->isEnabled());
    // Emitted by hand so that the items are brought up to date without opening a popup, which
    // would wait for a user.
    screen->transferMenu()->aboutToShow();
    EXPECT_TRUE(transferItem("importTasks")->isEnabled());
    transferItem("importTasks")->trigger();
    EXPECT_EQ(model->sheet(), app::WorkspaceSheet{app::WorkspaceSheet::ImportTasks{17}});

    // A role this program does not know may still export but not import.
    project.role = ProjectRole::unknown;
    model->store()->storeProjectDetail(project);
    settle();
    screen->transferMenu()->aboutToShow();
    EXPECT_FALSE(transferItem("importTasks")->isEnabled());
    EXPECT_TRUE(transferItem("exportCSV")->isEnabled());

    // Sample data turns off the whole button whatever the role, and the tooltip gives the reason.
    model->setIsSample(true);
    EXPECT_FALSE(screen->transferButton()->isEnabled());
    EXPECT_EQ(screen->transferButton()->toolTip(), "Sample data. Not connected to a server.");

    project.role = ProjectRole::guest;
    model->store()->storeProjectDetail(project);
    settle();
    // For a guest the menu is hidden and not merely disabled, while New Task stays.
    EXPECT_FALSE(toolbarAction(screen->transferButton())->isVisible());
    EXPECT_TRUE(toolbarAction(screen->newTaskButton())->isVisible());
}

TEST_F(ProjectViewTest, AnExportOffersTheServersBytesUnderTheDatedNameAndSaysWhereItWent)
{
    show();
    const auto path = files.path() / "KV-tasks-2026-03-05.csv";
    // The second value says whether replacing an existing file was agreed to. Nothing is there
    // yet, so false is enough.
    panel->answer = app::TasksFileDestination{path.string(), false};
    transferItem("exportCSV")->trigger();
    settle();
    // The transport holds the request until the test answers it, so the panel cannot have been
    // asked before this point.
    ASSERT_TRUE(transport->isHeld(HTTPMethod::get, "projects/17/tasks/export"));
    EXPECT_NE(transport->heldRequest(HTTPMethod::get, "projects/17/tasks/export")->url.find("format=csv"),
              std::string::npos);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 200, "identifier,title\nKV-1,Task 1\n"));
    settle();
    ASSERT_EQ(panel->offered.size(), 1u);
    EXPECT_EQ(panel->offered[0].filename, "KV-tasks-2026-03-05.csv");
    // Writing the file may take more turns than settle() gives it, so the test waits for the toast
    // that reports the outcome.
    ASSERT_TRUE(executor->runUntil([&] { return !model->toasts().empty(); }));
    EXPECT_EQ(model->toasts().back().message, "Exported the Tasks as CSV.");
    EXPECT_EQ(model->toasts().back().tone, app::Tone::positive);
    // The bytes have to be exactly those the server sent, with no change to line ends or encoding.
    EXPECT_EQ(platform::readFile(path), "identifier,title\nKV-1,Task 1\n");
    EXPECT_FALSE(screen->state().exporting);
    ASSERT_TRUE(screen->state().exportFile);
    EXPECT_EQ(screen->state().exportFile->format, TaskExportFormat::csv);
}

// One screen goes through both exports, so a refusal must not stop the next attempt and the first
// toast serves as the count for the second.
TEST_F(ProjectViewTest, ARefusedExportOpensNoPanelAndACancelledOneSaysNothing)
{
    show();
    transferItem("exportKestroveFile")->trigger();
    settle();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 403,
                                   boardRefusal("forbidden", "Only members export Tasks.")));
    settle();
    // The panel is asked only once there is something to save, so a refusal from the server comes
    // up before the user has chosen a place.
    EXPECT_TRUE(panel->offered.empty());
    ASSERT_EQ(model->toasts().size(), 1u);
    EXPECT_EQ(model->toasts()[0].message, "Only members export Tasks.");
    EXPECT_FALSE(screen->state().exportFile);

    // An empty answer is what Cancel gives.
    panel->answer.reset();
    transferItem("exportKestroveFile")->trigger();
    settle();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 200, "{\"tasks\":[]}"));
    settle();
    ASSERT_EQ(panel->offered.size(), 1u);
    EXPECT_EQ(panel->offered[0].filename, "KV-tasks-2026-03-05.json");
    EXPECT_EQ(model->toasts().size(), 1u) << "cancelling is silent";
    EXPECT_FALSE(screen->state().exporting);
}

TEST_F(ProjectViewTest, AWriteThatFailsLeavesNothingHalfWrittenAndShowsTheSystemsError)
{
    show();
    // A file nobody agreed to replace: it appeared after the panel closed.
    const auto path = files.path() / "taken.csv";
    panel->answer = app::TasksFileDestination{path.string(), false};
    // Writes the file while the panel is still being answered, so it is there by the time the
    // export comes to write, though nobody agreed to replace it.
    screen->setSavePanel([path, log = panel](QWidget*, app::TasksFile file) {
        platform::writeFileAtomically(path, "someone else's");
        return answerSavePanel(log, file);
    });
    transferItem("exportCSV")->trigger();
    settle();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 200, "a,b\n"));
    settle();
    ASSERT_TRUE(executor->runUntil([&] { return !model->toasts().empty(); }));
    EXPECT_EQ(model->toasts().back().tone, app::Tone::error);
    EXPECT_NE(model->toasts().back().message.find("taken.csv"), std::string::npos) << model->toasts().back().message;
    // The refused write must leave the earlier content whole, neither emptied nor partly
    // overwritten.
    EXPECT_EQ(platform::readFile(path), "someone else's");

    // Replacing it once agreed to writes the whole new file in its place.
    panel->answer = app::TasksFileDestination{path.string(), true};
    screen->setSavePanel([log = panel](QWidget*, app::TasksFile file) { return answerSavePanel(log, file); });
    transferItem("exportCSV")->trigger();
    settle();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "projects/17/tasks/export", 200, "a,b\n"));
    settle();
    // The error toast of the first attempt is still listed, so waiting for any toast would end at
    // once; the wait is for a positive one.
    ASSERT_TRUE(executor->runUntil([&] { return model->toasts().back().tone == app::Tone::positive; }));
    EXPECT_EQ(platform::readFile(path), "a,b\n");
}

TEST_F(ProjectViewTest, TheTimelineModeShowsThePageItsControlsInTheHeaderAndItsSummary)
{
    show();
    // Two completed Tasks, of which Task 3 is still in review, so the status filter used below has
    // one to keep and one to drop.
    auto timeline = timelineOf({{.taskId = 3, .completedAt = "2026-03-05T08:00:00Z",
                                 .status = TimelineEntry::Status::inReview, .credited = {{5}}},
                                {.taskId = 2, .completedAt = "2026-03-04T09:00:00Z", .credited = {{6}}}});
    timeline.newCount = 2;
    timeline.newInReviewCount = 1;
    // Moved in through a reference, so this closure can be run only once with a useful value.
    model->store()->editTimelines(
        [&](IdTable<ProjectTimeline>& table) { table.insert_or_assign(17, std::move(timeline)); });
    screen->modePicker()->segment(app::ProjectMode::timeline)->click();
    settle();
    ASSERT_NE(screen->timeline(), nullptr);
    EXPECT_EQ(sent(HTTPMethod::get, "projects/17/timeline"), 1u);
    // The sign of the board mode waits for its deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* sign = shownChild<app::KestroveSign>(*screen, "projectSign");
    ASSERT_NE(sign, nullptr);
    // Of the two new entries one is in review, which leaves one to be called shipped.
    EXPECT_EQ(sign->content().statement, "One thing shipped.");

    auto* controls = screen->controlsRow()->timelineControls();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->isVisibleTo(screen));
    // A choice in the header regroups the page and stays with the screen.
    controls->statusMenu()->rebuildMenu();
    for (auto* action : controls->statusMenu()->items()->actions())
        if (action->text() == QLatin1String("In review")) action->trigger();
    settle();
    EXPECT_EQ(screen->state().timelineStatus, TimelineStatusFilter::inReview);
    // Only the day of the Task in review is left; the other Task's day has gone from the page.
    EXPECT_EQ(screen->timeline()->rowIds(), (std::vector<std::string>{"day-1772668800-new"}));
    EXPECT_EQ(controls->statusMenu()->words(), "In review");
}

TEST_F(ProjectViewTest, TheTimelineOffersTheClientPortalWhileItIsOpenToAnyoneButAGuest)
{
    struct Case {
        bool open;
        ProjectRole role;
        bool offered;
    };
    // The first case is the only one offered; each of the others changes one thing, the portal
    // being closed or the role being guest, so each is shown to be enough to withhold it.
    for (const Case& c : {Case{true, ProjectRole::member, true}, Case{false, ProjectRole::member, false},
                          Case{true, ProjectRole::guest, false}}) {
        SCOPED_TRACE(::testing::Message() << c.open << " " << static_cast<int>(c.role));
        project.client = ProjectClient{"Harbour & Co", c.open, 0};
        project.role = c.role;
        // Each pass builds a new window, and assigning it destroys the one before.
        show(true, app::ProjectMode::timeline);
        auto* portal = screen->controlsRow()->portalButton();
        EXPECT_EQ(portal && portal->isVisibleTo(screen), c.offered);
        if (!portal) continue;
        // Requests add up over the passes, so the click is checked as one more than before it.
        const auto asked = sent(HTTPMethod::post, "projects/17/concourse_preview");
        portal->click();
        settle();
        EXPECT_EQ(sent(HTTPMethod::post, "projects/17/concourse_preview"), asked + 1);
        // Leaving the timeline takes it away.
        screen->modePicker()->segment(app::ProjectMode::board)->click();
        settle();
        EXPECT_EQ(screen->controlsRow()->portalButton(), nullptr);
        // Answers what this pass left waiting, so that no request hangs over into the next window.
        answerEveryHeldRequest(*transport, *executor);
    }
}

// Leaving the list for the timeline in a window where its controls stack under the picker, the
// Project's people go to the second line: gliding there, or under Reduce Motion fading out where
// they stood and in where they go, never drawn on the way nor jumping whole to the other line.
TEST_F(ProjectViewTest, ThePeopleGoToTheTimelinesSecondLineGlidingOrOnlyFading)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion");
        app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        project.members = {Membership{1, Person{41, "Grace Hopper", "GH", ActorKind::human}, ProjectRole::member},
                           Membership{2, Person{42, "Ada Byron", "AB", ActorKind::human}, ProjectRole::lead}};
        show(true, app::ProjectMode::list);
        // Put in the store before the mode changes, so the timeline has its entries from the first
        // frame and does not shift when they arrive.
        model->store()->editTimelines([](IdTable<ProjectTimeline>& table) {
            table.insert_or_assign(17, timelineOf({{.taskId = 3, .completedAt = "2026-03-05T08:00:00Z",
                                                    .status = TimelineEntry::Status::inReview, .credited = {{5}}},
                                                   {.taskId = 2, .completedAt = "2026-03-04T09:00:00Z", .credited = {{6}}}}));
        });
        // Wide enough for the list's controls on one line but not for the timeline's, which the
        // two arrangement checks around the change confirm.
        window->resize(780, 800);
        stepMotions(*screen, 1);
        for (int pass = 0; pass < 10; ++pass) settle();
        auto* row = screen->controlsRow();
        ASSERT_EQ(row->arrangement(), app::ControlsArrangement::wide);
        const double stood = app::LayoutMotion::drawnAt(*row->people()).y();
        // Per people view, frame by frame: where it is drawn while seen, none while unseen.
        std::map<const QWidget*, std::vector<std::optional<double>>> drawnAt;
        const auto found = watchChange(*window, *executor, [&] { screen->modePicker()->segment(app::ProjectMode::timeline)->click(); }, [&] {
            for (auto* people : window->findChildren<QWidget*>(QStringLiteral("projectPeople"))) {
                if (people->isVisible() && drawnOpacity(*people) > 0)
                    drawnAt[people].push_back(app::LayoutMotion::drawnAt(*people).y());
                else if (drawnAt.count(people))
                    drawnAt[people].push_back(std::nullopt);
            }
        }, reduce);
        EXPECT_EQ(found, std::vector<std::string>{});
        ASSERT_EQ(row->arrangement(), app::ControlsArrangement::stacked);
        const double ends = app::LayoutMotion::drawnAt(*row->people()).y();
        // More than 20 pixels lower, so the people really changed lines and were not merely
        // nudged.
        ASSERT_GT(ends, stood + 20) << "the people go to the second line";
        int between = 0;
        for (const auto& [people, places] : drawnAt) {
            std::optional<double> seenAt;
            for (const auto& y : places) {
                // Frames drawn at neither the old nor the new line are the ones in which the
                // people are on their way.
                if (y && *y != stood && *y != ends) ++between;
                // Under Reduce Motion a view is seen at another place only once it has faded out.
                if (reduce && y && seenAt) EXPECT_EQ(*y, *seenAt) << "a view of the people moves";
                seenAt = y;
            }
        }
        // Some such frames are needed with motion and none are allowed under Reduce Motion, so one
        // line checks both passes.
        EXPECT_EQ(between > 0, !reduce) << "the people are drawn on their way in " << between << " frames";
        window.reset();
    }
}

// Resizes a single window from wide to narrow, so the row has to lay itself out again and not only
// start out right.
TEST_F(ProjectViewTest, ControlsStackedUnderTheModePickerShowWholeInTheRow)
{
    project.client = ProjectClient{"Harbour & Co", true, 0};
    show(true, app::ProjectMode::timeline);
    auto* row = screen->controlsRow();
    // Wide enough for everything on one line, then too narrow: the controls go under the picker.
    for (const int width : {1600, 700}) {
        SCOPED_TRACE(width);
        window->resize(width, 800);
        settle();
        auto* portal = row->portalButton();
        ASSERT_NE(portal, nullptr);
        ASSERT_TRUE(portal->isVisibleTo(screen));
        EXPECT_TRUE(row->rect().contains(portal->geometry())) << "the row cuts the button off";
        // The row's height depends on its width once its controls wrap, so it has to be given just
        // the height it asks for at the width it has.
        EXPECT_EQ(row->height(), row->heightForWidth(row->width()));
    }
}

} // namespace
} // namespace kestrove::test
