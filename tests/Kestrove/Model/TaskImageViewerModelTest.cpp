/*
 * Tests the image viewer from its pure functions up to the model. The first tests feed a viewing,
 * that is a list of images and an index, to the functions that work out the visible face and the
 * effect of a key. Another checks how a file name for a preview is made from the uploader's name
 * and the detected format. The last opens, moves and closes the viewer through the app model.
 */
#include "Kestrove/Model/TaskImageViewerModel.h"

#include "KestroveKit/Records/TaskDetail.h"
#include "tests/Kestrove/Model/AppModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

// File names count from 1 while the index counts from 0, so index 2 shows frame-3.png. The index
// is stored unchecked, which lets a test ask for a place past the end.
app::ImageViewing viewerViewing(int count, std::int64_t index)
{
    app::ImageViewing viewing;
    viewing.taskId = 31;
    viewing.identifier = "KST-31";
    for (int i = 0; i < count; ++i) {
        TaskImage image;
        image.id = 500 + i;
        image.filename = "frame-" + std::to_string(i + 1) + ".png";
        viewing.images.push_back(image);
    }
    viewing.index = index;
    return viewing;
}

TEST(ImageViewerFace, TheHeaderTheButtonsAndTheStripFollowThePlaceInTheList)
{
    // For the two buttons an empty value means there is no button at all, as with a single image;
    // false means it is there but disabled.
    struct Case {
        const char* name;
        int count;
        std::int64_t index;
        std::string shown;
        std::optional<std::string> position;
        std::optional<bool> previousEnabled;
        std::optional<bool> nextEnabled;
    };
    const std::vector<Case> cases{
        {"single image", 1, 0, "frame-1.png", std::nullopt, std::nullopt, std::nullopt},
        {"third of seven", 7, 2, "frame-3.png", "3 of 7", true, true},
        {"first", 5, 0, "frame-1.png", "1 of 5", false, true},
        {"last", 5, 4, "frame-5.png", "5 of 5", true, false},
        {"index past the end is clamped", 3, 9, "frame-3.png", "3 of 3", true, false},
    };
    for (const auto& c : cases) {
        const auto face = app::imageViewerFace(viewerViewing(c.count, c.index));
        EXPECT_EQ(face.shown.filename, c.shown) << c.name;
        EXPECT_EQ(face.identifier, "KST-31") << c.name;
        EXPECT_EQ(face.position, c.position) << c.name;
        EXPECT_EQ(face.previous.has_value(), c.previousEnabled.has_value()) << c.name;
        // EXPECT_EQ does not stop the test, so this guard keeps a missing button from being
        // dereferenced after the check above has failed.
        if (face.previous && c.previousEnabled) {
            EXPECT_EQ(face.previous->enabled, *c.previousEnabled) << c.name;
            EXPECT_EQ(face.previous->opacity, *c.previousEnabled ? 1.0 : 0.3) << c.name;
            EXPECT_EQ(face.previous->help, "Previous image");
        }
        if (face.next && c.nextEnabled) {
            EXPECT_EQ(face.next->enabled, *c.nextEnabled) << c.name;
            EXPECT_EQ(face.next->help, "Next image");
        }
        EXPECT_EQ(face.strip.size(), c.count >= 2 ? static_cast<std::size_t>(c.count) : 0u) << c.name;
        for (const auto& thumb : face.strip) {
            // Compares with the clamped index, not the raw one: for index 9 of 3 images the thumb
            // at 2 is the selected one.
            const bool selected = thumb.index == app::shownImageIndex(viewerViewing(c.count, c.index));
            EXPECT_EQ(thumb.selected, selected) << c.name;
            EXPECT_EQ(thumb.opacity, selected ? 1.0 : 0.6) << c.name;
        }
    }
}

TEST(ImageViewerKeys, ArrowsMoveWithinTheListWithoutWrappingAndEscapeCloses)
{
    using Key = app::ImageViewerKey;
    struct Case {
        int count;
        std::int64_t index;
        Key key;
        app::ImageViewerKeyAction expected;
    };
    // An expected action holds the index to go to, whether to close, and a flag that is true just
    // where the key has an effect. At index 4 of 5 the right arrow gives no index and false, so it
    // does not wrap to 0.
    const std::vector<Case> cases{
        {5, 0, Key::right, {1, false, true}},  {5, 4, Key::right, {std::nullopt, false, false}},
        {5, 0, Key::left, {std::nullopt, false, false}}, {5, 3, Key::left, {2, false, true}},
        {1, 0, Key::left, {std::nullopt, false, false}}, {1, 0, Key::right, {std::nullopt, false, false}},
        {3, 1, Key::escape, {std::nullopt, true, true}}, {3, 1, Key::other, {std::nullopt, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::imageViewerKeyAction(viewerViewing(c.count, c.index), c.key), c.expected)
            << c.count << "@" << c.index;
}

TEST(ImagePreviewFile, TheNameIsMadeSafeAndTakesTheExtensionOfWhatTheBytesAre)
{
    struct Case {
        std::string name;
        std::string format;
        std::optional<std::string> expected;
    };
    // The format decides the ending, and a format without a preview, such as svg or an empty one,
    // gives no name. Leading dots are stripped; if nothing is left, "Image" is used. The stem may
    // take 200 bytes: after 199 letters a two-byte é would reach 201, so it is dropped whole. In
    // the right-to-left row the hex escape ends at "g" because that is no hex digit; text starting
    // with a to f there would change the byte.
    const std::vector<Case> cases{
        {"Screen: Shot.png", "png", "Screen- Shot.png"},
        {"...", "png", "Image.png"},
        {".hidden.png", "png", "hidden.png"},
        {"dir/sub/photo.jpeg", "jpeg", "photo.jpg"},
        // The uploader's name never chooses what opens the file.
        {"run.desktop", "png", "run.png"},
        {"photo.png", "tiff", "photo.tiff"},
        {"no extension", "gif", "no extension.gif"},
        {"drawing.svg", "svg", std::nullopt},
        {"script.png", "", std::nullopt},
        // A right-to-left override would turn the rest of the name around in a file manager.
        {"photo\xE2\x80\xAEgnp.exe", "png", "photognp.png"},
        {"tab\tand\nline.png", "png", "tabandline.png"},
        {"back\\slash.png", "png", "back_slash.png"},
        // The folder's file names are limited in bytes: a long name is cut, on a character boundary.
        {std::string(300, 'a') + ".png", "png", std::string(200, 'a') + ".png"},
        {std::string(199, 'a') + "\xC3\xA9\xC3\xA9.jpeg", "jpeg", std::string(199, 'a') + ".jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::imagePreviewFileNameFor(c.name, c.format), c.expected) << c.name;
    EXPECT_EQ(app::imagePreviewFileName("Screen: Shot.png"), "Screen- Shot.png");
    // The number becomes a folder of its own, so equal file names under different numbers do not
    // collide.
    EXPECT_EQ(app::imagePreviewFolder("/home/u/.cache/Kestrove/Received Files", 42),
              std::filesystem::path("/home/u/.cache/Kestrove/Received Files/Task images/42"));
}

using ImageViewerModelTest = AppModelTest;

// A Task without images opens nothing. An index past the end is stored as given when the viewer
// opens.
TEST_F(ImageViewerModelTest, OpeningTakesTheTasksImagesAndSignOutClosesIt)
{
    TaskDetail task;
    task.id = 31;
    task.identifier = "KST-31";
    model->openImageViewer(task, 0);
    EXPECT_EQ(model->imageViewing(), std::nullopt);

    task.images = viewerViewing(3, 0).images;
    model->openImageViewer(task, 5);
    EXPECT_EQ(model->imageViewing(), viewerViewing(3, 5));

    AppChangeRecorder changes(*model);
    // The viewer already stands at 5, and three images have no such place, so no change may be
    // announced.
    model->goToImage(5);
    EXPECT_EQ(changes.count(app::AppProperty::imageViewing), 0u);
    model->goToImage(1);
    EXPECT_EQ(model->imageViewing()->index, 1);
    // Taken when it opened: later changes of the Task do not reach it.
    task.images->pop_back();
    EXPECT_EQ(model->imageViewing()->images.size(), 3u);

    model->signOut();
    EXPECT_EQ(model->imageViewing(), std::nullopt);
    // Moving must not bring back a viewer that signing out has closed.
    model->goToImage(2);
    EXPECT_EQ(model->imageViewing(), std::nullopt);
}

} // namespace
} // namespace kestrove::test
