#pragma once

// One Task image at one size, loading itself: the cached picture on the first frame, else the
// store's bytes decoded on a worker and kept in the cache. A load runs to its end even when the
// view goes meanwhile, so the next view finds the picture cached; its result reaches the view it
// started from only while that view lives.

#include "Kestrove/Images/PictureFrame.h"
#include "KestroveKit/Records/TaskImage.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

class AppModel;

class TaskImagePicture final : public PictureFrame {
    Q_OBJECT

public:
    TaskImagePicture(AppModel& model, std::int64_t taskId, TaskImage image, double aspect, double radius,
                     TaskImageCache::Size size, QWidget* parent = nullptr);

    const TaskImage& image() const noexcept { return image_; }
    // Another image starts over from the cache.
    void setImage(TaskImage image);
    // A load for the current image is on its way.
    bool loading() const noexcept { return loadingId_.has_value(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The load job; the store's bytes, decoded and cached, or none.
    static Task<void> load(QPointer<TaskImagePicture> view, std::weak_ptr<WorkspaceStore> store, std::string scope,
                           std::int64_t taskId, std::int64_t imageId, TaskImageCache::Size size);
    void startLoad();
    void applyLoaded(std::int64_t imageId, TaskImageCache::Picture picture);
    // The cache's scope for the model's store now.
    std::string scope() const;

    QPointer<AppModel> model_;
    std::int64_t taskId_;
    TaskImage image_;
    TaskImageCache::Size size_;
    std::optional<std::int64_t> loadingId_;
};

} // namespace kestrove::app
