/*
 * Shared timing helpers: sorting figures into a spread or a quantile, and drawing one game frame
 * or the bare floor frame through the platform calls.
 */
#include "bench/measures.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/loop.h"
#include "platform/platform.h"

namespace bench_support {

Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  // For an even count the median is the upper middle: of 4 values it takes the third.
  return {values.front(), values[values.size() / 2], values.back()};
}

double MsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Rounds to the nearest index: q 0.5 over 4 values gives 1.5 + 0.5, index 2, the third value.
  const std::size_t at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void FloorFrame() {
  // Saved so the colour and alpha set here can be put back for the game's own frames.
  const platform::DrawState before = platform::CurrentDrawState();
  platform::Cls();
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1.0f);
  platform::TileImage(game.grass, -static_cast<float>(game.cameraX),
                      -static_cast<float>(game.cameraY));
  platform::Flip();
  platform::SetColor(before.red, before.green, before.blue);
  platform::SetAlpha(before.alpha);
}

void GameFrame() {
  platform::Cls();
  DrawGame();
  platform::Flip();
}

}  // namespace bench_support
