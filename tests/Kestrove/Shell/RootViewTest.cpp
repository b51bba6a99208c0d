/*
 * Puts a RootView over the test model and checks which screen, sheet or image viewer it shows as
 * the model changes, and how one screen gives way to the next. The tests steer the model and read
 * the outcome through the view: the live screen from screenWidget(), the picture that fades out as
 * the child named leavingScreen, and what lies on top from sheetDialog() and imageViewer(). Sheets
 * are also closed from the dialog's side, to see the model's sheet cleared in return. Most motion
 * tests move time by hand, so a fade can be read halfway. Widgets left behind are deleted through
 * posted events, so tests sweep those events before they look for a new picture or expect an old
 * one gone.
 */
#include "Kestrove/Shell/RootView.h"
#include "Kestrove/Company/AddPeopleSheet.h"
#include "Kestrove/Company/AddTranscriptSheet.h"


#include "Kestrove/Agents/ConnectAgentSheetView.h"
#include "Kestrove/Company/InviteSheet.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/History/WeekSignSheet.h"
#include "Kestrove/ProjectScreen/ImportTasksSheet.h"
#include "Kestrove/Controls/KestroveTextField.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Setup/JoinCompanySheet.h"
#include "Kestrove/Setup/NewProjectSheet.h"
#include "Kestrove/Setup/SetupView.h"
#include "Kestrove/Setup/StartCompanySheet.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Shell/LaunchView.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Shell/SignInView.h"
#include "Kestrove/Shell/WorkspaceView.h"
#include "KestroveKit/Records/SetupProgress.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/Shell/ViewTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Platform/Announcements.h"

namespace kestrove::test {
namespace {

using app::AppPhase;
using app::RootScreen;
using app::WorkspaceSheet;

// The connect sheet's requests wait on the model's held transport; its callbacks on one of its own.
template <class Base>
class RootViewFixture : public Base {
protected:
    // Shared, because the services callback hands it to every connect sheet while TearDown still
    // needs it to answer what those sheets left waiting.
    std::shared_ptr<HeldTransport> callbackTransport = std::make_shared<HeldTransport>();
    // Empty until makeView(), so a test can bring the model to a phase first and see the view
    // start there. It refers to the model and so has to go before it.
    std::unique_ptr<app::RootView> view;

    // Builds the view without showing it; a test that needs painting, focus or visibility calls
    // show() itself. The model must exist by now, since it is dereferenced here. On a second call
    // the new view would be constructed before the assignment destroys the old one, and for that
    // moment two views would follow one model, so tests that loop reset the view at the end of
    // each pass.
    app::RootView& makeView()
    {
        view = std::make_unique<app::RootView>(*this->model);
        // Runs when a connect sheet needs its services, not here. It captures the fixture by
        // pointer, which holds because TearDown destroys the view, and the callback with it, while
        // the fixture is still whole.
        view->setConnectServices([this](std::shared_ptr<WorkspaceStore> store) {
            app::ConnectAgentSheet::Services services;
            services.store = std::move(store);
            services.callbackTransport = callbackTransport;
            // Reports success without opening anything, so no browser starts during a test.
            services.openWithSystem = [](const URL&) { return true; };
            services.clock = this->wall;
            return services;
        });
        // A fixed size gives the geometry checks a known area to compare with, and lays the view
        // out even where it is not shown.
        view->resize(1000, 700);
        return *view;
    }

    // The order matters. The view goes first, so no sheet is left to react to the answers; then
    // the requests held on the callback transport are answered with the executor still there; the
    // base fixture takes down its own parts last.
    void TearDown() override
    {
        view.reset();
        answerEveryHeldRequest(*callbackTransport, *this->executor);
        Base::TearDown();
    }
};

using RootViewTest = RootViewFixture<AppModelTest>;

// The setup stop counts only in the workspace phase: with aboutYou set, signedOut still gives the
// sign-in screen and launching the launch screen. In the workspace phase a stop gives the setup
// journey and no stop the workspace.
TEST_F(RootViewTest, TheScreenFollowsThePhaseAndTheSetupStop)
{
    signIn();
    makeView();
    struct Case {
        AppPhase phase;
        std::optional<SetupStop> stop;
        RootScreen screen;
        const char* title; // of the setup page
    };
    // The rows run in order on one view, so each is also a change from the row before. The second
    // and third both stay on the setup screen and differ only in the page, which is why the title
    // is checked there; the last goes back to launch from the workspace.
    const std::vector<Case> cases = {
        {AppPhase::signedOut, SetupStop::aboutYou, RootScreen::signIn, nullptr},
        {AppPhase::workspace, SetupStop::aboutYou, RootScreen::setup, "Welcome to Kestrove"},
        {AppPhase::workspace, SetupStop::yourProjects, RootScreen::setup, "Welcome to Company"},
        {AppPhase::workspace, std::nullopt, RootScreen::workspace, nullptr},
        {AppPhase::launching, SetupStop::aboutYou, RootScreen::launch, nullptr},
    };
    // Signing in through the fixture does not by itself move the view on: it starts on the launch
    // screen until the phase is set.
    EXPECT_EQ(view->screen(), RootScreen::launch);
    ASSERT_TRUE(qobject_cast<app::LaunchView*>(view->screenWidget()));
    for (const auto& c : cases) {
        // Between these two calls the model holds the new phase with the previous row's stop, so
        // the view may pass through another screen. Nothing is checked until both are set.
        model->setPhase(c.phase);
        model->setSetupStop(c.stop);
        SCOPED_TRACE(static_cast<int>(c.screen));
        EXPECT_EQ(view->screen(), c.screen);
        auto* screen = view->screenWidget();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->geometry(), view->rect());
        switch (c.screen) {
        case RootScreen::launch: {
            EXPECT_TRUE(qobject_cast<app::LaunchView*>(screen));
            // Any descendant may carry the loading label; the check does not tie it to one tile.
            const auto tiles = screen->findChildren<QWidget*>();
            EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [](QWidget* tile) {
                return tile->accessibleName() == QStringLiteral("Loading your workspace");
            }));
            break;
        }
        case RootScreen::signIn: EXPECT_TRUE(qobject_cast<app::SignInView*>(screen)); break;
        case RootScreen::setup: {
            EXPECT_EQ(screen->objectName(), QStringLiteral("setupView"));
            auto* journey = dynamic_cast<app::SetupView*>(screen);
            ASSERT_TRUE(journey && journey->page());
            auto* sign = journey->page()->findChild<app::KestroveSign*>(QStringLiteral("setupSign"));
            ASSERT_TRUE(sign);
            EXPECT_EQ(sign->content().label, c.title);
            break;
        }
        case RootScreen::workspace: EXPECT_TRUE(qobject_cast<app::WorkspaceView*>(screen)); break;
        }
    }
}

// The two phase changes follow each other with no event loop between them, so the workspace comes
// back while the earlier screens may still be on their way out. It has to be a fresh widget and
// not the old one revived.
TEST_F(RootViewTest, AScreenChosenAgainIsANewOneAndTheOldOneGoes)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    QPointer<QWidget> first = view->screenWidget();
    ASSERT_TRUE(qobject_cast<app::WorkspaceView*>(first));

    model->setPhase(AppPhase::signedOut);
    model->setPhase(AppPhase::workspace);
    EXPECT_EQ(view->screen(), RootScreen::workspace);
    // The QPointer reads null once its widget is deleted. The comparison then still holds, since a
    // screen was just built.
    EXPECT_NE(view->screenWidget(), first.data());
    // Once faded out, the screens left behind are deleted.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first.isNull() && view->findChildren<app::SignInView*>().isEmpty(); }));
    // Counted after the wait, when the first workspace is gone: one left means that going back and
    // forth does not pile up screens.
    EXPECT_EQ(view->findChildren<app::WorkspaceView*>().size(), 1);
}

// The launch screen draws nothing of its own: it fades out as a picture of its tiles alone, which
// shows what a picture of the whole screen shows.
TEST_F(RootViewTest, TheLaunchScreenFadesOutAsAPictureOfItsTilesAlone)
{
    signIn();
    makeView();
    view->show();
    QWidget* launch = view->screenWidget();
    ASSERT_TRUE(qobject_cast<app::LaunchView*>(launch));
    // The bounding box of the launch screen's direct children, in its own coordinates, which is
    // the area the smaller picture should cover.
    const QRect tilesArea = launch->childrenRect();
    // Both pictures are taken of the same unchanged screen, one whole and one of its children
    // only, so any difference between them comes from the way of picturing.
    app::ScreenSnapshot whole(*launch, nullptr);
    app::ScreenSnapshot tiles(*launch, nullptr, app::ScreenSnapshot::Picture::children);
    EXPECT_EQ(whole.pictureArea(), launch->rect());
    EXPECT_EQ(tiles.pictureArea(), tilesArea);
    // The tiles must fill less than a quarter of the screen, or picturing them alone would gain
    // little: at 1000 by 700 the screen has 700,000 pixels, so their box has to stay under
    // 175,000.
    EXPECT_LT(tilesArea.width() * tilesArea.height() * 4, launch->width() * launch->height());
    // QImage compares size and pixels, so the smaller picture must also be drawn in the right
    // place within a widget as large as the whole one.
    EXPECT_EQ(tiles.grab().toImage(), whole.grab().toImage());

    model->setPhase(AppPhase::workspace);
    auto* leaving = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
    ASSERT_TRUE(leaving);
    // The fading widget spans the whole view though its picture covers only the tiles; the two
    // areas are separate things.
    EXPECT_EQ(leaving->geometry(), view->rect());
    EXPECT_EQ(leaving->pictureArea(), tilesArea);
}

// A journey finished by its user fades away; one that belongs to another company than the one the
// store turned to goes with the rest of the workspace's reset, at once.
TEST_F(RootViewTest, TheJourneyOfAnotherCompanyGoesWithoutMotionWhenTheCompanyChanges)
{
    signIn(9, 3, CompanyRole::admin);
    model->setPhase(AppPhase::workspace);
    makeView();
    view->show();
    // Looked up anew at each call, since every fade makes its own picture; null means that no
    // screen is fading out.
    const auto leavingScreen = [this] {
        return view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
    };
    // Ties the journey to company 3. The store turns to company 4 further down, and that mismatch
    // is what makes the journey go without a fade.
    model->setSetupCompanyId(3);
    model->setSetupStop(SetupStop::aboutYou);
    test::stepMotions(*view, 1);
    // A deferred delete is carried out by an event loop, and the test runs none here. Asking for
    // this event type by name delivers it at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    model->finishSetup(app::Destination::overview());
    EXPECT_EQ(view->screen(), RootScreen::workspace);
    EXPECT_NE(leavingScreen(), nullptr) << "finishing fades the journey out";
    // Runs the fade to its end and, with the sweep after it, removes its picture. If that stayed,
    // leavingScreen() would find it later and the check for no picture would fail for the wrong
    // reason.
    test::stepMotions(*view, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    model->setSetupStop(SetupStop::aboutYou);
    test::stepMotions(*view, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(view->screen(), RootScreen::setup);
    QPointer<QWidget> journey = view->screenWidget();
    CompanyRef other;
    other.id = 4;
    other.name = "Other";
    other.role = CompanyRole::admin;
    model->store()->setCurrentCompany(other);
    run();
    EXPECT_EQ(view->screen(), RootScreen::workspace);
    EXPECT_EQ(leavingScreen(), nullptr) << "no picture of the journey fades over the workspace";
    // The journey's widget may be gone already or only hidden until its deferred delete runs; both
    // count as gone at once.
    EXPECT_TRUE(journey.isNull() || journey->isHidden()) << "the journey goes at once";
}

// The launch screen is enough here, with no sign-in and no show(). The same screen is asked before
// and after the preference changes, so the setting has to be read live and not fixed when the
// screen was built. The executor must be the very object the tests drive, or stepping its time
// would not move the screens' animations.
TEST_F(RootViewTest, ScreensKeepTheModelsTimeAndFollowItsSplitFlapPreference)
{
    makeView();
    const QWidget& screen = *view->screenWidget();
    EXPECT_EQ(app::motionExecutor(screen), std::shared_ptr<Executor>(executor));
    model->setFlapMotion(false);
    EXPECT_FALSE(app::flapMotionEnabled(screen));
    model->setFlapMotion(true);
    EXPECT_TRUE(app::flapMotionEnabled(screen));
}

// Under Reduce Motion the bullet does not move: each screen's fades with it, painted in its place.
TEST_F(RootViewTest, TheBrandBulletMovesFromTheLaunchScreenToItsPlaceOnTheNext)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        // In force for this pass only, and set before the view is built, so the whole pass runs
        // under one preference.
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        // The previous pass ended signed out; a new flight needs the launch screen first.
        model->setPhase(AppPhase::launching);
        makeView();
        view->show();
        // Held by QPointer because the launch screen can be deleted once the phase changes; later
        // lines test it for null before they use it.
        QPointer<app::KBullet> launch = view->screenWidget()->findChild<app::KBullet*>(QStringLiteral("brandBullet"));
        ASSERT_FALSE(launch.isNull());
        model->setPhase(AppPhase::signedOut);
        // This local hides the fixture's signIn() for the rest of the loop body.
        auto* signIn = view->screenWidget();
        auto* arrival = signIn->findChild<app::KBullet*>(QStringLiteral("brandBullet"));
        ASSERT_NE(arrival, nullptr);
        // Looked up right after the phase change and before any step of time, while the bullet is
        // still at the start of its way.
        QPointer<app::KBullet> flying = view->findChild<app::KBullet*>(QStringLiteral("flyingBullet"));
        if (reduce) {
            EXPECT_TRUE(flying.isNull());
            EXPECT_TRUE(arrival->painted());
            EXPECT_TRUE(launch.isNull() || launch->painted()) << "pictured as the launch screen fades";
            view.reset();
            continue;
        }
        ASSERT_FALSE(flying.isNull());
        EXPECT_EQ(flying->diameter(), 64);
        // One bullet shows while it moves, and the one it goes to already waits in its place.
        EXPECT_FALSE(arrival->painted());
        if (launch) {
            EXPECT_FALSE(launch->painted());
        }
        auto* panelWords = arrival->parentWidget();
        // Lets pending layout run, so the position read after the half step is where the arriving
        // bullet really belongs; (0, 0) would mean it was not yet placed.
        QApplication::processEvents();
        stepMotions(*view, 0.5);
        const QPoint placed = arrival->pos();
        EXPECT_NE(placed, QPoint(0, 0));
        // Forces a paint of the panel. If painting moved the arriving bullet, the flying one would
        // be heading for a place that shifts with the first frame.
        panelWords->grab();
        EXPECT_EQ(arrival->pos(), placed) << "painting moves nothing";

        // Once the flight is over the flying bullet is deleted, and the waiting one must be
        // painted from then on, or the brand would vanish from the screen.
        ASSERT_TRUE(goneAfterMotions(*view, flying));
        EXPECT_TRUE(arrival->painted());
        view.reset();
    }
}

TEST_F(RootViewTest, SigningOutFadesASnapshotOfTheWorkspaceThatGoesAtTheEnd)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        signIn();
        model->setPhase(AppPhase::workspace);
        makeView();
        view->show();
        QPointer<QWidget> workspace = view->screenWidget();
        ASSERT_TRUE(qobject_cast<app::WorkspaceView*>(workspace));
        // A page of the workspace caught in a motion of its own as the sign-out comes.
        auto* page = workspace->findChildren<QWidget*>().value(0);
        ASSERT_TRUE(page);
        // Leaves the page at half strength and shifted down by 4, so that the sign-out has to
        // picture a workspace that is itself partly faded.
        app::setMotionLook(*page, {0.5, QPointF(0, 4)});
        view->grab();

        // Installed after the first grab, so only messages from the sign-out onwards count. Its
        // destructor puts the former handler back at the end of each pass.
        QtMessageGuard qtMessages;
        model->setPhase(AppPhase::signedOut);
        EXPECT_TRUE(workspace.isNull() || workspace->isHidden()) << "the live workspace leaves at once";
        QPointer<app::ScreenSnapshot> snapshot = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->geometry(), view->rect());
        // The picture fades through its own opacity and not through a Qt graphics effect.
        EXPECT_EQ(snapshot->graphicsEffect(), nullptr);
        // Qt draws sibling widgets in the order of the parent's child list, so a lower index lies
        // underneath.
        EXPECT_LT(view->children().indexOf(snapshot), view->children().indexOf(view->screenWidget()))
            << "under the entering screen";
        // The snapshot may own animations that are not running; the running one is taken as the
        // fade.
        QVariantAnimation* fade = nullptr;
        for (auto* animation : snapshot->findChildren<QVariantAnimation*>())
            if (animation->state() == QAbstractAnimation::Running) fade = animation;
        ASSERT_TRUE(fade);
        const auto& animation = app::motion(app::Animation::standard(), reduce);
        EXPECT_EQ(fade->duration(), app::durationMs(animation));
        // Sets the animation's time directly, so no real time passes. The halving is in whole
        // milliseconds and the check below allows 1e-6, so the duration has to be even: 125 of 250
        // is exactly 0.5, while 125 of 251 is about 0.498.
        fade->setCurrentTime(fade->duration() / 2);
        EXPECT_NEAR(snapshot->opacity(), 1 - app::easingCurve(animation).valueForProgress(0.5),
                    1e-6);
        view->grab();
        // Reaching the full duration stops the animation and reports it finished, which lets the
        // snapshot go; the sweep that follows then deletes it.
        fade->setCurrentTime(fade->duration());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(snapshot.isNull());
        EXPECT_TRUE(workspace.isNull());
        // Draws once more with the picture and the old workspace gone, so messages from that frame
        // are caught as well.
        view->grab();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>{});
        view.reset();
    }
}

// A toast outlives the screen it stood over: it stays in view, at full strength, through every
// frame of a sign-out and over the sign-in screen after, and through the workspace's fade as the
// user signs in again; the toast that says why a session ended is seen there, and told to a
// screen reader once, by the stack that shows it.
TEST_F(RootViewTest, ToastsStayInViewAsTheWorkspaceGoesAndOverTheSignInScreen)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        // Frames are played by hand at 16 ms each, so frames(30) covers 480 ms without waiting.
        AnimationClock animations{*executor};
        const auto frames = [&](int count) {
            for (int frame = 0; frame < count; ++frame)
                playFrame(*executor, animations, std::chrono::milliseconds(16));
        };
        // The toast with this message as the screen shows it: drawn by a shown stack, at its opacity
        // and its holders' (the strongest where stacks lie over each other).
        const auto seen = [this](const std::string& message) {
            // Empty when no visible stack draws the message, otherwise one value, so a comparison
            // with {1.0} checks presence and strength together.
            std::vector<double> drawn;
            // Below any real opacity, which keeps a toast that was not found apart from one drawn
            // fully transparent at 0.
            double strongest = -1;
            for (auto* stack : view->findChildren<app::ToastStack*>()) {
                // While screens change, the workspace's stack and the root view's own can exist
                // side by side. isVisible() is also false when a parent is hidden, so the stack of
                // a hidden screen does not count.
                if (!stack->isVisible()) continue;
                for (const auto& id : stack->shownIds()) {
                    QWidget* toast = stack->toastWidget(id);
                    if (!toast || !toast->isVisible()) continue;
                    bool says = false;
                    for (auto* label : toast->findChildren<QLabel*>())
                        says = says || label->text() == QString::fromStdString(message);
                    if (!says) continue;
                    // A drawn toast is matched to its widget by place: its frame, widened to whole
                    // pixels, has to overlap the widget's. Its opacity is multiplied by that of
                    // the stack and its holders, so 0.5 within a stack drawn at 0.8 counts as 0.4,
                    // and a second stack showing it at 1 wins.
                    for (const auto& each : stack->drawnToasts())
                        if (each.frame.toAlignedRect().intersects(toast->geometry()))
                            strongest = std::max(strongest, each.opacity * drawnOpacity(*stack));
                }
            }
            // Rounded to hundredths so that tiny floating-point differences do not matter: 0.996
            // passes as 1, while 0.994 becomes 0.99 and fails.
            if (strongest >= 0) drawn.push_back(std::round(strongest * 100) / 100);
            return drawn;
        };
        signIn();
        model->setPhase(AppPhase::workspace);
        makeView();
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        model->showToast("Copied KV-7.", app::Tone::positive);
        // Lets the toast finish arriving, so the checks that follow start from full strength.
        frames(30);
        ASSERT_EQ(seen("Copied KV-7."), std::vector<double>{1.0});

        std::vector<QString> told;
        // Starts listening only after the first toast, whose announcement is therefore not in the
        // list. It is declared after the list it writes to, and so is destroyed before it.
        const app::ScopedAnnouncer listening([&told](QWidget*, const QString& text) { told.push_back(text); });
        // One call both takes the view to the sign-in screen and raises the toast that gives the
        // reason.
        model->sessionEnded();
        ASSERT_EQ(view->screen(), RootScreen::signIn);
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // Checked before time moves, so frame 0 is the very moment of the change, when the
            // toast passes from one stack to another and a gap would show.
            EXPECT_EQ(seen("Copied KV-7."), std::vector<double>{1.0});
            frames(1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(seen("Your session ended. Sign in to continue."), std::vector<double>{1.0});
        // Comparing the whole list proves that it was told once: a second stack announcing the
        // same toast would add another entry.
        EXPECT_EQ(told, std::vector<QString>{QStringLiteral("Your session ended. Sign in to continue.")});
        // Only direct children are searched, because the slot belongs to the root view and not to
        // a screen; that is how it can outlast them.
        auto* slot = view->findChild<QWidget*>(QStringLiteral("toastSlot"), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->geometry().bottom(), view->rect().bottom());
        EXPECT_GT(view->children().indexOf(slot), view->children().indexOf(view->screenWidget()))
            << "over the sign-in screen";

        // Cleared so that the next comparison covers only what is told while signing in again.
        told.clear();
        model->setPhase(AppPhase::workspace);
        ASSERT_EQ(view->screen(), RootScreen::workspace);
        model->showToast("Your new password is set.", app::Tone::positive);
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE("signing in, frame " + std::to_string(frame));
            frames(1);
            EXPECT_EQ(seen("Copied KV-7."), std::vector<double>{1.0});
        }
        // The same slot as before, hidden rather than deleted. Were it still shown, the toasts
        // would be drawn twice.
        EXPECT_FALSE(slot->isVisible()) << "the workspace shows its toasts itself";
        EXPECT_EQ(seen("Your new password is set."), std::vector<double>{1.0});
        EXPECT_EQ(told, std::vector<QString>{QStringLiteral("Your new password is set.")});
        view.reset();
        // Toasts are kept by the model, which outlives the view here; left in place they would
        // appear again in the next pass.
        model->setToasts({});
    }
}

// Under Reduce Motion it only fades, both ways.
TEST_F(RootViewTest, TheSignInScreenSettlesFromALittleLargerAsItFadesInAndGrowsAsItLeaves)
{
    signIn();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        app::ManualReduceMotion reduceMotion(reduce, QCoreApplication::instance());
        // The scale at the start of the entrance and at the end of the exit. At 1.02 a screen 1000
        // wide is drawn 1020 wide.
        const double larger = reduce ? 1 : 1.02;
        model->setPhase(AppPhase::workspace);
        makeView();
        view->show();
        view->grab();
        model->setPhase(AppPhase::signedOut);
        auto* entering = view->screenWidget();
        ASSERT_TRUE(qobject_cast<app::SignInView*>(entering));
        // Read before any step of time: fully transparent, not shifted, and at the larger scale. A
        // wrong first look would flash up for a frame.
        EXPECT_EQ(app::motionLookOf(*entering), (app::MotionLook{0, {}, larger}));
        auto* workspaceLeaving = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
        ASSERT_TRUE(workspaceLeaving);
        stepMotions(*view, 0.5);
        EXPECT_EQ(workspaceLeaving->scale(), 1) << "only the sign-in screen scales";
        const auto halfway = app::motionLookOf(*entering);
        EXPECT_GT(halfway.opacity, 0);
        if (reduce) {
            EXPECT_EQ(halfway.scale, 1);
        } else {
            EXPECT_GT(halfway.scale, 1);
            EXPECT_LT(halfway.scale, 1.02);
        }
        stepMotions(*view, 1);
        // A default MotionLook is the state at rest: opaque, in place and at its natural size.
        EXPECT_EQ(app::motionLookOf(*entering), app::MotionLook{});
        // Deletes the workspace's picture. Otherwise the lookup of the sign-in screen's picture
        // further down could find the old one under the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        view->grab();
        model->setPhase(AppPhase::workspace);
        QPointer<app::ScreenSnapshot> signInLeaving =
            view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
        ASSERT_TRUE(signInLeaving);
        // The exit starts at natural size and grows, the reverse of the entrance, which starts
        // larger and shrinks.
        EXPECT_EQ(signInLeaving->scale(), 1);
        stepMotions(*view, 0.5);
        if (reduce) {
            EXPECT_EQ(signInLeaving->scale(), 1);
        } else {
            EXPECT_GT(signInLeaving->scale(), 1);
            EXPECT_LT(signInLeaving->scale(), 1.02);
        }
        EXPECT_GT(signInLeaving->opacity(), 0);
        EXPECT_LT(signInLeaving->opacity(), 1);
        stepMotions(*view, 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(signInLeaving.isNull());
        view.reset();
    }
}

// A workspace can take long to build, and a fade timed from the phase change would be partly over
// before anyone saw it. So the first paint sets the fade back to its start: the half step gives
// some opacity, the first grab returns it to 0, the next half step puts it between 0 and 1, and
// the second grab leaves it there.
TEST_F(RootViewTest, TheCrossFadeIntoTheWorkspaceBeginsAtTheFirstFrameDrawnAfterTheWorkspaceIsBuilt)
{
    model->setPhase(AppPhase::signedOut);
    makeView();
    view->show();
    view->grab();
    signIn();
    model->setPhase(AppPhase::workspace);
    QWidget& workspace = *view->screenWidget();
    ASSERT_TRUE(qobject_cast<app::WorkspaceView*>(&workspace));
    QPointer<app::ScreenSnapshot> leaving = view->findChild<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
    ASSERT_TRUE(leaving);
    // The clock runs on while the workspace is still being built and nothing is drawn.
    stepMotions(*view, 0.5);
    // Shows that the clock really moved the fade on; without this the 0 read after the grab would
    // prove nothing.
    ASSERT_GT(app::motionLookOf(workspace).opacity, 0);
    view->grab();
    EXPECT_EQ(app::motionLookOf(workspace).opacity, 0) << "its first frame shows the fade's start";
    EXPECT_EQ(leaving->opacity(), 1);
    stepMotions(*view, 0.5);
    EXPECT_GT(app::motionLookOf(workspace).opacity, 0);
    EXPECT_LT(app::motionLookOf(workspace).opacity, 1);
    // Later frames go on from there.
    view->grab();
    EXPECT_GT(app::motionLookOf(workspace).opacity, 0);
    stepMotions(*view, 1);
    // A settled screen carries no graphics effect, so painting it no longer takes the detour
    // through one.
    EXPECT_EQ(workspace.graphicsEffect(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull());
}

TEST_F(RootViewTest, ANewAccountsJourneyTakesTheWorkspacesPlaceAtOnceInTheFadeFromSignIn)
{
    model->setPhase(AppPhase::signedOut);
    makeView();
    view->show();
    view->grab();
    // As a new account enters: the workspace, and in the same turn the journey's first stop.
    signIn(9, 3, CompanyRole::admin);
    model->setPhase(AppPhase::workspace);
    // Taken in the short moment between the phase change and the setup stop, when the workspace is
    // the view's screen.
    QPointer<QWidget> workspace = view->screenWidget();
    model->setSetupCompanyId(3);
    model->setSetupStop(SetupStop::aboutYou);
    ASSERT_EQ(view->screen(), RootScreen::setup);
    EXPECT_TRUE(workspace.isNull() || workspace->isHidden()) << "the workspace goes unseen";
    const auto leaving = view->findChildren<app::ScreenSnapshot*>(QStringLiteral("leavingScreen"));
    // Replacing the workspace in the usual way would add a second picture, so the count tells
    // whether the skipped screen was left out of the fade.
    ASSERT_EQ(leaving.size(), 1) << "only the sign-in screen fades out, no picture of the workspace";
    QWidget& journey = *view->screenWidget();
    EXPECT_EQ(app::motionLookOf(journey).opacity, 0) << "the journey fades in over the sign-in screen";
    stepMotions(*view, 0.5);
    EXPECT_GT(app::motionLookOf(journey).opacity, 0);
    EXPECT_LT(app::motionLookOf(journey).opacity, 1);
    stepMotions(*view, 1);
    EXPECT_EQ(journey.graphicsEffect(), nullptr);
}

// Where the keyboard lands as the journey comes, from sign-in or back from the workspace: on its
// page's first control, as each stop's page takes it, neither the page's scrolling pane nor a rail
// row of a stop not shown.
TEST_F(RootViewTest, TheJourneyGivesTheKeyboardToItsPagesFirstControl)
{
    model->setPhase(AppPhase::signedOut);
    makeView();
    view->show();
    // Qt reports a focus widget only for the active window, so without this
    // QApplication::focusWidget() would give null.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Puts the focus inside the screen about to leave, so the keyboard has to be handed on when it
    // goes. An ASSERT in a lambda ends only the lambda; the test itself runs on.
    const auto keyboardInTheScreen = [this] {
        const std::vector<QWidget*> stops = app::focusablesIn(*view->screenWidget());
        ASSERT_FALSE(stops.empty());
        stops.front()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(app::holdsFocus(*view->screenWidget()));
    };
    const auto landed = [this](const char* way) {
        auto* journey = dynamic_cast<app::SetupView*>(view->screenWidget());
        ASSERT_NE(journey, nullptr) << way;
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << way;
        // isAncestorOf() is false for the page itself, so the focus has to be on something within
        // it.
        EXPECT_TRUE(journey->page()->isAncestorOf(focused)) << way << ": " << focused->metaObject()->className();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focused), nullptr) << way;
        EXPECT_EQ(focused, app::firstControlIn(*journey->page())) << way;
    };

    keyboardInTheScreen();
    signIn(9, 3, CompanyRole::admin);
    model->setPhase(AppPhase::workspace);
    model->setSetupCompanyId(3);
    model->setSetupStop(SetupStop::aboutYou);
    ASSERT_EQ(view->screen(), RootScreen::setup);
    landed("a new account from sign-in");
    // Lets the journey finish fading in before the next change, so each hand-over starts from a
    // settled screen.
    test::stepMotions(*view, 1);

    model->finishSetup(app::Destination::overview());
    test::stepMotions(*view, 1);
    ASSERT_TRUE(model->canOpenSetup());
    model->openSetup(SetupStop::aboutYou);
    // Answering moves the journey from aboutYou to connectAI, so the return below opens on a later
    // page with one stop already answered.
    model->answerSetupStop("I build software", true);
    ASSERT_EQ(model->setupStop(), SetupStop::connectAI);
    model->finishSetup(app::Destination::overview());
    ASSERT_EQ(view->screen(), RootScreen::workspace);
    test::stepMotions(*view, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    keyboardInTheScreen();
    model->openSetup(SetupStop::connectAI);
    ASSERT_EQ(view->screen(), RootScreen::setup);
    landed("back from the workspace, the first stop answered");
}

TEST_F(RootViewTest, TheImageViewerLiesOverTheWindowWhileTheModelHasOneOpen)
{
    makeView();
    view->show();
    TaskDetail task;
    task.id = 31;
    task.identifier = "KV-31";
    // The list is optional and has to be created before the loop adds to it; dereferencing an
    // empty optional is undefined.
    task.images.emplace();
    for (const std::int64_t id : {9101, 9102}) {
        TaskImage image;
        image.id = id;
        image.filename = "frame-" + std::to_string(id) + ".png";
        task.images->push_back(image);
    }
    // The second argument is an index counted from 0: 1 opens image 9102, the second, and 0
    // further down opens 9101.
    model->openImageViewer(task, 1);
    QPointer<app::TaskImageViewer> viewer = view->imageViewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->geometry(), view->rect());
    EXPECT_EQ(viewer->face().shown.id, 9102);

    model->closeImageViewer();
    // The view lets go of the viewer at once, though the widget itself may live on for a moment;
    // the wait below checks that it is deleted too.
    EXPECT_EQ(view->imageViewer(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return viewer.isNull();
    }, 2000));
    // Opened again: a new viewer with fresh state.
    model->openImageViewer(task, 0);
    ASSERT_NE(view->imageViewer(), nullptr);
    EXPECT_EQ(view->imageViewer()->face().shown.id, 9101);
    // Signing out has to close the viewer as well, or a task's image would stay over the sign-in
    // screen.
    model->signOut();
    EXPECT_EQ(view->imageViewer(), nullptr);
}

TEST_F(RootViewTest, TheAddPeopleAndAddTranscriptSheetsArePresentedForTheirCases)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::AddPeople{5}});
    auto* people = dynamic_cast<app::AddPeopleSheet*>(view->sheetDialog());
    ASSERT_TRUE(people);
    EXPECT_EQ(people->projectId(), 5);
    // Set without clearing the sheet first: the view replaces the open dialog by itself.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::AddTranscript{}});
    ASSERT_TRUE(dynamic_cast<app::AddTranscriptSheet*>(view->sheetDialog()));
    // Rejecting the dialog works back on the model, whose sheet must become empty; otherwise the
    // model would still name a sheet that nobody sees.
    view->sheetDialog()->reject();
    EXPECT_EQ(model->sheet(), std::nullopt);
}

TEST_F(RootViewTest, TheProjectAndCompanySheetsArePresentedAfreshForTheirCases)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::NewProjectIn{4}});
    auto* newProject = qobject_cast<app::NewProjectSheet*>(view->sheetDialog());
    ASSERT_TRUE(newProject);
    EXPECT_EQ(newProject->fields().category, 4);
    // The same kind of form without a category: 4 from the earlier presentation must not carry
    // over, so the field has to be empty and not 0.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::NewProject{}});
    newProject = qobject_cast<app::NewProjectSheet*>(view->sheetDialog());
    ASSERT_TRUE(newProject);
    EXPECT_EQ(newProject->fields().category, std::nullopt);

    // Both cases open a CompanyEntrySheet, and only joining gives the JoinCompanySheet kind of it,
    // so the cast must succeed for one and fail for the other.
    for (const auto& sheet : {WorkspaceSheet{WorkspaceSheet::JoinCompany{}}, WorkspaceSheet{WorkspaceSheet::StartCompany{}}}) {
        SCOPED_TRACE(sheet.identity());
        const bool join = std::holds_alternative<WorkspaceSheet::JoinCompany>(sheet.value);
        model->setSheet(sheet);
        auto* entry = qobject_cast<app::CompanyEntrySheet*>(view->sheetDialog());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->entry(), join ? app::CompanyEntry::join : app::CompanyEntry::start);
        EXPECT_EQ(qobject_cast<app::JoinCompanySheet*>(entry) != nullptr, join);
        // Text left behind on purpose, to show after the reopening that the dialog was not reused.
        entry->field()->setText(QStringLiteral("typed"));
        QTest::keyClick(entry, Qt::Key_Escape);
        EXPECT_EQ(model->sheet(), std::nullopt);
        EXPECT_FALSE(view->sheetDialog());
        // Each presentation starts with an empty field.
        model->setSheet(sheet);
        entry = qobject_cast<app::CompanyEntrySheet*>(view->sheetDialog());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->field()->text(), QString());
    }
}

TEST_F(RootViewTest, TheInviteSheetIsPresentedForItsCaseAndClosingItClearsTheSheet)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::Invite{}});
    ASSERT_TRUE(qobject_cast<app::InviteSheet*>(view->sheetDialog()));
    QTest::keyClick(view->sheetDialog(), Qt::Key_Escape);
    // Lets queued work finish before the model and view are read.
    executor->runUntilIdle();
    EXPECT_EQ(model->sheet(), std::nullopt);
    EXPECT_FALSE(view->sheetDialog());
}

TEST_F(RootViewTest, TheRecordingSheetsArePresentedAndClosingOneClearsTheSheet)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::RecordThisMac{}});
    ASSERT_TRUE(view->sheetDialog());
    EXPECT_EQ(view->sheetDialog()->objectName(), QStringLiteral("recordThisMacSheet"));
    // The recording sheets are told apart by object name. This one takes the place of the other
    // without a close between them.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{5}});
    ASSERT_TRUE(view->sheetDialog());
    EXPECT_EQ(view->sheetDialog()->objectName(), QStringLiteral("whereWorkHappensSheet"));
    view->sheetDialog()->reject();
    executor->runUntilIdle();
    EXPECT_EQ(model->sheet(), std::nullopt);
}

TEST_F(RootViewTest, TheConnectSheetIsPresentedReplacedByAnotherAndClosingItClearsTheSheet)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    const WorkspaceSheet first{WorkspaceSheet::ConnectAgent{{builtInServer, "req-1"}}};
    EXPECT_TRUE(app::sheetHasView(first));
    model->setSheet(first);
    // A QPointer, since replacing or closing the sheet may delete the dialog; the checks below
    // accept either a null pointer or a hidden dialog.
    QPointer<QDialog> dialog = view->sheetDialog();
    auto* sheetView = qobject_cast<app::ConnectAgentSheetView*>(dialog);
    ASSERT_TRUE(sheetView);
    EXPECT_TRUE(sheetView->isVisible());
    EXPECT_EQ(sheetView->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheetView->sheet().link(), (ConnectLink{builtInServer, "req-1"}));
    run();
    // The count is exact: presenting the sheet asks for its authorization once, without a click.
    EXPECT_EQ(sent(HTTPMethod::get, "agent_authorizations/req-1"), 1U) << "it loads its request at once";

    // A sheet of another identity replaces the dialog.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::ConnectOtherServer{"work.example.test"}});
    ASSERT_TRUE(view->sheetDialog());
    // The new dialog is known to exist from the line above, so this holds even if the old one is
    // already deleted and its pointer null.
    EXPECT_NE(view->sheetDialog(), dialog.data());
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());

    auto* close = shownChild<QPushButton>(*view->sheetDialog(), "closeButton");
    ASSERT_TRUE(close);
    // One direction of the link: the dialog closes and the model's sheet is cleared. Further down
    // the model clears its sheet and the dialog has to follow.
    close->click();
    EXPECT_EQ(model->sheet(), std::nullopt);
    EXPECT_FALSE(view->sheetDialog());

    // Taken down by the model, the dialog goes too.
    model->setSheet(first);
    dialog = view->sheetDialog();
    ASSERT_TRUE(dialog);
    model->setSheet(std::nullopt);
    EXPECT_FALSE(view->sheetDialog());
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
}

TEST_F(RootViewTest, TheImportSheetIsPresentedForItsProjectAndGoingClearsTheSheet)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::ImportTasks{5}});
    QPointer<QDialog> dialog = view->sheetDialog();
    auto* sheet = qobject_cast<app::ImportTasksSheet*>(dialog);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->projectId(), 5);
    EXPECT_TRUE(sheet->isVisible());

    // Another Project's import replaces it.
    model->setSheet(WorkspaceSheet{WorkspaceSheet::ImportTasks{6}});
    auto* other = qobject_cast<app::ImportTasksSheet*>(view->sheetDialog());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->projectId(), 6);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());

    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(model->sheet(), std::nullopt);
    EXPECT_FALSE(view->sheetDialog());
}

TEST_F(RootViewTest, TheWeekSignSheetIsPresentedAndEachPresentationStartsAfresh)
{
    signIn();
    model->setPhase(AppPhase::workspace);
    makeView();
    model->setSheet(WorkspaceSheet{WorkspaceSheet::WeekSign{}});
    auto* sheet = qobject_cast<app::WeekSignSheet*>(view->sheetDialog());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Changes a setting away from its default, so the reopened sheet shows whether the state was
    // kept.
    sheet->setShowNames(false);

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(model->sheet(), std::nullopt);
    EXPECT_FALSE(view->sheetDialog());

    model->setSheet(WorkspaceSheet{WorkspaceSheet::WeekSign{}});
    auto* again = qobject_cast<app::WeekSignSheet*>(view->sheetDialog());
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->state().showNames);
    // Read with no run() since the sheet was set, so its loading has not had the chance to finish.
    EXPECT_TRUE(again->state().loading);
}

using RootViewLaunchTest = RootViewFixture<AppSessionTest>;

// Showing the view is what starts the launch, and only the first time: hiding and showing it again
// must not ask for the account twice.
TEST_F(RootViewLaunchTest, TheLaunchStartsOnceWhenTheViewFirstShows)
{
    storedToken = "token-1";
    makeSessionModel();
    makeView();
    run();
    // The executor has run by now, so an empty list means that building the view queued no
    // request, not merely that one is still waiting.
    EXPECT_TRUE(transport->requests().empty()) << "nothing before the view is on screen";

    view->show();
    run();
    view->hide();
    view->show();
    run();
    EXPECT_EQ(sent(HTTPMethod::get, "me"), 1U);
    // The request is held unanswered, so the launch screen stays until the response below arrives.
    EXPECT_EQ(view->screen(), RootScreen::launch);

    // The answer holds an account with one company and takes the launch straight to the workspace.
    ASSERT_TRUE(transport->respond(HTTPMethod::get, "me", 200, "{\"user\":" + accountJSON({companyJSON(3)}) + "}"));
    settle();
    EXPECT_EQ(model->phase(), AppPhase::workspace);
    EXPECT_EQ(view->screen(), RootScreen::workspace);
}

} // namespace
} // namespace kestrove::test
