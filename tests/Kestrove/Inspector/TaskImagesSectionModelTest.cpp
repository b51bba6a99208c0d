/*
 * Checks the plain values behind a Task's images section: what is shown, offered and spoken, how
 * much of a batch is taken, and how a removal is worded. No widget, store or network is involved.
 * Three helpers build a Task, its images and its uploads from small numbers, and the tests pass
 * these to the model's free functions and compare the results. The expected ids, names and texts
 * follow from the numbering in the helpers, so a change there breaks expectations further down.
 */
#include "Kestrove/Inspector/TaskImagesSectionModel.h"

#include "KestroveKit/Records/TaskDetail.h"

#include <QImage>

#include <gtest/gtest.h>

namespace kestrove::test {
namespace {

TaskImage sectionTaskImage(std::int64_t id)
{
    TaskImage image;
    image.id = id;
    image.filename = "shot-" + std::to_string(id) + ".png";
    return image;
}

// canRevise is left unset unless a test gives it, and the right to revise then follows canEdit.
TaskDetail sectionTask(int images, bool canEdit = true, std::optional<bool> canRevise = std::nullopt)
{
    TaskDetail task;
    task.id = 77;
    task.identifier = "KST-77";
    task.permissions.canEdit = canEdit;
    task.permissions.canRevise = canRevise;
    // With 0 images the list stays unset instead of being set and empty. Otherwise it has to be
    // emplaced before the loop writes through it.
    if (images > 0) {
        task.images.emplace();
        for (int i = 0; i < images; ++i) task.images->push_back(sectionTaskImage(100 + i));
    }
    return task;
}

std::vector<app::TaskImageUpload> sectionUploads(int count)
{
    std::vector<app::TaskImageUpload> uploads;
    // Uploads start without a preview; a test that needs one sets it afterwards.
    for (int i = 0; i < count; ++i) uploads.push_back({"u" + std::to_string(i), "new-" + std::to_string(i) + ".png", nullptr});
    return uploads;
}

// Images and uploads count together towards the limit of 10: 9 + 0 leaves room and keeps the
// header's menu, while 9 + 1 takes it away. A single upload already makes the section non-empty,
// so the menu leaves the Brief. A set canRevise wins over canEdit in both directions.
TEST(TaskImagesSectionFace, TheAddMenuStandsInTheBriefWhenEmptyAndInTheHeaderWhileThereIsRoom)
{
    struct Case {
        const char* name;
        int images;
        int uploads;
        bool canEdit;
        std::optional<bool> canRevise;
        std::optional<std::string> brief;
        std::optional<std::string> header;
    };
    const std::vector<Case> cases{
        {"empty", 0, 0, true, std::nullopt, "Add images", std::nullopt},
        {"empty, may not edit", 0, 0, false, std::nullopt, std::nullopt, std::nullopt},
        {"empty, revise refused over edit", 0, 0, true, false, std::nullopt, std::nullopt},
        {"empty, revise granted without edit", 0, 0, false, true, "Add images", std::nullopt},
        {"nine images", 9, 0, true, std::nullopt, std::nullopt, "Add"},
        {"ten images", 10, 0, true, std::nullopt, std::nullopt, std::nullopt},
        {"nine images and an upload", 9, 1, true, std::nullopt, std::nullopt, std::nullopt},
        {"only an upload", 0, 1, true, std::nullopt, std::nullopt, "Add"},
        {"images, may not revise", 3, 0, true, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto face =
            app::taskImagesSectionFace(sectionTask(c.images, c.canEdit, c.canRevise), sectionUploads(c.uploads), false);
        EXPECT_EQ(face.briefAccessory, c.brief) << c.name;
        EXPECT_EQ(face.imagesAccessory, c.header) << c.name;
        EXPECT_EQ(face.showsImages, c.images + c.uploads > 0) << c.name;
    }
}

// The highlight needs both a drag and the right to revise; the hint needs an empty Task as well.
TEST(TaskImagesSectionFace, ADropShowsTheHighlightAndOnAnEmptyTaskTheHint)
{
    struct Case {
        const char* name;
        int images;
        bool dropping;
        bool mayRevise;
        bool highlighted;
        std::optional<std::string> hint;
    };
    const std::vector<Case> cases{
        {"empty, dragging", 0, true, true, true, "Drop to add to KST-77"},
        {"with images, dragging", 2, true, true, true, std::nullopt},
        {"empty, not dragging", 0, false, true, false, std::nullopt},
        {"empty, dragging without the right", 0, true, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto face = app::taskImagesSectionFace(sectionTask(c.images, c.mayRevise), {}, c.dropping);
        EXPECT_EQ(face.highlighted, c.highlighted) << c.name;
        EXPECT_EQ(face.dropHint, c.hint) << c.name;
    }
}

TEST(TaskImagesSectionFace, TheDesignShowsOnlyWhileEmptyAndTheCountLeavesUploadsOut)
{
    auto task = sectionTask(0);
    // The design is held apart from the images, so this Task still counts as empty.
    task.designPreview = sectionTaskImage(900);
    auto face = app::taskImagesSectionFace(task, {}, false);
    EXPECT_EQ(face.design, sectionTaskImage(900));
    EXPECT_FALSE(face.showsImages);

    // The first upload into an empty Task: the design goes, the images block shows 0 and a placeholder.
    auto uploads = sectionUploads(1);
    // The pixels are left unfilled: the expected face holds a flag where the upload holds the
    // picture.
    uploads[0].preview = std::make_shared<const QImage>(QImage(4, 3, QImage::Format_RGB32));
    face = app::taskImagesSectionFace(task, uploads, false);
    EXPECT_EQ(face.design, std::nullopt);
    EXPECT_TRUE(face.showsImages);
    EXPECT_EQ(face.count, 0);
    ASSERT_EQ(face.uploads.size(), 1u);
    EXPECT_EQ(face.uploads[0], (app::TaskImageUploadFace{"u0", "new-0.png", true, "new-0.png, Uploading"}));
}

TEST(TaskImagesSectionFace, TilesFollowTheTasksOrderAndOfferRemovalOnlyToThoseWhoMayRevise)
{
    // The right is passed as canEdit with canRevise unset, so this also goes through the fallback.
    for (const bool mayRevise : {true, false}) {
        const auto face = app::taskImagesSectionFace(sectionTask(3, mayRevise), sectionUploads(2), false);
        EXPECT_EQ(face.count, 3);
        // Asserted, not expected, because the indexing below would run past the end of a shorter
        // list.
        ASSERT_EQ(face.tiles.size(), 3u);
        for (std::size_t i = 0; i < face.tiles.size(); ++i) {
            EXPECT_EQ(face.tiles[i].image.id, 100 + static_cast<std::int64_t>(i));
            EXPECT_EQ(face.tiles[i].index, static_cast<std::int64_t>(i));
            EXPECT_EQ(face.tiles[i].canRemove, mayRevise);
        }
        EXPECT_EQ(face.tiles[1].help, "Open shot-101.png");
        EXPECT_EQ(face.tiles[1].spoken, "Image shot-101.png");
        EXPECT_EQ(face.tiles[1].removeSpoken, "Remove image shot-101.png");
        ASSERT_EQ(face.uploads.size(), 2u);
        EXPECT_EQ(face.uploads[0].id, "u0");
        EXPECT_EQ(face.uploads[1].id, "u1");
    }
}

TEST(TaskImageIntake, TheRoomLeftTakesTheFirstImagesOfABatchAndWarnsOfTheRest)
{
    struct Case {
        std::size_t images;
        std::size_t uploads;
        std::size_t batch;
        std::size_t taken;
        bool warns;
    };
    // Room is 10 less images and uploads: 6 + 3 leaves 1, so a batch of 2 has 1 taken and warns.
    // With 12 images the room must stop at 0, as an unsigned subtraction would wrap to a huge
    // number. An empty batch doesn't warn.
    const std::vector<Case> cases{
        {8, 0, 3, 2, true}, {10, 0, 1, 0, true}, {12, 0, 1, 0, true}, {0, 0, 3, 3, false},
        {6, 2, 2, 2, false}, {6, 3, 2, 1, true}, {0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const auto room = app::taskImageRoomLeft(c.images, c.uploads);
        EXPECT_EQ(app::taskImageIntake(room, c.batch), (app::TaskImageIntake{c.taken, c.warns}))
            << c.images << "+" << c.uploads << " with " << c.batch;
    }
    // The reload starts at two images; a batch of one goes without.
    EXPECT_FALSE(app::taskImageBatchReloads(1));
    EXPECT_TRUE(app::taskImageBatchReloads(2));
}

TEST(TaskImageRemovalPrompt, NamesTheImage)
{
    // Id 5 gives the filename shot-5.png, which the title must quote.
    const auto prompt = app::taskImageRemovalPrompt(sectionTaskImage(5));
    EXPECT_EQ(prompt.title, "Remove shot-5.png?");
    EXPECT_EQ(prompt.message, "It is taken off the Task for everyone, and the removal is recorded in Work History.");
    EXPECT_EQ(prompt.action, "Remove image");
}

} // namespace
} // namespace kestrove::test
