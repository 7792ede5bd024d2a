// Everything the map files hold, in design units, before writing.
#pragma once

#include <vector>

#include "tools/map/geometry.h"
#include "tools/map/map_writer.h"

namespace map {

struct MapContent {
  std::vector<Polyline> roads, rails, rivers;
  std::vector<std::vector<Vec2>> platforms, underground, water;
  std::vector<PlacedObject> houses;   // "houses_2.csv": buildings
  std::vector<PlacedObject> objects;  // "objects.txt": everything else placed
  // Road bridges, written first of all placed pictures so that each one's tile
  // is made before the tile of the road over it; and the road over each
  // bridge, whole lines that start in that later tile.
  std::vector<PlacedObject> bridges;
  std::vector<Polyline> bridgeRoads;
};

}  // namespace map
