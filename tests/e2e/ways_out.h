// Every way the program ends, each played from the program's start: shared
// by the end-to-end tests and the stress run that repeats them under load.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/game_session.h"

namespace e2e {

enum class WayOut {
  kEscOnTitle,         // ESC held on the title screen
  kEscWhileDriving,    // ESC held on the driving screen, ENTER let go
  kCloseOnTitle,       // the window's close request on the title screen
  kCloseWhileDriving,  // the close request while ENTER drives the train
  kCloseAtStartUp,     // the close request as soon as the window shows
  kCloseTwice,         // two close requests in a row on the title screen
  kExitInMenu,         // "Exit" marked and chosen with ENTER
  kMissingMapFile,     // a journey started without houses_2.csv; its box closed
  kNoDisplay,          // started without DISPLAY or WAYLAND_DISPLAY
};

const std::vector<WayOut>& EveryWayOut();
std::string NameOf(WayOut way);
// False when no way out has the name.
bool WayOutNamed(const std::string& name, WayOut& way);

// One play to its end: whether the program ended as the README says (exit
// code 0, or 1 and its message without a display, and no sanitizer report
// on standard error), and when not, what went wrong, how the program ended
// and what it wrote.
struct Ending {
  bool ok = false;
  std::string failure;
};

class WaysOut {
 public:
  // `game` is the game folder; the play of a missing map file runs a copy
  // of it, made once under `scratch` and removed with the object.
  WaysOut(std::filesystem::path game, std::filesystem::path scratch);
  ~WaysOut();
  WaysOut(const WaysOut&) = delete;
  WaysOut& operator=(const WaysOut&) = delete;

  // Plays the program in `session` (which the end without a display does not
  // use) and ends it by `way`. `env` adds to the program's environment.
  Ending Play(WayOut way, GameSession& session, const std::vector<std::string>& env = {});

 private:
  const std::filesystem::path& WithoutMapFile();

  std::filesystem::path game_;
  std::filesystem::path scratch_;
  std::filesystem::path copy_;
};

}  // namespace e2e
