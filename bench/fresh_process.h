// Figures of fresh processes: this very program run again with other
// arguments, its figures read from its standard output as "key value" lines.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench_support {

// Runs `program` (this very program when empty) with `args`, and `env` added
// to its environment, and returns the number printed after each of `keys`.
// Fails the run (bench/failing.h), with how the child ended and what it
// wrote, when it does not exit with 0 within `timeout`, or leaves out a key
// or its number.
std::vector<double> FreshProcessValues(const std::vector<std::string>& args,
                                       const std::vector<std::string>& keys,
                                       const std::vector<std::string>& env,
                                       std::chrono::seconds timeout, std::string program = "");

// The peak resident memory of this process so far, in KiB.
long PeakMemoryKib();

}  // namespace bench_support
