#pragma once

// The new-Task sheet's images and their uploads. The list is shared: each image's upload holds it
// and writes its outcome there by id, so an upload outlives the sheet and never addresses another
// image; the sheet only listens while it shows.

#include "Kestrove/Inspector/IncomingImage.h"
#include "Kestrove/Model/AppModelTypes.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;

class NewTaskImageList {
public:
    explicit NewTaskImageList(std::vector<NewTaskImage> images = {}) : images_(std::move(images)) {}

    const std::vector<NewTaskImage>& images() const noexcept { return images_; }
    bool contains(const std::string& imageId) const;
    void append(std::vector<NewTaskImage> added);
    // Every entry with that id goes.
    void remove(const std::string& imageId);
    // Changes the image with that id; nothing (false) when it is no longer listed.
    bool update(const std::string& imageId, const std::function<void(NewTaskImage&)>& edit);

    // Told of every change; the sheet sets it while it shows and clears it as it goes.
    std::function<void()> changed;

private:
    void announce() const;

    std::vector<NewTaskImage> images_;
};

// Appends what fits of `incoming` (10 images at most; the limit toast when some are left out) as
// uploading images and starts one upload task per image on the model's executor. The new ids.
std::vector<std::string> addIncomingImages(const std::shared_ptr<NewTaskImageList>& list,
                                           std::vector<IncomingImage> incoming, AppModel& model,
                                           std::int64_t projectId);

// One image's preview and upload: the strip preview first, then the upload through perform; the
// outcome goes to the image by id. A failure after the image was removed is silent.
Task<void> uploadNewTaskImageInto(std::shared_ptr<NewTaskImageList> list, QPointer<AppModel> model,
                                  std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                  std::string imageId, IncomingImage incoming);


// Reads the files (with the intake's checks and toasts) and adds what was read.
Task<void> readIntoNewTaskImages(std::vector<QUrl> urls, QPointer<AppModel> model,
                                 std::shared_ptr<NewTaskImageList> list, std::int64_t projectId);

} // namespace kestrove::app
