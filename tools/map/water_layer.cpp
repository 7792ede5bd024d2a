#include <algorithm>
#include <cmath>

#include "tools/common/noise.h"
#include "tools/common/picture_slots.h"
#include "tools/map/layers.h"

namespace map {

namespace {

// A river as convex quads along its centre line, `width(t)` wide.
template <class W>
void RiverAreas(MapBuild& b, const Polyline& centre, W width) {
  for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
    const Vec2 a = centre[i], c = centre[i + 1];
    const Vec2 na = RightOf(Normalised(centre[std::min(i + 1, centre.size() - 1)] - centre[i > 0 ? i - 1 : 0]));
    const Vec2 nc = RightOf(Normalised(centre[std::min(i + 2, centre.size() - 1)] - centre[i]));
    const double wa = width(i) / 2, wc = width(i + 1) / 2;
    // Each quad reaches a little into the next one so that no seam shows.
    const Vec2 u = Normalised(c - a) * 1.0;
    std::vector<Vec2> quad = {a - na * wa, c - nc * wc + u, c + nc * wc + u, a + na * wa};
    if (!b.terrain.Visible((a + c) * 0.5) && !b.terrain.Visible(a) && !b.terrain.Visible(c)) continue;
    b.map.water.push_back(quad);
    b.terrain.Mark(quad, kWater);
  }
}

// A river crossing the line at `chainage`, meandering across it.
void CrossingRiver(MapBuild& b, double chainage, double width, double reach, std::uint64_t seed) {
  const line::Pose p = b.track.At(chainage);
  const Vec2 at{p.x, p.y}, along = Dir(p.heading), right = RightOf(along);
  Polyline centre;
  for (double s = -reach; s <= reach; s += 24) {
    const double wander = 110 * (gen::FractalNoise(s, 0, 500, 0, 2, seed) - 0.5) + 0.08 * s;
    centre.push_back(at + right * s + along * wander);
  }
  RiverAreas(b, centre, [&](std::size_t i) { return width * (0.85 + 0.3 * gen::ValueNoise(static_cast<double>(i), 0, 5, 0, seed + 1)); });
}

// A lake: a few overlapping convex outlines, each cut along the tile grid.
bool Lake(MapBuild& b, Vec2 centre, double size, double rotation, int lobes) {
  std::vector<std::vector<Vec2>> parts;
  for (int k = 0; k < lobes; ++k) {
    const double a = rotation + k * 2.1;
    const Vec2 c = centre + Dir(a) * (k == 0 ? 0 : size * 0.55);
    const double rx = size * b.rng.Range(0.55, 0.9), ry = size * b.rng.Range(0.35, 0.6);
    parts.push_back(EllipseOutline(c, rx, ry, a + b.rng.Range(-0.4, 0.4), 20));
  }
  for (const auto& part : parts)
    if (!b.terrain.Free(part, 14)) return false;
  for (const auto& part : parts) {
    b.map.water.push_back(part);
    b.terrain.Mark(part, kWater);
  }
  return true;
}

}  // namespace

void LayWater(MapBuild& b) {
  const line::Track& t = b.track;
  const auto& st = t.Stations();
  // The Brantholm river, wide, between the city station and the first stop.
  CrossingRiver(b, 1290, 74, 700, 11);
  // Rivers at Fjallsund and past Harsby.
  for (std::size_t i = 0; i < st.size(); ++i) {
    if (st[i].station->name == "Fjallsund") CrossingRiver(b, st[i].stop - 520, 46, 520, 23);
    if (st[i].station->name == "Harsby") CrossingRiver(b, st[i].stop + 900, 30, 480, 37);
  }
  // The lake at the lakeside station, across the line from its platform.
  for (const line::StationPlace& sp : st) {
    if (sp.station->setting != line::Setting::Lake) continue;
    const double side = -sp.station->platformSide;
    for (int k = 0; k < 3; ++k) Lake(b, LinePoint(t, sp.stop - 300 + 280 * k, side * (170 + 30 * (k % 2))), 120, 0.2 * k, 2);
  }
  // Ponds and small lakes in the countryside.
  for (int n = 0, tries = 0; n < 9 && tries < 400; ++tries) {
    const double s = b.rng.Range(t.TunnelExit() + 900, st.back().stop - 1200);
    const Zone z = ZoneAt(t, s);
    if (z.land != Land::Country) continue;
    const double side = b.rng.Chance(0.5) ? 1 : -1;
    const double size = b.rng.Range(40, 90);
    if (Lake(b, LinePoint(t, s, side * b.rng.Range(70 + size, 260)), size, b.rng.Range(0, kPi), b.rng.Int(1, 3))) ++n;
  }
  // Brooks crossing the line, drawn as river lines two units wide.
  for (int n = 0, tries = 0; n < 7 && tries < 200; ++tries) {
    const double s = b.rng.Range(t.TunnelExit() + 900, st.back().stop - 900);
    if (ZoneAt(t, s).land != Land::Country) continue;
    const line::Pose p = t.At(s);
    const Vec2 at{p.x, p.y}, along = Dir(p.heading), right = RightOf(along);
    Polyline brook;
    for (double k = -480; k <= 480; k += 16)
      brook.push_back(at + right * k + along * (70 * (gen::FractalNoise(k, 0, 260, 0, 2, 101 + static_cast<std::uint64_t>(n)) - 0.5)));
    b.map.rivers.push_back(brook);
    Polyline second;
    for (Vec2 q : brook) second.push_back(q + along * 1.0);
    b.map.rivers.push_back(second);
    for (std::size_t i = 0; i + 1 < brook.size(); ++i)
      if (Length(brook[i] - at) > 20) b.terrain.Mark(Box((brook[i] + brook[i + 1]) * 0.5, std::atan2(brook[i + 1].y - brook[i].y, brook[i + 1].x - brook[i].x), 9, 3), kWater);
    ++n;
  }
  // Rail bridges wherever a track crosses water: the deck lies under the rails.
  for (const Polyline& centre : b.railCentres) {
    double last = -1e9, walked = 0;
    for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
      const Vec2 a = centre[i], c = centre[i + 1];
      walked += Length(c - a);
      const Vec2 m = (a + c) * 0.5;
      const Vec2 u = Normalised(c - a), n = RightOf(u);
      const bool wet = b.terrain.At(m + n * 14) == kWater || b.terrain.At(m - n * 14) == kWater ||
                       b.terrain.At(m + u * 30) == kWater || b.terrain.At(m - u * 30) == kWater;
      if (wet && walked - last >= 60) {
        b.map.objects.push_back({m, gen::kRailBridge, Degrees(std::atan2(u.y, u.x))});
        last = walked;
      }
    }
  }
}

}  // namespace map
