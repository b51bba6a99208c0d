/*
 * Derives the face of a Task's images section and the rules of adding and removing as plain
 * values, with no state kept between calls. taskImagesSectionFace settles the user's rights and
 * emptiness first, then fills either the empty face or the one with tiles and placeholders. It
 * asks taskImageRoomLeft whether the add menu is still offered; taskImageIntake applies such a
 * figure to one batch.
 */
#include "Kestrove/Inspector/TaskImagesSectionModel.h"

#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskDetail.h"

#include <algorithm>

namespace kestrove::app {

TaskImagesSectionFace taskImagesSectionFace(const TaskDetail& task, const std::vector<TaskImageUpload>& uploads,
                                            bool dropping)
{
    TaskImagesSectionFace face;
    const auto images = task.imageList();
    face.mayRevise = task.permissions.mayRevise();
    face.empty = images.empty() && uploads.empty();
    face.highlighted = dropping && face.mayRevise;
    // An empty section offers the add menu in the Brief header and leaves showsImages false; the
    // drop hint and design picture are filled only here.
    if (face.empty) {
        if (face.mayRevise) face.briefAccessory = std::string(Copy::Images::addImages);
        if (face.highlighted) face.dropHint = Copy::Images::dropToAdd(task.identifier);
        face.design = task.designPreview;
        return face;
    }
    face.showsImages = true;
    face.count = static_cast<int>(images.size());
    if (face.mayRevise && taskImageRoomLeft(images.size(), uploads.size()) > 0)
        face.imagesAccessory = std::string(Copy::Images::add);
    for (std::size_t index = 0; index < images.size(); ++index) {
        const auto& image = images[index];
        // The index counts images alone, so pending uploads do not shift it.
        face.tiles.push_back({image, static_cast<std::int64_t>(index), face.mayRevise,
                              Copy::Images::openNamed(image.filename), Copy::Images::imageNamed(image.filename),
                              Copy::Images::removeImageNamed(image.filename)});
    }
    for (const auto& upload : uploads)
        face.uploads.push_back({upload.id, upload.filename, upload.preview != nullptr,
                                Copy::Images::uploadingNamed(upload.filename)});
    return face;
}

std::size_t taskImageRoomLeft(std::size_t images, std::size_t uploads)
{
    // Uploads hold their places before they finish: 8 images and 1 upload leave 1. Testing against
    // the limit first keeps the unsigned subtraction from wrapping.
    const std::size_t used = images + uploads;
    return used >= taskImageLimit ? 0 : taskImageLimit - used;
}

TaskImageIntake taskImageIntake(std::size_t roomLeft, std::size_t batch)
{
    // With room for 1, a batch of 3 gives taken 1 and showsLimit true.
    return {std::min(roomLeft, batch), batch > roomLeft};
}

TaskImageRemovalPrompt taskImageRemovalPrompt(const TaskImage& image)
{
    return {Copy::Images::removeConfirm(image.filename), std::string(Copy::Images::removeNote),
            std::string(Copy::Images::removeImage)};
}

} // namespace kestrove::app
