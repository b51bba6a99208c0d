/*
 * Drives a whole WorkspaceView through an AppModel and checks what the window then shows: the page
 * for each destination, the window's title, the pictures that fade as pages leave, where the
 * keyboard lands, and the sidebar's order, widths and divider. The fixture enters the workspace
 * and picks the overview destination before it builds the view, so a test starts on the dashboard
 * and changes what is shown through the model. The cross-fade tests do not wait for time to pass:
 * they step the running motions to a fraction of their length, then deliver deferred deletions by
 * hand before they look whether a leaving picture is gone. The toolbar test plays whole frames on
 * the fixture's executor instead.
 */
#include "Kestrove/Shell/WorkspaceView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/TaskPage/TaskDetailView.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/FocusMarkSupport.h"
#include "Kestrove/Decisions/DecisionsView.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "KestroveKit/Design/Tokens.h"

#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectSummary.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"

#include <QAccessible>
#include <QAbstractButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QToolBar>

namespace kestrove::test {
namespace {

using app::Destination;

// Fills in the id and name alone; the rest of the summary stays as default-constructed.
ProjectSummary project(std::int64_t id, std::string name)
{
    ProjectSummary summary;
    summary.id = id;
    summary.name = std::move(name);
    return summary;
}

// Counts the paints of one widget and those inside it.
struct PaintCount : QObject {
    // Has to be set before the filter is installed: a painted widget that differs from it leads to
    // a call on this pointer.
    QWidget* within = nullptr;
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter sees events of objects that are not widgets
        // too; the cast gives null for those and they are not counted.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == within || within->isAncestorOf(widget)))
            ++paints;
        // False passes the event on, so a counted paint still happens.
        return false;
    }
};

class WorkspaceViewTest : public AppModelTest {
protected:
    std::unique_ptr<app::WorkspaceView> view;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        // Set before the view is made, so that the first page built is the dashboard's and no test
        // begins in the middle of a change of destination.
        model->setDestination(Destination::overview());
        view = std::make_unique<app::WorkspaceView>(*model);
        view->resize(1200, 800);
    }
    void TearDown() override
    {
        // The view was built on the model, so it goes before the base fixture takes its own things
        // down.
        view.reset();
        AppModelTest::TearDown();
    }
    // The sample data's workspace, shown in an active window, where the keyboard acts.
    void showSampleWorkspace()
    {
        // The sample data is entered before the window is shown, so the page that gets the
        // keyboard already has its content to work with.
        start(model->enterSampleData(false));
        run();
        view->show();
        QApplication::setActiveWindow(view.get());
        // A failed ASSERT in a helper returns from the helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    // Null when the detail is another kind of widget, as it is without a company, so tests assert
    // on it before they use it.
    app::DestinationRoot* destinationRoot() const { return qobject_cast<app::DestinationRoot*>(view->detail()); }
    // Project 5 listed only, project 8 loaded only; gives back the loaded one.
    ProjectDetail storeProjects() const
    {
        ProjectDetail loaded;
        loaded.id = 8;
        loaded.name = "Loaded only";
        // Project 9 is put in neither place, which makes it the unknown Project of the title test.
        model->store()->setProjects({project(5, "Apollo")});
        model->store()->setProjectDetails({{8, loaded}});
        return loaded;
    }
};

// A Project's name is found in the list (5) or among the loaded details (8). One that is in
// neither (9) gives an empty title and not a placeholder.
TEST_F(WorkspaceViewTest, TheDestinationNamesItsPageOnly)
{
    storeProjects();
    struct Case {
        Destination destination;
        std::string title;
    };
    const std::vector<Case> cases = {
        {Destination::brief(), "Daily brief"},          {Destination::overview(), "Dashboard"},
        {Destination::decisions(), "Waiting on you"},   {Destination::project(5), "Apollo"},
        {Destination::project(8), "Loaded only"},       {Destination::project(9), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(app::destinationTitle(c.destination, *model->store()), c.title);
    }
}

// Alt+Tab and a screen reader's title command say where the user is; the window's own name comes
// back as the workspace leaves.
TEST_F(WorkspaceViewTest, TheWindowIsNamedByTheDestinationItShows)
{
    ProjectDetail loaded = storeProjects();
    QWidget shell;
    shell.setWindowTitle(QStringLiteral("Kestrove"));
    // A second view, made as the child of a plain window, so that the title it gives to its window
    // can be watched; the window owns it and deletes it at the end of the test.
    auto* shown = new app::WorkspaceView(*model, &shell);
    shell.resize(1200, 800);
    shell.show();
    struct Case {
        Destination destination;
        QString title;
    };
    // Project 5 is listed but not loaded, and the window is expected to say "Project" for it,
    // while Project 8, whose detail is loaded, gives its own name. The destinationTitle test
    // expects "Apollo" for the same Project 5, so the two titles are not interchangeable.
    for (const Case& c : std::vector<Case>{{Destination::brief(), QStringLiteral("Daily brief")},
                                           {Destination::decisions(), QStringLiteral("Waiting on you")},
                                           {Destination::overview(), QStringLiteral("Dashboard")},
                                           {Destination::project(8), QStringLiteral("Loaded only")},
                                           {Destination::project(5), QStringLiteral("Project")}}) {
        model->setDestination(c.destination);
        // Polls for up to two seconds, so the title may follow the destination a little later than
        // the call that sets it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shell.windowTitle() == c.title; }, 2000))
            << c.title.toStdString() << ": " << shell.windowTitle().toStdString();
    }
    model->setDestination(Destination::project(8));
    loaded.name = "Renamed";
    // The stored detail changes while the destination stays, which shows that the title follows
    // the store as well as the move.
    model->store()->setProjectDetails({{8, loaded}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return shell.windowTitle() == QStringLiteral("Renamed"); }, 2000));
    // Hiding the view is enough to give the name back; it does not have to be destroyed.
    shown->hide();
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Kestrove"));
}

TEST_F(WorkspaceViewTest, EachDestinationAndEachProjectGetsAFreshPage)
{
    ASSERT_TRUE(destinationRoot());
    EXPECT_EQ(destinationRoot()->title(), QStringLiteral("Dashboard"));

    model->setDestination(Destination::project(5));
    // The page is replaced further down, and a QPointer turns null if the old one is destroyed. A
    // raw pointer would dangle, and could even equal a new page made at the same address, which
    // would spoil the comparisons below.
    QPointer<app::DestinationRoot> first = destinationRoot();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->destination(), Destination::project(5));
    EXPECT_EQ(first->title(), QString()) << "no name before the Project is known";
    model->store()->setProjects({project(5, "Apollo"), project(6, "Borealis")});
    // The page already on show takes its name as the list arrives; it is not built again for that.
    EXPECT_EQ(first->title(), QStringLiteral("Apollo"));

    model->setDestination(Destination::project(6));
    ASSERT_TRUE(destinationRoot());
    EXPECT_NE(destinationRoot(), first.data());
    EXPECT_EQ(destinationRoot()->title(), QStringLiteral("Borealis"));

    model->setDestination(Destination::project(5));
    ASSERT_TRUE(destinationRoot());
    EXPECT_NE(destinationRoot(), first.data()) << "going back starts fresh too";
    EXPECT_EQ(destinationRoot()->title(), QStringLiteral("Apollo"));
}

TEST_F(WorkspaceViewTest, AChangeOfDestinationCrossFadesOnTheQuickMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        // Lives for one round of the loop, so the setting of one round is gone before the next
        // makes its own.
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        view->show();
        // Each round has to be a real change of place: overview to decisions in the first,
        // decisions to brief in the second.
        model->setDestination(reduce ? Destination::brief() : Destination::decisions());
        auto* entering = view->detail();
        QPointer<app::ScreenSnapshot> leaving =
            view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingDestination"));
        ASSERT_TRUE(leaving) << "the page left fades out as a picture";
        EXPECT_EQ(app::motionLookOf(*entering).opacity, 0);
        // One running animation is expected on the picture. Reduce Motion shortens the fade from
        // 160 to 120 ms and does not drop it.
        EXPECT_EQ(runningDurations(*leaving), std::vector<int>{reduce ? 120 : 160});
        // Half way through, both pages are partly seen, which tells a cross-fade from one page
        // going before the other comes.
        stepMotions(*view, 0.5);
        EXPECT_GT(leaving->opacity(), 0);
        EXPECT_LT(leaving->opacity(), 1);
        EXPECT_GT(app::motionLookOf(*entering).opacity, 0);
        stepMotions(*view, 1);
        // Deferred deletions wait for the event loop, which does not run here. Sending them by
        // hand lets the QPointer tell whether the picture was really given up for deletion.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(leaving.isNull());
        // A default look means that nothing of the fade, such as an opacity below 1, stays on the
        // page.
        EXPECT_EQ(app::motionLookOf(*entering), app::MotionLook{});
    }
}

// The start lands on one destination and may go on to another before the workspace's fade-in has
// drawn a frame: the page never seen has no picture to fade, and none is drawn for it.
TEST_F(WorkspaceViewTest, OnlyADestinationTheWorkspaceHasBegunToShowCrossFadesAway)
{
    view->show();
    // At workspace opacity 0 the dashboard gives way to decisions with no picture, and the new
    // page stands at opacity 1 at once. At 0.3 decisions has begun to show, so it leaves a picture
    // and the brief starts from 0.
    const std::vector<std::pair<double, Destination>> cases = {{0, Destination::decisions()},
                                                               {0.3, Destination::brief()}};
    for (const auto& [opacity, destination] : cases) {
        SCOPED_TRACE(opacity);
        // Puts the workspace where its own fade-in would be at that moment, without having to play
        // one.
        app::setMotionLook(*view, {opacity, {}, 1});
        model->setDestination(destination);
        const bool fades = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingDestination")) != nullptr;
        EXPECT_EQ(fades, opacity > 0);
        EXPECT_EQ(app::motionLookOf(*view->detail()).opacity, fades ? 0 : 1);
        // Ends the round's fade, and the line after deletes its picture; a picture left over would
        // be found by the search of a later round.
        stepMotions(*view, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The picture of the page that goes is what the window showed of it: a page that is leaving is
// not drawn once more for it.
TEST_F(WorkspaceViewTest, TheDestinationLeftFadesAsTheWindowShowedItWithoutBeingDrawnAgain)
{
    view->show();
    // The window must have drawn the page before it is left, since the picture is compared with
    // what the window showed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QApplication::processEvents();
    QWidget* leaving = view->detail();
    // Place and size are taken now, in the view's coordinates, because the page may be gone once
    // the destination changes.
    const QRect stood(leaving->mapTo(view.get(), QPoint(0, 0)), leaving->size());
    // Images of different formats do not compare equal, so both sides are brought to the same one,
    // which also leaves transparency out of the comparison.
    const QImage shown = view->grab(stood).toImage().convertToFormat(QImage::Format_RGB32);

    PaintCount count;
    count.within = leaving;
    // Installed after the grab above, which paints the page itself and would be counted.
    QApplication::instance()->installEventFilter(&count);
    model->setDestination(Destination::decisions());
    // Taken out as soon as the change returns, so the count covers the change alone and the grab
    // of the picture below adds nothing to it.
    QApplication::instance()->removeEventFilter(&count);
    EXPECT_EQ(count.paints, 0);

    auto* picture = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingDestination"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->geometry().size(), stood.size());
    EXPECT_EQ(picture->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
}

TEST_F(WorkspaceViewTest, ATaskPageThatGoesFadesOutOverWhatItUncovers)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Two pages are pushed so that taking one off uncovers a Task page first; the empty path
        // further down then uncovers the destination.
        model->setPath({app::TaskRoute{1}, app::TaskRoute{2}});
        QApplication::processEvents();
        ASSERT_NE(view->taskPage(), nullptr);
        EXPECT_EQ(view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingTaskPage")), nullptr)
            << "a page pushed shows at once";
        model->setPath({app::TaskRoute{1}});
        QPointer<app::ScreenSnapshot> leaving =
            view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingTaskPage"));
        ASSERT_TRUE(leaving);
        // A Task page taken off goes in 180 ms, longer than the 160 ms of a change of destination;
        // with Reduce Motion both take 120 ms.
        EXPECT_EQ(runningDurations(*leaving), std::vector<int>{reduce ? 120 : 180});
        EXPECT_EQ(view->taskPage()->taskId(), 1);
        stepMotions(*view, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(leaving.isNull());

        // The destination it uncovers stands still under the fade: drawn at its first frame, not
        // at the next ones (under Reduce Motion nothing of its own moves in it meanwhile).
        QApplication::processEvents();
        model->setPath({});
        leaving = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingTaskPage"));
        ASSERT_TRUE(leaving);
        // Gives the uncovered destination its first frame before the counting starts, as that
        // paint is expected.
        QApplication::processEvents();
        PaintCount count;
        count.within = view->detail();
        QApplication::instance()->installEventFilter(&count);
        // Steps the picture alone, so a paint counted in the destination comes from the fade over
        // it and not from a motion stepped in the page.
        stepMotions(*leaving, 0.5);
        QApplication::processEvents();
        QApplication::instance()->removeEventFilter(&count);
        if (reduce) EXPECT_EQ(count.paints, 0);
        stepMotions(*view, 1);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view->detail()->graphicsEffect(), nullptr) << "a plain view again once the fade ends";
    }
}

// A move to a place closes the pages on the quick motion it takes; a page taken off the stack by
// itself goes on the standard one.
TEST_F(WorkspaceViewTest, APageAMoveToAPlaceClosesFadesOnTheQuickMotion)
{
    struct Case {
        const char* name;
        std::function<void()> close;
        // The length with full motion; with Reduce Motion each case is expected to take 120 ms.
        int fullMs;
    };
    // The second case moves to the place already shown. The destination stays the same, yet the
    // open page closes in 160 ms, so the length depends on the page closing through navigate and
    // not on a change of place.
    const std::vector<Case> cases = {
        {"to another place", [this] { model->navigate(Destination::decisions()); }, 160},
        {"to the place shown", [this] { model->navigate(model->destination()); }, 160},
        {"a page taken off", [this] { model->setPath({}); }, 180},
    };
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (const bool reduce : {false, true}) {
        const auto reduceMotion = std::make_unique<app::ManualReduceMotion>(reduce, QApplication::instance());
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reduce ? ", reduce motion" : ""));
            // Opened again for each case, since the case before closed it.
            model->openTask(1);
            QApplication::processEvents();
            ASSERT_NE(view->taskPage(), nullptr);
            c.close();
            QPointer<app::ScreenSnapshot> leaving =
                view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingTaskPage"));
            ASSERT_TRUE(leaving);
            EXPECT_EQ(runningDurations(*leaving), std::vector<int>{reduce ? 120 : c.fullMs});
            // The flag must be down once the call returns, or a page taken off later would pass
            // for part of a move: the third case follows two moves and still expects 180 ms.
            EXPECT_FALSE(model->isNavigating());
            stepMotions(*view, 1);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(WorkspaceViewTest, WithoutACompanyTheDetailSaysSo)
{
    // Losing the company replaces the page even though the destination is still set.
    model->store()->setCurrentCompany(std::nullopt);
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(view->detail()->objectName(), QStringLiteral("noCompanyView"));
    // A destination chosen without a company is kept but not shown; after signIn the workspace
    // opens on it.
    model->setDestination(Destination::brief());
    EXPECT_EQ(view->detail()->objectName(), QStringLiteral("noCompanyView"));

    signIn();
    ASSERT_TRUE(destinationRoot());
    EXPECT_EQ(destinationRoot()->destination(), Destination::brief());

    // A store the model builds next is followed.
    model->setStore(model->makeStore("https://other.example.test"));
    EXPECT_EQ(view->detail()->objectName(), QStringLiteral("noCompanyView"));
}

TEST_F(WorkspaceViewTest, TheSidebarColumnKeepsItsWidthsAndTheOverlaySlotsWait)
{
    auto* sidebar = view->splitter()->widget(0);
    EXPECT_EQ(sidebar->minimumWidth(), 220);
    EXPECT_EQ(sidebar->maximumWidth(), 320);
    view->show();
    // Read after the view is shown, when the splitter has shared out its width. The 248 it starts
    // with lies between the limits of 220 and 320.
    EXPECT_EQ(view->splitter()->sizes().front(), 248);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("connectionBannerSlot")));
    auto* toasts = view->findChild<QWidget*>(QStringLiteral("toastSlot"));
    ASSERT_TRUE(toasts);
    EXPECT_EQ(toasts->geometry().bottom(), view->rect().bottom());
    // The slot lies over the bottom of the page, so clicks have to go through it to what is
    // underneath.
    EXPECT_TRUE(toasts->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The sidebar stands left of the detail and is read before it, by a screen reader and by Tab.
// A page that replaces the one that held the keyboard takes it at its first control, or where the
// page puts it as it shows (the queue the arrows act on); Qt would throw it on to what follows in
// the window (the company switcher), where a screen reader hears it and the next Tab starts from
// there. It is marked as the focus it takes over was: after Return on a link the keyboard user
// sees where it went, after a click nothing is framed.
TEST_F(WorkspaceViewTest, APageThatReplacesTheFocusedOneTakesTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(showSampleWorkspace());
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<QWidget*()> comes;
        // Where the page puts the keyboard itself; none for its first control.
        std::function<QWidget*()> lands;
    };
    // Null while the page shown is not the one with the queue. It is looked up after each change,
    // because a change of place makes a new page.
    const auto queue = [this]() -> QWidget* {
        auto* root = destinationRoot();
        return root && root->decisionsView() ? root->decisionsView()->queueColumn() : nullptr;
    };
    // The cases build on each other, so their order matters. The path goes from empty to 17, then
    // to 17 and 18, then back to empty; the moves to Project 1 and to decisions follow, and the
    // last case opens and closes a page over the queue left by the one before.
    const std::vector<Case> cases = {
        {"a Task page opens", [this] { model->openTask(17); }, [this] { return view->taskPage(); }, {}},
        {"a Task page opens over another", [this] { model->setPath({app::TaskRoute{17}, app::TaskRoute{18}}); },
         [this] { return view->taskPage(); }, {}},
        {"a Task page is taken off", [this] { model->setPath({}); }, [this] { return view->detail(); }, {}},
        {"another place", [this] { model->navigate(Destination::project(1)); }, [this] { return view->detail(); }, {}},
        {"the queue of what waits", [this] { model->navigate(Destination::decisions()); },
         [this] { return view->detail(); }, queue},
        {"the queue uncovered", [this] { model->openTask(17); model->setPath({}); }, [this] { return view->detail(); },
         queue},
    };
    for (const auto way : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
        const bool byKeyboard = way == Qt::TabFocusReason;
        // Both rounds begin from the dashboard, since the first ends on decisions.
        model->navigate(Destination::overview());
        run();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byKeyboard ? ", from the keyboard" : ", from a click"));
            // The page on top is the one that must hold the keyboard before the change: the Task
            // page if one is open, otherwise the destination.
            QWidget* shown = view->taskPage() ? static_cast<QWidget*>(view->taskPage()) : view->detail();
            QWidget* held = app::firstControlIn(*shown);
            ASSERT_NE(held, nullptr);
            // Setting the focus on a widget that already has it changes nothing, so without this
            // step the reason of the round before could remain.
            held->clearFocus();
            held->setFocus(way);
            ASSERT_TRUE(app::holdsFocus(*shown));
            c.change();
            QWidget* comes = c.comes();
            ASSERT_NE(comes, nullptr);
            // A page still loading has nothing to reach but its toolbar's.
            QWidget* first = c.lands ? c.lands() : app::firstControlIn(*comes);
            // Falls back on the page's toolbar when the new page has no control of its own yet.
            if (!first) first = app::firstControlIn(*view->pageToolbar());
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_EQ(focused, first) << focused->metaObject()->className() << " " << focused->objectName().toStdString();
            // The reason the old page got the focus is carried over to the new one, whichever page
            // puts it there.
            EXPECT_EQ(app::keyboardBroughtFocus(), byKeyboard);
            stepMotions(*view, 1);
            // The frame is checked where the page leaves the keyboard on its first control; a
            // place the page chooses itself is left out.
            if (!c.lands) EXPECT_EQ(drawsFocusMark(*focused), byKeyboard);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            run();
        }
    }
}

// Return on a sidebar control does what the control says, though the page shown has a default
// action that Return presses from anywhere else in the window (the dashboard's first decision).
TEST_F(WorkspaceViewTest, ReturnOnASidebarControlDoesWhatTheControlSays)
{
    ASSERT_NO_FATAL_FAILURE(showSampleWorkspace());
    const auto sidebarControl = [this](const char* name) { return view->sidebar()->findChild<QWidget*>(name); };
    const struct {
        const char* name;
        // Called as the case runs, after the model has been reset and has settled, and not while
        // the table is built.
        std::function<QWidget*()> control;
        // Qt has separate keys for Return and for Enter on the number pad; the Project's row
        // covers the second.
        Qt::Key key;
        std::function<bool()> done;
    } cases[] = {
        {"a destination's row", [this] { return view->sidebar()->shown("row-brief"); }, Qt::Key_Return,
         [this] { return model->destination() == Destination::brief(); }},
        {"a Project's row", [this] { return view->sidebar()->shown("row-project-1"); }, Qt::Key_Enter,
         [this] { return model->destination() == Destination::project(1); }},
        {"the search field", [&] { return sidebarControl("searchField"); }, Qt::Key_Return,
         [this] { return model->isCommandBarPresented(); }},
        {"the new Project button", [&] { return sidebarControl("projectsAddButton"); }, Qt::Key_Return,
         [this] { return model->sheet().has_value(); }},
        {"the company switcher", [&] { return sidebarControl("switcherMenuButton"); }, Qt::Key_Return,
         [&] {
             // The menu is closed before the answer is given, so that it does not stay open past
             // its case.
             auto* menu = view->sidebar()->findChild<QWidget*>("companyMenu");
             const bool shown = menu && menu->isVisible();
             if (menu) menu->close();
             return shown;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave the command bar or a sheet open and the destination moved; each case
        // starts again from the dashboard.
        model->setIsCommandBarPresented(false);
        model->setSheet(std::nullopt);
        model->navigate(Destination::overview());
        run();
        // Without a visible default action on the page there would be nothing to take the key away
        // from the sidebar, and the test would prove nothing.
        const auto buttons = view->detail()->findChildren<QAbstractButton*>();
        ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* button) {
            return app::isDefaultAction(*button) && button->isVisible();
        })) << "the dashboard shows no default action";
        QWidget* control = c.control();
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        QTest::keyClick(control, c.key);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(model->destination() == Destination::decisions(), false) << "the dashboard's decision was pressed";
    }
    model->setIsCommandBarPresented(false);
    model->setSheet(std::nullopt);
}

TEST_F(WorkspaceViewTest, TheSidebarIsReadAndReachedBeforeTheDetail)
{
    view->show();
    QAccessibleInterface* split = QAccessible::queryAccessibleInterface(view->splitter());
    ASSERT_NE(split, nullptr);
    std::vector<QObject*> read;
    for (int index = 0; index < split->childCount(); ++index) {
        QAccessibleInterface* child = split->child(index);
        ASSERT_NE(child, nullptr);
        // Looking a child up by index and looking its index up by the child have to agree, or the
        // order found here would not be the order a reader walks.
        EXPECT_EQ(split->indexOfChild(child), index);
        read.push_back(child->object());
    }
    // A widget that is not among the children gives the size of the list.
    const auto readAt = [&read](QObject* view) { return std::find(read.begin(), read.end(), view) - read.begin(); };
    QWidget* detail = view->splitter()->widget(1);
    // Shows that the detail was found. The next check then covers the sidebar too: if it were
    // missing, its place would be the size of the list and could not come before the detail.
    ASSERT_LT(readAt(detail), std::ssize(read));
    EXPECT_LT(readAt(view->sidebar()), readAt(detail));
    for (const auto& finding : auditAccessibility(*view))
        EXPECT_NE(finding.fault, AuditFault::readOutOfOrder) << finding;

    const std::vector<QWidget*> stops = tabStopsIn(*view);
    const auto firstInDetail =
        std::find_if(stops.begin(), stops.end(), [detail](QWidget* stop) { return detail->isAncestorOf(stop); });
    EXPECT_NE(firstInDetail, stops.begin());
    // From the first stop inside the detail to the last, none may lie in the sidebar, so Tab does
    // not go back to it half way.
    EXPECT_TRUE(std::none_of(firstInDetail, stops.end(),
                             [this](QWidget* stop) { return view->sidebar()->isAncestorOf(stop); }));
}

// The divider is one point of the line colour over its whole height, in either appearance.
TEST_F(WorkspaceViewTest, TheSidebarDividerIsAHairline)
{
    view->show();
    auto* splitter = view->splitter();
    EXPECT_EQ(splitter->handleWidth(), 1);
    auto* handle = splitter->handle(1);
    ASSERT_NE(handle, nullptr);
    for (const auto appearance : {Appearance::dark, Appearance::light}) {
        app::forceAppearance(*view, appearance);
        const QImage image = view->grab().toImage();
        const QColor line = app::toQColor(Tokens::Palette::line.resolved(appearance));
        const int left = handle->geometry().left();
        // Near the top, in the middle and near the bottom, each at least a pixel inside the image,
        // so a line that stops short is noticed.
        for (const int y : {1, image.height() / 2, image.height() - 2}) {
            int lined = 0;
            // With a handle one point wide, left and right are the same column, and the loop looks
            // at nine: four on each side and the handle. Exactly one may have the line's colour.
            for (int x = left - 4; x <= handle->geometry().right() + 4; ++x) lined += image.pixelColor(x, y) == line;
            EXPECT_EQ(lined, 1) << "one point wide at " << y;
        }
    }
}


// As a Project's detail arrives, the page toolbar's buttons that come with it fade in as their room
// opens, and Refresh glides aside frame by frame; under Reduce Motion it takes its place at once.
TEST_F(WorkspaceViewTest, TheProjectsToolbarButtonsComeInWhileRefreshGlidesAside)
{
    using namespace std::chrono_literals;
    AnimationClock animations{*executor};
    start(model->enterSampleData(false));
    run();
    view->show();
    // One frame is 16 ms of animation followed by whatever work became ready on the executor.
    const auto frame = [&] {
        playFrame(*executor, animations, 16ms);
        run();
    };
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        const app::ManualReduceMotion reduceMotion(reduce, QApplication::instance());
        // Forgets the detail loaded in the round before, so that it arrives anew and the buttons
        // have to come in again.
        model->store()->setProjectDetails({});
        // Thirty frames are 480 ms, time for earlier motions to end before Refresh's starting
        // place is read.
        for (int at = 0; at < 30; ++at) frame();
        model->navigate(Destination::project(1));
        const auto refresh = [&] { return view->pageToolbar()->findChild<QWidget*>(QStringLiteral("refreshButton")); };
        ASSERT_NE(refresh(), nullptr);
        // The first entry is where Refresh stands right after the move; the 20 frames that follow
        // make 21 entries.
        std::vector<double> path{double(drawnPart(*refresh()).drawn.x())};
        bool faded = false;
        for (int at = 0; at < 20; ++at) {
            frame();
            path.push_back(drawnPart(*refresh()).drawn.x());
            // The settings button may not exist yet, or may be hidden, in the first frames; those
            // are passed over.
            if (auto* gear = view->pageToolbar()->findChild<QWidget*>(QStringLiteral("projectSettingsButton"));
                gear && gear->isVisible())
                faded = faded || (drawnOpacity(*gear) > 0 && drawnOpacity(*gear) < 1);
        }
        ASSERT_GT(path.front() - path.back(), 40) << "the buttons that come stand after Refresh";
        EXPECT_TRUE(faded) << "the settings button fades in";
        if (!reduce) EXPECT_TRUE(glidesAlong(path));
        // One entry, the first, may differ from the final place: 20 of the 21 have to be equal, so
        // Refresh jumps in the first frame and then stands still.
        if (reduce) EXPECT_EQ(std::count(path.begin(), path.end(), path.back()), static_cast<long>(path.size()) - 1);
        model->navigate(Destination::overview());
        for (int at = 0; at < 30; ++at) frame();
    }
}

} // namespace
} // namespace kestrove::test
