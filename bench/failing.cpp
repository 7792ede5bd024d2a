/*
 * Fail throws RunFailed, and Guarded catches it or any other exception. Guarded has WhatEnded name
 * the exception by rethrowing the one in flight, writes that to standard error and returns 1. The
 * headless helpers send the game's message boxes to the same output. StartMeasuredJourney takes a
 * title screen that is still showing after StartJourney as a refusal.
 */
#include "bench/failing.h"

#include <errno.h>

#include <cstdio>
#include <exception>

#include "game/game_state.h"
#include "game/title.h"
#include "platform/platform.h"

namespace bench_support {

void SayWhy(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
}

void Fail(const std::string& why) { throw RunFailed(why); }

std::string WhatEnded() {
  try {
    // Rethrows the exception being handled; with no exception being handled, `throw;` calls
    // std::terminate, hence the rule to call this inside a catch block.
    throw;
  } catch (const RunFailed& failed) {
    return failed.what();
  } catch (const platform::ProgramEnd& end) {
    return "the game ended the run (its exit code " + std::to_string(end.exitCode) + ")";
  } catch (const std::exception& error) {
    return std::string("stopped by an exception: ") + error.what();
  } catch (...) {
    return "stopped by an exception of an unknown kind";
  }
}

int Guarded(const std::function<int()>& work) {
  // Stays 1 when `work` throws, since the assignment never completes.
  int status = 1;
  try {
    status = work();
  } catch (...) {
    SayWhy(WhatEnded());
  }
  platform::Install(nullptr);  // closes the window while its display lives
  return status;
}

void SayGameMessage(const std::string& text) { SayWhy("the game's message: " + text); }

platform::headless::HeadlessBackend& InstallMeasuringHeadless() {
  auto& backend = platform::headless::InstallHeadless();
  backend.recordDraws = false;
  backend.onMessageBox = [](platform::headless::HeadlessBackend&, const std::string& text) {
    SayGameMessage(text);
  };
  return backend;
}

platform::headless::HeadlessBackend& StartHeadlessGame(
    const std::vector<EmbeddedPicture>& pictures) {
  auto& backend = InstallMeasuringHeadless();
  ResetGameState();
  StartUp(pictures);
  return backend;
}

void StartMeasuredJourney() {
  StartJourney();
  if (game.showTitle != 0) Fail("the game refused the journey (its message says why)");
}

}  // namespace bench_support
