/*
 * Scatters buildings, farmsteads, fields, trees, rocks and boats over the map. Most pieces claim
 * their footprint on the shared terrain grid before they are recorded, so a later piece lands only
 * on ground still free when it runs. PlaceBuildings walks each side of every road and chooses
 * building kinds by weights that depend on the land zone at each plot. PlaceCountryside then lays
 * fields on a coarse jittered grid, trees on a fine grid driven by noise, and boats on wide water.
 * Every choice draws from b.rng, so the order of calls fixes the result for a given seed.
 */
#include <algorithm>
#include <cmath>

#include "tools/common/noise.h"
#include "tools/common/picture_slots.h"
#include "tools/map/layers.h"

namespace map {

namespace {

struct Choice {
  int slot;
  double weight;
};

// Weighted draw: r falls in [0, total) and each weight is subtracted until r lies inside one. With
// weights 3, 2, 3 and r = 4.1, the first test fails, r becomes 1.1 and the second slot wins. The
// last slot covers rounding at the top end, so choices must not be empty.
int Pick(gen::Rng& rng, const std::vector<Choice>& choices) {
  double total = 0;
  for (const Choice& c : choices) total += c.weight;
  double r = rng.Uniform() * total;
  for (const Choice& c : choices) {
    if (r < c.weight) return c.slot;
    r -= c.weight;
  }
  return choices.back().slot;
}

struct Frontage {
  std::vector<Choice> kinds;
  double gapMin, gapMax;  // between neighbours
  double gardenMin, gardenMax;  // front garden depth
  double chance;          // that a plot is built on at all
};

// City plots are dense, with gaps of 0.5 to 1.5 and 98% built, while Country plots are 30 to 90
// apart and only 18% built. The return after the switch is reached only for a land value outside
// the listed cases.
Frontage FrontageFor(Land land) {
  switch (land) {
    case Land::City:
      return {{{gen::kCityBlockA, 4}, {gen::kCityBlockB, 3}, {gen::kCityBlockC, 2}, {gen::kApartment, 3}, {gen::kChurch, 0.15}},
              0.5, 1.5, 0, 1, 0.98};
    case Land::Town:
      return {{{gen::kTerrace, 3}, {gen::kApartment, 2}, {gen::kHouseRed, 2}, {gen::kHouseGreyL, 2}, {gen::kCityBlockA, 1}, {gen::kChurch, 0.1}},
              2, 6, 2, 5, 0.92};
    case Land::Suburb:
      return {{{gen::kHouseVilla, 3}, {gen::kHouseGreyL, 3}, {gen::kHouseRed, 2}, {gen::kHouseBrown, 2}, {gen::kTerrace, 1}},
              6, 14, 4, 8, 0.9};
    case Land::Village:
      return {{{gen::kHouseRed, 3}, {gen::kHouseBrown, 3}, {gen::kHouseGreyL, 2}, {gen::kFarmhouse, 1}, {gen::kHouseVilla, 1}, {gen::kChurch, 0.08}},
              8, 26, 4, 10, 0.78};
    case Land::Country:
      return {{{gen::kHouseRed, 2}, {gen::kHouseBrown, 2}, {gen::kFarmhouse, 1}}, 30, 90, 6, 14, 0.18};
  }
  return {{{gen::kHouseRed, 1}}, 10, 20, 4, 8, 0.5};
}

// Points outside the coarse grid get a default TrackSpot, so they read the zone at chainage 0.
Land LandAt(const MapBuild& b, Vec2 p) { return ZoneAt(b.track, b.terrain.Nearest(p).chainage).land; }

// Tests the bare footprint with `margin` around it, but marks it grown by only half the margin.
// Two neighbours then keep at least a margin between them. Headings are in degrees and are turned
// to radians for Box.
bool TryPlace(MapBuild& b, int slot, Vec2 centre, double headingDeg, double margin, Ground mark, bool house) {
  const gen::Size sz = gen::kSizes[slot];
  const auto box = Box(centre, headingDeg * kPi / 180, sz.w / 2.0, sz.h / 2.0);
  if (!b.terrain.Visible(centre) || !b.terrain.Free(box, margin)) return false;
  b.terrain.Mark(Box(centre, headingDeg * kPi / 180, sz.w / 2.0 + margin * 0.5, sz.h / 2.0 + margin * 0.5), mark);
  (house ? b.map.houses : b.map.objects).push_back({centre, slot, headingDeg});
  return true;
}

// The taken disc is 0.3 of the picture's width, and the tree gets a random rotation.
void Tree(MapBuild& b, Vec2 p, int slot) {
  const double r = gen::kSizes[slot].w * 0.3;
  if (!b.terrain.Visible(p) || !b.terrain.FreeDisc(p, r)) return;
  b.terrain.MarkDisc(p, r, kTree);
  b.map.objects.push_back({p, slot, b.rng.Range(0, 360)});
}

}  // namespace

void PlaceBuildings(MapBuild& b) {
  for (const RoadPiece& road : b.roads) {
    if (road.farmTrack) {
      // A farmstead at the end of its track, a barn beside the house.
      const Vec2 end = road.centre.back(), before = road.centre[road.centre.size() - 2];
      const Vec2 u = Normalised(end - before), n = RightOf(u);
      const double h = Degrees(std::atan2(u.y, u.x));
      TryPlace(b, gen::kFarmhouse, end + u * 14 + n * 2, h + 90, 2, kBuilding, true);
      TryPlace(b, gen::kBarn, end + u * 6 + n * 26, h, 2, kBuilding, true);
      // Trees go in a band 14 to 40 to the left of the track's end, away from the barn on the
      // right.
      for (int k = 0; k < 6; ++k) Tree(b, end + u * b.rng.Range(-10, 40) + n * b.rng.Range(-40, -14), gen::kTreeBroad);
      continue;
    }
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
      const double side = sideIndex ? 1 : -1;
      // walked is the road length before the current segment and next is where the next plot
      // starts. It begins 0 to 8 in, so the two sides do not line up.
      double walked = 0, next = b.rng.Range(0, 8);
      for (std::size_t i = 0; i + 1 < road.centre.size(); ++i) {
        const Vec2 a = road.centre[i], c = road.centre[i + 1];
        const double len = Length(c - a);
        const Vec2 u = Normalised(c - a), n = RightOf(u);
        const double theta = Degrees(std::atan2(u.y, u.x));
        // Plots are laid while they start inside this segment; next carries over into the
        // following segments.
        while (next < walked + len) {
          const Vec2 at = a + u * (next - walked);
          const Land land = LandAt(b, at);
          const Frontage f = FrontageFor(land);
          int slot = Pick(b.rng, f.kinds);
          bool built = false;
          if (b.rng.Chance(f.chance)) {
            // A smaller house where the plot is too tight for the first pick.
            for (int attempt = 0; attempt < 3 && !built; ++attempt) {
              if (attempt > 0) slot = Pick(b.rng, f.kinds);
              const gen::Size sz = gen::kSizes[slot];
              // Half the road, 5.5, the garden and half the building's depth. For example, a road
              // 8 wide, a garden of 3 and a depth of 10 give 4 + 5.5 + 3 + 5 = 17.5.
              const double setback = road.width / 2 + 5.5 + b.rng.Range(f.gardenMin, f.gardenMax) + sz.h / 2.0;
              // The centre sits half a width along the road, so the plot starts at `at`.
              const Vec2 centre = at + u * (sz.w / 2.0) + n * (side * setback);
              // The front (the picture's bottom edge) faces the road.
              const double rot = side > 0 ? theta + 180 : theta;
              built = TryPlace(b, slot, centre, rot, 1.5, kBuilding, true);
              if (built) {
                // The next plot begins after this building's width plus a gap, for example 12 + 4
                // = 16 further on.
                next += sz.w + b.rng.Range(f.gapMin, f.gapMax);
                if (land == Land::Suburb || land == Land::Village)
                  if (b.rng.Chance(0.6)) Tree(b, centre + n * (side * (sz.h / 2.0 + 6)) + u * b.rng.Range(-6, 6), b.rng.Chance(0.5) ? gen::kTreeBroad : gen::kTreeBirch);
              }
            }
          }
          // A skipped or failed plot still moves on by 6 to 12, so the walk always progresses.
          if (!built) next += b.rng.Range(6, 12);
        }
        walked += len;
      }
    }
  }
}

void PlaceCountryside(MapBuild& b) {
  const Terrain& t = b.terrain;
  // Fields, turned with the line, in the open country.
  for (double y = t.MinY(); y < t.MaxY(); y += 115) {
    for (double x = t.MinX(); x < t.MaxX(); x += 125) {
      const Vec2 p{x + b.rng.Range(-40, 40), y + b.rng.Range(-40, 40)};
      if (!t.Visible(p)) continue;
      const TrackSpot spot = t.Nearest(p);
      const Zone z = ZoneAt(b.track, spot.chainage);
      // Fields go only in open country, or in a village more than 200 from the line.
      if (z.land != Land::Country && !(z.land == Land::Village && std::fabs(spot.lateral) > 200)) continue;
      if (z.setting == line::Setting::Forest && b.rng.Chance(0.6)) continue;
      if (!b.rng.Chance(0.8)) continue;
      const int slot = Pick(b.rng, {{gen::kFieldWheat, 3}, {gen::kFieldPlough, 2}, {gen::kFieldGreen, 3}});
      // The field follows the line's heading, is turned square to it 30% of the time, and is
      // jittered by up to 6 degrees.
      const double h = Degrees(LineHeading(b.track, spot.chainage)) + (b.rng.Chance(0.3) ? 90 : 0) + b.rng.Range(-6, 6);
      for (double scale : {1.0}) {
        (void)scale;
        if (TryPlace(b, slot, p, h, 4, kField, false)) {
          // A hedgerow along one long side.
          if (b.rng.Chance(0.55)) {
            const gen::Size sz = gen::kSizes[slot];
            const Vec2 u = Dir(h * kPi / 180), n = RightOf(u);
            // The hedge runs 6 beyond one long side, with trees every 7 to 12 along the field's
            // width.
            const double edge = (b.rng.Chance(0.5) ? 1 : -1) * (sz.h / 2.0 + 6);
            for (double k = -sz.w / 2.0; k <= sz.w / 2.0; k += b.rng.Range(7, 12))
              Tree(b, p + u * k + n * edge, b.rng.Chance(0.7) ? gen::kTreeBroad : gen::kBush);
          }
        }
      }
    }
  }
  // Woods where the noise runs high, trees and bushes scattered elsewhere,
  // parks in the city.
  for (double y = t.MinY(); y < t.MaxY(); y += 8) {
    for (double x = t.MinX(); x < t.MaxX(); x += 8) {
      const Vec2 p{x + b.rng.Range(-3, 3), y + b.rng.Range(-3, 3)};
      // Only free cells are used, and Tree checks its whole disc again.
      if (!t.Visible(p) || t.At(p) != kFree) continue;
      const TrackSpot spot = t.Nearest(p);
      const Zone z = ZoneAt(b.track, spot.chainage);
      const double wood = gen::FractalNoise(p.x, p.y, 420, 0, 3, 77);
      double threshold = 0.6;
      double conifers = 0.45;
      switch (z.setting) {
        case line::Setting::Forest: threshold = 0.40; conifers = 0.85; break;
        case line::Setting::Lake: threshold = 0.5; conifers = 0.6; break;
        case line::Setting::Rural: threshold = 0.6; break;
        default: break;
      }
      // The land zone overrides the setting's values, since it is applied after the switch.
      if (z.land == Land::City || z.land == Land::Town) threshold = 0.70, conifers = 0.1;
      if (z.land == Land::Suburb) threshold = 0.64, conifers = 0.25;
      if (wood > threshold) {
        // For example, wood 0.62 over a threshold of 0.6 gives 0.18 + 0.25 = 0.43, and wood 0.7
        // gives 1.15, which is capped at 1.
        const double density = std::min(1.0, (wood - threshold) * 9 + 0.25);
        if (b.rng.Chance(density)) {
          const int slot = b.rng.Chance(conifers) ? gen::kTreeConifer : b.rng.Chance(0.75) ? gen::kTreeBroad : gen::kTreeBirch;
          Tree(b, p, slot);
          continue;
        }
      }
      const double scatter = z.land == Land::City ? 0.004 : z.land == Land::Country ? 0.012 : 0.02;
      if (b.rng.Chance(scatter)) {
        const int slot = Pick(b.rng, {{gen::kTreeBroad, 3}, {gen::kTreeBirch, 2}, {gen::kBush, 3}, {gen::kTreeConifer, 1}});
        Tree(b, p, slot);
      } else if (z.land == Land::Country && z.setting == line::Setting::Forest && b.rng.Chance(0.002)) {
        // Rocks only test the ground and do not mark it.
        if (t.FreeDisc(p, 6)) b.map.objects.push_back({p, gen::kRocks, b.rng.Range(0, 360)});
      }
    }
  }
  // Boats on the lakes and rivers.
  for (const auto& w : b.map.water) {
    // The centre is the mean of the outline's vertices.
    Vec2 c{0, 0};
    for (Vec2 q : w) c = c + q;
    c = c * (1.0 / static_cast<double>(w.size()));
    // r is the distance to the nearest vertex, so only wider bodies pass the 30 test, and the
    // boat's disc of radius 10 must lie wholly on water.
    double r = 1e9;
    for (Vec2 q : w) r = std::min(r, Length(q - c));
    if (r > 30 && t.Visible(c) && b.rng.Chance(0.25) && t.OnlyOn(EllipseOutline(c, 10, 10, 0, 8), {kWater}))
      b.map.objects.push_back({c, gen::kBoat, b.rng.Range(0, 360)});
  }
}

}  // namespace map
