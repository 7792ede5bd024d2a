#include "bench/fresh_process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench_support {

std::vector<double> FreshProcessValues(const std::string& args, const std::vector<std::string>& keys) {
  std::vector<double> values(keys.size(), -1.0);
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return values;
  const std::string command = std::string("'") + self + "' " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return values;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string& key = keys[k];
      if (std::strncmp(line, key.c_str(), key.size()) == 0 && line[key.size()] == ' ')
        values[k] = std::atof(line + key.size() + 1);
    }
  }
  pclose(pipe);
  return values;
}

long PeakMemoryKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace bench_support
