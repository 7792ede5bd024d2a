// Where a road may pass water and track.
//
// A bridge: deck pieces standing whole in the tile before a tile edge, and the
// road over them as one straight line that starts in the tile after the edge.
// The game draws a tile's roads before its objects, and a later tile over an
// earlier one; the bridges make their tiles first (they lead the first object
// file, tiles in Tile order), so the water lies under the deck and the road
// over it.
//
// A level crossing: square to the rails, clear of stations and water, within
// one tile, so that the rails are drawn over the road.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/map/layers.h"
#include "tools/map/rail_index.h"

namespace map {

enum class Way : std::uint8_t { Open, Water, Track, Blocked };

// A road's path in samples about 2 units apart, and what lies under each.
struct RoadSamples {
  const std::vector<Vec2>& at;
  const std::vector<Way>& way;
};

struct BridgeFit {
  std::size_t keepTo;    // the road before the bridge ends at this sample
  std::size_t resumeAt;  // and goes on after it from this one
  Vec2 from, to;         // the road over the bridge, `from` in the later tile
  std::vector<PlacedObject> pieces;
  std::vector<std::vector<Vec2>> footprint;  // of the pieces, to keep other roads off
};

// A bridge over the water samples first..last, the road's run of open samples
// having begun at `runStart`; none where no tile edge lies near enough.
std::optional<BridgeFit> FitBridge(const MapBuild& b, const RoadSamples& road, std::size_t runStart,
                                   std::size_t first, std::size_t last);

struct LevelCrossing {
  Vec2 a, c;  // the road's centre from one side of the track to the other
  double halfWidth;
};

// A level crossing over the track samples first..last, or none.
std::optional<LevelCrossing> FitLevelCrossing(const MapBuild& b, const RailIndex& rails, const RoadSamples& road,
                                              std::size_t runStart, std::size_t first, std::size_t last,
                                              double width);

// Takes the sleepers off the road at each crossing, so that the road shows
// between the rails.
void ClearSleepers(MapContent& map, const std::vector<LevelCrossing>& crossings);

}  // namespace map
