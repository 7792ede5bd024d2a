// What the measured runs in the real window share: a display to open it on,
// the game started in it, and a journey's controls through the backend's
// test hooks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/journey.h"
#include "platform/platform.h"

namespace bench_support {

// A display for the real window: DISPLAY when set, else a private Xvfb that
// lives as long as the program (and is DISPLAY for the processes it starts);
// the dummy audio driver unless SDL_AUDIODRIVER names one. Fails the run
// (bench/failing.h) when there is none.
void OpenDisplay();

// Installs the real backend, its message boxes said on standard error, and
// starts the game in it (a fresh game state, the embedded pictures). When
// start-up fails, the game ends the run through platform::End, as it ends
// the program. Returns the installed backend.
platform::Backend& StartGameInWindow();

// ENTER held in the window's key state; the backend's clock set to the
// driver's reading.
class WindowControls final : public JourneyControls {
 public:
  explicit WindowControls(platform::Backend& backend) : backend_(backend) {}
  void HoldEnter(bool down) override;
  void SetClock(std::int32_t ms) override;
  void ReleaseClock() override;

 private:
  platform::Backend& backend_;
  std::int32_t now_ = 0;
  bool owned_ = false;
};

// Writes a frame read back from the window (RGBA) into the file at `path`;
// fails the run when there is no frame or it cannot be written.
void WriteFrame(const std::string& path, const std::vector<std::uint8_t>& pixels);

// The game prints its debug lines on standard output: they go to /dev/null
// from now on, and the figures to the stream returned, which writes where
// standard output went before. Fails the run when that cannot be done.
FILE* FiguresOut();

}  // namespace bench_support
