/*
 * Shows one task image and fetches it when it is needed. The cache is asked first; on a miss a
 * detached job is started, and its result comes back through applyLoaded(), which drops it if the
 * widget has moved to another image. The id of the load under way prevents a second job for the
 * same image.
 */
#include "Kestrove/Images/TaskImagePicture.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QImage>

#include <utility>

namespace kestrove::app {

TaskImagePicture::TaskImagePicture(AppModel& model, std::int64_t taskId, TaskImage image, double aspect,
                                   double radius, TaskImageCache::Size size, QWidget* parent)
    : PictureFrame(nullptr, false, aspect, radius, parent), model_(&model), taskId_(taskId), image_(std::move(image)),
      size_(size)
{
    if (auto hit = TaskImageCache::cached(scope(), image_.id, size_)) setPicture(std::move(hit), false, false);
}

std::string TaskImagePicture::scope() const
{
    const auto store = model_ ? model_->store() : nullptr;
    return store ? TaskImageCache::scopeOf(*store) : std::string();
}

void TaskImagePicture::setImage(TaskImage image)
{
    // The same id only takes over the new record; the picture shown and a running load are left
    // alone.
    const bool other = image.id != image_.id;
    image_ = std::move(image);
    if (!other) return;
    // A miss gives null here, which clears the former image's picture without marking a failure.
    // While hidden, no load starts: showEvent() does that later.
    setPicture(TaskImageCache::cached(scope(), image_.id, size_), false, false);
    if (isVisible()) startLoad();
}

void TaskImagePicture::showEvent(QShowEvent* event)
{
    PictureFrame::showEvent(event);
    startLoad();
}

void TaskImagePicture::startLoad()
{
    if (auto hit = TaskImageCache::cached(scope(), image_.id, size_)) {
        // No animation: a cached picture is simply there. `failed` keeps its value.
        if (hit != picture()) setPicture(std::move(hit), failed(), false);
        return;
    }
    if (loadingId_ == image_.id || !model_) return;
    // Set before the job starts, so applyLoaded() finds it to clear however soon the job ends.
    loadingId_ = image_.id;
    spawn(model_->executor(),
          load(QPointer<TaskImagePicture>(this), model_->store(), scope(), taskId_, image_.id, size_));
}

void TaskImagePicture::applyLoaded(std::int64_t imageId, TaskImageCache::Picture picture)
{
    // If image 7 comes in after a change to image 9, the id of 9 stays set and the result for 7 is
    // dropped.
    if (loadingId_ == imageId) loadingId_.reset();
    if (imageId != image_.id) return;
    const bool failed = picture == nullptr;
    setPicture(std::move(picture), failed, true);
}

Task<void> TaskImagePicture::load(QPointer<TaskImagePicture> view, std::weak_ptr<WorkspaceStore> weakStore,
                                  std::string scope, std::int64_t taskId, std::int64_t imageId,
                                  TaskImageCache::Size size)
{
    // The scope as the load began: a picture fetched for one session is kept for that one only.
    TaskImageCache::Picture result =
        co_await TaskImageCache::load(std::move(weakStore), std::move(scope), taskId, imageId, size);
    // The job is static and holds only a guarded pointer, which is null once the widget has been
    // deleted.
    if (view) view->applyLoaded(imageId, std::move(result));
}

} // namespace kestrove::app
