// Reading a Project's Task list: the plain nlohmann parse of the bytes against decoding the same
// bytes into TaskSummary records. The decode should stay within twice the plain parse.

#include "bench/TaskSummaryGenerator.h"

#include "KestroveKit/Records/TaskSummary.h"

#include <benchmark/benchmark.h>
#include "Platform/NlohmannJSON.h"

#include <stdexcept>
#include <vector>

namespace kestrove::bench {

struct TaskSummaryListEnvelope {
    std::vector<TaskSummary> tasks;
};
KESTROVE_RECORD(TaskSummaryListEnvelope, (tasks));

namespace {

constexpr std::size_t taskCount = 5000;

const std::string& taskListBytes()
{
    static const std::string bytes = [] {
        std::string generated = taskSummaryList(taskCount);
        // A generator that drifted from the record would time a failure path.
        if (decodeJSON<TaskSummaryListEnvelope>(generated).tasks.size() != taskCount)
            throw std::logic_error("the generated list does not decode");
        return generated;
    }();
    return bytes;
}

void BM_TaskSummaryNlohmannParse(benchmark::State& state)
{
    const std::string& bytes = taskListBytes();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * taskCount));
}
BENCHMARK(BM_TaskSummaryNlohmannParse)->Unit(benchmark::kMillisecond);

void BM_TaskSummaryDecodeRecords(benchmark::State& state)
{
    const std::string& bytes = taskListBytes();
    for (auto _ : state) {
        TaskSummaryListEnvelope page = decodeJSON<TaskSummaryListEnvelope>(bytes);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * taskCount));
}
BENCHMARK(BM_TaskSummaryDecodeRecords)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrove::bench
