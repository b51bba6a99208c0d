// Restoring a workspace of 5,000 Tasks over 20 Projects from the snapshot cache into the store,
// against decoding the same answer bytes alone. The store's own work (reading the files, the
// snapshot record and its Base64, putting the lists into the store) should add at most 30 %.

#include "bench/TaskSummaryGenerator.h"

#include "KestroveKit/API/API.h"
#include "KestroveKit/Async/ManualExecutor.h"
#include "KestroveKit/Records/ResponseEnvelopes.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace kestrove::bench {
namespace {

constexpr std::int64_t projectCount = 20;
constexpr std::size_t tasksPerProject = 250;

struct Workspace {
    std::filesystem::path folder;
    std::vector<std::string> pages; // one Task page answer per Project, as the server sent it
    Endpoint<TaskPage> endpoint = API::tasks("1", TaskFilter{}, false);
    SnapshotCache cache{"", ""};

    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-restore-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        cache = SnapshotCache(folder / "snapshots", "https://127.0.0.1/");
        for (std::int64_t project = 1; project <= projectCount; ++project) {
            pages.push_back(taskSummaryList(tasksPerProject, 0x4B56 + static_cast<std::uint64_t>(project)));
            cache.save(pages.back(), SnapshotKey::tasks(project), std::chrono::system_clock::now());
        }
        if (!cache.load(SnapshotKey::tasks(1), endpoint)) throw std::logic_error("the snapshot does not read back");
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// Restoring sends nothing.
class NoTransport final : public HTTPTransport {
public:
    Task<HTTPResponse> send(HTTPRequest) override { throw TransportError("no network in this benchmark"); }
};

Workspace& workspace()
{
    static Workspace shared;
    return shared;
}

void BM_DecodeTaskPagesAlone(benchmark::State& state)
{
    auto& w = workspace();
    // The decoded lists are kept as the store keeps them, so both sides hold a workspace.
    IdTable<std::vector<TaskSummary>> lists;
    for (auto _ : state) {
        lists.clear();
        std::size_t tasks = 0;
        for (std::int64_t project = 1; project <= projectCount; ++project) {
            TaskPage decoded = w.endpoint.decode(w.pages[static_cast<std::size_t>(project - 1)]);
            tasks += decoded.tasks.size();
            lists[project] = std::move(decoded.tasks);
        }
        benchmark::DoNotOptimize(lists);
        if (tasks != projectCount * tasksPerProject) state.SkipWithError("lost Tasks");
    }
    state.SetItemsProcessed(state.iterations() * projectCount * static_cast<std::int64_t>(tasksPerProject));
}
BENCHMARK(BM_DecodeTaskPagesAlone)->Unit(benchmark::kMillisecond);

void BM_RestoreTaskPagesIntoStore(benchmark::State& state)
{
    auto& w = workspace();
    auto executor = std::make_shared<ManualExecutor>();
    auto store = WorkspaceStore::make(executor, APIClient("https://127.0.0.1/", "token", std::make_shared<NoTransport>()),
                                      std::make_shared<InMemoryTokenStore>(), w.cache, nullptr,
                                      std::make_shared<InMemoryCompanyMemory>(), nullptr);
    for (auto _ : state) {
        store->reset();
        for (std::int64_t project = 1; project <= projectCount; ++project) {
            auto snapshot = store->cache()->load(SnapshotKey::tasks(project), w.endpoint);
            if (!snapshot) {
                state.SkipWithError("a snapshot did not read");
                break;
            }
            store->editTaskLists([&](auto& lists) { lists[project] = std::move(snapshot->value.tasks); });
        }
        benchmark::DoNotOptimize(store->taskLists());
    }
    state.SetItemsProcessed(state.iterations() * projectCount * static_cast<std::int64_t>(tasksPerProject));
}
BENCHMARK(BM_RestoreTaskPagesIntoStore)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrove::bench
