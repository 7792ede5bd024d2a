// Small helpers shared by the logic tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/game_state.h"
#include "game/world/segment.h"
#include "game/world/tile.h"
#include "platform/headless/headless.h"

namespace test_support {

// A fresh program: a new headless backend and the game state at its initial values.
inline platform::headless::HeadlessBackend& FreshGame() {
  auto& backend = platform::headless::InstallHeadless();
  platform::SetAppTitle("Kestrune");
  ResetGameState();
  return backend;
}

// A folder of its own for each test, removed when the test ends.
class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kestrune-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes `bytes` to `name` inside the folder; returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    return file.string();
  }
  // The folder as a loader's folder argument (with its trailing slash).
  std::string Folder() const { return path_.string() + "/"; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs `body`, which must end the program; true when it did.
template <class Body>
bool EndsProgram(Body&& body) {
  try {
    body();
  } catch (const platform::ProgramEnd& end) {
    return end.exitCode == 0;
  }
  return false;
}

// A segment from (x1, y1) to (x2, y2) of `kind` (1 road, 2 rail, 3 river),
// filed in its tile as the map loader files it.
inline std::shared_ptr<TSegment> Segment(float x1, float y1, float x2, float y2, std::int32_t kind) {
  auto segment = TSegment::New();
  segment->coord1->setPosition(x1, y1);
  segment->coord2->setPosition(x2, y2);
  segment->status = kind;
  TTile::AddSegmentToTile(segment, kind);
  return segment;
}

inline std::string Fixture(const std::string& name) { return std::string(KESTRUNE_FIXTURES) + "/" + name; }

}  // namespace test_support
