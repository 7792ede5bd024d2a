#include <SDL2/SDL.h>

#include <filesystem>

#include "platform/sdl_gl/sdl_gl.h"

namespace platform::sdl_gl {

void ChangeToExecutableFolder() {
  // The data files sit beside the executable, so the game runs from any folder.
  char* base = SDL_GetBasePath();
  if (!base) return;
  std::error_code error;
  std::filesystem::current_path(std::filesystem::path(base), error);
  SDL_free(base);
}

}  // namespace platform::sdl_gl
