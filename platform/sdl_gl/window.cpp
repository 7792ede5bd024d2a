#include "platform/sdl_gl/window.h"

#include <SDL2/SDL.h>

#include <time.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

namespace platform::sdl_gl {
namespace {

// Drivers that show nothing: the game would run unseen, with no key to end it.
bool ShowsNoWindow(const char* driver) {
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (SDL_strcasecmp(driver, unseen) == 0) return true;
  return false;
}

// Where the drivers looked for a display.
std::string DisplaysNamed() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = SDL_getenv(variable);
    named += (named.empty() ? "" : ", ") + std::string(variable) +
             (value && *value ? std::string("=") + value : " is not set");
  }
  return named;
}

// The video subsystem starts with the first window and stays up until the
// process ends: shutting it down unloads the GL driver, which gains nothing
// just before the exit and strands the driver's own memory. Unless
// SDL_VIDEODRIVER names the drivers, only those that show a window are tried,
// in SDL's order; `why` gathers the refusal of each.
bool StartVideo(std::string& why) {
  static bool started = false;
  if (started) return true;
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named && *named) {
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) why = std::string("SDL_VIDEODRIVER=") + named + ": " + SDL_GetError();
    return started;
  }
  for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!driver || ShowsNoWindow(driver)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) why += (why.empty() ? "" : "; ") + std::string(driver) + ": " + SDL_GetError();
  }
  if (!started) why = DisplaysNamed() + (why.empty() ? "" : "; " + why);
  return started;
}

}  // namespace

Window::~Window() { Close(); }

bool Window::Open(int width, int height, const std::string& title) {
  if (window_) return true;
  std::string why;
  if (!StartVideo(why)) {
    std::fprintf(stderr, "%s: no display could be opened (%s)\n", title.c_str(), why.c_str());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // A fixed-size window has a title bar, a close and a minimise button.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!window_ || !context_) {
    std::fprintf(stderr, "Cannot open the window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(0);
  closeRequested_ = false;
  return true;
}

void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::Pump() {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
      closeRequested_ = true;
  }
}

bool Window::KeyDown(int virtualKey) {
  Pump();
  if (!window_) return false;
  if (held_.count(virtualKey)) return true;
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  switch (virtualKey) {
    case KEY_ENTER:
      return held[SDL_SCANCODE_RETURN] || held[SDL_SCANCODE_KP_ENTER];
    case KEY_ESCAPE:
      return held[SDL_SCANCODE_ESCAPE];
    case KEY_UP:
      return held[SDL_SCANCODE_UP];
    case KEY_DOWN:
      return held[SDL_SCANCODE_DOWN];
    default:
      return false;
  }
}

void Window::Hold(int virtualKey, bool down) {
  if (down)
    held_.insert(virtualKey);
  else
    held_.erase(virtualKey);
}

bool Window::TakeCloseRequest() {
  Pump();
  const bool requested = closeRequested_;
  closeRequested_ = false;
  return requested;
}

std::int32_t Window::Millisecs() {
  // Counted from the system's start, not the program's: the boot-time clock
  // is the uptime, time spent suspended included. It wraps into the signed
  // range like a 32-bit millisecond clock.
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace platform::sdl_gl
