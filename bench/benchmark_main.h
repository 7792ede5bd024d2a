// The main of every Google Benchmark program here, so that none ends with 0
// over a benchmark that could not run.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench_support {

// Takes Google Benchmark's own options and refuses any other (exit code 2),
// runs `ready` (it fails the run, bench/failing.h, when the program cannot
// measure at all), then the benchmarks. Ends with 1 when one of them failed
// or the run did, 2 when the filter matched none.
int BenchmarkMain(int argc, char** argv, const std::function<void()>& ready = {});

// Ends this benchmark with `why`; the program's exit code becomes 1.
void Failed(benchmark::State& state, const std::string& why);

// Runs `body`, the benchmark's work; when the run fails, the game ends it or
// an exception escapes, the benchmark has Failed with what happened.
void Guard(benchmark::State& state, const std::function<void()>& body);

}  // namespace bench_support
