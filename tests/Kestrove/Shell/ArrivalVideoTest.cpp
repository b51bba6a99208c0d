/*
 * Checks the video shown over a window on arrival: when it may play, what ends it, and that its
 * end is told at most once. Most tests put the view on a fake player and a manual clock, so
 * frames, failures and time limits happen when the test says so. Showing the window starts the
 * video; a focused widget underneath records which keys get past it. The last test plays files
 * with the real player and waits in real time.
 */
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Platform/ScreenReader.h"
#include "Kestrove/Shell/ArrivalVideo.h"
#include "tests/Kestrove/Shell/FakeArrivalPlayer.h"

#include "KestroveKit/Async/ManualExecutor.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace kestrove::test {
namespace {

using namespace std::chrono_literals;
using app::ArrivalVideoView;

// Counts the keys that reach it, leaving out the modifiers pressed with them.
class ArrivalKeyRecorder final : public QWidget {
public:
    explicit ArrivalKeyRecorder(QWidget* parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A click with Ctrl held also sends a press of Ctrl itself. Leaving that out makes Ctrl
        // and A count as one key.
        if (event->key() != Qt::Key_Control) ++keys;
        event->accept();
    }
};

// A window with the video over a focused widget, on virtual time.
class ArrivalVideoViewTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualExecutor> clock = std::make_shared<ManualExecutor>();
    std::unique_ptr<QWidget> window;
    ArrivalKeyRecorder* focused = nullptr;
    // Points into the view, which owns the player, so it must not be used once the view is
    // deleted.
    FakeArrivalPlayer* player = nullptr;
    ArrivalVideoView* view = nullptr;
    int ends = 0;

    void SetUp() override { makeWindow(); }
    // A fresh window and video; the last ones go.
    void makeWindow()
    {
        // Replacing the window deletes the old one with its children, so the pointers below are
        // all set anew. The count of ends is reset after that, and whatever the old view did while
        // going is not carried over.
        window = std::make_unique<QWidget>();
        focused = new ArrivalKeyRecorder(window.get());
        ends = 0;
        auto fake = std::make_unique<FakeArrivalPlayer>();
        player = fake.get();
        view = new ArrivalVideoView(std::move(fake), clock, window.get());
        view->setOnEnd([this] { ++ends; });
        window->resize(320, 200);
        view->setGeometry(window->rect());
        focused->setGeometry(0, 0, 10, 10);
    }
    void showWindow()
    {
        // The view starts as its window is shown, so a test that changes the player beforehand
        // must do so before this call.
        window->show();
        window->activateWindow();
        focused->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST_F(ArrivalVideoViewTest, EndsOnceOnItsEndAFailureAKeyOrItsTimeLimit)
{
    // The causes are run one by one on a fresh window, since a video that has ended cannot be used
    // for the next.
    enum class Cause { end, failure, key, ctrlKey, nothingShown, timeUp };
    struct Case {
        const char* name;
        Cause cause;
        bool keyPassedOn;
    };
    for (const auto& c : {Case{"its end", Cause::end, false}, Case{"a failure", Cause::failure, false},
                          Case{"a key, swallowed", Cause::key, false}, Case{"Ctrl and a key", Cause::ctrlKey, true},
                          Case{"no frame in 2 s", Cause::nothingShown, false}, Case{"10 s", Cause::timeUp, false}}) {
        SCOPED_TRACE(c.name);
        makeWindow();
        showWindow();
        ASSERT_TRUE(view->started());
        EXPECT_EQ(player->plays, 1);
        switch (c.cause) {
        case Cause::end: player->end(); break;
        case Cause::failure: player->fail(); break;
        case Cause::key: QTest::keyClick(focused, Qt::Key_A); break;
        case Cause::ctrlKey: QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier); break;
        // No frame has been shown, so the shorter limit applies: nothing at 1999 ms, the end at
        // 2000 ms.
        case Cause::nothingShown:
            clock->advance(1999ms);
            EXPECT_EQ(ends, 0);
            clock->advance(1ms);
            break;
        case Cause::timeUp:
            // A frame lifts the limit of 2 s, leaving the one of 10 s. The clock passes 2 s on its
            // way to 9999 ms without an end, and the last millisecond brings it.
            player->showFrame();
            clock->advance(9999ms);
            EXPECT_EQ(ends, 0) << "a video showing frames runs on";
            clock->advance(1ms);
            break;
        }
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(view->ended());
        EXPECT_GE(player->pauses, 1);
        EXPECT_TRUE(player->item) << "the last frame stays";
        // The key that ends the video is swallowed, but one pressed with Ctrl ends it and still
        // reaches the widget.
        EXPECT_EQ(focused->keys, c.keyPassedOn ? 1 : 0);

        // Nothing of the ended video acts any more.
        player->end();
        // This key comes after the end and must arrive. The count goes from 1 to 2 in the Ctrl
        // case and from 0 to 1 in the others.
        QTest::keyClick(focused, Qt::Key_B);
        clock->advance(20s);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(focused->keys, c.keyPassedOn ? 2 : 1) << "keys pass on once it ended";
        // An ended video must leave no timer behind, whichever cause ended it.
        EXPECT_EQ(clock->timerCount(), 0u);
    }
}

TEST_F(ArrivalVideoViewTest, AKeyInAnotherWindowIsPassedOnAndTheVideoPlaysOn)
{
    showWindow();
    ArrivalKeyRecorder other;
    other.show();
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_EQ(other.keys, 1);
    EXPECT_FALSE(view->ended());
    EXPECT_EQ(ends, 0);
}

TEST_F(ArrivalVideoViewTest, TheEndAndAKeyTogetherCallTheLatestOnEndOnce)
{
    showWindow();
    int latest = 0;
    // Replaces the callback set in makeWindow() while the video plays, so the old count must stay
    // at 0.
    view->setOnEnd([&latest] { ++latest; });
    player->end();
    // The video has already ended here, so this key must not bring a second call.
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_EQ(ends, 0) << "replaced while playing";
    EXPECT_EQ(latest, 1);
}

TEST_F(ArrivalVideoViewTest, LosingItsWindowEndsItSilentlyAndItNeverStartsAgain)
{
    showWindow();
    // Hiding the window ends the video without calling onEnd, and unlike the other ends it also
    // removes the item.
    window->hide();
    EXPECT_TRUE(view->ended());
    EXPECT_FALSE(player->item) << "the item is removed";
    window->show();
    // 20 s is past both time limits, so a timer left from the first showing would have shown
    // itself.
    clock->advance(20s);
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(ends, 0);

    // Nor does one that finished and is put into another window.
    makeWindow();
    showWindow();
    player->end();
    QWidget other;
    // The view now belongs to the other window and is deleted with it. Qt hides a widget that gets
    // a new parent, which is why it is shown again below.
    view->setParent(&other);
    other.show();
    view->show();
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(ArrivalVideoViewTest, TakenDownWhilePlayingItEndsWithoutOnEnd)
{
    showWindow();
    // Deleting the view also takes it off its parent, so the window does not delete it twice. From
    // here on the test uses the clock and the focused widget, not the view or its player.
    delete view;
    clock->advance(20s);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(clock->timerCount(), 0u);
    QTest::keyClick(focused, Qt::Key_A);
    EXPECT_EQ(focused->keys, 1) << "its key monitor went with it";
}

TEST_F(ArrivalVideoViewTest, APlayerWithoutItsItemNeverStarts)
{
    // Set before the window is shown, because that is when the view decides whether to start.
    player->item = false;
    showWindow();
    EXPECT_FALSE(view->started());
    EXPECT_EQ(player->plays, 0);
    EXPECT_EQ(clock->timerCount(), 0u);
}

TEST(ArrivalVideo, PlaysOnlyWithItsResourceAndNeitherReduceMotionNorAScreenReader)
{
    QTemporaryDir folder;
    const std::filesystem::path path = folder.path().toStdString();
    // The folder exists but is still empty, and the file itself is what counts.
    EXPECT_EQ(app::ArrivalVideo::resourceIn({path}), std::nullopt);
    // The stream is a temporary, so the file is written and closed by the end of this line. Its
    // content is no video, which does not matter to canPlay() below.
    std::ofstream(path / "SignInArrival.mp4") << "clip";
    // A folder that is not there is passed over, and the search goes on to the next.
    const auto resource = app::ArrivalVideo::resourceIn({path / "missing", path});
    ASSERT_EQ(resource, path / "SignInArrival.mp4");

    EXPECT_FALSE(app::ArrivalVideo::canPlay(std::nullopt, false));
    EXPECT_TRUE(app::ArrivalVideo::canPlay(resource, false));
    EXPECT_FALSE(app::ArrivalVideo::canPlay(resource, true)) << "under a screen reader";
    {
        // Holds for this block. Once it is gone the same call must say yes again, which shows that
        // the setting is not remembered from an earlier call.
        app::ManualReduceMotion reduce(true, QCoreApplication::instance());
        EXPECT_FALSE(app::ArrivalVideo::canPlay(resource, false)) << "under Reduce Motion";
    }
    EXPECT_TRUE(app::ArrivalVideo::canPlay(resource, false)) << "read at each call";
}

// Before Qt's bridge to the screen reader is up (here it never is), the desktop's own setting
// tells that one runs; without an answer from the desktop none is taken to run.
TEST(ArrivalVideo, AScreenReaderTheDesktopHasOnCountsBeforeQtsBridgeIsUp)
{
    ASSERT_FALSE(QAccessible::isActive());
    EXPECT_TRUE(app::screenReaderIsOn([] { return std::optional<bool>(true); }));
    EXPECT_FALSE(app::screenReaderIsOn([] { return std::optional<bool>(false); }));
    // An empty answer is different from a plain no, but both count as no screen reader.
    EXPECT_FALSE(app::screenReaderIsOn([] { return std::optional<bool>(); }));
}

TEST(ArrivalVideo, RevealsOnTheStandardCurveOverNineTenthsOfASecond)
{
    EXPECT_EQ(app::ArrivalVideo::reveal(), (app::Animation{Tokens::Motion::easeOutStrong, 0.9}));
}

// The real player, on the clip the app ships and on a file that is no video.
TEST(ArrivalVideoClip, TheShippedClipPlaysToItsEndAndABrokenFileEndsAtOnce)
{
    QTemporaryDir folder;
    const auto broken = std::filesystem::path(folder.path().toStdString()) / "SignInArrival.mp4";
    std::ofstream(broken) << "not a video";
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool showsFrames;
    };
    for (const auto& c : {Case{"shipped", std::filesystem::path(KESTROVE_RESOURCES_DIR) / "SignInArrival.mp4", true},
                          Case{"broken", broken, false}}) {
        SCOPED_TRACE(c.name);
        // This clock is never advanced, so no time limit can end the video, and an end must come
        // from the player itself.
        auto clock = std::make_shared<ManualExecutor>();
        QWidget window;
        window.resize(320, 200);
        auto* view = new ArrivalVideoView(c.file, clock, &window);
        view->setGeometry(window.rect());
        int ends = 0;
        view->setOnEnd([&ends] { ++ends; });
        window.show();
        // The clip lasts a few seconds; the limits on the virtual clock never come.
        ASSERT_TRUE(QTest::qWaitFor([&ends] { return ends > 0; }, 30000));
        // The end alone does not tell the two files apart, since both reach it. Whether a frame
        // was ready does.
        EXPECT_EQ(view->player().readyForDisplay(), c.showsFrames);
        // Leaves real time for a late second end to arrive before the count is checked again.
        QTest::qWait(50);
        EXPECT_EQ(ends, 1);
    }
}

} // namespace
} // namespace kestrove::test
