/*
 * The game folder is taken from KESTRUNE_GAME_DIR when that is set and non-empty, otherwise from
 * the build's KESTRUNE_BUILD_GAME_DIR, and is made absolute once. GameFolder accepts it only when
 * it holds the rail line file, and EnterGameFolder makes it the working folder.
 */
#include "bench/game_folder.h"

#include <cstdlib>
#include <string>

#include "bench/failing.h"

namespace bench_support {
namespace {

constexpr const char* kRailLine = "tavisk_up.txt";

// Resolved once: later calls may come after the working folder has changed.
const std::filesystem::path& Candidate() {
  static const std::filesystem::path folder = [] {
    const char* set = std::getenv("KESTRUNE_GAME_DIR");
    const std::filesystem::path given = set && *set ? set : KESTRUNE_BUILD_GAME_DIR;
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(given, error);
    // When making the path absolute fails, it is kept as given.
    return error ? given : path;
  }();
  return folder;
}

}  // namespace

const std::filesystem::path& GameFolder() {
  const std::filesystem::path& folder = Candidate();
  std::error_code error;
  // Checked on every call while the path stays cached, so a folder filled after an earlier failed
  // call is accepted later.
  if (!std::filesystem::is_regular_file(folder / kRailLine, error))
    Fail("no game folder: " + folder.string() + " holds no " + kRailLine +
         " (build the game, or set KESTRUNE_GAME_DIR)");
  return folder;
}

void EnterGameFolder() {
  const std::filesystem::path& folder = GameFolder();
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (error) Fail("cannot enter the game folder " + folder.string() + ": " + error.message());
}

}  // namespace bench_support
