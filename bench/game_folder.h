// The folder of the shipped game for benchmarks: KESTRUNE_GAME_DIR when set
// (absolute or relative to the folder the benchmark started in), else the
// game folder of the build the benchmark belongs to.
#pragma once

#include <filesystem>

namespace bench_support {

// The game folder as an absolute path, resolved once against the folder the
// program started in. Fails the run (bench/failing.h) when it holds no rail
// line, saying where it looked.
const std::filesystem::path& GameFolder();
// Makes the game folder the working folder; fails the run when it cannot.
void EnterGameFolder();

}  // namespace bench_support
