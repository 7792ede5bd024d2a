// The real program played from outside: a private Xvfb, the game started in
// it as a child process, its window found and looked at, keys and clicks sent
// with xdotool. Shared by the end-to-end tests and the way-out stress run.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/x11_window.h"
#include "tests/support/xvfb_server.h"

namespace e2e {

using test_process::ChildProcess;
using test_x11::Shot;
using test_x11::WindowInfo;

// The title screen: the departure board at (10, 10), the marker beside the
// selected menu item (0: start a journey, 1: exit).
bool TitleShown(const Shot& s);
bool MarkerAt(const Shot& s, int selection);
// The driving screen: the grass fills most of the window.
bool DrivingShown(const Shot& s);

class GameSession {
 public:
  // Screenshots of a screen that never came are kept in `artefacts` (when
  // not empty).
  explicit GameSession(std::filesystem::path artefacts = {});
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  bool Ok() const { return x_ && x_->Ok(); }
  const std::string& DisplayName() const { return server_.Display(); }
  void* Display() const { return x_->Display(); }  // an Xlib Display*

  // Starts the program of `folder` on this display, with a sound device
  // (SDL's dummy driver) unless `env` says otherwise.
  std::unique_ptr<ChildProcess> Start(const std::filesystem::path& folder,
                                      const std::vector<std::string>& env = {});

  // The game's own window: captioned "Kestrune", 800 by 600.
  bool FindGameWindow(WindowInfo& window, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // A second top-level window with the game's caption, smaller than the game's:
  // the message box.
  bool FindMessageBox(const WindowInfo& game, WindowInfo& box,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Takes screenshots until `look` holds, keeping the last one; on a timeout
  // saves it as unexpected_<name>.ppm.
  bool WaitForScreen(const WindowInfo& window, Shot& shot, const std::function<bool(const Shot&)>& look,
                     const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(30));
  bool Capture(const WindowInfo& window, Shot& shot);
  void Save(const Shot& shot, const std::string& name) const;

  // xdotool with its arguments on this display; true when it succeeded.
  bool Xdotool(const std::vector<std::string>& args);
  void Focus(const WindowInfo& window);
  void RequestClose(const WindowInfo& window);
  // Taps `key` until the marker stands at `selection`.
  bool MoveMarker(const WindowInfo& window, const std::string& key, int selection);
  // Clicks the message box's OK button; from the keyboard when the click
  // did not end `game` within a few seconds.
  void CloseMessageBox(const WindowInfo& box, ChildProcess& game);

 private:
  std::filesystem::path artefacts_;
  test_x11::XvfbServer server_;
  std::unique_ptr<test_x11::XConnection> x_;
};

}  // namespace e2e
