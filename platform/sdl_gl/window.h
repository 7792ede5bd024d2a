// The SDL window with its OpenGL context, its events, the keyboard and the clock.
#pragma once

#include <cstdint>
#include <set>
#include <string>

struct SDL_Window;

namespace platform::sdl_gl {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a fixed-size window centred on the desktop, with a current GL
  // context that presents without waiting for the vertical blank. False when
  // no window could be made (no display, no GL).
  bool Open(int width, int height, const std::string& title);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Handle() const { return window_; }

  void Swap();

  // Handles pending events; a quit or a window close sets the close request.
  void Pump();
  // Whether a key is held, by the game's virtual-key code.
  bool KeyDown(int virtualKey);
  // Holds a key down whatever the keyboard does, until let go (a test hook).
  void Hold(int virtualKey, bool down);
  bool TakeCloseRequest();

  // Milliseconds since the system started, as a wrapping signed 32-bit count.
  static std::int32_t Millisecs();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool closeRequested_ = false;
  std::set<int> held_;  // keys held by Hold
};

}  // namespace platform::sdl_gl
