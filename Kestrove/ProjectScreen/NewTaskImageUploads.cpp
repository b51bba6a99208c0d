/*
 * Keeps a capture's images in one shared list and carries each through preview, upload and
 * outcome. Files are read first; their pictures, like pasted ones, go through addIncomingImages,
 * which lists them as uploading and spawns one coroutine per image. From then on a coroutine knows
 * its image only by id: an update finds the entry again or does nothing, so images can be removed
 * while uploads run. Each change to the list ends in announce, which is how a listening sheet
 * learns of previews and outcomes.
 */
#include "Kestrove/ProjectScreen/NewTaskImageUploads.h"

#include "Kestrove/Images/TaskImageCache.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectScreen/NewTaskSheetState.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Uuid.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

// The upload itself; an error is passed on to perform only while the image is still listed.
Task<void> uploadListedTaskImage(std::shared_ptr<NewTaskImageList> list, std::shared_ptr<WorkspaceStore> store,
                                 std::int64_t projectId, std::string imageId, std::string filename,
                                 std::string bytes, std::shared_ptr<std::optional<std::string>> signedId)
{
    try {
        const auto uploaded = co_await store->uploadNewTaskImage(projectId, std::move(filename), std::move(bytes));
        *signedId = uploaded.signedId;
    } catch (const Cancelled&) {
        // Cancellation passes on even for a removed image; this clause has to stand before the
        // catch-all, which could swallow it.
        throw;
    } catch (...) {
        // For a removed image the error ends here: signedId stays empty and the caller's last
        // update finds no entry.
        if (list->contains(imageId)) throw;
    }
}

} // namespace

bool NewTaskImageList::contains(const std::string& imageId) const
{
    return std::any_of(images_.begin(), images_.end(), [&](const NewTaskImage& image) { return image.id == imageId; });
}

void NewTaskImageList::append(std::vector<NewTaskImage> added)
{
    if (added.empty()) return;
    for (auto& image : added) images_.push_back(std::move(image));
    announce();
}

void NewTaskImageList::remove(const std::string& imageId)
{
    const auto before = images_.size();
    // Entries move within the vector while ids are compared, so imageId must not refer to a string
    // inside the list.
    std::erase_if(images_, [&](const NewTaskImage& image) { return image.id == imageId; });
    if (images_.size() != before) announce();
}

bool NewTaskImageList::update(const std::string& imageId, const std::function<void(NewTaskImage&)>& edit)
{
    const auto found =
        std::find_if(images_.begin(), images_.end(), [&](const NewTaskImage& image) { return image.id == imageId; });
    if (found == images_.end()) return false;
    edit(*found);
    announce();
    return true;
}

void NewTaskImageList::announce() const
{
    // A copy: the listener may clear itself.
    if (auto listener = changed) listener();
}

std::vector<std::string> addIncomingImages(const std::shared_ptr<NewTaskImageList>& list,
                                           std::vector<IncomingImage> incoming, AppModel& model,
                                           std::int64_t projectId)
{
    const auto admission = admitImages(list->images().size(), incoming.size());
    if (admission.overLimit)
        model.showToast(std::string(Copy::Images::limit), Tone::attention, "exclamationmark.circle");
    // With 8 listed, 5 arriving and a limit of 10, kept is 2 and the last 3 are dropped; at a full
    // list nothing is left and no ids return.
    incoming.resize(admission.kept);
    std::vector<NewTaskImage> added;
    for (const auto& image : incoming)
        added.push_back({platform::makeUuid(), image.filename, nullptr, NewTaskImage::State::uploading()});
    std::vector<std::string> ids;
    for (const auto& image : added) ids.push_back(image.id);
    // Listed before the uploads are spawned, so that each outcome finds its entry; added is passed
    // as a copy because its ids are needed below.
    list->append(added);
    for (std::size_t index = 0; index < added.size(); ++index)
        spawn(model.executor(), uploadNewTaskImageInto(list, QPointer<AppModel>(&model), model.store(), projectId,
                                                       added[index].id, std::move(incoming[index])));
    return ids;
}

Task<void> uploadNewTaskImageInto(std::shared_ptr<NewTaskImageList> list, QPointer<AppModel> model,
                                  std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                                  std::string imageId, IncomingImage incoming)
{
    auto preview = co_await TaskImageCache::picture(incoming.data, TaskImageCache::Size::strip);
    // A missing preview is no failure: the image keeps its empty one and uploads all the same.
    if (preview) list->update(imageId, [&](NewTaskImage& image) { image.preview = preview; });
    if (!model || !store) {
        // Nothing will upload it: it must not wait as uploading, holding the capture back.
        list->update(imageId, [](NewTaskImage& image) { image.state = NewTaskImage::State::failed(); });
        co_return;
    }
    auto signedId = std::make_shared<std::optional<std::string>>();
    AppModel::Operation upload = [list, store, projectId, imageId, incoming, signedId] {
        // The task comes from a function that takes its arguments by value, so it needs nothing
        // from this lambda once made.
        return uploadListedTaskImage(list, store, projectId, imageId, incoming.filename, incoming.data, signedId);
    };
    co_await model->perform(std::nullopt, upload);
    // signedId tells how the upload ended: filled means uploaded, empty means failed.
    list->update(imageId, [&](NewTaskImage& image) {
        image.state = *signedId ? NewTaskImage::State::uploaded(**signedId) : NewTaskImage::State::failed();
    });
}


Task<void> readIntoNewTaskImages(std::vector<QUrl> urls, QPointer<AppModel> model,
                                 std::shared_ptr<NewTaskImageList> list, std::int64_t projectId)
{
    auto images = co_await readImageFiles(std::move(urls), model);
    if (!model || images.empty()) co_return;
    addIncomingImages(list, std::move(images), *model, projectId);
}

} // namespace kestrove::app
