/*
 * Gets the real window ready for measured runs: a display and audio driver in the environment, the
 * SDL/GL backend with the game started in it, journey controls that act through the backend's test
 * hooks, and two outputs, frame files and a figures stream split off standard output.
 * WindowControls keeps the clock reading in now_, which the installed hook reads back on every
 * query.
 */
#include "bench/real_window.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/embedded_assets.h"
#include "bench/failing.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/xvfb_server.h"

namespace bench_support {

void OpenDisplay() {
  // The last argument 0 keeps an SDL_AUDIODRIVER already set; only an unset one becomes dummy.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("DISPLAY")) return;
  // Static, so the server outlives this call and ends with the program.
  static test_x11::XvfbServer server;  // ended when the program ends
  if (!server.Start()) Fail("no DISPLAY, and Xvfb did not start");
}

platform::Backend& StartGameInWindow() {
  platform::Install(platform::sdl_gl::CreateBackend());
  // Only the message's text is passed on; the title is dropped.
  platform::sdl_gl::SetMessageBox(platform::CurrentBackend(),
                                  [](const std::string&, const std::string& text) {
                                    SayGameMessage(text);
                                  });
  ResetGameState();
  StartUp(EmbeddedPictures());
  return platform::CurrentBackend();
}

void WindowControls::HoldEnter(bool down) {
  platform::sdl_gl::HoldKey(backend_, platform::KEY_ENTER, down);
}

// Each call moves the reading; the hook, which reads now_ through `this`, is installed only on the
// first call after construction or ReleaseClock.
void WindowControls::SetClock(std::int32_t ms) {
  now_ = ms;
  if (owned_) return;
  platform::sdl_gl::SetClock(backend_, [this] { return now_; });
  owned_ = true;
}

void WindowControls::ReleaseClock() {
  // An empty function clears the hook, and owned_ false lets the next SetClock install it again.
  platform::sdl_gl::SetClock(backend_, {});
  owned_ = false;
}

void WriteFrame(const std::string& path, const std::vector<std::uint8_t>& pixels) {
  if (pixels.empty()) Fail("no frame was read back for " + path);
  FILE* file = std::fopen(path.c_str(), "wb");
  // written holds only if the file opened and every byte went out; the close is still checked, as
  // buffered bytes can fail there.
  const bool written = file && std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  if ((file && std::fclose(file) != 0) || !written) Fail("could not write " + path);
}

FILE* FiguresOut() {
  // The duplicate keeps standard output's old target after freopen points stdout at /dev/null.
  const int figures = dup(STDOUT_FILENO);
  FILE* stream = figures < 0 ? nullptr : fdopen(figures, "w");
  if (!stream || !std::freopen("/dev/null", "w", stdout))
    Fail("standard output could not be kept for the figures");
  setvbuf(stream, nullptr, _IOLBF, 0);  // each figure shows as it comes
  return stream;
}

}  // namespace bench_support
