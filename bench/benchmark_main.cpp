/*
 * Failed and Guard tally failed benchmarks in a counter private to this file. BenchmarkMain reads
 * that counter after the run to choose the exit code: Guarded's status first, then 2 when no
 * benchmark ran, then 1 when any failed.
 */
#include "bench/benchmark_main.h"

#include "bench/failing.h"

namespace bench_support {
namespace {

int failures = 0;

}  // namespace

void Failed(benchmark::State& state, const std::string& why) {
  ++failures;
  SayWhy(why);
  state.SkipWithError(why.c_str());
}

void Guard(benchmark::State& state, const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    Failed(state, WhatEnded());
  }
}

int BenchmarkMain(int argc, char** argv, const std::function<void()>& ready) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  std::size_t ran = 0;
  // Guarded: the run ends where `ready` fails, or where a benchmark's work
  // outside its Guard throws.
  const int status = Guarded([&] {
    if (ready) ready();
    ran = benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
  // Checked before `ran`, because a failed `ready` or an escaping exception leaves `ran` at 0 and
  // would otherwise be reported as an empty filter.
  if (status != 0) return status;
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
