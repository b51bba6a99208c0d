#include "KestroveKit/API/API.h"
#include "KestroveKit/Records/TaskImage.h"
#include "KestroveKit/Records/TaskQuestion.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreRequests.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <algorithm>
#include <exception>

namespace kestrove {
namespace {

std::string ref(std::int64_t id)
{
    return std::to_string(id);
}

// One of the two byte caches, named by the store's members that hold it.
struct ByteCache {
    const IdTable<std::string>& (WorkspaceStore::*held)() const;
    void (WorkspaceStore::*edit)(const std::function<void(IdTable<std::string>&)>&);
    std::vector<std::int64_t>& (WorkspaceStore::*use)();
    IdTable<TaskHandle<std::string>>& (WorkspaceStore::*fetches)();
    std::size_t limit;
};

constexpr ByteCache imageCache{&WorkspaceStore::taskImages, &WorkspaceStore::editTaskImages,
                               &WorkspaceStore::taskImageUse, &WorkspaceStore::taskImageFetches, 60};
constexpr ByteCache questionFileCache{&WorkspaceStore::questionFiles, &WorkspaceStore::editQuestionFiles,
                                      &WorkspaceStore::questionFileUse, &WorkspaceStore::questionFileFetches, 50};

void keep(WorkspaceStore& store, const ByteCache& cache, std::int64_t key, std::string bytes)
{
    (store.*cache.edit)([&](IdTable<std::string>& table) { table.insert_or_assign(key, std::move(bytes)); });
    auto& use = (store.*cache.use)();
    WorkspaceStore::markUsed(key, use);
    while (use.size() > cache.limit) {
        const auto oldest = use.front();
        use.erase(use.begin());
        (store.*cache.edit)([&](IdTable<std::string>& table) { table.erase(oldest); });
    }
}

// Only while the entry is still this fetch: a reset may have given the key another meanwhile.
void forgetFetch(WorkspaceStore& store, const ByteCache& cache, std::int64_t key, const TaskHandle<std::string>& fetch)
{
    auto& fetches = (store.*cache.fetches)();
    if (const auto entry = fetches.find(key); entry != fetches.end() && entry->second == fetch) fetches.erase(entry);
}

Task<void> forgetFetchWhenDone(std::shared_ptr<WorkspaceStore> store, ByteCache cache, std::int64_t key,
                               TaskHandle<std::string> fetch)
{
    try {
        co_await fetch;
    } catch (...) {
    }
    forgetFetch(*store, cache, key, fetch);
}

Task<std::string> readThrough(std::shared_ptr<WorkspaceStore> store, ByteCache cache, std::int64_t key,
                              Task<std::string> fetch)
{
    if (const auto& held = ((*store).*cache.held)(); held.contains(key)) {
        auto bytes = held.at(key);
        WorkspaceStore::markUsed(key, ((*store).*cache.use)());
        co_return bytes;
    }
    if (const auto& fetches = ((*store).*cache.fetches)(); fetches.contains(key)) {
        const auto running = fetches.at(key);
        co_return co_await running;
    }
    const auto started = spawn(store->executor(), std::move(fetch));
    ((*store).*cache.fetches)().insert_or_assign(key, started);
    std::optional<std::string> bytes;
    std::exception_ptr failure;
    try {
        bytes.emplace(co_await started);
    } catch (...) {
        failure = std::current_exception();
    }
    // A reader that stopped waiting leaves the fetch running; its entry goes when it ends.
    if (started.done())
        forgetFetch(*store, cache, key, started);
    else
        spawn(store->executor(), forgetFetchWhenDone(store, cache, key, started));
    if (failure) std::rethrow_exception(failure);
    co_return std::move(*bytes);
}

Task<std::string> fetchInto(std::shared_ptr<WorkspaceStore> store, ByteCache cache, std::int64_t key,
                            Endpoint<std::string> endpoint)
{
    const auto epoch = store->companyEpoch();
    auto answer = co_await store->send(std::move(endpoint));
    if (store->companyEpoch() == epoch) keep(*store, cache, key, answer.value);
    co_return std::move(answer.value);
}

Task<TaskDetail> uploadToTask(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::string filename,
                              std::string bytes)
{
    IdSet heldIds;
    if (const auto shown = store->taskDetails().find(taskId); shown != store->taskDetails().end())
        for (const auto& image : shown->second.images.value_or(std::vector<TaskImage>{})) heldIds.insert(image.id);
    const auto epoch = store->companyEpoch();
    auto task = co_await store->sendTaskRequest(API::addTaskImage(ref(taskId), filename, bytes), true);
    if (store->companyEpoch() == epoch) store->keepUploadedTaskImage(task, heldIds, filename, std::move(bytes));
    co_return task;
}

} // namespace

void WorkspaceStore::markUsed(std::int64_t id, std::vector<std::int64_t>& use)
{
    std::erase(use, id);
    use.push_back(id);
}

void WorkspaceStore::keepTaskImage(std::string bytes, std::int64_t imageId)
{
    keep(*this, imageCache, imageId, std::move(bytes));
}

void WorkspaceStore::keepQuestionFile(std::string bytes, std::int64_t fileId)
{
    keep(*this, questionFileCache, fileId, std::move(bytes));
}

Task<std::string> WorkspaceStore::fetchTaskImage(std::int64_t taskId, std::int64_t imageId)
{
    return fetchInto(shared_from_this(), imageCache, imageId, API::taskImage(ref(taskId), imageId));
}

Task<std::string> WorkspaceStore::fetchQuestionFile(std::int64_t taskId, std::int64_t questionId, std::int64_t fileId)
{
    return fetchInto(shared_from_this(), questionFileCache, fileId, API::questionFile(ref(taskId), questionId, fileId));
}

Task<std::string> WorkspaceStore::taskImage(std::int64_t taskId, std::int64_t imageId)
{
    return readThrough(shared_from_this(), imageCache, imageId, fetchTaskImage(taskId, imageId));
}

Task<std::string> WorkspaceStore::questionFile(std::int64_t taskId, std::int64_t questionId, std::int64_t fileId)
{
    return readThrough(shared_from_this(), questionFileCache, fileId, fetchQuestionFile(taskId, questionId, fileId));
}

Task<TaskDetail> WorkspaceStore::addTaskImage(std::int64_t taskId, std::string filename, std::string bytes)
{
    return uploadToTask(shared_from_this(), taskId, std::move(filename), std::move(bytes));
}

void WorkspaceStore::keepUploadedTaskImage(const TaskDetail& task, const IdSet& heldIds, const std::string& filename,
                                           std::string bytes)
{
    if (!task.images) return;
    std::vector<const TaskImage*> candidates;
    for (const auto& image : *task.images)
        if (!heldIds.contains(image.id) && !taskImages().contains(image.id)) candidates.push_back(&image);
    const auto size = static_cast<std::int64_t>(bytes.size());
    const auto latest = [&](auto matches) -> const TaskImage* {
        const auto found = std::find_if(candidates.rbegin(), candidates.rend(), matches);
        return found == candidates.rend() ? nullptr : *found;
    };
    const auto* chosen = latest([&](const TaskImage* image) { return image->filename == filename && image->byteSize == size; });
    if (!chosen) chosen = latest([&](const TaskImage* image) { return image->filename == filename; });
    if (!chosen && candidates.size() == 1) chosen = candidates.front();
    if (chosen) keepTaskImage(std::move(bytes), chosen->id);
}

Task<UploadedTaskImage> WorkspaceStore::uploadNewTaskImage(std::int64_t projectId, std::string filename,
                                                           std::string bytes)
{
    return detail::sentAnswer(shared_from_this(), API::uploadTaskImage(ref(projectId), filename, std::move(bytes)));
}

Task<UploadedQuestionFile> WorkspaceStore::uploadQuestionFile(std::int64_t taskId, std::string filename,
                                                              std::string bytes)
{
    return detail::sentAnswer(shared_from_this(), API::uploadQuestionFile(ref(taskId), filename, std::move(bytes)));
}

} // namespace kestrove
