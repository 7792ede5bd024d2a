// The steps that fill the map, in the order the generator runs them: each
// marks the ground it takes so that the later ones build around it.
#pragma once

#include <vector>

#include "tools/common/rng.h"
#include "tools/line/track.h"
#include "tools/map/map_content.h"
#include "tools/map/map_writer.h"
#include "tools/map/terrain.h"
#include "tools/map/zones.h"

namespace map {

struct RoadPiece {
  Polyline centre;
  double width;
  Land land;
  bool farmTrack;
};

struct MapBuild {
  const line::Track& track;
  Terrain& terrain;
  MapContent& map;
  const Frame& frame;  // where the game's tiles lie
  gen::Rng rng;
  std::vector<Polyline> railCentres;  // every drawn track, by its centre
  std::vector<RoadPiece> roads;       // every road piece, by its centre
};

// A point `lateral` to the right of the line's node line at `chainage`.
Vec2 LinePoint(const line::Track& track, double chainage, double lateral);
double LineHeading(const line::Track& track, double chainage);  // radians

void LayRails(MapBuild& b);        // the line, the yards and the other lines
void BuildStations(MapBuild& b);   // platforms, station buildings, canopies
void BuildTunnel(MapBuild& b);     // portals, covers, walls, lamps, halls
void ReserveCountryRoad(MapBuild& b);  // the ground of the road beside the line
void LayWater(MapBuild& b);        // rivers, lakes, streams and rail bridges
void LayRoads(MapBuild& b);        // streets, roads, farm tracks, road bridges, level crossings
void PlaceBuildings(MapBuild& b);  // houses along the roads, turned to face them
void PlaceCountryside(MapBuild& b);  // fields, woods, trees, boats

}  // namespace map
