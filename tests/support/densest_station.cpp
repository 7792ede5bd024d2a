/*
 * Finds the stop with the most map items on screen and moves the train there. ItemsInView turns a
 * position into the view's top-left corner through TPlayer::CameraOn and sums the item counts of
 * the tiles that reach that view. DensestStation scores each stop with it, and PlaceTrainAt puts
 * the cars and the camera on the winner.
 */
#include "tests/support/densest_station.h"

#include <cstdint>

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/tile.h"

namespace test_map {

std::size_t ItemsInView(float x, float y) {
  std::int32_t left = 0, top = 0;
  TPlayer::CameraOn(x, y, left, top);
  std::size_t items = 0;
  for (const auto& tile : TTile::list)
    if (tile->Reaches(left, top, TTile::kViewWidth, TTile::kViewHeight)) items += tile->ItemCount();
  return items;
}

std::shared_ptr<TNode> DensestStation(std::size_t& items) {
  std::shared_ptr<TNode> best;
  items = 0;
  for (const auto& node : TNode::list) {
    if (node->special != kStopPoint && node->special != kServedStop) continue;
    const std::size_t n = ItemsInView(node->coord->x, node->coord->y);
    // The first stop is kept even with 0 items, and a tie keeps the earlier stop, since only a
    // strictly larger count replaces it.
    if (!best || n > items) {
      best = node;
      items = n;
    }
  }
  return best;
}

void PlaceTrainAt(const TNode& node) {
  auto place = [&](const std::shared_ptr<TPlayer>& car) {
    if (!car) return;
    car->coord->x = node.coord->x;
    car->coord->y = node.coord->y;
    car->coord->angle = node.coord->angle;
  };
  place(game.leadCar);
  for (const auto& car : game.cars) place(car);
  // Runs after the cars are placed, so the camera lands on the lead car's new position.
  if (game.leadCar) game.leadCar->CameraOn(game.cameraX, game.cameraY);
}

}  // namespace test_map
