#include "bench/benchmark_main.h"

#include "bench/failing.h"
#include "platform/platform.h"

namespace bench_support {
namespace {

int failures = 0;

}  // namespace

void Failed(benchmark::State& state, const std::string& why) {
  ++failures;
  SayWhy(why);
  state.SkipWithError(why.c_str());
}

bool Guard(benchmark::State& state, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    Failed(state, WhatEnded());
    return false;
  }
}

int BenchmarkMain(int argc, char** argv, const std::function<void()>& ready) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  try {
    if (ready) ready();
  } catch (...) {
    SayWhy(WhatEnded());
    platform::Install(nullptr);
    return 1;
  }
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::Install(nullptr);
  if (ran == 0) {
    SayWhy("no benchmark was run");
    return 2;
  }
  if (failures > 0) {
    SayWhy(std::to_string(failures) + " benchmark(s) failed");
    return 1;
  }
  return 0;
}

}  // namespace bench_support
