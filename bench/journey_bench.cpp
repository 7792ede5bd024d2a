// The start of a journey on the shipped map, and the drawing of one
// driving-screen frame at its costliest view and at its densest station, over
// the headless backend (the game's own work, without a device). Runs from any
// folder: the game folder is KESTRUNE_GAME_DIR when set, else the build's own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "tests/support/densest_station.h"
#include "bench/game_folder.h"
#include "bench/view.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "platform/headless/headless.h"

namespace {

platform::headless::HeadlessBackend* StartGame(benchmark::State& state) {
  if (!bench_support::EnterGameFolder()) {
    state.SkipWithError("no game folder: build the game, or set KESTRUNE_GAME_DIR");
    return nullptr;
  }
  auto& backend = platform::headless::InstallHeadless();
  backend.recordDraws = false;
  ResetGameState();
  StartUp({});
  return &backend;
}

void BM_StartJourney(benchmark::State& state) {
  if (!StartGame(state)) return;
  for (auto _ : state) {
    StartJourney();
    benchmark::DoNotOptimize(game.leadCar);
  }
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
  // Found once, by driving a whole journey and counting every fifth frame's draws.
  static const bench_support::View view = [] {
    if (!bench_support::EnterGameFolder()) return bench_support::View{};
    const bench_support::View found = bench_support::CostliestView();
    std::fprintf(stderr, "costliest view: %s\n", bench_support::Describe(found).c_str());
    return found;
  }();
  auto* backend = StartGame(state);
  if (!backend) return;
  StartJourney();
  bench_support::ApplyView(view);
  MeasureFrames(state, *backend);
}
BENCHMARK(BM_DrivingFrameAtCostliestView)->Unit(benchmark::kMicrosecond);

void BM_DrivingFrameAtDensestStation(benchmark::State& state) {
  auto* backend = StartGame(state);
  if (!backend) return;
  StartJourney();
  std::size_t items = 0;
  auto station = test_map::DensestStation(items);
  if (!station) {
    state.SkipWithError("the line has no station");
    return;
  }
  test_map::PlaceTrainAt(*station);
  MeasureFrames(state, *backend);
  state.counters["items_in_view"] = static_cast<double>(items);
}
BENCHMARK(BM_DrivingFrameAtDensestStation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
