// The program entry: the real backend, start-up and the main loop.
#include "assets/embedded_assets.h"
#include "game/startup.h"
#include "platform/platform.h"
#include "platform/sdl_gl/sdl_gl.h"

int main() {
  // The data files sit beside the executable, whatever the current folder.
  platform::sdl_gl::ChangeToExecutableFolder();
  platform::Install(platform::sdl_gl::CreateBackend());

  int exitCode = 0;
  try {
    RunGame(EmbeddedPictures());
  } catch (const platform::ProgramEnd& end) {
    // ESC, "Exit" or a load failure ended the program from inside a tick (0),
    // or no window could be opened (not 0).
    exitCode = end.exitCode;
  }
  platform::CloseGraphics();
  return exitCode;
}
