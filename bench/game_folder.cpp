#include "bench/game_folder.h"

#include <cstdlib>

namespace bench_support {

std::filesystem::path GameFolder() {
  // Resolved once: later calls may come after the working folder has changed.
  static const std::filesystem::path folder = [] {
    const char* set = std::getenv("KESTRUNE_GAME_DIR");
    std::error_code error;
    std::filesystem::path path =
        std::filesystem::absolute(set && *set ? set : KESTRUNE_BUILD_GAME_DIR, error);
    if (error || !std::filesystem::is_regular_file(path / "tavisk_up.txt", error)) path.clear();
    return path;
  }();
  return folder;
}

bool EnterGameFolder() {
  const std::filesystem::path& folder = GameFolder();
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::current_path(folder, error);
  return !error;
}

}  // namespace bench_support
