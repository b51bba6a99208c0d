/*
 * Checks which JSON keys stored and freshly uploaded images need, which file names count as
 * images, and the limits on size and number.
 */
#include "KestroveKit/Records/TaskImage.h"

#include "tests/support/kit/TaskFixtures.h"

#include <gtest/gtest.h>

namespace kestrove {
namespace {

using test::json;
using test::Presence;

TEST(TaskImage, PresenceOfEachKey)
{
    // Of the five keys, only the design flag may be missing.
    test::checkPresenceRules<TaskImage>(
        json::parse(R"({"id": 71, "filename": "a.png", "content_type": "image/png", "byte_size": 5, "design": true})"),
        {{"/id", Presence::required},
         {"/filename", Presence::required},
         {"/content_type", Presence::required},
         {"/byte_size", Presence::required},
         {"/design", Presence::optional}});
    test::checkPresenceRules<UploadedTaskImage>(
        json::parse(R"({"signed_id": "abc", "filename": "a.png", "content_type": "image/png", "byte_size": 5})"),
        {{"/signed_id", Presence::required},
         {"/filename", Presence::required},
         {"/content_type", Presence::required},
         {"/byte_size", Presence::required}});
}

TEST(TaskImage, ImageFilesByTheExtensionOfTheLastPathComponent)
{
    // Only the last extension of the last path component counts, in any letter case. So
    // "board.png.zip" is judged by "zip", and "folder.png/readme" has no extension although its
    // folder seems to.
    const struct {
        const char* name;
        bool image;
    } cases[] = {
        {"board.PNG", true},          {"photo.heif", true},       {"scan.Tiff", true},
        {"a/b.c/board.jpeg", true},   {"notes.txt", false},       {"README", false},
        {"board.png.zip", false},     {"folder.png/readme", false}, {"board.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TaskImage::isImageFile(c.name), c.image) << c.name;
        EXPECT_EQ(TaskImage::isSupportedFileName(c.name), c.image) << c.name;
    }
}

TEST(TaskImage, SizeAndSlotLimits)
{
    // The limit is inclusive: 20971520, which is 20 × 1024 × 1024, still fits, and one more does
    // not.
    EXPECT_TRUE(TaskImage::fitsSize(20971520));
    EXPECT_FALSE(TaskImage::fitsSize(20971521));
    const struct {
        std::int64_t images;
        std::int64_t left;
    } slots[] = {{0, 10}, {7, 3}, {10, 0}, {12, 0}};
    // The slots left are 10 minus the images already there, but never below zero: 12 images give
    // 0, not -2.
    for (const auto& s : slots)
        EXPECT_EQ(TaskImage::slotsLeft(s.images), s.left) << s.images;
}

} // namespace
} // namespace kestrove
