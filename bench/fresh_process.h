// Figures of fresh processes: this very program run again with other
// arguments, its figures read from its standard output as "key value" lines.
#pragma once

#include <string>
#include <vector>

namespace bench_support {

// Runs this program with `args` and returns the value printed after each
// of `keys`, -1 for a key it did not print.
std::vector<double> FreshProcessValues(const std::string& args, const std::vector<std::string>& keys);

// The peak resident memory of this process so far, in KiB.
long PeakMemoryKib();

}  // namespace bench_support
