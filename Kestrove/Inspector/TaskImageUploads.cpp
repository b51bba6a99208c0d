/*
 * Runs the uploads and the removal behind a Task's images section. Files are read into a batch,
 * addIncomingTaskImages() cuts the batch to the room left and adds a placeholder for each image,
 * and uploadTaskImageBatch() sends them side by side. Each upload finds its placeholder by id in
 * the shared state, fills in a preview, sends the bytes and takes the placeholder away again.
 * Every change to the list of uploads is followed by notify(), which is how a section that still
 * listens redraws.
 */
#include "Kestrove/Inspector/TaskImageUploads.h"

#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Async/WhenAll.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Uuid.h"

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

// Gives 0 when there is no store or the Task's details are not loaded; then only the uploads under
// way count against the limit.
std::size_t heldTaskImageCount(const AppModel& model, std::int64_t taskId)
{
    const auto store = model.store();
    if (!store) return 0;
    const auto& details = store->taskDetails();
    const auto found = details.find(taskId);
    return found == details.end() ? 0 : found->second.imageList().size();
}

Task<void> sendSectionTaskImage(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string filename,
                                std::string bytes)
{
    co_await store->addTaskImage(taskId, std::move(filename), std::move(bytes));
}

Task<void> dropSectionTaskImage(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t imageId)
{
    co_await store->removeTaskImage(taskId, imageId);
}

Task<void> uploadOneSectionImage(QPointer<AppModel> model, std::shared_ptr<TaskImagesSectionState> state,
                                 std::int64_t taskId, IncomingImage image, std::string uploadId)
{
    auto preview = co_await TaskImageCache::picture(image.data, TaskImageCache::Size::tile);
    if (preview) {
        // Looked up after the wait and by id, because other uploads may have added or erased
        // placeholders meanwhile and moved the elements.
        const auto found = std::find_if(state->uploads.begin(), state->uploads.end(),
                                        [&](const TaskImageUpload& upload) { return upload.id == uploadId; });
        if (found != state->uploads.end()) {
            found->preview = std::move(preview);
            state->notify();
        }
    }
    if (model) {
        if (auto store = model->store()) {
            // The operation holds its own copies of the name and the bytes and passes on copies of
            // them, so running it leaves it whole.
            AppModel::Operation upload = [store, taskId, filename = image.filename, bytes = image.data] {
                return sendSectionTaskImage(store, taskId, filename, bytes);
            };
            co_await model->perform(std::nullopt, upload);
        }
    }
    // Reached as well when no preview could be decoded or the model has gone, so the placeholder
    // does not linger in those cases.
    std::erase_if(state->uploads, [&](const TaskImageUpload& upload) { return upload.id == uploadId; });
    state->notify();
}

} // namespace

std::vector<std::string> addIncomingTaskImages(AppModel& model, std::shared_ptr<TaskImagesSectionState> state,
                                               std::vector<IncomingImage> batch)
{
    // Uploads under way take up room too. With a limit of 10, 7 images held and 2 uploading leave
    // room for 1.
    const auto room = taskImageRoomLeft(heldTaskImageCount(model, state->taskId), state->uploads.size());
    const auto intake = taskImageIntake(room, batch.size());
    if (intake.showsLimit) model.showToast(std::string(Copy::Images::limit), Tone::attention, "exclamationmark.circle");
    batch.resize(intake.taken);
    if (batch.empty()) return {};
    std::vector<std::string> ids;
    for (const auto& image : batch) {
        // The ids are made in the order of the batch: uploadTaskImageBatch() pairs image and id by
        // index.
        ids.push_back(platform::makeUuid());
        state->uploads.push_back({ids.back(), image.filename, nullptr});
    }
    state->notify();
    // The Task's id is passed by value now, so a later change of the state cannot send these
    // images to another Task.
    spawn(model.executor(), uploadTaskImageBatch(QPointer<AppModel>(&model), state, state->taskId, std::move(batch), ids));
    return ids;
}

Task<void> addTaskImageFiles(QPointer<AppModel> model, std::shared_ptr<TaskImagesSectionState> state,
                             std::vector<QUrl> urls)
{
    auto images = co_await readImageFiles(std::move(urls), model);
    // The model may have gone while the files were read.
    if (!model || images.empty()) co_return;
    addIncomingTaskImages(*model, std::move(state), std::move(images));
}

Task<void> uploadTaskImageBatch(QPointer<AppModel> model, std::shared_ptr<TaskImagesSectionState> state,
                                std::int64_t taskId, std::vector<IncomingImage> images,
                                std::vector<std::string> uploadIds)
{
    const auto count = images.size();
    std::vector<Task<void>> uploads;
    for (std::size_t index = 0; index < count; ++index)
        uploads.push_back(uploadOneSectionImage(model, state, taskId, std::move(images[index]), uploadIds[index]));
    co_await whenAll(std::move(uploads));
    // Comes after every upload of the batch has ended, so that one reload covers them all.
    if (!taskImageBatchReloads(count) || !model) co_return;
    if (auto store = model->store()) co_await store->loadTask(taskId);
}

Task<void> removeTaskImageFromSection(QPointer<AppModel> model, std::int64_t taskId, std::int64_t imageId)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    // Holds the store itself, so the removal can run without asking the model for it again.
    AppModel::Operation removal = [store, taskId, imageId] { return dropSectionTaskImage(store, taskId, imageId); };
    co_await model->perform(std::nullopt, removal);
}

} // namespace kestrove::app
