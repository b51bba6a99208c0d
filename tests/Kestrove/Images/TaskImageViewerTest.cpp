/*
 * Checks the viewer that shows a task's images over the whole window: loading, stepping, fading,
 * keyboard focus, what a screen reader hears, closing, and handing an image to the desktop. The
 * model holds which image is viewed; tests change it directly or through keys and clicks, answer
 * the requests on the transport and run the executor until the viewer has settled. Time moves only
 * as a test moves it, by stepMotions or by frames on an AnimationClock, and fades are judged from
 * opacities or from grabbed pixels.
 */
#include "Kestrove/Images/TaskImageViewer.h"

#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Controls/MotionTestSupport.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "tests/Kestrove/Platform/AccessibleReading.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"
#include "tests/Kestrove/TaskPage/TaskSectionsTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QBuffer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <utility>
#include <sys/stat.h>

namespace kestrove::test {
namespace {

namespace Cache = app::TaskImageCache;

// Encodes a plain dark magenta picture as PNG, to serve as the body of a response.
std::string viewerPngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Adds to the task fixture a visible window and desktop actions of its own, so that opening a file
// only records its URL in opened and starts no program.
class TaskImageViewerTest : public TaskSectionsTest {
protected:
    QWidget window;
    std::vector<QUrl> opened;
    std::unique_ptr<app::ScopedDesktopActions> desktop;

    void SetUp() override
    {
        TaskSectionsTest::SetUp();
        window.resize(1000, 700);
        window.show();
        app::DesktopActions actions;
        actions.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        actions.reveal = [](const std::filesystem::path&) {};
        // Kept in a member so that the replaced actions last through the test body and not just
        // through SetUp.
        desktop = std::make_unique<app::ScopedDesktopActions>(actions);
    }
    void TearDown() override
    {
        // Viewers that asked to be deleted later go here, before the base class tears down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskSectionsTest::TearDown();
    }

    // The Task's images, `firstId` onwards, with their names. The picture cache lives as long as
    // the process: each test takes ids of its own.
    TaskDetail viewedTask(const std::vector<std::string>& names, std::int64_t firstId)
    {
        TaskDetail task = sectionsTask();
        task.images.emplace();
        // Ids follow the order of the names: two names from 8300 on give 8300 and 8301, so a test
        // can work out the path of each request from the index.
        for (std::size_t i = 0; i < names.size(); ++i) {
            TaskImage image;
            image.id = firstId + static_cast<std::int64_t>(i);
            image.filename = names[i];
            task.images->push_back(image);
        }
        return task;
    }
    // The viewer is given only the model, so the model has to hold the task and the index before
    // the viewer is built. The window owns it. Tests about the way in call appear themselves; the
    // others look at a viewer that is simply shown.
    app::TaskImageViewer* open(const TaskDetail& task, std::int64_t index)
    {
        model->openImageViewer(task, index);
        auto* viewer = new app::TaskImageViewer(*model, &window);
        viewer->setGeometry(window.rect());
        viewer->show();
        run();
        return viewer;
    }
    std::string scope() const { return Cache::scopeOf(*model->store()); }
    std::string imagePath(std::int64_t imageId) const { return "tasks/4201/images/" + std::to_string(imageId); }
    // Sends the key straight to the viewer, whatever has the focus, and tells whether it was used:
    // Left on the first image, for instance, gives false.
    bool press(QWidget& viewer, Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&viewer, &event);
        run();
        return event.isAccepted();
    }
};

TEST_F(TaskImageViewerTest, ASmallerCachedPictureShowsAtOnceAndTheFullOneReplacesIt)
{
    const auto tile = std::make_shared<const QImage>(QImage(52, 39, QImage::Format_RGB32));
    Cache::store(scope(), 8300, Cache::Size::tile, tile);
    auto* viewer = open(viewedTask({"one.png", "two.png"}, 8300), 0);
    // The very object from the cache is shown while the full picture is still loading; having a
    // picture and loading are separate states.
    EXPECT_EQ(viewer->picture(), tile);
    EXPECT_TRUE(viewer->loading());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8300), 200, viewerPngBytes(3000, 1500)));
    ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
    ASSERT_NE(viewer->picture(), nullptr);
    // 3000 x 1500 is brought down to the full size's limit of 2800, which makes the height 1400.
    EXPECT_EQ(viewer->picture()->size(), QSize(2800, 1400));
    // The viewer and the cache share one decoded picture.
    EXPECT_EQ(Cache::cached(scope(), 8300, Cache::Size::full), viewer->picture());
}

TEST_F(TaskImageViewerTest, TheFullPictureFadesInOverTheSmallerOneOnTheQuickCurve)
{
    auto red = std::make_shared<QImage>(400, 300, QImage::Format_RGB32);
    red->fill(Qt::red);
    Cache::store(scope(), 8390, Cache::Size::tile, std::shared_ptr<const QImage>(std::move(red)));
    auto* viewer = open(viewedTask({"one.png", "two.png"}, 8390), 0);
    // Brings the motions of opening to their end, so that what is measured afterwards belongs to
    // the change of picture alone.
    stepMotions(window, 1);
    // Reads one pixel a little above the centre, a point that the smaller and the full picture
    // both cover.
    const auto middle = [viewer] {
        return viewer->grab().toImage().pixelColor(viewer->width() / 2, viewer->height() / 2 - 20);
    };
    ASSERT_EQ(middle(), QColor(Qt::red));
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8390), 200, viewerPngBytes(3000, 1500)));
    ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
    // The expected vector is as long as the list of running motions, so each of them has to last
    // 120 ms, however many there are.
    EXPECT_EQ(runningDurations(*viewer), std::vector<int>(runningDurations(*viewer).size(), 120));
    // Early in the curve, which covers most of its way in its first third.
    stepMotions(window, 0.1);
    const QColor between = middle();
    // From red (255, 0, 0) to dark magenta (128, 0, 128) the red channel falls and the blue one
    // rises. A red above 140 together with a blue between 10 and 120 therefore occurs only while
    // both pictures are mixed.
    EXPECT_GT(between.red(), 140) << "the smaller picture is still seen";
    EXPECT_GT(between.blue(), 10) << "the full one is coming";
    EXPECT_LT(between.blue(), 120);
    stepMotions(window, 1);
    EXPECT_EQ(middle(), QColor(Qt::darkMagenta));
}

TEST_F(TaskImageViewerTest, ALateResultForAnImageLeftDoesNotReplaceTheOneShown)
{
    auto* viewer = open(viewedTask({"1.png", "2.png", "3.png"}, 8310), 0);
    // Leaves the first image with its request unanswered, and asks for the third.
    model->goToImage(2);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8310), 200, viewerPngBytes(30, 20)));
    // The late picture in the cache is the sign that its result has been dealt with. Checked any
    // earlier, the empty viewer below would prove nothing.
    ASSERT_TRUE(executor->runUntil([&] { return Cache::cached(scope(), 8310, Cache::Size::full) != nullptr; }));
    run();
    EXPECT_EQ(viewer->picture(), nullptr);
    EXPECT_FALSE(viewer->failed());
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8312), 200, viewerPngBytes(40, 20)));
    ASSERT_TRUE(executor->runUntil([&] { return viewer->picture() != nullptr; }));
    // The two answers differ in size, 30 x 20 and 40 x 20, so the size tells whose picture is
    // shown.
    EXPECT_EQ(viewer->picture()->size(), QSize(40, 20));
}

TEST_F(TaskImageViewerTest, AFailedFullLoadKeepsASmallerPictureAndOtherwiseSaysSo)
{
    const auto card = std::make_shared<const QImage>(QImage(72, 54, QImage::Format_RGB32));
    // Only the first image has something cached, so the same 503 has two outcomes in this test.
    Cache::store(scope(), 8320, Cache::Size::card, card);
    auto* viewer = open(viewedTask({"kept.png", "lost.png"}, 8320), 0);
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8320), 503, ""));
    ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
    EXPECT_EQ(viewer->picture(), card);
    // With a smaller picture to show, the failed load is not reported. The full size stays out of
    // the cache, so the card's picture is not mistaken for it later.
    EXPECT_FALSE(viewer->failed());
    EXPECT_EQ(Cache::cached(scope(), 8320, Cache::Size::full), nullptr);

    model->goToImage(1);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8321), 503, ""));
    ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
    // Nothing of this image was cached: the failure shows.
    EXPECT_TRUE(viewer->failed());
    EXPECT_EQ(viewer->picture(), nullptr);
}

// The spinner does not vanish as what takes its place starts to fade in: it fades out in the same
// frames, whether the picture came or the load failed, and fades in where a step shows nothing yet.
TEST_F(TaskImageViewerTest, TheSpinnerCrossFadesWithWhatTakesItsPlace)
{
    using namespace std::chrono_literals;
    // True only for a leaving picture strictly between unseen and whole, so neither one that has
    // not started to fade nor one that is done will pass.
    const auto seenFading = [](QWidget& viewer) {
        QWidget* going = seenLeavingPicture(viewer);
        return going && app::motionLookOf(*going).opacity > 0 && app::motionLookOf(*going).opacity < 1;
    };
    for (const bool arrives : {true, false}) {
        SCOPED_TRACE(arrives ? "the picture comes" : "the load fails");
        app::ManualReduceMotion still(false, QApplication::instance());
        const std::int64_t id = arrives ? 8350 : 8352;
        AnimationClock clock(*executor);
        auto* viewer = open(viewedTask({"one.png", "two.png"}, id), 0);
        // 20 frames of 16 ms, 320 ms in all, let the opening settle, so that the spinner is fully
        // there when the answer comes.
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, clock, 16ms);
        ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(id), arrives ? 200 : 503,
                                       arrives ? viewerPngBytes(400, 300) : ""));
        ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
        // One frame into the change the spinner must already be going and not yet gone.
        playFrame(*executor, clock, 16ms);
        EXPECT_TRUE(seenFading(*viewer)) << "the spinner fades out";
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, clock, 16ms);
        // Delivers the deferred deletes, since a picture that has faded out but still waits for
        // its deletion could otherwise be found below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(seenLeavingPicture(*viewer), nullptr);

        if (arrives) {
            // A step to an image nothing of which is cached: its spinner fades in with the step.
            model->goToImage(1);
            run();
            playFrame(*executor, clock, 16ms);
            // The spinner is looked up by its type among all the children of the viewer.
            app::ProgressSpinner* spinner = nullptr;
            for (auto* child : viewer->findChildren<QWidget*>())
                if (auto* turning = dynamic_cast<app::ProgressSpinner*>(child)) spinner = turning;
            ASSERT_TRUE(spinner && spinner->isVisible());
            const double drawn = drawnOpacity(*spinner);
            EXPECT_TRUE(drawn > 0 && drawn < 1) << drawn;
        }
        // Each round removes its viewer while its own clock and motion setting still exist, and
        // the next one starts in an empty window.
        delete viewer;
    }
}

// "This image couldn't be loaded." comes where the spinner stood on the quick curve, or on the
// short ease-in-out under Reduce Motion, as a picture would have faded in there.
TEST_F(TaskImageViewerTest, TheFailureLineFadesInWhereTheSpinnerStood)
{
    using namespace std::chrono_literals;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        const std::int64_t id = reduced ? 8341 : 8340;
        AnimationClock clock(*executor);
        auto* viewer = open(viewedTask({"lost.png"}, id), 0);
        for (int frame = 0; frame < 20; ++frame) playFrame(*executor, clock, 16ms);
        // Taken once the opening has settled and before the answer, as the measure for the frames
        // that follow.
        const QImage before = viewer->grab().toImage();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(id), 503, ""));
        ASSERT_TRUE(executor->runUntil([&] { return !viewer->loading(); }));
        ASSERT_TRUE(viewer->failed());
        QWidget* line = nullptr;
        // The line is found by the name a screen reader gets, and only if it is visible.
        for (auto* child : viewer->findChildren<QWidget*>())
            if (child->isVisible() && child->accessibleName() == app::qt(Copy::Images::couldNotLoad)) line = child;
        ASSERT_NE(line, nullptr);
        // The words' side of the line, right of where the spinner turned.
        const QRect words(line->geometry().center().x() + 20, line->y(), 120, line->height());
        // One sum for each frame: how much brighter the area of the words has become since before.
        // The first entry is taken before the clock moves.
        std::vector<double> lit;
        for (int frame = 0; frame <= 10; ++frame) {
            if (frame > 0) playFrame(*executor, clock, 16ms);
            // Grabs only the area of the words, while before holds the whole viewer, hence the
            // offset when the two are compared.
            const QImage drawn = viewer->grab(words).toImage();
            double sum = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    sum += qGray(drawn.pixel(x, y)) - qGray(before.pixel(words.x() + x, words.y() + y));
            lit.push_back(sum);
        }
        ASSERT_GT(lit.back(), 0) << "the words are drawn";
        // The last frame counts as the whole line. After 16 ms the words must be short of 90% of
        // it, and some frame must lie between 10% and 90%, which a line that appears in one step
        // cannot give.
        EXPECT_LT(lit[1], lit.back() * 0.9) << "not whole in the first frame";
        EXPECT_TRUE(std::any_of(lit.begin(), lit.end(),
                                [&](double each) { return each > lit.back() * 0.1 && each < lit.back() * 0.9; }))
            << "seen part way in";
        delete viewer;
    }
}

TEST_F(TaskImageViewerTest, ArrowsStepWithoutWrappingButtonsDimAtTheEndsAndEscapeCloses)
{
    auto* viewer = open(viewedTask({"a.png", "b.png", "c.png", "d.png", "e.png"}, 8330), 0);
    EXPECT_FALSE(viewer->previousButton()->isEnabled());
    // At the first image Left is not accepted, where a viewer that wrapped would go to the last.
    EXPECT_FALSE(press(*viewer, Qt::Key_Left));
    // Five images, so four steps lead from index 0 to index 4.
    for (int step = 1; step <= 4; ++step) {
        EXPECT_TRUE(press(*viewer, Qt::Key_Right));
        EXPECT_EQ(model->imageViewing()->index, step);
    }
    // A fifth step is refused and the index stays where it was.
    EXPECT_FALSE(press(*viewer, Qt::Key_Right));
    EXPECT_EQ(model->imageViewing()->index, 4);
    EXPECT_FALSE(viewer->nextButton()->isEnabled());
    EXPECT_TRUE(viewer->previousButton()->isEnabled());
    EXPECT_EQ(viewer->titleLabel()->text(), "e.png");
    // The position is counted from one for the reader: index 4 reads as 5 of 5.
    EXPECT_TRUE(viewer->detailLabel()->text().contains("5 of 5"));
    ASSERT_EQ(viewer->thumbnails().size(), 5u);
    QTest::mouseClick(viewer->thumbnails()[1], Qt::LeftButton);
    EXPECT_EQ(model->imageViewing()->index, 1);
    EXPECT_TRUE(press(*viewer, Qt::Key_Escape));
    // Closing clears the viewing state in the model.
    EXPECT_EQ(model->imageViewing(), std::nullopt);
}

// Stepping to another image cross-fades the pictures on the quick curve, and the strip's ring and
// dimming, and the arrow that comes to an end, follow it there instead of jumping.
TEST_F(TaskImageViewerTest, AnotherImageFadesInWhileTheOldOneFadesOutAndTheStripFollows)
{
    const auto picture = [](Qt::GlobalColor colour) {
        auto image = std::make_shared<QImage>(400, 300, QImage::Format_RGB32);
        image->fill(colour);
        return std::shared_ptr<const QImage>(std::move(image));
    };
    // Both pictures are cached at full size, so the step below needs no answer and its cross-fade
    // starts at once.
    Cache::store(scope(), 8350, Cache::Size::full, picture(Qt::red));
    Cache::store(scope(), 8351, Cache::Size::full, picture(Qt::blue));
    auto* viewer = open(viewedTask({"red.png", "blue.png"}, 8350), 0);
    stepMotions(window, 1);
    const auto middle = [viewer] {
        return viewer->grab().toImage().pixelColor(viewer->width() / 2, viewer->height() / 2 - 20);
    };
    // Relies on every thumbnail having an opacity effect set; the cast itself does not check that.
    const auto dimming = [viewer](std::size_t i) {
        return static_cast<QGraphicsOpacityEffect*>(viewer->thumbnails()[i]->graphicsEffect())->opacity();
    };
    // How bright the arrow's glyph is drawn.
    const auto arrow = [viewer] {
        // Grabs the button's area out of the viewer, so the arrow is measured as it appears there,
        // with the backdrop behind it. Its brightest pixel stands for the glyph.
        const QImage image = viewer->grab(QRect(viewer->nextButton()->mapTo(viewer, QPoint()),
                                                viewer->nextButton()->size())).toImage();
        int brightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) brightest = std::max(brightest, qGray(image.pixel(x, y)));
        return brightest;
    };
    ASSERT_EQ(middle(), QColor(Qt::red));
    // Taken at the first image, where the next button is enabled.
    const int lit = arrow();
    model->goToImage(1);
    run();
    // Early in the curve, which covers most of its way in its first third.
    stepMotions(window, 0.1);
    const QColor between = middle();
    // The old picture has no blue and the new one no red, so both channels above 40 mean that both
    // pictures are drawn.
    EXPECT_GT(between.red(), 40) << "the old picture is still seen";
    EXPECT_GT(between.blue(), 40) << "the new one is coming";
    // The thumbnail left falls from 1 to 0.6 and the one reached rises from 0.6 to 1. Early in the
    // step both have to lie strictly between those ends.
    EXPECT_GT(dimming(0), 0.6);
    EXPECT_LT(dimming(0), 1);
    EXPECT_GT(dimming(1), 0.6);
    EXPECT_LT(dimming(1), 1);
    // Measured on the way but judged only at the end, when the fully dimmed value is known too.
    // With 200 when lit and 100 when dimmed, it would have to lie between 111 and 189.
    const int dimmingArrow = arrow();
    EXPECT_EQ(runningDurations(*viewer), std::vector<int>(runningDurations(*viewer).size(), 120));
    stepMotions(window, 1);
    EXPECT_EQ(middle(), QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(dimming(0), 0.6);
    EXPECT_DOUBLE_EQ(dimming(1), 1);
    const int dimmed = arrow();
    EXPECT_LT(dimmingArrow, lit - 10) << "the arrow at the end dims on the way";
    EXPECT_GT(dimmingArrow, dimmed + 10) << "not in one frame";
}

TEST_F(TaskImageViewerTest, TabGoesRoundTheViewersButtonsAndThePageBeneathIsNotRead)
{
    auto* beneath = new QPushButton(QStringLiteral("Edit"), &window);
    beneath->show();
    // The focus checks below need an active window; in an inactive one no widget holds the
    // keyboard focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The button has the focus before the viewer opens, so there is something to give it back to.
    beneath->setFocus();
    // Opened at the middle image, where both arrows are enabled; at either end one is disabled and
    // Tab would pass it by.
    auto* viewer = open(viewedTask({"a.png", "b.png", "c.png"}, 8360), 1);
    EXPECT_EQ(QApplication::focusWidget(), viewer);
    std::set<QWidget*> reached;
    // Four buttons and three thumbnails make seven stops to reach, so 16 presses leave room to go
    // round more than once.
    for (int press = 0; press < 16; ++press) {
        // Each key goes to whatever has the focus at that moment, as from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    EXPECT_EQ(reached.count(beneath), 0u) << "nothing under the opaque backdrop takes the keys";
    std::vector<QWidget*> buttons{viewer->closeButton(), viewer->previewButton(), viewer->previousButton(),
                                  viewer->nextButton()};
    for (auto* thumbnail : viewer->thumbnails()) buttons.push_back(thumbnail);
    for (auto* button : buttons) EXPECT_EQ(reached.count(button), 1u) << button->accessibleName().toStdString();
    EXPECT_TRUE(accessibleRead(*beneath).hidden);

    // A key on a focused button acts on what is seen.
    viewer->nextButton()->setFocus();
    // Space presses the focused next button, which takes the index from 1 to 2.
    QTest::keyClick(viewer->nextButton(), Qt::Key_Space);
    run();
    EXPECT_EQ(model->imageViewing()->index, 2);

    // Focus and reading return to the page as soon as dismiss is called, without waiting for the
    // fade to end.
    viewer->dismiss();
    EXPECT_FALSE(accessibleRead(*beneath).hidden) << "the page is read again as the viewer fades out";
    EXPECT_EQ(QApplication::focusWidget(), beneath) << "the focus goes back to what had it";
}

// Closed while it still fades in, the viewer fades out from where it is drawn, not from full
// opacity; drawn over the window on its way in, it draws every frame cleanly (a Qt warning fails).
TEST_F(TaskImageViewerTest, ClosedWhileItComesInItFadesOutFromWhereItIsDrawn)
{
    using namespace std::chrono_literals;
    // Turns motion on whatever the machine's own setting is.
    app::ManualReduceMotion still(false, QApplication::instance());
    auto* beneath = new QLabel(QStringLiteral("The page beneath"), &window);
    beneath->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Its pictures arrive: each comes in by a fade of its own.
    transport->answerAlways(HTTPMethod::get, "tasks/4201/images/", HTTPResponse{200, viewerPngBytes(60, 40)});
    AnimationClock clock{*executor};
    const TaskDetail task = viewedTask({"a.png", "b.png", "c.png"}, 8600);
    auto* viewer = open(task, 1);
    viewer->raise();
    // Starts the fade in; open alone only shows the viewer.
    viewer->appear();
    QPointer<app::TaskImageViewer> alive(viewer);
    // Gives the opacity of the viewer's own effect, or 1 where there is no enabled effect. It also
    // gives 1 once the viewer has been deleted, so check that it is still there before trusting
    // the value.
    const auto drawnAt = [&] {
        auto* fade = alive ? qobject_cast<QGraphicsOpacityEffect*>(alive->graphicsEffect()) : nullptr;
        return fade && fade->isEnabled() ? fade->opacity() : 1.0;
    };
    // Three frames here and two below, 80 ms in all, stop while the viewer is still on its way in.
    // Each one is drawn to the window and grabbed as well.
    for (int frame = 0; frame < 3; ++frame) {
        test::playFrame(*executor, clock, 16ms);
        window.repaint();
        (void)window.grab();
    }
    // Another image picked on the way in.
    model->goToImage(0);
    for (int frame = 0; frame < 2; ++frame) {
        test::playFrame(*executor, clock, 16ms);
        window.repaint();
        (void)window.grab();
    }
    run();
    EXPECT_FALSE(transport->requests(HTTPMethod::get, "tasks/4201/images/8600").empty());
    // The level just before closing. It has to be strictly between 0 and 1, or the comparison
    // after dismiss could not tell a jump from a steady start.
    const double cameTo = drawnAt();
    ASSERT_GT(cameTo, 0);
    ASSERT_LT(cameTo, 1);
    viewer->dismiss();
    // No time has passed since dismiss, so a fade that began at full opacity would show here as a
    // jump.
    EXPECT_NEAR(drawnAt(), cameTo, 0.001);
    std::vector<double> levels{drawnAt()};
    for (int frame = 0; frame < 20 && alive->isVisible(); ++frame) {
        test::playFrame(*executor, clock, 16ms);
        window.repaint();
        (void)window.grab();
        // Asked again after the frame, which may have been the last: a viewer that is hidden by
        // then adds no level.
        if (alive->isVisible()) levels.push_back(drawnAt());
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "gone once faded";
    // Sorted when read backwards, which means that the opacity does not rise from one frame to the
    // next.
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << ::testing::PrintToString(levels);
}

// Closed while it is shown whole, by its close button or by Escape, with motion or under Reduce
// Motion, the viewer fades out from full opacity, and every frame on the screen draws it whole
// through the fade: its dimmed thumbnails too, which fade through effects of their own (a Qt
// warning fails).
TEST_F(TaskImageViewerTest, ClosedWhileShownWholeEachFrameOnScreenDrawsItsDimmedThumbnails)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        bool byEscape;
        bool reduce;
    };
    const Case cases[] = {
        {"close button", false, false},
        {"Escape", true, false},
        {"close button, Reduce Motion", false, true},
        {"Escape, Reduce Motion", true, true},
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    AnimationClock clock{*executor};
    // Moves on by ten for each case, so the first uses 8700 to 8702 and the second 8710 to 8712,
    // and no case meets the pictures of another.
    std::int64_t firstId = 8700;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        app::ManualReduceMotion reduce(each.reduce, QApplication::instance());
        auto yellow = std::make_shared<QImage>(400, 300, QImage::Format_RGB32);
        // A bright colour, so that a thumbnail still stands out from the backdrop when it is
        // dimmed.
        yellow->fill(QColor(0xFF, 0xE0, 0x40));
        const std::shared_ptr<const QImage> picture(std::move(yellow));
        // Cached at full size and at the strip's size, so the viewer and its thumbnails have their
        // pictures without an answer.
        for (std::int64_t id = firstId; id < firstId + 3; ++id) {
            Cache::store(scope(), id, Cache::Size::full, picture);
            Cache::store(scope(), id, Cache::Size::strip, picture);
        }
        const TaskDetail task = viewedTask({"a.png", "b.png", "c.png"}, firstId);
        firstId += 10;
        // Set up afresh for each case, so a warning is reported under the case that raised it.
        QtMessageGuard qtMessages;
        auto* viewer = open(task, 0);
        QPointer<app::TaskImageViewer> alive(viewer);
        // As the window does: the viewer goes when the model closes it.
        QObject::connect(model.get(), &app::AppModel::changed, viewer, [this, viewer](app::AppProperty property) {
            // The close button and Escape change only the model; this turns the cleared state into
            // the viewer's fade. The viewer is the context object of the connection, so the
            // connection ends with it.
            if (property == app::AppProperty::imageViewing && !model->imageViewing()) viewer->dismiss();
        });
        viewer->raise();
        viewer->appear();
        // The effect is removed once the fade in is over, which ends the loop early; 40 frames are
        // the most it is given.
        for (int frame = 0; frame < 40 && viewer->graphicsEffect(); ++frame) test::playFrame(*executor, clock, 16ms);
        ASSERT_EQ(viewer->graphicsEffect(), nullptr) << "shown whole";
        ASSERT_EQ(viewer->thumbnails().size(), 3u);
        // The viewer opened at index 0, so the thumbnail at index 1 is a dimmed one. Both points
        // are worked out now in window coordinates, because the widgets may be gone when the
        // pixels are read.
        const QPoint thumbnail = viewer->thumbnails()[1]->mapTo(&window, viewer->thumbnails()[1]->rect().center());
        // A point 24 pixels to the left of the first thumbnail, where only the backdrop is drawn.
        const QPoint backdrop(viewer->thumbnails()[0]->mapTo(&window, QPoint(-24, 20)));
        const auto drawnAt = [&] {
            auto* fade = alive ? qobject_cast<QGraphicsOpacityEffect*>(alive->graphicsEffect()) : nullptr;
            return fade && fade->isEnabled() ? fade->opacity() : 1.0;
        };
        // How much brighter the dimmed thumbnail stands on the screen than the backdrop beside it.
        const auto thumbnailShows = [&] {
            // Reads the screen itself: grabbing the viewer would draw it anew and could not show
            // what a frame left out.
            const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
            return qGray(shown.pixel(thumbnail)) - qGray(shown.pixel(backdrop));
        };
        // The measure for the fade: fully shown, the thumbnail is more than 60 grey levels
        // brighter than the backdrop.
        ASSERT_GT(thumbnailShows(), 60);

        if (each.byEscape)
            ASSERT_TRUE(press(*viewer, Qt::Key_Escape));
        else
            QTest::mouseClick(viewer->closeButton(), Qt::LeftButton);
        ASSERT_EQ(model->imageViewing(), std::nullopt);
        std::vector<double> levels;
        std::vector<std::string> unseen;
        for (int frame = 0; frame < 40; ++frame) {
            // The frame due is drawn; the first, at once.
            QCoreApplication::processEvents();
            // Stops before drawnAt is asked about a viewer that has gone, for which it would give
            // 1 and upset the order of the levels.
            if (!alive || !alive->isVisible()) break;
            const double level = drawnAt();
            levels.push_back(level);
            // A difference above 60 at full opacity is still about 30 at half, so less than 25
            // there means that the thumbnail was not drawn. Below half it may be that faint
            // rightly, so those frames are not judged.
            if (level >= 0.5 && thumbnailShows() < 25) unseen.push_back(std::to_string(level));
            test::playFrame(*executor, clock, 16ms);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alive) << "gone once faded";
        // Guards the checks around it, which a viewer that vanished at once would hardly put to
        // the test.
        ASSERT_GT(levels.size(), 3u) << "it fades over frames";
        EXPECT_DOUBLE_EQ(levels.front(), 1) << "it leaves from full opacity";
        EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << ::testing::PrintToString(levels);
        EXPECT_EQ(unseen, std::vector<std::string>()) << "frames at these levels left the dimmed thumbnail out";
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }
}

// Read as a dialog named by its header, whose lines are not read again; the picture and a failure
// to load it are heard where they are painted.
TEST_F(TaskImageViewerTest, ItReadsAsADialogNamedByItsHeaderAndItsPictureIsHeard)
{
    Cache::store(scope(), 8380, Cache::Size::tile, std::make_shared<const QImage>(QImage(52, 39, QImage::Format_RGB32)));
    const TaskDetail task = viewedTask({"shot.png", "lost.png"}, 8380);
    auto* viewer = open(task, 0);
    // Collects the accessible names of the painted parts that are visible now, so that a part that
    // is hidden but still there is not counted as heard.
    const auto spoken = [&] {
        QStringList names;
        for (auto* part : viewer->findChildren<QWidget*>(QStringLiteral("paintedText")))
            if (part->isVisibleTo(viewer)) names << accessibleRead(*part).name;
        return names;
    };
    const AccessibleRead read = accessibleRead(*viewer);
    EXPECT_EQ(read.role, QAccessible::Dialog);
    // The name joins the file name, the task's identifier and the position, here index 0 of 2.
    EXPECT_EQ(read.name.toStdString(), "shot.png, " + task.identifier + ", " + std::string(Copy::Images::position(0, 2)));
    // The two header lines already make up the dialog's name, so they are hidden to keep them from
    // being heard twice.
    EXPECT_TRUE(accessibleRead(*viewer->titleLabel()).hidden);
    EXPECT_TRUE(accessibleRead(*viewer->detailLabel()).hidden);
    // The cached tile is enough: the picture is announced although its full size has not arrived.
    EXPECT_EQ(spoken(), QStringList{QString::fromStdString(Copy::Images::imageNamed("shot.png"))});
    // The close button's tooltip shows Escape, which closes the viewer: told as its shortcut, not
    // heard in its description as "Close (Esc)".
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(viewer->closeButton());
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Close"));
    EXPECT_EQ(close->text(QAccessible::Description), QString());
    EXPECT_EQ(close->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Esc")});
    EXPECT_EQ(viewer->closeButton()->toolTip(), QStringLiteral("Close (Esc)"));
    // The arrow keys step as the previous and next buttons do: told as their keys.
    for (const auto& [button, key] : {std::pair{viewer->previousButton(), QStringLiteral("Left")},
                                      std::pair{viewer->nextButton(), QStringLiteral("Right")}}) {
        QAccessibleInterface* step = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(step->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{key});
    }

    model->goToImage(1);
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8381), 503, ""));
    ASSERT_TRUE(executor->runUntil([&] { return viewer->failed(); }));
    // Nothing of the second image is cached, so the failure is the only thing heard and the first
    // image's name is gone.
    EXPECT_EQ(spoken(), QStringList{QString::fromUtf8(Copy::Images::couldNotLoad.data())});
}

TEST_F(TaskImageViewerTest, ASingleImageHasNoButtonsStripOrPosition)
{
    auto* viewer = open(viewedTask({"only.png"}, 8340), 0);
    EXPECT_FALSE(viewer->previousButton()->isVisibleTo(viewer));
    EXPECT_FALSE(viewer->nextButton()->isVisibleTo(viewer));
    EXPECT_TRUE(viewer->thumbnails().empty());
    // Only the task's identifier; with a single image there is no position to add.
    EXPECT_EQ(viewer->detailLabel()->text(), "KV-42");
    // With nowhere to go, the arrow key is not accepted.
    EXPECT_FALSE(press(*viewer, Qt::Key_Right));
    // A click in the bottom left corner, 5 pixels from either edge, falls on the backdrop and
    // closes the viewer.
    QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(5, viewer->height() - 5));
    EXPECT_EQ(model->imageViewing(), std::nullopt);
}

TEST_F(TaskImageViewerTest, OpeningWithTheDesktopWritesAPrivateImageFileNamedByWhatTheBytesAre)
{
    const auto root = folder.path() / "received";
    struct Case {
        std::string filename;
        std::string bytes;
        std::optional<std::string> written;
    };
    const auto png = viewerPngBytes(8, 8);
    // In the first name the colon becomes a hyphen. "..." leaves no name to use, so the file is
    // called Image. The third loses .desktop and gets the extension of what its bytes are. The
    // last is named .png but holds a script, so it is refused.
    const std::vector<Case> cases{
        {"Screen: Shot.png", png, "Screen- Shot.png"},
        {"...", png, "Image.png"},
        {"launcher.desktop", png, "launcher.png"},
        {"notes.png", "#!/bin/sh\nrm -rf ~\n", std::nullopt},
    };
    std::int64_t imageId = 8400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filename);
        TaskImage image;
        image.id = ++imageId;
        image.filename = c.filename;
        opened.clear();
        // Earlier cases may have left toasts, so the number is compared with the one before this
        // case.
        const auto toastsBefore = model->toasts().size();
        auto job = start(app::openTaskImageWithDesktop(QPointer<app::AppModel>(model.get()), 4201, image, root));
        // Lets the job send its request, which has to be there before it can be answered.
        run();
        ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(image.id), 200, c.bytes));
        ASSERT_TRUE(executor->runUntil([&] { return job.done(); }));
        // Each image has a folder named by its id, so two images with the same file name do not
        // overwrite each other.
        const auto folderPath = root / "Task images" / std::to_string(image.id);
        if (!c.written) {
            EXPECT_TRUE(opened.empty());
            // The bytes are judged before anything is written: a refused image does not even leave
            // its folder behind.
            EXPECT_FALSE(std::filesystem::exists(folderPath));
            EXPECT_EQ(model->toasts().size(), toastsBefore + 1);
            continue;
        }
        const auto path = folderPath / *c.written;
        ASSERT_TRUE(std::filesystem::exists(path));
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask leaves out the file type, which st_mode carries as well. Only the owner may
        // read and write the file, and below only the owner may enter its folder.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat(folderPath.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(opened.size(), 1u);
        // The desktop is given the local file just written, not the server's address of the image.
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(path.string())));
    }

    // The store cannot give the bytes: its error's toast, and nothing written.
    TaskImage offline;
    // Outside the ids counted up above, so the check for a missing folder cannot meet one from an
    // earlier case.
    offline.id = 8499;
    offline.filename = "away.png";
    opened.clear();
    auto job = start(app::openTaskImageWithDesktop(QPointer<app::AppModel>(model.get()), 4201, offline, root));
    run();
    ASSERT_TRUE(transport->respond(HTTPMethod::get, imagePath(8499), 503, ""));
    ASSERT_TRUE(executor->runUntil([&] { return job.done(); }));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(root / "Task images" / "8499"));
}

} // namespace
} // namespace kestrove::test
