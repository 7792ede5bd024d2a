#include "bench/real_window.h"

#include <unistd.h>

#include <cstdlib>

#include "assets/embedded_assets.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/xvfb_server.h"

namespace bench_support {

bool OpenDisplay() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("DISPLAY")) return true;
  static test_x11::XvfbServer server;  // ended when the program ends
  if (server.Start()) return true;
  std::fprintf(stderr, "no DISPLAY, and Xvfb did not start\n");
  return false;
}

platform::Backend& StartGameInWindow() {
  platform::Install(platform::sdl_gl::CreateBackend());
  ResetGameState();
  StartUp(EmbeddedPictures());
  return platform::CurrentBackend();
}

void WindowControls::HoldEnter(bool down) {
  platform::sdl_gl::HoldKey(backend_, platform::KEY_ENTER, down);
}

void WindowControls::SetClock(std::int32_t ms) {
  now_ = ms;
  if (owned_) return;
  platform::sdl_gl::SetClock(backend_, [this] { return now_; });
  owned_ = true;
}

void WindowControls::ReleaseClock() {
  platform::sdl_gl::SetClock(backend_, {});
  owned_ = false;
}

FILE* FiguresOut() {
  const int figures = dup(STDOUT_FILENO);
  if (figures < 0 || !std::freopen("/dev/null", "w", stdout)) return nullptr;
  FILE* stream = fdopen(figures, "w");
  if (stream) setvbuf(stream, nullptr, _IOLBF, 0);  // each figure shows as it comes
  return stream;
}

}  // namespace bench_support
