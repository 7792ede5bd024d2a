// The country road beside the line, on the side of the stations, crossing the
// line between them. Its path is known before the water is laid, so that the
// rivers and brooks meet it where it can bridge them and the ponds keep off it.
#pragma once

#include <vector>

#include "tools/line/track.h"
#include "tools/map/geometry.h"

namespace map {

struct CountryRoadPath {
  Polyline points;
  std::vector<double> chainage;   // of the line beside each point
  std::vector<double> crossings;  // chainages where it crosses the line
};

constexpr double kCountryRoadWidth = 6;

CountryRoadPath CountryRoad(const line::Track& track);

// Where `line` first crosses the country road; false when it does not.
bool MeetsCountryRoad(const CountryRoadPath& road, const Polyline& line, Vec2& at);

}  // namespace map
