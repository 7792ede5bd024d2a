/*
 * Turns the driving screen into plain data and back, and finds the view that costs the most to
 * draw. CaptureView copies the camera, darkness, lead-car speed, next station and each car's
 * position out of the global game state. ApplyView writes the same fields back and holds the
 * tunnel fade at zero. CostliestView drives a headless journey, counts the platform draws of one
 * frame at each tick it is handed, and keeps the view of the frame with the most draws, named
 * after its nearest stop point.
 */
#include "bench/view.h"

#include <cstdio>

#include "bench/failing.h"
#include "bench/journey.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "platform/headless/headless.h"

namespace bench_support {
namespace {

// Index 0 is the lead car and index i maps to game.cars[i - 1], so view car 3 is game.cars[2]; the
// pointer may be null, which callers check.
TPlayer* CarAt(std::size_t i) { return i == 0 ? game.leadCar.get() : game.cars[i - 1].get(); }

// The name of the stop point nearest the lead car.
std::string NearestStation(const View& view) {
  // Squared distances are compared because they order the nodes the same as true distances. Null
  // nodes and anything but the three stop kinds are skipped, and an empty name comes back when
  // none is found.
  const double cx = view.cars[0].x, cy = view.cars[0].y;
  const TNode* nearest = nullptr;
  double best = 0.0;
  for (const auto& node : TNode::specialNodes) {
    if (!node || (node->special != kStopPoint && node->special != kServedStop &&
                  node->special != kOvershotStop))
      continue;
    const double dx = node->coord->x - cx, dy = node->coord->y - cy;
    // The first candidate is always taken; on a tie the earlier node stays.
    if (!nearest || dx * dx + dy * dy < best) {
      nearest = node.get();
      best = dx * dx + dy * dy;
    }
  }
  return nearest ? TNode::GetStationName(nearest) : std::string();
}

}  // namespace

View CaptureView() {
  View view;
  view.cameraX = game.cameraX;
  view.cameraY = game.cameraY;
  view.darkness = game.darkness;
  view.speed = game.leadCar ? game.leadCar->speed : 0.0f;
  view.nextStation = game.nextStation;
  for (std::size_t i = 0; i < view.cars.size(); ++i) {
    // A car that is missing or has no coordinate keeps the zeros of a fresh View.
    if (const TPlayer* car = CarAt(i); car && car->coord)
      view.cars[i] = {car->coord->x, car->coord->y, car->coord->angle};
  }
  return view;
}

void ApplyView(const View& view) {
  game.cameraX = view.cameraX;
  game.cameraY = view.cameraY;
  game.darkness = view.darkness;
  game.tunnelFade = 0;  // hold the darkness while the view is measured
  game.nextStation = view.nextStation;
  if (game.leadCar) game.leadCar->speed = view.speed;
  // Cars without a coordinate are left untouched.
  for (std::size_t i = 0; i < view.cars.size(); ++i) {
    if (TPlayer* car = CarAt(i); car && car->coord) {
      car->coord->x = view.cars[i].x;
      car->coord->y = view.cars[i].y;
      car->coord->angle = view.cars[i].angle;
    }
  }
}

View CostliestView(long every) {
  auto& backend = StartHeadlessGame();
  StartMeasuredJourney();
  View best;
  HeadlessControls controls(backend);
  DriveJourney(controls, every, [&](long tick) {
    // The count is cleared before each DrawGame, so it covers that one frame only.
    backend.drawCount = 0;
    DrawGame();
    // Because best starts at zero draws and the test is strict, a frame with no draws is never
    // kept, and of equal frames the earliest wins.
    if (backend.drawCount > best.draws) {
      best = CaptureView();
      best.tick = tick;
      best.draws = backend.drawCount;
      best.nearStation = NearestStation(best);
    }
  });
  if (best.draws == 0) Fail("no frame of the journey drew anything");
  return best;
}

std::string Describe(const View& view) {
  char text[256];
  std::snprintf(text, sizeof text, "near %s: camera (%d, %d), darkness %d, %zu draws, tick %ld",
                view.nearStation.c_str(), view.cameraX, view.cameraY, view.darkness, view.draws,
                view.tick);
  return text;
}

}  // namespace bench_support
