// The start of a journey on the shipped map, and the drawing of one
// driving-screen frame at its costliest view and at its densest station, over
// the headless backend (the game's own work, without a device). Runs from any
// folder: the game folder is KESTRUNE_GAME_DIR when set, else the build's own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/benchmark_main.h"
#include "bench/failing.h"
#include "bench/game_folder.h"
#include "bench/view.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "platform/headless/headless.h"
#include "tests/support/densest_station.h"

namespace {

using bench_support::Guard;
using bench_support::StartHeadlessGame;

void BM_StartJourney(benchmark::State& state) {
  Guard(state, [&] {
    StartHeadlessGame();
    bench_support::StartMeasuredJourney();
    for (auto _ : state) {
      StartJourney();
      benchmark::DoNotOptimize(game.leadCar);
    }
  });
}
BENCHMARK(BM_StartJourney)->Unit(benchmark::kMillisecond);

void MeasureFrames(benchmark::State& state, platform::headless::HeadlessBackend& backend) {
  for (auto _ : state) {
    backend.drawCount = 0;
    DrawGame();
  }
  state.counters["draws_per_frame"] = static_cast<double>(backend.drawCount);
}

void BM_DrivingFrameAtCostliestView(benchmark::State& state) {
  Guard(state, [&] {
    // Found once, by driving a whole journey and counting every fifth frame's draws.
    static const bench_support::View view = [] {
      const bench_support::View found = bench_support::CostliestView();
      std::fprintf(stderr, "costliest view: %s\n", bench_support::Describe(found).c_str());
      return found;
    }();
    auto& backend = StartHeadlessGame();
    bench_support::StartMeasuredJourney();
    bench_support::ApplyView(view);
    MeasureFrames(state, backend);
  });
}
BENCHMARK(BM_DrivingFrameAtCostliestView)->Unit(benchmark::kMicrosecond);

void BM_DrivingFrameAtDensestStation(benchmark::State& state) {
  Guard(state, [&] {
    auto& backend = StartHeadlessGame();
    bench_support::StartMeasuredJourney();
    std::size_t items = 0;
    auto station = test_map::DensestStation(items);
    if (!station) bench_support::Fail("the line has no station");
    test_map::PlaceTrainAt(*station);
    MeasureFrames(state, backend);
    state.counters["items_in_view"] = static_cast<double>(items);
  });
}
BENCHMARK(BM_DrivingFrameAtDensestStation)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::BenchmarkMain(argc, argv, [] { bench_support::EnterGameFolder(); });
}
