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
};

}  // namespace map
