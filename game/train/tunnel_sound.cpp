#include "game/train/tunnel_sound.h"

#include "game/game_state.h"
#include "game/train/numbers.h"
#include "game/train/player.h"
#include "platform/platform.h"

namespace {

// A fade's step and the level it ends at; false when no fade is under way.
bool FadeStep(std::int32_t& step, std::int32_t& endLevel) {
  if (game.tunnelFade == 1) {
    step = 1;
    endLevel = 9;
  } else if (game.tunnelFade == -1) {
    step = -1;
    endLevel = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::int32_t NextDarkness() {
  std::int32_t step, endLevel;
  if (!FadeStep(step, endLevel) || game.darkness == endLevel) return game.darkness;
  return game.darkness + step;
}

void UpdateTunnelFade() {
  std::int32_t step, endLevel;
  if (!FadeStep(step, endLevel)) return;

  if (game.fadeStepTime == 0) game.fadeStepTime = platform::Millisecs();
  // One level at a time, each at least 214 ms after the last.
  if (!(platform::Millisecs() > train::WrapAdd(game.fadeStepTime, 213))) return;
  game.fadeStepTime = platform::Millisecs();
  game.darkness = NextDarkness();
  if (game.darkness == endLevel) {
    game.tunnelFade = 0;
    game.fadeStepTime = 0;
  }
}

void UpdateRunningSounds() {
  const float speed = game.leadCar ? game.leadCar->speed : 0.0f;
  // At rest or crawling both marks move with the clock and nothing plays.
  if (game.nextSound1 <= 0 || !(speed > 0.02f)) {
    const std::int32_t now = platform::Millisecs();
    game.nextSound1 = train::WrapAdd(now, 1000);
    game.nextSound2 = train::WrapAdd(now, 2000);
    return;
  }

  // The rhythm quickens with the speed; the marks advance from the last mark,
  // so a stalled loop catches up one play of each per tick.
  const std::int32_t beat = train::TruncToInt(68.0f - 1000.0f * speed);
  if (platform::Millisecs() > game.nextSound1) {
    platform::Print("sound1");
    platform::PlaySound(game.sound1);
    const std::int32_t before = game.nextSound1;
    const std::int32_t gap = train::TruncToInt(4.0f * (68.0f - 100.0f * speed));
    game.nextSound2 = train::WrapAdd(train::WrapAdd(before, 200), gap);
    game.nextSound1 = train::WrapAdd(train::WrapAdd(before, 1000), beat);
  }
  if (platform::Millisecs() > game.nextSound2) {
    platform::Print("sound2");
    platform::PlaySound(game.sound2);
    game.nextSound1 = train::WrapAdd(train::WrapAdd(game.nextSound1, 1000), beat);
    game.nextSound2 = train::WrapAdd(game.nextSound1, 1000);
  }
}
