// What one display frame of the morning arrival costs the brief's movement line: new inputs for
// the next moment of the arrival, applied in place, and the same inputs again, which must cost
// next to nothing.

#include "bench/board/BenchApplication.h"
#include "Kestrove/Brief/MovementLine.h"
#include "KestroveKit/Design/MorningArrival.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace kestrove;

QApplication& movementBenchApplication() { return kestrove::bench::benchApplication(); }

BriefMovement movementBenchMovement()
{
    BriefMovement movement;
    movement.stageCounts = StageCounts{3, 1, 12, 4, 27};
    movement.agentStageCounts = StageCounts{1, 0, 5, 2, 9};
    movement.count = 47;
    return movement;
}

// Frames at display rate over the whole arrival, with the line in the offscreen window.
void BM_MovementLineArrivalFrame(benchmark::State& state)
{
    movementBenchApplication();
    const BriefMovement movement = movementBenchMovement();
    const auto stops = MorningArrival::makeStops({3, 1, 12, 4, 27}, 42);
    std::vector<app::MovementLine::Inputs> frames;
    for (double t = 0; t <= 2; t += 1.0 / 60) frames.push_back({movement, false, MorningArrival::frame(stops, t, t + 0.3)});
    app::MovementLine line;
    line.resize(900, line.sizeHint().height());
    line.show();
    std::size_t at = 0;
    for (auto _ : state) {
        line.setInputs(frames[at]);
        at = (at + 1) % frames.size();
    }
}
BENCHMARK(BM_MovementLineArrivalFrame)->Unit(benchmark::kMicrosecond);

void BM_MovementLineEqualInputs(benchmark::State& state)
{
    movementBenchApplication();
    const BriefMovement movement = movementBenchMovement();
    const auto stops = MorningArrival::makeStops({3, 1, 12, 4, 27}, 42);
    const app::MovementLine::Inputs inputs{movement, false, MorningArrival::frame(stops, 0.5, 0.8)};
    app::MovementLine line;
    line.setInputs(inputs);
    for (auto _ : state) line.setInputs(inputs);
}
BENCHMARK(BM_MovementLineEqualInputs)->Unit(benchmark::kMicrosecond);

} // namespace
