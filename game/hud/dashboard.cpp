/*
 * Draws the driving screen's instruments: the speed needle and the kph reading, the prompt for the
 * driving state, and the score, next-station and overshoot lines along the right edge. It also
 * draws the doors sliding apart or together while the train stands at a stop. The door position
 * comes from the time passed since game.doorTimer.
 */
#include "game/hud/dashboard.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "game/game_state.h"
#include "game/train/numbers.h"
#include "game/train/player.h"
#include "game/world/map_file.h"

namespace {

// Draws `text` so that it ends at the window's right edge.
void DrawRightAligned(const String& text, float y) {
  const int width = platform::TextWidth(text);
  platform::DrawText(text, static_cast<float>(800 - width), y);
}

}  // namespace

// The needle turns 1.4 degrees a kph from a rest of 240 degrees and wraps past 360: 50 kph gives
// 310, and 100 kph gives 140 - 120 = 20.
float dialAngle(float kph) {
  const float w = 1.4f * kph;
  return w > 120.0f ? w - 120.0f : w + 240.0f;
}

void DrawDashboard() {
  platform::SetColor(255, 255, 255);
  const float speed = game.leadCar ? game.leadCar->speed : 0.0f;

  // 302.4 = 1.4 degrees a kph times 216 kph per unit a tick.
  const float w = 302.4f * speed;
  const float angle = w > 120.0f ? w - 120.0f : w + 240.0f;

  platform::DrawImage(game.speedPanel, 660.0f, 485.0f);

  // The angle is measured clockwise from straight up, with y growing downward. A 50-pixel needle
  // from (725, 550) is drawn twice, one pixel apart.
  const double r = static_cast<double>(angle) * std::numbers::pi / 180.0;
  const float ex = static_cast<float>(725.0 + 50.0 * std::sin(r));
  const float ey = static_cast<float>(550.0 - 50.0 * std::cos(r));
  platform::DrawLine(725.0f, 550.0f, ex, ey, true);
  platform::DrawLine(726.0f, 550.0f, ex + 1.0f, ey, true);

  const float kph = 216.0f * speed;
  // Truncated, with a runaway speed held to the ends of the whole-number range.
  platform::DrawText(platform::IntToText(train::TruncToInt(kph)), 709.0f, 558.0f);
  platform::DrawText("kph", 709.0f, 574.0f);

  // State 5 shows the same prompts as state 1, and states 2 to 4 show the stop message.
  switch (game.trainState) {
    case 0:
      platform::DrawText("Enter to accelerate...", 10.0f, 584.0f);
      break;
    case 1:
    case 5:
      if (game.enterHeld == 1) {
        platform::DrawText("Yellow signal! You should brake!", 10.0f, 568.0f);
        platform::DrawText("Release Enter to stop accelerating", 10.0f, 584.0f);
      } else {
        platform::DrawText("Enter to brake...", 10.0f, 584.0f);
      }
      break;
    case 2:
    case 3:
    case 4:
      platform::DrawText(game.stopMessage, 10.0f, 584.0f);
      break;
    default:
      break;
  }

  // Three lines at the right edge, 16 pixels apart.
  DrawRightAligned(platform::IntToText(game.score) + " points", 0.0f);
  DrawRightAligned("Next station " + game.nextStation, 16.0f);
  if (!game.overshootMessage.empty()) DrawRightAligned(game.overshootMessage, 32.0f);
}

void DrawDoors() {
  platform::SetColor(255, 255, 255);
  std::int32_t xl = 0;
  std::int32_t xr = 0;
  // The difference of two clock readings wraps like the clock itself.
  const auto elapsed = [] { return WrapSub(platform::Millisecs(), game.doorTimer); };
  switch (game.trainState) {
    case 2: {
      const std::int32_t e = elapsed();
      // Opening moves each door one pixel outward every 100 ms: at 1500 ms, xl is 185 and xr is
      // 311. At 3000 ms they reach 170 and 326, where they stay.
      if (e >= 3100) {
        xl = 170;
        xr = 326;
      } else {
        const std::int32_t k = e / 100;
        xl = 200 - k;
        xr = 296 + k;
      }
      break;
    }
    // Closing is the same motion in reverse, back to 200 and 296.
    case 3: {
      const std::int32_t e = elapsed();
      if (e >= 3100) {
        xl = 200;
        xr = 296;
      } else {
        const std::int32_t k = e / 100;
        xl = 170 + k;
        xr = 326 - k;
      }
      break;
    }
    case 4:
      xl = 200;
      xr = 296;
      break;
    // No other state draws the doors.
    default:
      return;
  }
  platform::DrawImage(game.doorLeft, static_cast<float>(xl), 300.0f);
  platform::DrawImage(game.doorRight, static_cast<float>(xr), 300.0f);
}
