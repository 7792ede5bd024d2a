// The modal information box, with standard error where no box can be shown.
#pragma once

#include <string>

struct SDL_Window;

namespace platform::sdl_gl {

// Shows the box in front of `parent` (may be null) and returns once it is closed.
void ShowInformation(SDL_Window* parent, const std::string& caption, const std::string& text);

}  // namespace platform::sdl_gl
