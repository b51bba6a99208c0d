/*
 * Tests the sign-in screen at two levels: free functions that compute screen choice, sizes, layout
 * and timings, and a real SignInView driven by clicks and stepped time. The arrival state in the
 * model links them: playing becomes revealing through a click, Skip intro or the video's end, and
 * two seconds later it becomes none. The widget tests set the model's state first and then build
 * the view, which opens to match it. Two kinds of time are moved by hand: advance runs the model's
 * delayed work, and stepMotions runs a widget's animations. The last test renders frames and
 * measures pixels to tell movement from a plain fade.
 */
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Shell/RootView.h"
#include "Kestrove/Shell/SignInForm.h"
#include "Kestrove/Shell/ArrivalVideo.h"
#include "Kestrove/Shell/SignInView.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Platform/AccessibilityAudit.h"
#include "tests/Kestrove/Shell/FakeArrivalPlayer.h"

#include "KestroveKit/Records/SetupProgress.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace kestrove::test {
namespace {

using app::SignInArrival;
using namespace std::chrono_literals;

TEST(RootView, PhaseWinsOverAPendingSetupStop)
{
    using app::AppPhase;
    using app::RootScreen;
    EXPECT_EQ(app::rootScreen(AppPhase::launching, SetupStop::aboutYou), RootScreen::launch);
    EXPECT_EQ(app::rootScreen(AppPhase::signedOut, SetupStop::aboutYou), RootScreen::signIn);
    // A pending stop counts only in the workspace phase; with no stop the same phase goes on to
    // the workspace itself.
    EXPECT_EQ(app::rootScreen(AppPhase::workspace, SetupStop::aboutYou), RootScreen::setup);
    EXPECT_EQ(app::rootScreen(AppPhase::workspace, std::nullopt), RootScreen::workspace);
}

using SignInArrivalTest = AppModelTest;

TEST_F(SignInArrivalTest, RevealsOnceAndForgetsTheVideoTwoSecondsLater)
{
    model->setSignInArrival(SignInArrival::playing);
    app::finishArrival(*model);
    EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
    app::finishArrival(*model); // the video's end and a click together act once
    // 1999 ms and then 1 ms pin the boundary: the state must hold until just before two seconds
    // and be gone exactly at them.
    advance(1999ms);
    EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
    advance(1ms);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none);
}

TEST_F(SignInArrivalTest, LeavesAnyOtherArrivalAlone)
{
    app::finishArrival(*model);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none) << "no video playing: nothing to finish";

    // The first finishArrival leaves a delayed clearing behind. When it falls due it may clear
    // only an arrival that is still revealing; clearing whatever it finds would cut off the video
    // that started again in between.
    model->setSignInArrival(SignInArrival::playing);
    app::finishArrival(*model);
    model->setSignInArrival(SignInArrival::playing); // a new launch played it again meanwhile
    advance(2s);
    EXPECT_EQ(model->signInArrival(), SignInArrival::playing);
}

TEST(SignInScreen, TheHeadlineKeepsWithinItsSizesAndShrinksLinesToAtMostSixtyPercent)
{
    struct Case {
        double width;
        double size;
    };
    // The size is 0.105 of the width, held between 44 and 92. Width 419 gives 43.995 and is raised
    // to 44, 600 gives 63, 876 gives 91.98 just under the ceiling, and 1400 gives 147 and is cut
    // to 92.
    for (const auto& c : {Case{300, 44}, Case{419, 44}, Case{600, 63}, Case{876, 91.98}, Case{1400, 92}}) {
        SCOPED_TRACE(c.width);
        EXPECT_NEAR(app::headlineSize(c.width), c.size, 1e-9);
    }
    struct Fit {
        double natural;
        double available;
        double scale;
    };
    // The scale is available / natural, kept between 0.6 and 1. A line of 300 in 200 shrinks to
    // two thirds; one of 1000 would need 0.2 but stops at 0.6, so it still overflows; a line that
    // fits is not enlarged.
    for (const auto& c : {Fit{100, 200, 1}, Fit{200, 200, 1}, Fit{300, 200, 2.0 / 3}, Fit{1000, 200, 0.6}}) {
        SCOPED_TRACE(c.natural);
        EXPECT_NEAR(app::headlineLineScale(c.natural, c.available), c.scale, 1e-9);
    }
}

TEST(SignInScreen, EachArrivalStateLaysTheScreenOut)
{
    using app::ArrivalLayout;
    EXPECT_EQ(app::arrivalLayout(SignInArrival::none, 400), (ArrivalLayout{true, false, 1, 0, 0, false}));
    // The 400 passed in comes back as an offset only while the video plays. In the widget tests
    // below this is the form standing at x 1200 instead of 800 in a window 1200 wide.
    EXPECT_EQ(app::arrivalLayout(SignInArrival::playing, 400), (ArrivalLayout{false, true, 0, 400, 0.35, true}));
    EXPECT_EQ(app::arrivalLayout(SignInArrival::revealing, 400), (ArrivalLayout{true, true, 1, 0, 0, false}));
}

TEST(SignInScreen, RevealTimingsWaitForTheVideoAndShortenUnderReduceMotion)
{
    using app::RevealEase;
    using app::RevealTiming;
    struct Case {
        const char* name;
        RevealTiming timing;
        RevealTiming expected;
    };
    // Each timing is a delay, a duration in seconds and an ease. A video adds 0.75 s to the
    // panel's delay and to each headline line's: the third line waits 0.12 + 0.75 + 2 * 0.07 =
    // 1.01 s. Reduce Motion drops the delay altogether, even over the video, and leaves a 0.12 s
    // fade.
    const Case cases[] = {
        {"form", app::formRevealTiming(), {0, 0.9, RevealEase::standard}},
        {"skip button", app::skipButtonTiming(), {0.6, 0.4, RevealEase::easeOut}},
        {"panel", app::panelAppearTiming(false, false), {0, 0.6, RevealEase::easeOut}},
        {"panel over video", app::panelAppearTiming(true, false), {0.75, 0.6, RevealEase::easeOut}},
        {"panel, reduced", app::panelAppearTiming(true, true), {0, 0.12, RevealEase::easeInOut}},
        {"first line", app::headlineLineTiming(0, false, false), {0.12, 0.18, RevealEase::standard}},
        {"third line over video", app::headlineLineTiming(2, true, false), {0.07 * 2 + 0.87, 0.18, RevealEase::standard}},
        {"line, reduced", app::headlineLineTiming(2, true, true), {0, 0.12, RevealEase::easeInOut}},
        {"backdrop", app::backdropShowTiming(false), {0, 1.4, RevealEase::easeOut}},
        {"backdrop, reduced", app::backdropShowTiming(true), {0, 0.12, RevealEase::easeInOut}},
        {"form change", app::formMotion(false), {0, 0.18, RevealEase::standard}},
        {"form change, reduced", app::formMotion(true), {0, 0.12, RevealEase::easeInOut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.timing, c.expected);
    }
}

TEST(SignInScreen, ReduceMotionIsTheSettingTheProgramInstalledOnTheApplication)
{
    EXPECT_FALSE(app::reducesMotion()) << "none installed";
    {
        // The setting counts for as long as this object lives, and a change through setOn is seen
        // by the very next query.
        app::ManualReduceMotion setting(true, QCoreApplication::instance());
        EXPECT_TRUE(app::reducesMotion());
        setting.setOn(false);
        EXPECT_FALSE(app::reducesMotion());
    }
    // Leaving the block must take the setting off the application again, or it would carry over
    // into later tests in the same process.
    EXPECT_FALSE(app::reducesMotion());
}

// Builds the screen on the base fixture's model and gives the tests lookups by object name. Set
// the arrival and the sign-in mode on the model before calling makeView when the opening state
// matters.
class SignInViewTest : public AppModelTest {
protected:
    std::unique_ptr<app::SignInView> view;

    void TearDown() override
    {
        // The view was built on *model, so it has to go before the base fixture takes its own
        // state down.
        view.reset();
        AppModelTest::TearDown();
    }
    // The player the screen made last, while its video lives.
    QPointer<FakeArrivalPlayer> player;

    // Without the flag the source stays empty and the screen gets no video, even when the arrival
    // is playing. The fixed window size is what the expected geometries rest on: 800 for the panel
    // plus 400 for the form.
    void makeView(bool withVideo = false)
    {
        app::ArrivalSource source;
        if (withVideo) {
            source.url = std::filesystem::path("/clip/SignInArrival.mp4");
            // The returned unique_ptr hands the player over, and the fixture keeps only a
            // QPointer, which turns null when the player is destroyed. Tests use that to see that
            // the video is gone. The path is ignored, so no clip is needed on disk.
            source.makePlayer = [this](const std::filesystem::path&) {
                auto made = std::make_unique<FakeArrivalPlayer>();
                player = made.get();
                return made;
            };
        }
        // On a repeated call the new view is constructed before the assignment destroys the old
        // one, so for a moment both exist on the same model. Tests that must not have that reset
        // the view first.
        view = std::make_unique<app::SignInView>(*model, nullptr, std::move(source));
        view->resize(1200, 800);
        view->show();
    }
    QWidget* child(const char* name) const
    {
        // A missing name is recorded as a failure and null is still returned, because the ASSERT
        // macros cannot be used in a function that returns a value.
        auto* found = view->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A property that was never set also reads as false, so a misspelt flag would satisfy an
    // EXPECT_FALSE. Check the same flag for true somewhere too, as the skip test does before and
    // after its click.
    bool revealed(const char* name, const char* flag) const { return child(name)->property(flag).toBool(); }
    // Call this right after the reveal begins, while the layer is still visible. It steps 1.5 s of
    // the layer's motion in all, by which time the layer must be hidden.
    void expectSkipLayerLeaves() const
    {
        QWidget* layer = child("skipLayer");
        ASSERT_TRUE(layer->isVisible());
        EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
        auto* button = qobject_cast<QGraphicsOpacityEffect*>(child("skipIntro")->graphicsEffect());
        ASSERT_NE(button, nullptr);
        const double shown = button->opacity();
        stepMotions(*layer, 0.5);
        // Not strictly less: the button only begins to appear after 0.6 s, so an early click can
        // find it at opacity 0 with nothing left to lose. What is ruled out is that it goes on
        // brightening after the click.
        EXPECT_LE(button->opacity(), shown);
        stepMotions(*layer, 1);
        EXPECT_FALSE(layer->isVisible());
    }
};

TEST_F(SignInViewTest, WhileTheVideoPlaysAClickAnywhereOrSkipIntroRevealsTheForm)
{
    for (const char* skipBy : {"skipLayer", "skipIntro"}) {
        SCOPED_TRACE(skipBy);
        model->setSignInArrival(SignInArrival::playing);
        makeView();
        ASSERT_TRUE(child("skipLayer")->isVisible());
        EXPECT_TRUE(child("skipIntro")->isVisible());
        EXPECT_FALSE(revealed("signPanel", "appeared"));
        EXPECT_FALSE(revealed("signBackdrop", "shown"));
        EXPECT_EQ(view->form().x(), 1200) << "pushed out to the right";

        // The point is in the clicked widget's own coordinates, so for the layer it is a spot near
        // the window's top left corner.
        QTest::mouseClick(child(skipBy), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
        EXPECT_TRUE(revealed("signPanel", "appeared"));
        EXPECT_TRUE(revealed("signBackdrop", "shown"));
        // The skip layer fades out with the reveal, taking no more clicks, then hides.
        expectSkipLayerLeaves();
        // The helper stepped only widget motion; the model's two seconds have to be run separately
        // before the arrival is forgotten.
        advance(2s);
        EXPECT_EQ(model->signInArrival(), SignInArrival::none);
        EXPECT_TRUE(revealed("signPanel", "appeared")) << "the reveal stays";
    }
}

TEST_F(SignInViewTest, WithoutTheVideoTheScreenOpensRevealedWithTheFormColumnInEveryMode)
{
    for (const auto mode : {app::SignInMode::signIn, app::SignInMode::createAccount,
                            app::SignInMode::forgotPassword, app::SignInMode::resetPassword}) {
        model->setSignInMode(mode);
        makeView();
        EXPECT_FALSE(child("skipLayer")->isVisible());
        EXPECT_TRUE(revealed("signPanel", "appeared"));
        EXPECT_EQ(view->form().geometry(), QRect(800, 0, 400, 800));
        EXPECT_EQ(child("signPanel")->geometry(), QRect(0, 0, 800, 800));
        // Checks that no graphics effect is set on the form, rather than one standing at opacity
        // 1.
        EXPECT_EQ(view->form().graphicsEffect(), nullptr) << "fully opaque";
    }
}

// The clock stands in the header row: over the video it waits, as the row's words do, for the
// panel's reveal, which starts 0.75 s after the form begins to come in.
TEST_F(SignInViewTest, OverTheVideoTheClockArrivesWithTheHeaderRow)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView();
    QWidget* clock = child("signClock");
    QTest::mouseClick(child("skipLayer"), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(clock->isVisible());
    // Measured from the click, the row fades from 0.75 s to 1.35 s. At 0.3 s it has not begun, at
    // 0.3 + 0.8 = 1.1 s it is 0.35 s into its 0.6 s, and at 2.1 s it is done.
    stepMotions(*view, 0.3);
    EXPECT_EQ(drawnOpacity(*clock), 0) << "shown before the words beside it";
    stepMotions(*view, 0.8);
    EXPECT_GT(drawnOpacity(*clock), 0);
    EXPECT_LT(drawnOpacity(*clock), 1);
    stepMotions(*view, 1);
    EXPECT_EQ(drawnOpacity(*clock), 1);

    // The old view goes first, so it does not react to the arrival being cleared and the new one
    // opens with no video from the start.
    view.reset();
    model->setSignInArrival(SignInArrival::none);
    makeView();
    EXPECT_EQ(drawnOpacity(*child("signClock")), 1) << "without the video the header row is there at once";
}

// Every line the panel paints is heard, in reading order, each where it is painted; the panel
// itself names nothing that its lines say again.
TEST_F(SignInViewTest, ThePanelsPaintedLinesAreHeardInOrder)
{
    makeView();
    QWidget* panel = child("signPanel");
    std::vector<std::string> heard;
    for (auto* text : panel->findChildren<QWidget*>(QStringLiteral("paintedText"))) {
        const AccessibleRead read = accessibleRead(*text);
        EXPECT_EQ(read.role, QAccessible::StaticText);
        EXPECT_FALSE(read.hidden) << read;
        EXPECT_FALSE(text->geometry().isEmpty()) << read;
        heard.push_back(read.name.toStdString());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"People. Agents. Shared direction.", "Your platform for what comes next.",
                                               "Kestrove by Tovra",
                                               "A workspace for coordinating people, agents and delivery."}));
    EXPECT_EQ(accessibleRead(*panel).name, "");
    EXPECT_TRUE(accessibleRead(*child("signBackdrop")).hidden) << "the picture behind the lines is no element";

    // As a reader walks the panel: the clock at the header's end comes after the header.
    std::vector<std::string> walked;
    // Goes depth first through the accessible tree, as a std::function so that the lambda can call
    // itself. An invisible element is left out with everything below it, while a nameless one is
    // only not recorded and its children are still visited. The clock is noted by a fixed word, so
    // the expected list does not depend on the name it reads out.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
        if (!face || face->state().invisible) return;
        if (const QString name = face->text(QAccessible::Name); !name.isEmpty())
            walked.push_back(face->object() == child("signClock") ? "clock" : name.toStdString());
        for (int index = 0; index < face->childCount(); ++index) walk(face->child(index));
    };
    // The walk skips invisible elements, so a hidden clock would show up there only as a wrong
    // list; this names the cause first.
    ASSERT_TRUE(child("signClock")->isVisible());
    walk(QAccessible::queryAccessibleInterface(panel));
    EXPECT_EQ(walked, (std::vector<std::string>{"People. Agents. Shared direction.", "clock",
                                                "Your platform for what comes next.", "Kestrove by Tovra",
                                                "A workspace for coordinating people, agents and delivery."}));
}

TEST_F(SignInViewTest, TheVideoPlaysOverTheWholeWindowAndItsEndRevealsTheForm)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView(true);
    auto* video = view->findChild<app::ArrivalVideoView*>();
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(player);
    EXPECT_TRUE(video->started());
    EXPECT_EQ(video->geometry(), view->rect()) << "centred in the window";
    EXPECT_TRUE(child("skipLayer")->isVisible());

    player->end();
    EXPECT_EQ(model->signInArrival(), SignInArrival::revealing);
    EXPECT_TRUE(revealed("signBackdrop", "shown"));
    // Looked up afresh rather than through the earlier pointer, which would dangle if the video
    // had already been taken down.
    ASSERT_TRUE(view->findChild<app::ArrivalVideoView*>()) << "the last frame stays while the form comes in";
    advance(2s);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none);
    EXPECT_EQ(view->findChild<app::ArrivalVideoView*>(), nullptr) << "gone with the arrival";
    EXPECT_FALSE(player);
}

TEST_F(SignInViewTest, ASkippedVideoIsTakenDownWithoutEndingTheArrivalTwice)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView(true);
    QTest::mouseClick(child("skipLayer"), Qt::LeftButton, {}, QPoint(10, 10));
    auto* video = view->findChild<app::ArrivalVideoView*>();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->ended()) << "skipping leaves the video to its own end";
    // The end arrives as a second finish while the state is revealing, which must change nothing;
    // the two seconds counted from the click then still clear the arrival.
    player->end(); // and its end finds the arrival already revealing
    advance(2s);
    EXPECT_EQ(model->signInArrival(), SignInArrival::none);
}

TEST_F(SignInViewTest, WithoutItsResourceNoVideoShowsWhateverTheArrival)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView();
    EXPECT_EQ(view->findChild<app::ArrivalVideoView*>(), nullptr);
    EXPECT_TRUE(child("skipLayer")->isVisible()) << "a click or Skip intro still reveals the form";
}

TEST_F(SignInViewTest, TheBackdropDriftsOnceShownUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        // Installed before the view is made, so that the backdrop already finds the setting when
        // it is first shown.
        app::ManualReduceMotion setting(reduce, QCoreApplication::instance());
        makeView();
        EXPECT_TRUE(revealed("signBackdrop", "shown"));
        EXPECT_EQ(revealed("signBackdrop", "drifting"), !reduce);
        // The setting ends with this pass of the loop, while the view belongs to the fixture and
        // would outlive it.
        view.reset();
    }
}

// While the video plays the screen beneath is not there for the eye: Tab and a screen reader find
// only "Skip intro". As the form slides in, the shade it casts is not read. (Without a video here:
// with one, a key ends it, the audit's Tab included.)
TEST_F(SignInViewTest, WhileTheVideoPlaysOnlySkipIntroIsReachedAndHeard)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView();
    // Skip intro waits 0.6 s and fades in over 0.4 s, so after exactly one second it is fully
    // there for the audit.
    stepMotions(*view, 1);
    for (const auto& finding : unexcused(auditAccessibility(*view), "sign-in"))
        ADD_FAILURE() << "playing: " << finding;
    // The audit presses Tab, so this makes sure the arrival is still playing before the click that
    // is meant to end it.
    ASSERT_EQ(model->signInArrival(), SignInArrival::playing);
    QTest::mouseClick(child("skipIntro"), Qt::LeftButton, {}, QPoint(10, 10));
    // The form takes 0.9 s to come in, so at 0.3 s it is still sliding and its shadow is still on
    // screen to be audited.
    stepMotions(*view, 0.3);
    ASSERT_TRUE(child("formShadow")->isVisible());
    for (const auto& finding : unexcused(auditAccessibility(*view), "sign-in"))
        ADD_FAILURE() << "revealing: " << finding;
}

// A click on "Skip intro" leaves the keyboard where the form put it: the first field is ready for
// typing once the form is in.
TEST_F(SignInViewTest, SkippingTheIntroLeavesTheKeyboardInTheFirstField)
{
    model->setSignInArrival(SignInArrival::playing);
    makeView(true);
    // QApplication::focusWidget answers only for the active window, so without activation the
    // checks below would see no focus at all.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    stepMotions(*view, 1);
    QWidget* email = view->form().findChild<QWidget*>(QStringLiteral("email"));
    // The field must hold the focus before the click; otherwise the last check could not tell
    // focus that was kept from focus that was moved there.
    ASSERT_EQ(QApplication::focusWidget(), email);
    QTest::mouseClick(child("skipIntro"), Qt::LeftButton, {}, QPoint(10, 10));
    stepMotions(*view, 2);
    EXPECT_EQ(QApplication::focusWidget(), email);
}

// What `view` draws by itself, on nothing: its ink shows in the alpha.
QImage inkOf(QWidget& view)
{
    QImage ink(view.size(), QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so it must be cleared before its
    // alpha can mean anything.
    ink.fill(Qt::transparent);
    // DrawChildren alone leaves out DrawWindowBackground; with that flag the background could fill
    // the image and hide where the ink is.
    view.render(&ink, QPoint(), QRegion(), QWidget::DrawChildren);
    return ink;
}

// The top row of `band` in which `words` draws anything, or -1.
int inkTop(const QImage& words, int bandTop, int bandBottom)
{
    // bandBottom itself is not searched. An alpha of 16 or less counts as empty, so the faintest
    // traces of a fade or a soft edge are not taken for ink.
    for (int y = bandTop; y < bandBottom; ++y)
        for (int x = 0; x < words.width(); ++x)
            if (qAlpha(words.pixel(x, y)) > 16) return y;
    return -1;
}

// The last column row `y` of `words` draws, or -1.
int inkRight(const QImage& words, int y)
{
    for (int x = words.width() - 1; x >= 0; --x)
        if (qAlpha(words.pixel(x, y)) > 16) return x;
    return -1;
}

// How far `frame` is, on average per pixel in grey levels, from the nearest blend of `from` and
// `to`: a picture that fades from one to the other is close to one of its blends; one whose
// parts move or grow between them is not.
double offBlend(const QImage& from, const QImage& to, const QImage& frame)
{
    // Finds the share of the way from `from` to `to` that fits the whole frame best, by least
    // squares, then averages what is left over. With two pixels going from 0 to 100, a frame of 50
    // and 50 has share 0.5 and is 0 off; a frame of 0 and 100 also has share 0.5 but is 50 off.
    // The three images must have the same size.
    double along = 0;
    double span = 0;
    const auto grey = [](const QImage& image, int x, int y) { return double(qGray(image.pixel(x, y))); };
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const double step = grey(to, x, y) - grey(from, x, y);
            along += (grey(frame, x, y) - grey(from, x, y)) * step;
            span += step * step;
        }
    // Equal end pictures give a span of 0; the share is then 0 instead of a division by zero.
    const double share = span > 0 ? along / span : 0;
    double off = 0;
    int counted = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            // Pixels that hardly differ between the end pictures are left out of the average,
            // where large still areas would thin out the error of the parts that change.
            if (std::abs(grey(to, x, y) - grey(from, x, y)) < 8) continue;
            const double blend = grey(from, x, y) + share * (grey(to, x, y) - grey(from, x, y));
            off += std::abs(grey(frame, x, y) - blend);
            ++counted;
        }
    return counted > 0 ? off / counted : 0;
}

// The panel's reveal without the video: the headline's lines rise into place, the rule draws from
// its leading edge and the photograph settles as it shows; under Reduce Motion each only fades in
// where it stands.
TEST_F(SignInViewTest, ThePanelsRevealMovesItsPartsOnlyWithMotion)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "with motion");
        AnimationClock animations{*executor};
        app::ManualReduceMotion setting(reduce, QCoreApplication::instance());
        makeView();
        QWidget* words = child("signWords");
        QWidget* backdrop = child("signBackdrop");
        std::vector<QImage> drawn;
        std::vector<QImage> backdrops;
        // Frame 0 is taken before any time passes. 90 frames of 16 ms make 1440 ms, just past the
        // backdrop's 1.4 s; the words are followed for 45 frames, 720 ms, past the panel's 0.6 s.
        // The backdrop is kept at 0, 64, 480 and 1440 ms, as indexes 0 to 3 below.
        for (int frame = 0; frame <= 90; ++frame) {
            if (frame > 0) playFrame(*executor, animations, 16ms);
            if (frame <= 45) drawn.push_back(inkOf(*words));
            if (frame == 0 || frame == 4 || frame == 30 || frame == 90) backdrops.push_back(backdrop->grab().toImage());
        }
        const QImage& shown = drawn.back();
        // The rule: the row across the top that draws the most.
        int ruleRow = 0;
        for (int y = 0, most = 0; y < shown.height() / 4; ++y) {
            int inked = 0;
            for (int x = 0; x < shown.width(); ++x) inked += qAlpha(shown.pixel(x, y)) > 200;
            // Stores the new best count and its row together; being strictly greater, it keeps the
            // topmost row on a tie.
            if (inked > most) std::tie(most, ruleRow) = std::pair{inked, y};
        }
        // Starting 8 rows below keeps the rule's own thickness out of the headline's band. The
        // lower limit keeps ink further down from passing for the headline in a frame where the
        // headline has not appeared yet.
        const int bandTop = ruleRow + 8;
        const int bandBottom = shown.height() * 3 / 4;
        const int headlineTop = inkTop(shown, bandTop, bandBottom);
        const int ruleEnd = inkRight(shown, ruleRow);
        // Ink in the band's very first row would mean that the band cuts through something else;
        // the check also rejects the -1 of an empty band.
        ASSERT_GT(headlineTop, bandTop);
        ASSERT_GT(ruleEnd, shown.width() / 2);

        int lowest = headlineTop;
        int shortest = ruleEnd;
        // Rows grow downwards, so the largest top is the headline's lowest position. Frames in
        // which a part has no ink yet return -1 and are passed over, or they would make the rule
        // look shortest when it is merely absent.
        for (const QImage& frame : drawn) {
            if (const int top = inkTop(frame, bandTop, bandBottom); top >= 0) lowest = std::max(lowest, top);
            if (const int end = inkRight(frame, ruleRow); end >= 0) shortest = std::min(shortest, end);
        }
        // Compares the two middle pictures with blends of the first and last and keeps the worse
        // one, so movement in either is enough to show.
        const double settling = std::max(offBlend(backdrops[0], backdrops[3], backdrops[1]),
                                          offBlend(backdrops[0], backdrops[3], backdrops[2]));
        if (reduce) {
            EXPECT_LE(lowest - headlineTop, 1) << "the headline fades in where it stands";
            EXPECT_GE(shortest, ruleEnd - 1) << "the rule fades in whole";
            EXPECT_LT(settling, 1.5) << "the photograph fades in at its size";
        } else {
            // A headline that ends at row 300 and is first seen at row 314 has risen 14 rows and
            // passes; one that only fades stays within the single row allowed above.
            EXPECT_GE(lowest - headlineTop, 12) << "the headline rises into place";
            EXPECT_LT(shortest, ruleEnd / 2) << "the rule draws from its leading edge";
            EXPECT_GT(settling, 2) << "the photograph settles as it shows";
        }
        // The animation clock and the motion setting are local to this pass, so the view that runs
        // on them has to go first.
        view.reset();
    }
}

} // namespace
} // namespace kestrove::test
