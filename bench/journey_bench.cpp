// The start of a journey on the shipped map, and the drawing of one
// driving-screen frame at its densest station, over the headless backend
// (the game's own work, without a device). Run from the repository root, or
// with KESTRUNE_GAME_DIR naming the game folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/densest_station.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "platform/headless/headless.h"

namespace {

platform::headless::HeadlessBackend* StartGame(benchmark::State& state) {
  const char* dir = std::getenv("KESTRUNE_GAME_DIR");
  const std::filesystem::path folder = dir ? dir : "build/game";
  if (!std::filesystem::exists(folder / "tavisk_up.txt")) {
    state.SkipWithError("no game folder: set KESTRUNE_GAME_DIR");
    return nullptr;
  }
  std::filesystem::current_path(folder);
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

void BM_DrivingFrameAtDensestStation(benchmark::State& state) {
  auto* backend = StartGame(state);
  if (!backend) return;
  StartJourney();
  std::size_t items = 0;
  auto station = bench_support::DensestStation(items);
  if (!station) {
    state.SkipWithError("the line has no station");
    return;
  }
  bench_support::PlaceTrainAt(*station);
  for (auto _ : state) {
    backend->drawCount = 0;
    DrawGame();
  }
  state.counters["items_in_view"] = static_cast<double>(items);
  state.counters["draws_per_frame"] = static_cast<double>(backend->drawCount);
}
BENCHMARK(BM_DrivingFrameAtDensestStation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
