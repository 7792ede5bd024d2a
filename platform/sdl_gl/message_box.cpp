#include "platform/sdl_gl/message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace platform::sdl_gl {

void ShowInformation(SDL_Window* parent, const std::string& caption, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), parent) ==
      0)
    return;
  // No display could show it (no X server, or no fonts for the box): the
  // message still reaches the player.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace platform::sdl_gl
