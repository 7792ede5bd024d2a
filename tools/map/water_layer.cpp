#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "tools/common/noise.h"
#include "tools/common/picture_slots.h"
#include "tools/map/country_road.h"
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

struct RiverShape {
  double width, reach;
  std::uint64_t seed;
  double wander = 110, drift = 0.08;
  bool northSouth = false;  // runs down the map rather than square to the line
};

// The centre of a river crossing the line at `chainage`, meandering.
Polyline RiverCentre(const line::Track& t, double chainage, const RiverShape& r) {
  const line::Pose p = t.At(chainage);
  const Vec2 at{p.x, p.y}, along = r.northSouth ? Vec2{1, 0} : Dir(p.heading), across = RightOf(along);
  Polyline centre;
  for (double k = -r.reach; k <= r.reach; k += 24) {
    const double wander = r.wander * (gen::FractalNoise(k, 0, 500, 0, 2, r.seed) - 0.5) + r.drift * k;
    centre.push_back(at + across * k + along * wander);
  }
  return centre;
}

void CrossingRiver(MapBuild& b, double chainage, const RiverShape& r) {
  RiverAreas(b, RiverCentre(b.track, chainage, r),
             [&](std::size_t i) { return r.width * (0.85 + 0.3 * gen::ValueNoise(static_cast<double>(i), 0, 5, 0, r.seed + 1)); });
}

// A brook crossing the line at `chainage`, as its centre line.
Polyline BrookCentre(const line::Track& t, double chainage, std::uint64_t seed) {
  const line::Pose p = t.At(chainage);
  const Vec2 at{p.x, p.y}, along = Dir(p.heading), right = RightOf(along);
  Polyline brook;
  for (double k = -480; k <= 480; k += 16)
    brook.push_back(at + right * k + along * (70 * (gen::FractalNoise(k, 0, 260, 0, 2, seed) - 0.5)));
  return brook;
}

// The chainage nearest `nominal` for which the water laid along `centreAt`
// meets the country road `before` units short of a tile edge (and `ok`
// holds): the road's bridge then stands whole in the tile before the edge and
// the road over it starts in the tile after it. None when no chainage does.
template <class Centre, class Ok>
std::optional<double> ShiftToTileEdge(const MapBuild& b, const CountryRoadPath& road, double nominal, double before,
                                      Centre centreAt, Ok ok) {
  Vec2 hit;
  if (!MeetsCountryRoad(road, centreAt(nominal), hit)) return std::nullopt;
  const int k0 = static_cast<int>(std::floor((b.frame.WorldX(hit.x) + before) / 1000));
  std::optional<double> best;
  double shift = 1e18;
  for (int k = k0 - 1; k <= k0 + 2; ++k) {
    const double target = 1000.0 * k - before;
    double c = nominal;
    for (int i = 0; i < 12 && MeetsCountryRoad(road, centreAt(c), hit); ++i) {
      const double err = target - b.frame.WorldX(hit.x);
      if (std::fabs(err) < 0.5) {
        if (ok(c) && std::fabs(c - nominal) < shift) best = c, shift = std::fabs(c - nominal);
        break;
      }
      c += err;
    }
  }
  return best;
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
  const CountryRoadPath road = CountryRoad(t);
  auto clearOfCrossings = [&](double c) {
    return std::none_of(road.crossings.begin(), road.crossings.end(), [c](double m) { return std::fabs(c - m) < 350; });
  };
  // The Brantholm river, wide, between the city station and the first stop,
  // running down the map just short of a tile edge so that the streets over
  // it can have bridges.
  {
    const RiverShape r{74, 700, 11, 40, 0, true};
    const double edge = b.frame.EdgeX(2) - 72;
    double c = 1290;
    for (int i = 0; i < 12; ++i) c += edge - t.At(c).x;
    CrossingRiver(b, c, r);
  }
  // Rivers at Fjallsund and past Harsby, running down the map, where the
  // country road can bridge them.
  for (std::size_t i = 0; i < st.size(); ++i) {
    const double stop = st[i].stop;
    for (auto [name, nominal, lo, hi, r] :
         {std::tuple{"Fjallsund", stop - 520, stop - 1000, stop - 300, RiverShape{46, 520, 23, 60, 0.02, true}},
          std::tuple{"Harsby", stop + 900, stop + 250, stop + 1500, RiverShape{30, 480, 37, 60, 0.02, true}}}) {
      if (st[i].station->name != name) continue;
      // The bindings are captured by name: clang 14, which builds the fuzz
      // targets, cannot capture a structured binding itself.
      const std::optional<double> c =
          ShiftToTileEdge(b, road, nominal, r.width * 0.58 + 18,
                          [&, &r = r](double x) { return RiverCentre(t, x, r); },
                          [&, lo = lo, hi = hi](double x) { return x >= lo && x <= hi && clearOfCrossings(x); });
      CrossingRiver(b, c.value_or(nominal), r);
    }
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
  // Brooks crossing the line, drawn as river lines two units wide, apart from
  // each other and where the country road can bridge them.
  std::vector<double> brooks;
  for (int n = 0, tries = 0; n < 7 && tries < 200; ++tries) {
    const std::uint64_t seed = 101 + static_cast<std::uint64_t>(n);
    const double nominal = b.rng.Range(t.TunnelExit() + 900, st.back().stop - 900);
    if (ZoneAt(t, nominal).land != Land::Country) continue;
    const std::optional<double> shifted = ShiftToTileEdge(
        b, road, nominal, 21, [&](double x) { return BrookCentre(t, x, seed); }, [&](double x) {
          return ZoneAt(t, x).land == Land::Country && clearOfCrossings(x) &&
                 std::none_of(brooks.begin(), brooks.end(), [x](double o) { return std::fabs(x - o) < 600; });
        });
    if (!shifted) continue;
    const double s = *shifted;
    brooks.push_back(s);
    const line::Pose p = t.At(s);
    const Vec2 at{p.x, p.y}, along = Dir(p.heading);
    const Polyline brook = BrookCentre(t, s, seed);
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
