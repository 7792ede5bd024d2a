// How a measuring program fails: with what happened on standard error and
// exit code 1 when its run could not be done (2, from bench/options.h, when
// its command line is wrong), never with a figure it did not measure, and
// never with a message box that waits for a click nobody will give.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/startup.h"
#include "platform/headless/headless.h"

namespace bench_support {

// Thrown by Fail, caught by Guarded.
struct RunFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Ends the run with `why` (through Guarded, which says it).
[[noreturn]] void Fail(const std::string& why);

// "program: why" on standard error.
void SayWhy(const std::string& why);

// Runs the program's work and returns its exit code; 1, having said why,
// when it failed, when the game ended the run (a map file it could not read,
// a window that did not open) or when an exception escaped. The installed
// backend is let go of in every case, while the display still lives.
int Guarded(const std::function<int()>& work);

// What happened, for a failure's message: the game ending the run, or any
// exception in flight; call it inside a catch block.
std::string WhatEnded();

// The headless backend installed for a measuring run: draws counted, not
// kept, and the game's message boxes said on standard error.
platform::headless::HeadlessBackend& InstallMeasuringHeadless();
// That backend installed and the game started on it (a fresh game state).
platform::headless::HeadlessBackend& StartHeadlessGame(
    const std::vector<EmbeddedPicture>& pictures = {});

// The game's message, said on standard error instead of shown in a box.
void SayGameMessage(const std::string& text);

// Starts a journey on the installed backend; fails when the game refuses it.
void StartMeasuredJourney();

}  // namespace bench_support
