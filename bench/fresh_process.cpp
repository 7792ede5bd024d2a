/*
 * FreshProcessValues runs a program, by default this one found through /proc/self/exe, as a child
 * with extra environment. Only after a zero exit with no signal does it take one number per key
 * from the output with ValueOf; any other outcome goes through Fail. PeakMemoryKib reports
 * getrusage's high-water resident size.
 */
#include "bench/fresh_process.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "bench/failing.h"
#include "tests/support/child_process.h"

namespace bench_support {
namespace {

std::string ThisProgram() {
  char self[4096] = {};
  // readlink writes no terminating null and cuts a longer path to the buffer, so the length comes
  // from n and one byte is kept spare.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) Fail("this program's own path could not be read");
  return std::string(self, static_cast<std::size_t>(n));
}

// The number after "key " on a line of `output`; false when no line has it.
bool ValueOf(const std::string& output, const std::string& key, double& value) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // The key must start the line, followed by one space, so "startup_ms" does not match
    // "startup_ms_x 3".
    if (line.compare(0, key.size() + 1, key + " ") != 0) continue;
    const std::string text = line.substr(key.size() + 1);
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The rest must parse whole: "12.5" is taken, "12.5 ms" is not, and the search goes on to
    // later lines.
    if (!text.empty() && *end == '\0') return true;
  }
  return false;
}

}  // namespace

std::vector<double> FreshProcessValues(const std::vector<std::string>& args,
                                       const std::vector<std::string>& keys,
                                       const std::vector<std::string>& env,
                                       std::chrono::seconds timeout, std::string program) {
  if (program.empty()) program = ThisProgram();
  test_process::ChildProcess child(program, args, env);
  int code = -1;
  if (!child.WaitExit(code, timeout) || code != 0 || child.Signal() != 0)
    Fail("a fresh process failed: " + child.Report());
  const std::string& output = child.Output();
  std::vector<double> values(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (!ValueOf(output, keys[k], values[k]))
      Fail("a fresh process printed no figure " + keys[k] + ": " + child.Report());
  return values;
}

long PeakMemoryKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux, ru_maxrss is in kilobytes.
  return usage.ru_maxrss;
}

}  // namespace bench_support
