// The replay driver: runs every file named, or found under a folder named,
// once through the target, as the fuzzer would, so the normal builds (g++
// too) replay the seed corpora and every kept finding. An input after which
// the process holds more memory than the fuzz campaign allows is a finding
// too.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The campaign's -rss_limit_mb.
constexpr long kRssLimitMiB = 1024;

long PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path named(argv[i]);
    if (std::filesystem::is_directory(named)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(named))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(named)) {
      inputs.push_back(named);
    } else {
      std::fprintf(stderr, "replay: no such file or folder: %s\n", argv[i]);
      return 2;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // A copy of its own, as the fuzzer gives: reading past it is caught.
    const auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
    if (PeakResidentMiB() > kRssLimitMiB) {
      std::fprintf(stderr, "replay: %s took the process past %ld MiB\n", input.c_str(),
                   kRssLimitMiB);
      return 1;
    }
  }
  std::printf("replay: %zu inputs\n", inputs.size());
  return inputs.empty() ? 2 : 0;
}
