/*
 * Opens, closes and steps through a task's images by replacing one optional viewing state as a
 * whole.
 */
#include "Kestrove/Model/AppModel.h"

#include "Kestrove/Model/TaskImageViewerModel.h"
#include "KestroveKit/Records/TaskDetail.h"

namespace kestrove::app {

void AppModel::openImageViewer(const TaskDetail& task, std::int64_t index)
{
    if (task.imageList().empty()) return;
    setImageViewing(makeImageViewing(task, index));
}

void AppModel::closeImageViewer()
{
    setImageViewing(std::nullopt);
}

void AppModel::goToImage(std::int64_t index)
{
    const auto& viewing = imageViewing();
    if (!viewing) return;
    // Changed on a copy, so that the new index reaches the model through setImageViewing.
    auto next = *viewing;
    next.index = index;
    setImageViewing(std::move(next));
}

} // namespace kestrove::app
