#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/common/picture_slots.h"
#include "tools/map/layers.h"

namespace map {

namespace {

struct RoadRules {
  double width = 5;
  Land land = Land::Country;
  bool overTrack = false;  // crosses the line on a bridge
  bool overWater = false;  // crosses water (drawn over it, like a bridge)
  bool farmTrack = false;
};

// Roads are one-pixel lines: a road `w` wide is `w` lines, each shifted by a
// whole unit across the road's minor axis so that they fill it without gaps.
void EmitRoadLines(MapBuild& b, const Polyline& centre, double width) {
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
      b.map.roads.push_back(line);
    }
    start = end;
  }
}

// Lays a road along `path`, keeping only the stretches that lie in view, on
// ground the road may use and where `keep` holds; puts bridges where it
// crosses the line.
void AddRoad(MapBuild& b, const Polyline& path, const RoadRules& rules,
             const std::function<bool(Vec2)>& keep = nullptr) {
  std::vector<Vec2> samples;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const double len = Length(path[i + 1] - path[i]);
    const int n = std::max(1, static_cast<int>(len / 2));
    for (int k = 0; k < n; ++k) samples.push_back(path[i] + (path[i + 1] - path[i]) * (static_cast<double>(k) / n));
  }
  if (!path.empty()) samples.push_back(path.back());
  auto state = [&](Vec2 p) {  // 0 usable, 1 track, 2 blocked
    if (!b.terrain.Visible(p) || (keep && !keep(p))) return 2;
    const Ground g = b.terrain.At(p);
    if (g == kTrack) return rules.overTrack ? 1 : 2;
    if (g == kWater) return rules.overWater ? 0 : 2;
    if (g == kStation || g == kBuilding || g == kField) return 2;
    return 0;
  };
  Polyline run;
  std::vector<Vec2> trackRun;
  auto flush = [&]() {
    if (run.size() >= 8) {
      Polyline centre;
      for (std::size_t i = 0; i < run.size(); i += 5) centre.push_back(run[i]);
      if (Length(centre.back() - run.back()) > 0.5) centre.push_back(run.back());
      EmitRoadLines(b, centre, rules.width);
      b.roads.push_back({centre, rules.width, rules.land, rules.farmTrack});
      for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
        const Vec2 m = (centre[i] + centre[i + 1]) * 0.5;
        const double h = std::atan2(centre[i + 1].y - centre[i].y, centre[i + 1].x - centre[i].x);
        std::vector<Vec2> box = Box(m, h, Length(centre[i + 1] - centre[i]) / 2 + 1, rules.width / 2 + 1.5);
        // Roads may cross roads, water and the line: mark only open ground.
        b.terrain.Mark(box, kRoad, true);
      }
    }
    run.clear();
  };
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int s = state(samples[i]);
    if (s == 2) {
      if (!trackRun.empty()) trackRun.clear();
      flush();
      continue;
    }
    if (s == 1) {
      trackRun.push_back(samples[i]);
    } else if (!trackRun.empty()) {
      // Out of the track band again: a bridge over it, deck along the road.
      const Vec2 a = trackRun.front(), c = trackRun.back();
      const double h = Degrees(std::atan2(c.y - a.y, c.x - a.x));
      const double len = Length(c - a);
      const int decks = std::max(1, static_cast<int>(std::ceil((len + 16) / 48)));
      for (int k = 0; k < decks; ++k) {
        const double t = decks == 1 ? 0.5 : static_cast<double>(k) / (decks - 1);
        b.map.objects.push_back({a + (c - a) * t, gen::kRoadBridge, h});
      }
      trackRun.clear();
    }
    run.push_back(samples[i]);
  }
  flush();
}

Land LandAt(const MapBuild& b, Vec2 p) {
  const TrackSpot spot = b.terrain.Nearest(p);
  return ZoneAt(b.track, spot.chainage).land;
}

// A street grid turned by `angle` through `origin`, `du` by `dv` apart,
// within the design rectangle (x0, y0)-(x1, y1).
void GridStreets(MapBuild& b, Vec2 origin, double angle, double du, double dv, double x0, double y0,
                 double x1, double y1, RoadRules rules, int bridgeEvery,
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
    r.overTrack = bridgeEvery > 0 && i % bridgeEvery == 0;
    r.overWater = i % 2 == 0;
    r.width = i % 4 == 0 ? base + 2 : base;
    AddRoad(b, {origin + u * (i * du) + v * vmin, origin + u * (i * du) + v * vmax}, r, keep);
  }
  for (int j = static_cast<int>(std::floor(vmin / dv)); j * dv <= vmax; ++j) {
    RoadRules r = rules;
    r.overTrack = bridgeEvery > 0 && j % bridgeEvery == 0;
    r.overWater = j % 3 == 0;
    r.width = j % 4 == 0 ? base + 2 : base;
    AddRoad(b, {origin + v * (j * dv) + u * umin, origin + v * (j * dv) + u * umax}, r, keep);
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

  // Brantholm: a dense grid, a little turned, with avenues every fourth street.
  Bounds(t, t.Begin() - 600, t.TunnelExit() + 700, 520, x0, y0, x1, y1);
  {
    RoadRules r;
    r.width = 5;
    r.land = Land::City;
    GridStreets(b, {40, 25}, 0.09, 100, 84, x0, y0, x1, y1, r, 3,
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
    GridStreets(b, {p.x + 30, p.y + 47}, p.heading + (i % 2 ? 0.12 : -0.08), du, dv, x0, y0, x1, y1, r, 3,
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
    AddRoad(b, front, r);
    AddRoad(b, back, r);
    for (double c = s - reach + 70; c < s + reach - 40; c += 130) {
      if (std::fabs(c - s) < 120) continue;
      AddRoad(b, {LinePoint(t, c, side * 50), LinePoint(t, c + 20, side * 280)}, r);
    }
    // One lane over the line to the far side.
    RoadRules over = r;
    over.overTrack = true;
    AddRoad(b, {LinePoint(t, s + 230, side * 60), LinePoint(t, s + 250, -side * 200)}, over);
    AddRoad(b, {LinePoint(t, s + 250, -side * 200), LinePoint(t, s + 520, -side * 230)}, r);
  }
  // The country road beside the line, on the side of the stations, crossing
  // the line on bridges between them.
  {
    const double from = t.TunnelExit() + 500, to = st.back().stop + 600;
    Polyline road;
    for (double c = from; c <= to; c += 20) {
      std::size_t k = 0;
      while (k + 1 < st.size() && st[k].stop < c) ++k;
      const double sideNext = st[k].station->platformSide;
      const double sidePrev = k > 0 ? st[k - 1].station->platformSide : sideNext;
      const double mid = k > 0 ? (st[k - 1].stop + st[k].stop) / 2 + 180 : c;
      const double f = std::clamp((c - (mid - 170)) / 340, 0.0, 1.0);
      const double side = c > st[k].stop ? sideNext : sidePrev + (sideNext - sidePrev) * f;
      road.push_back(LinePoint(t, c, side * (185 + 28 * std::sin(c / 530))));
    }
    RoadRules r;
    r.width = 6;
    r.overTrack = true;
    r.overWater = true;
    AddRoad(b, road, r);
    // Farm tracks out from it, away from the line.
    RoadRules farm;
    farm.width = 3;
    farm.farmTrack = true;
    for (double c = from + 200; c < to - 200; c += b.rng.Range(280, 520)) {
      if (ZoneAt(t, c).land != Land::Country) continue;
      const std::size_t at = static_cast<std::size_t>((c - from) / 20);
      if (at + 1 >= road.size()) break;
      const Vec2 p = road[at];
      const TrackSpot spot = b.terrain.Nearest(p);
      const double away = spot.lateral >= 0 ? 1 : -1;
      const Vec2 dir = RightOf(Dir(LineHeading(t, c))) * away;
      const double len = b.rng.Range(90, 170);
      const Vec2 end = p + dir * len + Dir(LineHeading(t, c)) * b.rng.Range(-40, 40);
      AddRoad(b, {p + dir * 3, end}, farm);
    }
  }
}

}  // namespace map
