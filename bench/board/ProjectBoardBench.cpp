// The board's decisions are recomputed on every change the board watches: time them over a large
// Project, with and without a selection and a change feed.

#include "Kestrove/Board/BoardMoves.h"
#include "Kestrove/Board/BoardState.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace kestrove;

// The inputs in evaluateBoard point into this data, so it has to outlive the timing loop. The
// fixed `now` gives every run the same ages.
struct BoardBenchData {
    ProjectDetail project;
    std::vector<TaskSummary> tasks;
    BoardChanges changes;
    Instant now = Instant(std::chrono::seconds(1772704800));
};

BoardBenchData boardBenchData(std::int64_t count)
{
    BoardBenchData data;
    data.project.id = 1;
    data.project.role = ProjectRole::member;
    const StageCategory categories[] = {StageCategory::backlog, StageCategory::ready, StageCategory::inProgress,
                                        StageCategory::review, StageCategory::complete};
    for (std::int64_t i = 0; i < 5; ++i)
        data.project.stages.push_back(Stage{100 + i, "Stage " + std::to_string(i), categories[i], i});
    std::vector<BoardChange> changes;
    for (std::int64_t id = 1; id <= count; ++id) {
        TaskSummary task;
        task.id = id;
        task.number = id;
        task.identifier = "KV-" + std::to_string(id);
        task.title = "Task " + std::to_string(id);
        // Ids 1 to 5 land in stages 2, 4, 1, 3 and 0, so each stage gets a fifth of the Tasks.
        // BM_RouteDrop relies on Task 1 being in stage 2.
        task.stage = data.project.stages[static_cast<std::size_t>((id * 7) % 5)];
        // Positions run out of id order yet stay distinct while count is no multiple of 13: of 100
        // Tasks, id 1 gets 13 and id 8 gets 4.
        task.position = (id * 13) % count;
        task.updatedAt = data.now - std::chrono::hours(id % 400);
        if (task.stage.category == StageCategory::complete) task.completedAt = task.updatedAt;
        data.tasks.push_back(std::move(task));
        // Multiples of 10 all fall in stage 0, so the changes gather in that one column: 100 of
        // them for 1000 Tasks.
        if (id % 10 == 0) {
            BoardChange change;
            change.taskId = id;
            change.word = BoardChangeWord::moved;
            change.occurredAt = data.now;
            change.arrivedAt = data.now;
            changes.push_back(change);
        }
    }
    data.changes = BoardChanges(data.now, data.now - std::chrono::hours(24), std::move(changes));
    return data;
}

void evaluateBoard(benchmark::State& state, bool selected)
{
    const auto data = boardBenchData(state.range(0));
    app::BoardViewState view;
    // Every third id, 334 of 1000; as 3 and 5 share no factor, the selection reaches all five
    // stages.
    if (selected)
        for (std::int64_t id = 1; id <= state.range(0); id += 3) view.selection.ids.insert(id);
    app::BoardInputs inputs;
    inputs.project = &data.project;
    inputs.tasks = &data.tasks;
    inputs.changes = &data.changes;
    inputs.now = data.now;
    inputs.visibleWidth = 1400;
    // Inputs and view stay the same between iterations, and the setup above is not timed.
    for (auto _ : state) benchmark::DoNotOptimize(app::boardModel(inputs, view));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BoardModel(benchmark::State& state)
{
    evaluateBoard(state, false);
}
BENCHMARK(BM_BoardModel)->Arg(100)->Arg(1000)->Arg(5000);

void BM_BoardModelWithSelection(benchmark::State& state)
{
    evaluateBoard(state, true);
}
BENCHMARK(BM_BoardModelWithSelection)->Arg(1000)->Arg(5000);

void BM_RouteDrop(benchmark::State& state)
{
    const auto data = boardBenchData(state.range(0));
    std::vector<std::int64_t> ids;
    // The last 50 ids, highest first (1000 down to 951), ten from each stage. A count under 50
    // would run into ids that no Task has.
    for (std::int64_t id = state.range(0); id > state.range(0) - 50; --id) ids.push_back(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::routeDrop(ids, TaskPlace::above(1), data.project.stages[2], data.tasks));
}
BENCHMARK(BM_RouteDrop)->Arg(1000)->Arg(5000);

} // namespace
