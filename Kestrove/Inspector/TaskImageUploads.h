#pragma once

// The images section's state and the work it starts: adding images under the limit of 10,
// uploading each batch side by side with a placeholder per image, and removing an image. The work
// outlives the section: it holds the state by shared pointer and the model by QPointer, and a
// section that went simply no longer hears of it.

#include "Kestrove/Inspector/IncomingImage.h"
#include "Kestrove/Inspector/TaskImagesSectionModel.h"
#include "KestroveKit/Async/Task.h"

#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrove::app {

class AppModel;

struct TaskImagesSectionState {
    std::int64_t taskId = 0;
    // The file chooser is open.
    bool importing = false;
    // Files hover over the section.
    bool dropping = false;
    // In the order they were added.
    std::vector<TaskImageUpload> uploads;
    // The image whose removal waits for confirmation.
    std::optional<TaskImage> removing;
    // The section redraws; it clears this when it goes away.
    std::function<void()> changed;

    void notify() const
    {
        if (changed) changed();
    }
};

// Takes what fits of one batch (the limit's toast for the rest), shows a placeholder per image
// and starts their upload; the ids of the placeholders added.
std::vector<std::string> addIncomingTaskImages(AppModel& model, std::shared_ptr<TaskImagesSectionState> state,
                                               std::vector<IncomingImage> batch);
// Reads the files (the intake's toasts for those refused) and adds what was read as one batch.
Task<void> addTaskImageFiles(QPointer<AppModel> model, std::shared_ptr<TaskImagesSectionState> state,
                             std::vector<QUrl> urls);
// One batch side by side; a batch of two or more ends with one reload of the Task.
Task<void> uploadTaskImageBatch(QPointer<AppModel> model, std::shared_ptr<TaskImagesSectionState> state,
                                std::int64_t taskId, std::vector<IncomingImage> images,
                                std::vector<std::string> uploadIds);
// Asks the server to take the image off the Task; a refusal is the model's toast.
Task<void> removeTaskImageFromSection(QPointer<AppModel> model, std::int64_t taskId, std::int64_t imageId);

} // namespace kestrove::app
