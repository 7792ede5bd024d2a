// What the fuzz targets share: a private game folder to write the input
// into, a fresh game on the headless backend, and a journey started, driven
// and drawn the way the game does it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/headless.h"

// A broken promise of the code under test: the fuzzer reports it as a crash.
#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (false)

namespace fuzz {

// A folder of this process's own, made once and the working folder from
// then on, holding every map file a journey reads: a short rail line near
// the origin of the shipped map (a stop point, a tunnel, the end of the
// line) and the rest empty. It is removed when the process ends.
void EnterGameFolder();
void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size);
void WriteFile(const std::string& name, const std::string& text);

// One run of a target: a new program on the headless backend (recording
// nothing) in the game folder. At its end everything the run made is let
// go, so the fuzzer's leak check finds all of the run's memory freed.
class GameRun {
 public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  platform::headless::HeadlessBackend& backend;
};

// Starts a journey on the files of the game folder; false when the journey
// was refused or a load failure ended the program.
bool StartJourney();

// Runs driving ticks 10 ms apart (ENTER held, let go and held again, as a
// driver does), drawing a frame now and then; stops when the program ends.
void Drive(platform::headless::HeadlessBackend& backend, int ticks);

// One frame of the driving screen with the window's top-left corner at (x, y).
void DrawFrameAt(float x, float y);

}  // namespace fuzz
