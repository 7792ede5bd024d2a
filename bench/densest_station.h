// Finds the station whose view holds the most map items, and puts the train
// there, for measuring the driving screen where it is heaviest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "game/world/tile.h"

namespace bench_support {

// The items of the tiles drawn with the camera centred on (x, y).
inline std::size_t ItemsInView(float x, float y) {
  const auto left = static_cast<std::int64_t>(x) - TTile::kViewWidth / 2;
  const auto top = static_cast<std::int64_t>(y) - TTile::kViewHeight / 2;
  std::size_t items = 0;
  for (const auto& tile : TTile::list) {
    if (!tile->Reaches(left, top, TTile::kViewWidth, TTile::kViewHeight)) continue;
    items += tile->bottomPolygons.size() + tile->roads.size() + tile->rails.size() +
             tile->rivers.size() + tile->polygons.size() + tile->objects.size() +
             tile->topObjects.size() + tile->tunnelObjects.size();
  }
  return items;
}

// The stop point with the most items in view, or null when there is none.
inline std::shared_ptr<TNode> DensestStation(std::size_t& items) {
  std::shared_ptr<TNode> best;
  items = 0;
  for (const auto& node : TNode::list) {
    if (node->special != kStopPoint && node->special != kServedStop) continue;
    const std::size_t n = ItemsInView(node->coord->x, node->coord->y);
    if (!best || n > items) {
      best = node;
      items = n;
    }
  }
  return best;
}

// Moves the six cars onto the node, with the camera following the lead car.
inline void PlaceTrainAt(const TNode& node) {
  auto place = [&](const std::shared_ptr<TPlayer>& car) {
    if (!car) return;
    car->coord->x = node.coord->x;
    car->coord->y = node.coord->y;
    car->coord->angle = node.coord->angle;
  };
  place(game.leadCar);
  for (const auto& car : game.cars) place(car);
  game.cameraX = static_cast<std::int32_t>(node.coord->x - 400.0f);
  game.cameraY = static_cast<std::int32_t>(node.coord->y - 300.0f);
}

}  // namespace bench_support
