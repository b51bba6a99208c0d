/*
 * Checks how a task's image is shown on a card: where the picture lies in its frame, what the card
 * says about its images, and how the picture view loads, caches, fails and fades. The fixture
 * enters a workspace and gives the views a window. A typical test creates a view with shown,
 * answers its request with answer and then runs the executor until decoding has finished. Image
 * ids differ from test to test because the picture cache is not emptied between them.
 */
#include "Kestrove/Images/TaskImagePicture.h"

#include "Kestrove/Images/TaskCardImage.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "tests/Kestrove/Controls/AnimationClock.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

namespace Cache = app::TaskImageCache;

// Encodes a plain picture as PNG, to serve as the body of a response.
std::string pictureTestBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

TaskImage picturedTaskImage(std::int64_t id, std::string filename = "shot.png")
{
    TaskImage image;
    image.id = id;
    image.filename = std::move(filename);
    return image;
}

TEST(PictureFrameGeometry, TallPicturesShowTheirTopAndOthersAreCentred)
{
    struct Case {
        const char* name;
        QSizeF picture;
        QRectF expected;
    };
    // A 160 × 100 frame in a 200 × 100 space: centred across.
    const QRectF frame(20, 0, 160, 100);
    // The picture fills the frame and the excess hangs over. 100 x 400 is scaled by 1.6 to a width
    // of 160 and starts at the frame's top, so only its lower part is cut. 400 x 100 already has
    // the frame's height, so its extra 240 are split between the sides: 20 - 120 = -100. Without a
    // picture the frame stays and the picture's rectangle is empty.
    const std::vector<Case> cases{
        {"portrait screenshot", {100, 400}, {20, 0, 160, 640}},
        {"panorama", {400, 100}, {-100, 0, 400, 100}},
        {"same aspect", {320, 200}, {20, 0, 160, 100}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        const auto geometry = app::pictureFrameGeometry({200, 100}, 1.6, c.picture);
        EXPECT_EQ(geometry.frame, frame) << c.name;
        EXPECT_EQ(geometry.picture, c.expected) << c.name;
    }
}

TEST(TaskCardImageFace, TheCoverThePlateAndTheSpokenLine)
{
    TaskSummary task;
    // A task that has no images gives the default face.
    EXPECT_EQ(app::taskCardImageFace(task), app::TaskCardImageFace{});
    task.images = std::vector{picturedTaskImage(1, "lobby.png")};
    auto face = app::taskCardImageFace(task);
    EXPECT_EQ(face.cover, picturedTaskImage(1, "lobby.png"));
    EXPECT_EQ(face.more, std::nullopt);
    EXPECT_EQ(face.spoken, "Image lobby.png");
    task.images = std::vector{picturedTaskImage(1, "lobby.png"), picturedTaskImage(2), picturedTaskImage(3)};
    face = app::taskCardImageFace(task);
    // Counts the images behind the cover, 3 - 1 = 2, while the spoken line counts them all.
    EXPECT_EQ(face.more, 2);
    EXPECT_EQ(face.spoken, "3 images, first lobby.png");
}

// Shows picture views in a window of a signed-in workspace. Qt's messages are collected
// throughout, and a test that leaves one behind fails in TearDown.
class TaskImagePictureTest : public AppModelTest {
protected:
    QtMessageGuard messages;
    QWidget window;

    void SetUp() override
    {
        AppModelTest::SetUp();
        enterWorkspace();
        window.resize(400, 300);
        window.show();
    }
    void TearDown() override
    {
        // Pending deleteLater calls run before the base class tears down, and both come before the
        // messages are taken, so a warning raised by either is still seen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_TRUE(messages.takeMessages().empty());
    }
    // Returns once the executor has run, by which time a view with nothing cached has sent its
    // request. The window owns the view, so a test need not delete it.
    app::TaskImagePicture* shown(std::int64_t imageId, Cache::Size size = Cache::Size::card)
    {
        auto* picture = new app::TaskImagePicture(*model, 4201, picturedTaskImage(imageId), 1.6, 6, size, &window);
        picture->show();
        run();
        return picture;
    }
    std::string scope() const { return Cache::scopeOf(*model->store()); }
    std::string path(std::int64_t imageId) const { return "tasks/4201/images/" + std::to_string(imageId); }
    // Delivers the response only: bytes that decode are still on their way when this returns, so
    // callers wait for the view or the cache. A failed assertion in here leaves this helper, not
    // the test that called it.
    void answer(std::int64_t imageId, int status, const std::string& body)
    {
        ASSERT_TRUE(transport->respond(HTTPMethod::get, path(imageId), status, body));
        run();
    }
};

TEST_F(TaskImagePictureTest, ACachedPictureShowsOnTheFirstFrameWithoutARequest)
{
    const auto cached = std::make_shared<const QImage>(QImage(8, 5, QImage::Format_RGB32));
    Cache::store(scope(), 7001, Cache::Size::card, cached);
    auto* picture = shown(7001);
    EXPECT_EQ(picture->picture(), cached);
    EXPECT_FALSE(picture->loading());
    EXPECT_TRUE(transport->requests().empty());

    // Cached only at another size: this view loads its own.
    auto* tile = shown(7001, Cache::Size::tile);
    EXPECT_EQ(tile->picture(), nullptr);
    EXPECT_EQ(transport->requests(HTTPMethod::get, path(7001)).size(), 1u);
}

TEST_F(TaskImagePictureTest, APictureCachedInOneCompanyIsNotShownInAnother)
{
    const auto cached = std::make_shared<const QImage>(QImage(8, 5, QImage::Format_RGB32));
    // Stored under the first workspace's scope; after the switch below, scope() names the second
    // one.
    Cache::store(scope(), 7011, Cache::Size::card, cached);
    // Signed in elsewhere: the same image id is another company's image.
    enterWorkspace(9, 4);
    auto* picture = shown(7011);
    EXPECT_EQ(picture->picture(), nullptr);
    EXPECT_TRUE(picture->loading());
    EXPECT_EQ(transport->requests(HTTPMethod::get, path(7011)).size(), 1u);
    answer(7011, 200, pictureTestBytes(30, 20));
    ASSERT_TRUE(executor->runUntil([&] { return !picture->loading(); }));
    ASSERT_TRUE(picture->picture());
    // The picture loaded here has to be another object than the one cached for the first
    // workspace.
    EXPECT_NE(picture->picture(), cached);
}

TEST_F(TaskImagePictureTest, LoadedBytesAreDecodedAtTheViewsSizeAndCachedEvenForAViewThatWent)
{
    QPointer<app::TaskImagePicture> gone = shown(7002);
    auto* picture = shown(7003);
    // The view goes while its request is still under way, so the answer below arrives with nobody
    // waiting for it.
    delete gone.data();
    answer(7002, 200, pictureTestBytes(4000, 3000));
    answer(7003, 200, pictureTestBytes(300, 200));
    ASSERT_TRUE(executor->runUntil([&] { return !picture->loading(); }));
    // No view is left to ask about 7002, so the cache is the only place where the end of its
    // decoding shows.
    ASSERT_TRUE(executor->runUntil([&] { return Cache::cached(scope(), 7002, Cache::Size::card) != nullptr; }));
    EXPECT_EQ(Cache::cached(scope(), 7002, Cache::Size::card)->size(), QSize(720, 540));
    ASSERT_TRUE(picture->picture());
    EXPECT_EQ(picture->picture()->size(), QSize(300, 200));
    EXPECT_FALSE(picture->failed());
}

TEST_F(TaskImagePictureTest, AFailedFetchOrBytesThatAreNoImageShowTheMarkAndCacheNothing)
{
    auto* unreachable = shown(7004);
    auto* unreadable = shown(7005);
    // Two ways to fail that must look the same: 7004 fails in the request, 7005 arrives well but
    // does not decode.
    answer(7004, 503, "");
    answer(7005, 200, "a text file named .png");
    ASSERT_TRUE(executor->runUntil([&] { return !unreachable->loading() && !unreadable->loading(); }));
    for (auto* picture : {unreachable, unreadable}) {
        EXPECT_TRUE(picture->failed());
        EXPECT_EQ(picture->picture(), nullptr);
        EXPECT_EQ(picture->toolTip(), "This image couldn't be loaded.");
    }
    EXPECT_EQ(Cache::cached(scope(), 7004, Cache::Size::card), nullptr);
    EXPECT_EQ(Cache::cached(scope(), 7005, Cache::Size::card), nullptr);

    // Shown again, it asks the store afresh and the mark goes.
    unreachable->hide();
    unreachable->show();
    run();
    answer(7004, 200, pictureTestBytes(20, 10));
    ASSERT_TRUE(executor->runUntil([&] { return !unreachable->loading(); }));
    EXPECT_FALSE(unreachable->failed());
    EXPECT_TRUE(unreachable->picture());
}

// How far each frame drawn from now on differs from `first`.
std::vector<double> drawnAwayFrom(const QImage& first, QWidget& view, ManualExecutor& executor, AnimationClock& clock,
                                  int frames)
{
    using namespace std::chrono_literals;
    std::vector<double> away;
    // Runs frames + 1 times: entry 0 is drawn before the clock moves, entry n after n steps of 16
    // ms.
    for (int frame = 0; frame <= frames; ++frame) {
        if (frame > 0) playFrame(executor, clock, 16ms);
        const QImage drawn = view.grab().toImage();
        double sum = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor a = drawn.pixelColor(x, y);
                const QColor b = first.pixelColor(x, y);
                // Adds up the differences of the three colour channels, so 0 means the frame
                // equals the first one.
                sum += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            }
        away.push_back(sum);
    }
    return away;
}

// The mark of a picture that could not be loaded comes on the picture's own fade, with or without
// Reduce Motion, as the picture would have.
TEST_F(TaskImagePictureTest, TheMarkOfAFailedLoadFadesIn)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "under Reduce Motion" : "moving");
        app::ManualReduceMotion reduce(reduced, QApplication::instance());
        auto* picture = shown(reduced ? 7021 : 7020);
        picture->resize(160, 100);
        AnimationClock clock(*executor);
        // Taken before the answer, so what differs later is what the failure changed.
        const QImage empty = picture->grab().toImage();
        answer(reduced ? 7021 : 7020, 503, "");
        // No waiting is needed here: a failed request has nothing to decode.
        ASSERT_TRUE(picture->failed());
        const auto away = drawnAwayFrom(empty, *picture, *executor, clock, 10);
        ASSERT_GT(away.back(), 0) << "the mark is drawn";
        // The last frame stands for the whole mark. If it sums to 1000, the frame after 16 ms has
        // to stay below 900, and some frame has to lie between 100 and 900; a mark that jumps in
        // has only values near 0 and 1000.
        EXPECT_LT(away[1], away.back() * 0.9) << "not whole in the first frame";
        EXPECT_TRUE(std::any_of(away.begin(), away.end(),
                                [&](double each) { return each > away.back() * 0.1 && each < away.back() * 0.9; }))
            << "seen part way in";
        // Deleted while this round's clock and motion setting still exist, and so that the next
        // round's window holds only its own view.
        delete picture;
    }
}

TEST_F(TaskImagePictureTest, ADragPreviewShowsOnlyTheCacheAndNoCoverLeavesNoRoom)
{
    TaskSummary task;
    task.id = 4201;
    task.images = std::vector{picturedTaskImage(7006), picturedTaskImage(7007)};
    // The third argument makes this a drag preview: with neither image cached it keeps its frame,
    // yet sends no request and reports no failure. It lives on the stack although the window is
    // its parent; it is destroyed first and takes itself off the window's children.
    app::TaskCardImage preview(*model, task, true, &window);
    run();
    EXPECT_TRUE(transport->requests().empty());
    ASSERT_TRUE(preview.frame());
    EXPECT_EQ(preview.frame()->picture(), nullptr);
    EXPECT_FALSE(preview.frame()->failed());
    ASSERT_TRUE(preview.plate());
    // Two images less the cover.
    EXPECT_EQ(preview.plate()->count(), 1);
    EXPECT_EQ(preview.accessibleName(), "2 images, first shot.png");

    TaskSummary bare;
    app::TaskCardImage none(*model, bare, false, &window);
    EXPECT_EQ(none.frame(), nullptr);
    // Without a cover the widget takes no space and is hidden of its own accord, so a layout
    // closes up around it.
    EXPECT_EQ(none.sizeHint(), QSize(0, 0));
    EXPECT_FALSE(none.isVisibleTo(&window));
}

} // namespace
} // namespace kestrove::test
