#pragma once

// What the images section of a Task page shows, from the Task, the uploads in flight and whether
// files hover over it: the add menu's place, the hint and highlight of a drop, the design block,
// the tiles and placeholders; and the rules of adding (the room left under the limit of 10) and of
// removing (the confirmation's words).

#include "Kestrove/Images/TaskImageCache.h"
#include "KestroveKit/Records/TaskImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrove {
struct TaskDetail;
}

namespace kestrove::app {

// One image on its way to the server, shown as a placeholder until its upload ends.
struct TaskImageUpload {
    std::string id;
    std::string filename;
    // The dimmed preview, once decoded.
    TaskImageCache::Picture preview;
    friend bool operator==(const TaskImageUpload&, const TaskImageUpload&) = default;
};

inline constexpr std::size_t taskImageLimit = 10;

struct TaskImageTileFace {
    TaskImage image;
    // The position in the Task's list the viewer opens at.
    std::int64_t index = 0;
    bool canRemove = false;
    // "Open <name>": the help and the context menu's entry.
    std::string help;
    std::string spoken;
    std::string removeSpoken;
    friend bool operator==(const TaskImageTileFace&, const TaskImageTileFace&) = default;
};

struct TaskImageUploadFace {
    std::string id;
    std::string filename;
    bool hasPreview = false;
    std::string spoken;
    friend bool operator==(const TaskImageUploadFace&, const TaskImageUploadFace&) = default;
};

struct TaskImagesSectionFace {
    bool mayRevise = false;
    // No images and no uploads.
    bool empty = true;
    // The add menu's title in the Brief block's header ("Add images"), when offered there.
    std::optional<std::string> briefAccessory;
    // "Drop to add to <identifier>" under the Brief block.
    std::optional<std::string> dropHint;
    // The dashed highlight around the section.
    bool highlighted = false;
    // The "From its design" picture of an empty Task.
    std::optional<TaskImage> design;
    bool showsImages = false;
    // The images header's count: the Task's images, not the uploads.
    int count = 0;
    // The add menu's title in the images header ("Add"), when offered there.
    std::optional<std::string> imagesAccessory;
    std::vector<TaskImageTileFace> tiles;
    std::vector<TaskImageUploadFace> uploads;
    friend bool operator==(const TaskImagesSectionFace&, const TaskImagesSectionFace&) = default;
};

// `dropping` is the drop target's hover report; it counts only while the user may revise.
TaskImagesSectionFace taskImagesSectionFace(const TaskDetail& task, const std::vector<TaskImageUpload>& uploads,
                                            bool dropping);

// How many more images may be added: the limit less the images and the uploads, never below 0.
std::size_t taskImageRoomLeft(std::size_t images, std::size_t uploads);

// What becomes of one batch: its first `taken` images go up; the limit's toast shows when some
// did not fit.
struct TaskImageIntake {
    std::size_t taken = 0;
    bool showsLimit = false;
    friend bool operator==(const TaskImageIntake&, const TaskImageIntake&) = default;
};
TaskImageIntake taskImageIntake(std::size_t roomLeft, std::size_t batch);

// A batch of several images ends with one reload of the Task; a single upload does not.
constexpr bool taskImageBatchReloads(std::size_t batch) noexcept { return batch >= 2; }

struct TaskImageRemovalPrompt {
    std::string title;
    std::string message;
    std::string action;
    friend bool operator==(const TaskImageRemovalPrompt&, const TaskImageRemovalPrompt&) = default;
};
TaskImageRemovalPrompt taskImageRemovalPrompt(const TaskImage& image);

} // namespace kestrove::app
