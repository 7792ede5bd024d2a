#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/map/country_road.h"
#include "tools/map/layers.h"
#include "tools/map/rail_index.h"
#include "tools/map/road_crossings.h"

namespace map {

namespace {

struct RoadRules {
  double width = 5;
  Land land = Land::Country;
  bool crossTrack = false;   // may cross the line at a level crossing
  bool bridgeWater = false;  // may cross water on a bridge; else it ends at the bank
  bool farmTrack = false;    // ends at the first thing in its way
};

struct RoadLayer {
  MapBuild& b;
  RailIndex rails;
  std::vector<LevelCrossing> crossings;
};

// Roads are one-pixel lines: a road `w` wide is `w` lines, each shifted by a
// whole unit across the road's minor axis so that they fill it without gaps.
void EmitRoadLines(std::vector<Polyline>& out, const Polyline& centre, double width) {
  const int w = std::max(1, static_cast<int>(std::lround(width)));
  std::size_t start = 0;
  auto axisOf = [&](std::size_t i) {
    const Vec2 d = centre[i + 1] - centre[i];
    return std::fabs(d.x) >= std::fabs(d.y) ? 1 : 0;  // 1: shift in y
  };
  while (start + 1 < centre.size()) {
    const int axis = axisOf(start);
    std::size_t end = start + 1;
    while (end + 1 < centre.size() && axisOf(end) == axis) ++end;
    for (int k = 0; k < w; ++k) {
      const double off = k - (w - 1) / 2;
      Polyline line;
      for (std::size_t i = start; i <= end; ++i) line.push_back(centre[i] + (axis ? Vec2{0, off} : Vec2{off, 0}));
      out.push_back(line);
    }
    start = end;
  }
}

// Marks the open ground under a road's centre line as road.
void MarkRoadGround(Terrain& terrain, const Polyline& centre, double width) {
  for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
    const Vec2 m = (centre[i] + centre[i + 1]) * 0.5;
    const double h = std::atan2(centre[i + 1].y - centre[i].y, centre[i + 1].x - centre[i].x);
    // Roads may cross roads, water and the line: mark only open ground.
    terrain.Mark(Box(m, h, Length(centre[i + 1] - centre[i]) / 2 + 1, width / 2 + 1.5), kRoad, true);
  }
}

// What a road sample meets, across the road's whole width.
Way WayAt(const RoadLayer& L, Vec2 p, Vec2 dir, const RoadRules& rules, const std::function<bool(Vec2)>& keep) {
  const Terrain& t = L.b.terrain;
  if (!t.Visible(p) || (keep && !keep(p))) return Way::Blocked;
  const Vec2 edge = RightOf(dir) * (rules.width / 2 + 1);
  bool track = false, water = false;
  for (Vec2 q : {p, p + edge, p - edge}) {
    const Ground g = t.At(q);
    if (g == kStation || g == kBuilding || g == kField || g == kBridge) return Way::Blocked;
    track = track || g == kTrack;
    water = water || g == kWater;
  }
  if (track) return Way::Track;
  if (water) return Way::Water;
  // Never along the track: a road near it runs across it or not at all.
  const RailIndex::Near near = L.rails.Nearest(p, 20);
  if (near.distance <= 20 && std::fabs(Dot(dir, near.direction)) > 0.64) return Way::Blocked;
  return Way::Open;
}

// Lays a road along `path`, keeping only the stretches that lie in view, on
// ground the road may use and where `keep` holds; bridges it over water and
// takes it over the track where it can, and ends it short of them elsewhere.
void AddRoad(RoadLayer& L, const Polyline& path, const RoadRules& rules,
             const std::function<bool(Vec2)>& keep = nullptr) {
  MapBuild& b = L.b;
  std::vector<Vec2> at;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double len = Length(path[i + 1] - path[i]);
    const int n = std::max(1, static_cast<int>(len / 2));
    for (int k = 0; k < n; ++k) at.push_back(path[i] + (path[i + 1] - path[i]) * (static_cast<double>(k) / n));
  }
  if (!path.empty()) at.push_back(path.back());
  const std::size_t n = at.size();
  std::vector<Way> way(n);
  for (std::size_t i = 0; i < n; ++i)
    way[i] = WayAt(L, at[i], Normalised(at[std::min(i + 1, n - 1)] - at[i > 0 ? i - 1 : 0]), rules, keep);
  const RoadSamples road{at, way};

  // The samples from up to (not including) `end` as a road, when there are at
  // least `fewest` of them.
  auto emit = [&](std::size_t from, std::size_t end, std::size_t fewest) {
    if (end < from + fewest) return;
    Polyline centre;
    for (std::size_t i = from; i < end; i += 5) centre.push_back(at[i]);
    if (Length(centre.back() - at[end - 1]) > 0.5) centre.push_back(at[end - 1]);
    EmitRoadLines(b.map.roads, centre, rules.width);
    b.roads.push_back({centre, rules.width, rules.land, rules.farmTrack});
    MarkRoadGround(b.terrain, centre, rules.width);
  };
  // A stretch that meets a bridge or a crossing is kept however short; a loose
  // end only when it is not a stub, and one hemmed in between tracks only
  // when it is long.
  constexpr std::size_t kJoined = 2, kLoose = 8, kHemmed = 50;
  std::size_t runStart = 0;
  bool joined = false, fromTrack = false;
  std::size_t i = 0;
  while (i < n) {
    if (way[i] == Way::Open) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && way[j] == way[i]) ++j;
    if (way[i] == Way::Track) {
      // Tracks close together are crossed as one, or not at all.
      for (;;) {
        std::size_t k = j;
        while (k < n && k < j + 20 && way[k] == Way::Open) ++k;
        if (k == n || k == j + 20 || way[k] != Way::Track) break;
        for (j = k; j < n && way[j] == Way::Track;) ++j;
      }
      if (rules.crossTrack) {
        if (auto x = FitLevelCrossing(b, L.rails, road, runStart, i, j - 1, rules.width)) {
          L.crossings.push_back(*x);
          joined = true;
          i = j;
          continue;
        }
      }
    }
    if (way[i] == Way::Water && rules.bridgeWater) {
      if (auto fit = FitBridge(b, road, runStart, i, j - 1)) {
        emit(runStart, fit->keepTo + 1, kJoined);
        EmitRoadLines(b.map.bridgeRoads, {fit->from, fit->to}, rules.width);
        MarkRoadGround(b.terrain, {fit->from, fit->to}, rules.width);
        for (const PlacedObject& piece : fit->pieces) b.map.bridges.push_back(piece);
        for (const auto& box : fit->footprint) b.terrain.Mark(box, kBridge);
        runStart = i = fit->resumeAt;
        joined = true;
        fromTrack = false;
        continue;
      }
    }
    emit(runStart, i, joined ? kJoined : fromTrack && way[i] == Way::Track ? kHemmed : kLoose);
    if (rules.farmTrack) return;
    fromTrack = way[i] == Way::Track;
    runStart = i = j;
    joined = false;
  }
  emit(runStart, n, joined ? kJoined : kLoose);
}

Land LandAt(const MapBuild& b, Vec2 p) {
  const TrackSpot spot = b.terrain.Nearest(p);
  return ZoneAt(b.track, spot.chainage).land;
}

// A street grid turned by `angle` through `origin`, `du` by `dv` apart,
// within the design rectangle (x0, y0)-(x1, y1).
// Every `crossEvery`th street may cross the line. Of the streets along the
// grid's second axis every other one may bridge water, of those along its
// first axis every `bridgeEvery`th.
void GridStreets(RoadLayer& L, Vec2 origin, double angle, double du, double dv, double x0, double y0,
                 double x1, double y1, RoadRules rules, int crossEvery, int bridgeEvery,
                 const std::function<bool(Vec2)>& keep) {
  const Vec2 u = Dir(angle), v = RightOf(u);
  double umin = 1e18, umax = -1e18, vmin = 1e18, vmax = -1e18;
  for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
    umin = std::min(umin, Dot(c - origin, u));
    umax = std::max(umax, Dot(c - origin, u));
    vmin = std::min(vmin, Dot(c - origin, v));
    vmax = std::max(vmax, Dot(c - origin, v));
  }
  const double base = rules.width;
  for (int i = static_cast<int>(std::floor(umin / du)); i * du <= umax; ++i) {
    RoadRules r = rules;
    r.crossTrack = crossEvery > 0 && i % crossEvery == 0;
    r.bridgeWater = i % 2 == 0;
    r.width = i % 4 == 0 ? base + 2 : base;
    AddRoad(L, {origin + u * (i * du) + v * vmin, origin + u * (i * du) + v * vmax}, r, keep);
  }
  for (int j = static_cast<int>(std::floor(vmin / dv)); j * dv <= vmax; ++j) {
    RoadRules r = rules;
    r.crossTrack = crossEvery > 0 && j % crossEvery == 0;
    r.bridgeWater = j % bridgeEvery == 0;
    r.width = j % 4 == 0 ? base + 2 : base;
    AddRoad(L, {origin + v * (j * dv) + u * umin, origin + v * (j * dv) + u * umax}, r, keep);
  }
}

void Bounds(const line::Track& t, double s0, double s1, double pad, double& x0, double& y0, double& x1, double& y1) {
  x0 = y0 = 1e18;
  x1 = y1 = -1e18;
  for (double s = s0; s <= s1; s += 20) {
    const line::Pose p = t.At(s);
    x0 = std::min(x0, p.x - pad);
    x1 = std::max(x1, p.x + pad);
    y0 = std::min(y0, p.y - pad);
    y1 = std::max(y1, p.y + pad);
  }
}

}  // namespace

void LayRoads(MapBuild& b) {
  const line::Track& t = b.track;
  const auto& st = t.Stations();
  double x0, y0, x1, y1;
  RoadLayer L{b, RailIndex(b.railCentres), {}};

  // The country road beside the line, on the side of the stations, crossing
  // the line at level crossings between them. It comes first, so that its
  // bridges find the banks clear.
  {
    const CountryRoadPath road = CountryRoad(t);
    RoadRules r;
    r.width = kCountryRoadWidth;
    r.crossTrack = true;
    r.bridgeWater = true;
    AddRoad(L, road.points, r);
    // Farm tracks out from it, away from the line.
    RoadRules farm;
    farm.width = 3;
    farm.farmTrack = true;
    const double from = road.chainage.front(), to = road.chainage.back();
    std::size_t at = 0;
    for (double c = from + 200; c < to - 200; c += b.rng.Range(280, 520)) {
      if (ZoneAt(t, c).land != Land::Country) continue;
      while (at + 1 < road.chainage.size() && road.chainage[at] < c) ++at;
      if (at + 1 >= road.points.size()) break;
      if (std::any_of(road.crossings.begin(), road.crossings.end(), [c](double m) { return std::fabs(c - m) < 260; }))
        continue;
      const Vec2 p = road.points[at];
      const TrackSpot spot = b.terrain.Nearest(p);
      const double away = spot.lateral >= 0 ? 1 : -1;
      const Vec2 dir = RightOf(Dir(LineHeading(t, c))) * away;
      const double len = b.rng.Range(90, 170);
      const Vec2 end = p + dir * len + Dir(LineHeading(t, c)) * b.rng.Range(-40, 40);
      AddRoad(L, {p + dir * 3, end}, farm);
    }
  }
  // Brantholm: a dense grid, a little turned, with avenues every fourth street.
  Bounds(t, t.Begin() - 600, t.TunnelExit() + 700, 520, x0, y0, x1, y1);
  {
    RoadRules r;
    r.width = 5;
    r.land = Land::City;
    GridStreets(L, {40, 25}, 0.09, 100, 84, x0, y0, x1, y1, r, 3, 1,
                [&](Vec2 p) { return LandAt(b, p) == Land::City; });
  }
  // Suburbs and towns: wider grids turned with the line at their station.
  for (std::size_t i = 0; i < st.size(); ++i) {
    const Zone z = ZoneAt(t, st[i].stop);
    if (z.land != Land::Suburb && z.land != Land::Town) continue;
    if (i + 1 == st.size()) continue;  // Tavisk's grid comes with its southern station
    const double reach = z.land == Land::Town && i + 2 == st.size() ? st.back().stop - st[i].stop + 1400 : 950;
    Bounds(t, st[i].stop - 950, st[i].stop + reach, 520, x0, y0, x1, y1);
    const line::Pose p = t.At(st[i].stop);
    RoadRules r;
    r.width = 5;
    r.land = z.land;
    const double du = z.land == Land::Suburb ? 120 : 96, dv = z.land == Land::Suburb ? 92 : 78;
    const Land land = z.land;
    const bool tavisk = i + 2 == st.size();
    const int station = static_cast<int>(i);
    GridStreets(L, {p.x + 30, p.y + 47}, p.heading + (i % 2 ? 0.12 : -0.08), du, dv, x0, y0, x1, y1, r, 3, 2,
                [&b, land, tavisk, station](Vec2 q) {
                  const Zone zq = ZoneAt(b.track, b.terrain.Nearest(q).chainage);
                  return zq.land == land && (tavisk || zq.station == station);
                });
  }
  // Villages: a street past the station, a back street and lanes out from them.
  for (std::size_t i = 0; i < st.size(); ++i) {
    const Zone z = ZoneAt(t, st[i].stop);
    if (z.land != Land::Village) continue;
    const double reach = SettlementReach(t, static_cast<int>(i));
    const double side = st[i].station->platformSide;
    const double s = st[i].stop;
    RoadRules r;
    r.width = 5;
    r.land = Land::Village;
    Polyline front, back;
    for (double c = s - reach; c <= s + reach; c += 20) front.push_back(LinePoint(t, c, side * (side < 0 ? 46 : 56)));
    for (double c = s - reach * 0.7; c <= s + reach * 0.7; c += 20) back.push_back(LinePoint(t, c, side * 150));
    AddRoad(L, front, r);
    AddRoad(L, back, r);
    for (double c = s - reach + 70; c < s + reach - 40; c += 130) {
      if (std::fabs(c - s) < 120) continue;
      AddRoad(L, {LinePoint(t, c, side * 50), LinePoint(t, c + 20, side * 280)}, r);
    }
    // One lane over the line to the far side.
    RoadRules over = r;
    over.crossTrack = true;
    AddRoad(L, {LinePoint(t, s + 230, side * 60), LinePoint(t, s + 250, -side * 200)}, over);
    AddRoad(L, {LinePoint(t, s + 250, -side * 200), LinePoint(t, s + 520, -side * 230)}, r);
  }
  ClearSleepers(b.map, L.crossings);
}

}  // namespace map
