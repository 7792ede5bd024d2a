/*
 * Prepares a throwaway game folder and a headless game for the fuzzers. EnterGameFolder makes a
 * temporary folder once per process, removes it at exit, makes it current and fills it with empty
 * map files and a small rail line. GameRun installs the headless backend and resets the game
 * state, and its destructor undoes both. StartJourney and Drive turn the game's ProgramEnd into an
 * ordinary return.
 */
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "game/game_state.h"
#include "game/loop.h"
#include "game/title.h"
#include "game/train/driving_tick.h"

namespace fuzz {
namespace {

const char* const kMapFiles[] = {
    "tavisk_up.txt",          "houses_2.csv",          "objects.txt",
    "tavisk_roads_2.csv",     "brantholm_rail.csv",    "brantholm_rivers.csv",
    "brantholm_platforms_2.csv", "brantholm_platforms_underground.csv",
    "brantholm_rivers_polygons.csv",
};

// An empty path means the folder has not been made yet.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(Folder(), error);
}

const char* const kRailLine =
    "x\ty\tcode\tname\n"
    "100000\t100000\t0\n100040\t100000\t0\n100080\t100000\t0\n100120\t100000\t0\n"
    "100160\t100000\t0\n100280\t100000\t0\n100400\t100000\t0\n100520\t99990\t1\n"
    "100640\t99970\t0\n100900\t99940\t2\tHarbour\n101000\t99930\t4\n101300\t99900\t5\n"
    "101400\t99890\t1\n101700\t99860\t0\tTavisk\n101800\t99850\t6\n101900\t99840\t0\n";

}  // namespace

void EnterGameFolder() {
  // Later calls return here, so the folder is made only once per process.
  if (!Folder().empty()) return;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kestrune-fuzz-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so it is given the string's own writable buffer.
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  Folder() = pattern;
  std::atexit(RemoveFolder);
  std::filesystem::current_path(Folder());
  // Every listed file exists, even if empty; tavisk_up.txt, first written empty, is then
  // overwritten with the rail line.
  for (const char* name : kMapFiles) WriteFile(name, "");
  WriteFile("tavisk_up.txt", kRailLine);
}

void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(fd >= 0);
  // write may take fewer bytes than asked, so it repeats; a return of zero or less fails the
  // check.
  for (std::size_t done = 0; done < size;) {
    const ssize_t wrote = ::write(fd, data + done, size - done);
    FUZZ_CHECK(wrote > 0);
    done += static_cast<std::size_t>(wrote);
  }
  ::close(fd);
}

void WriteFile(const std::string& name, const std::string& text) {
  WriteFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

GameRun::GameRun() : backend(platform::headless::InstallHeadless()) {
  EnterGameFolder();
  backend.recordDraws = false;
  ResetGameState();
}

GameRun::~GameRun() {
  ResetGameState();
  platform::Install(nullptr);
  platform::ClearEmbedded();
}

bool StartJourney() {
  try {
    ::StartJourney();
  } catch (const platform::ProgramEnd&) {
    return false;
  }
  // The journey counts as started only if the game has left the title; a ProgramEnd gives false.
  return game.showTitle == 0;
}

void Drive(platform::headless::HeadlessBackend& backend, int ticks) {
  try {
    for (int tick = 0; tick < ticks; ++tick) {
      backend.now += 10;
      // ENTER is held for ticks 0 to 199 of each 300 and released for 200 to 299; a frame is drawn
      // on ticks 99, 199 and so on.
      backend.keys[platform::KEY_ENTER] = tick % 300 < 200;
      DrivingTick();
      if (tick % 100 == 99) DrawGame();
    }
  } catch (const platform::ProgramEnd&) {
  }
}

void DrawFrameAt(float x, float y) {
  // The camera is a whole-number position; far coordinates saturate there.
  auto whole = [](float v) {
    // The negated tests also send NaN to the low end. Values in range truncate toward zero: 12.7
    // gives 12 and -12.7 gives -12.
    if (!(v > -2.0e9f)) return -2000000000;
    if (!(v < 2.0e9f)) return 2000000000;
    return static_cast<std::int32_t>(v);
  };
  game.cameraX = whole(x);
  game.cameraY = whole(y);
  DrawGame();
}

}  // namespace fuzz
