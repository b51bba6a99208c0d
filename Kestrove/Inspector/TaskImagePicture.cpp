/*
 * Shows one image of a Task in a picture frame, at once from the cache where it can, else by
 * asking the store for the bytes and decoding them. Loading starts when the widget is shown, or
 * when a visible one is given another image. load() works through guarded pointers and reports to
 * applyLoaded(), which drops a result for an image the widget no longer shows.
 */
#include "Kestrove/Inspector/TaskImagePicture.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QImage>

#include <utility>

namespace kestrove::app {

TaskImagePicture::TaskImagePicture(AppModel& model, std::int64_t taskId, TaskImage image, double aspect,
                                   double radius, TaskImageCache::Size size, QWidget* parent)
    : PictureFrame(TaskImageCache::cached(image.id, size), false, aspect, radius, parent), model_(&model),
      taskId_(taskId), image_(std::move(image)), size_(size)
{
}

void TaskImagePicture::setImage(TaskImage image)
{
    // Compared before image_ is replaced. New details of the same image keep the picture that is
    // already up.
    const bool other = image.id != image_.id;
    image_ = std::move(image);
    if (!other) return;
    setPicture(TaskImageCache::cached(image_.id, size_), false, false);
    if (isVisible()) startLoad();
}

void TaskImagePicture::showEvent(QShowEvent* event)
{
    PictureFrame::showEvent(event);
    startLoad();
}

void TaskImagePicture::startLoad()
{
    if (auto hit = TaskImageCache::cached(image_.id, size_)) {
        // No animation: a cached picture is simply there. `failed` keeps its value.
        if (hit != picture()) setPicture(std::move(hit), failed(), false);
        return;
    }
    // One load per image at a time: being shown again while the same id is on its way starts no
    // second request.
    if (loadingId_ == image_.id || !model_) return;
    loadingId_ = image_.id;
    spawn(model_->executor(), load(QPointer<TaskImagePicture>(this), model_->store(), taskId_, image_.id, size_));
}

void TaskImagePicture::applyLoaded(std::int64_t imageId, TaskImageCache::Picture picture)
{
    // A late result of an earlier image leaves the mark of the current image's load in place.
    if (loadingId_ == imageId) loadingId_.reset();
    if (imageId != image_.id) return;
    const bool failed = picture == nullptr;
    setPicture(std::move(picture), failed, true);
}

Task<void> TaskImagePicture::load(QPointer<TaskImagePicture> view, std::weak_ptr<WorkspaceStore> weakStore,
                                  std::int64_t taskId, std::int64_t imageId, TaskImageCache::Size size)
{
    // Asked again here, since another widget may have filled the cache after startLoad() looked.
    TaskImageCache::Picture result = TaskImageCache::cached(imageId, size);
    if (!result) {
        std::optional<std::string> bytes;
        if (auto store = weakStore.lock()) {
            try {
                bytes = co_await store->taskImage(taskId, imageId);
            } catch (const Cancelled&) {
                throw;
            } catch (...) {
                // The failure mark shows; the next load asks the store again.
            }
        }
        // Without bytes the result stays null, which applyLoaded() turns into the failure mark.
        if (bytes) {
            result = co_await TaskImageCache::picture(std::move(*bytes), size);
            // Kept even when the view has gone meanwhile, so the next widget for this image finds
            // it. A null picture is turned away by store().
            TaskImageCache::store(imageId, size, result);
        }
    }
    if (view) view->applyLoaded(imageId, std::move(result));
}

} // namespace kestrove::app
