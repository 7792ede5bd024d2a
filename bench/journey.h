// The one journey driver of the benchmarks: a journey driven with ENTER held
// from its start to the end of the line, by the game's own tick, as the
// game's loop runs it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/headless/headless.h"

namespace bench_support {

// The installed backend's key state and clock, as a driver reaches them.
class JourneyControls {
 public:
  virtual ~JourneyControls() = default;
  virtual void HoldEnter(bool down) = 0;
  // The clock reads `ms` until the next call; ReleaseClock hands the
  // backend its own clock back.
  virtual void SetClock(std::int32_t ms) = 0;
  virtual void ReleaseClock() = 0;
};

// The headless backend's keys and clock.
class HeadlessControls final : public JourneyControls {
 public:
  explicit HeadlessControls(platform::headless::HeadlessBackend& backend) : backend_(backend) {}
  void HoldEnter(bool down) override;
  void SetClock(std::int32_t ms) override;
  void ReleaseClock() override {}  // the headless clock is always the caller's

 private:
  platform::headless::HeadlessBackend& backend_;
};

// Drives the started journey with ENTER held until the title screen is back
// (the end of the line): one game tick (UpdateGame) for every 10 ms of a clock
// that runs on from where it stood, so fades and door waits step as at 100
// ticks a second. `onFrame(tick)` is called after every `every`-th tick while
// the driving screen is shown; it draws the frame. Returns the ticks run;
// fails the run (bench/failing.h) when the end of the line is not reached.
long DriveJourney(JourneyControls& controls, long every, const std::function<void(long tick)>& onFrame);

}  // namespace bench_support
