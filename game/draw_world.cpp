#include "game/draw_world.h"

#include "game/game_state.h"
#include "game/static_scene.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "game/world/tile.h"

namespace {

struct SignalLook {
  int red, green, blue;  // the circle
  bool dot;              // a yellow dot on the node
  int picture;           // index into signalImages
};

// The look of a node's signal by its special code; false for codes that show
// nothing (tunnel ends and unknown codes).
bool LookOf(std::int32_t code, SignalLook& look) {
  switch (code) {
    case kYellowSignal: look = {255, 255, 255, false, 1}; return true;
    case kStopPoint: look = {255, 0, 0, true, 0}; return true;
    case kServedStop: look = {0, 255, 255, false, 2}; return true;
    case kEndOfLine: look = {255, 0, 0, true, 0}; return true;
    case kOvershotStop: look = {255, 128, 128, false, 0}; return true;
    default: return false;
  }
}

// The grey of the tunnel tint: 225 at level 1 down to 65 at level 9.
int TunnelGrey() { return 245 - 20 * game.darkness; }

void DrawSignals() {
  const float camX = static_cast<float>(game.cameraX);
  const float camY = static_cast<float>(game.cameraY);
  for (const auto& node : TNode::specialNodes) {
    if (!node) continue;
    platform::SetAlpha(0.2f);
    platform::SetRotation(0.0f);
    SignalLook look;
    if (!LookOf(node->special, look)) continue;
    const float x = node->coord->x - camX;
    const float y = node->coord->y - camY;
    platform::SetColor(look.red, look.green, look.blue);
    platform::DrawOval(x - 25.0f, y - 25.0f, 50.0f, 50.0f);
    if (look.dot) {
      platform::SetAlpha(0.5f);
      platform::SetColor(255, 255, 0);
      platform::DrawOval(x - 2.0f, y - 2.0f, 4.0f, 4.0f);
    }
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1.0f);
    platform::DrawImage(game.signalImages[look.picture], x - 10.0f, y - 60.0f);
  }
}

// The background and the bottom layer as seen from `view`. The layers read
// the camera and the darkness from the game state, so the view stands in for
// them while it is drawn.
void DrawStaticPart(const platform::StaticView& view) {
  struct Restore {
    std::int32_t cameraX = game.cameraX, cameraY = game.cameraY, darkness = game.darkness;
    ~Restore() {
      game.cameraX = cameraX;
      game.cameraY = cameraY;
      game.darkness = darkness;
    }
  } restore;
  game.cameraX = view.cameraX;
  game.cameraY = view.cameraY;
  game.darkness = view.darkness;

  // In daylight no colour is set: the passes before leave white in force.
  if (game.darkness > 0) {
    const int g = TunnelGrey();
    platform::SetColor(g, g, g);
  }
  platform::TileImage(game.grass, -static_cast<float>(game.cameraX),
                      -static_cast<float>(game.cameraY));

  // A drawing of part of the window leaves out the tiles that cannot reach it.
  if (view.width <= 0 || view.height <= 0) {
    TTile::DrawBottomLayer();
    return;
  }
  const std::int64_t left = std::int64_t{view.cameraX} + view.left;
  const std::int64_t top = std::int64_t{view.cameraY} + view.top;
  TTile::DrawBottomLayer([&](const TTile& tile) {
    return tile.Reaches(left, top, view.width, view.height);
  });
}

}  // namespace

void DrawWorld() {
  platform::DrawStatic(StaticKeyNow(), DrawStaticPart);

  if (game.leadCar) game.leadCar->Draw();
  for (const auto& car : game.cars)
    if (car) car->Draw();

  TTile::DrawTopLayer();

  DrawSignals();

  platform::SetColor(255, 255, 255);
  if (game.darkness > 0) {
    const int g = TunnelGrey();
    platform::SetColor(g, g, g);
  }
  platform::SetAlpha(1.0f);
}
