/*
 * Drives the game from outside by writing ENTER and the clock into the headless backend, then
 * stepping UpdateGame until the title screen returns.
 */
#include "bench/journey.h"

#include <string>

#include "bench/failing.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "platform/platform.h"

namespace bench_support {

void HeadlessControls::HoldEnter(bool down) { backend_.keys[platform::KEY_ENTER] = down; }

void HeadlessControls::SetClock(std::int32_t ms) { backend_.now = ms; }

long DriveJourney(JourneyControls& controls, long every, const std::function<void(long tick)>& onFrame) {
  constexpr std::int32_t kTickMs = 10;
  constexpr long kMostTicks = 1'000'000;  // a journey that never ends is cut off
  std::int32_t now = platform::Millisecs();
  controls.HoldEnter(true);
  long tick = 0;
  while (game.showTitle == 0 && tick < kMostTicks) {
    // Stepping through unsigned wraps like a 32-bit clock: 2147483645 plus 10 reads -2147483641,
    // with no signed overflow.
    now = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + kTickMs);  // wraps as the clock does
    controls.SetClock(now);
    UpdateGame();
    // With every 5, onFrame sees ticks 5, 10 and 15; the tick that brings the title back draws
    // nothing.
    if (++tick % every == 0 && game.showTitle == 0) onFrame(tick);
  }
  controls.HoldEnter(false);
  controls.ReleaseClock();
  if (game.showTitle == 0)
    Fail("the journey did not reach the end of the line in " + std::to_string(kMostTicks) + " ticks");
  return tick;
}

}  // namespace bench_support
