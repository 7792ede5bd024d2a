// The rail line (tavisk_up.txt): a journey is started on it, the train placed
// and driven for a few hundred ticks, with a frame drawn now and then.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::GameRun run;
  fuzz::WriteFile("tavisk_up.txt", data, size);
  if (fuzz::StartJourney()) fuzz::Drive(run.backend, 400);
  return 0;
}
