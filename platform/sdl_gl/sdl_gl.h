// The real backend: an SDL2 window with an OpenGL drawing layer, libpng
// pictures, FreeType text, Vorbis sounds, the keyboard, the clock and the
// message box. The program entry installs it with platform::Install.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform::sdl_gl {

std::unique_ptr<platform::Backend> CreateBackend();

// Makes the executable's folder the working folder.
void ChangeToExecutableFolder();

}  // namespace platform::sdl_gl
