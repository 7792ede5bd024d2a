// The station where the driving screen is heaviest, for the benchmarks and
// the real-window tests that measure or check it there.
#pragma once

#include <cstddef>
#include <memory>

#include "game/world/node.h"

namespace test_map {

// The map items of the tiles drawn with the lead car standing at (x, y).
std::size_t ItemsInView(float x, float y);

// The stop point with the most map items in view, or null when the line has
// none; `items` gets its count.
std::shared_ptr<TNode> DensestStation(std::size_t& items);

// Moves the six cars onto the node, with the camera on the lead car.
void PlaceTrainAt(const TNode& node);

}  // namespace test_map
