#include "tools/map/country_road.h"

#include <cmath>

#include "tools/map/layers.h"

namespace map {

namespace {

// Half the length, along the line, of the road's change of side: it turns
// off, crosses square to the track and turns back.
constexpr double kSwitchReach = 220;

double Lateral(double c) { return 185 + 28 * std::sin(c / 530); }

Vec2 Bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& at) {
  const Vec2 r = b - a, s = d - c;
  const double den = r.x * s.y - r.y * s.x;
  if (std::fabs(den) < 1e-12) return false;
  const double t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / den;
  const double u = ((c.x - a.x) * r.y - (c.y - a.y) * r.x) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  at = a + r * t;
  return true;
}

}  // namespace

CountryRoadPath CountryRoad(const line::Track& t) {
  const auto& st = t.Stations();
  const double from = t.TunnelExit() + 500, to = st.back().stop + 600;
  CountryRoadPath road;
  // (chainage, lateral) points, mapped onto the line at the end.
  std::vector<Vec2> cl;
  // The side of the next station, from halfway (and a little) past the one before.
  auto sideAt = [&](double c) {
    std::size_t k = 0;
    while (k + 1 < st.size() && st[k].stop < c) ++k;
    if (k > 0 && c < (st[k - 1].stop + st[k].stop) / 2 + 180) --k;
    return static_cast<double>(st[k].station->platformSide);
  };
  // The changes of side, halfway between two stations whose platforms lie
  // on different sides.
  std::vector<double> switches;
  for (std::size_t k = 1; k < st.size(); ++k) {
    const double m = (st[k - 1].stop + st[k].stop) / 2 + 180;
    if (st[k - 1].station->platformSide != st[k].station->platformSide && m - kSwitchReach > from &&
        m + kSwitchReach < to)
      switches.push_back(m);
  }
  double c = from;
  std::size_t next = 0;
  while (c <= to) {
    if (next < switches.size() && c > switches[next] - kSwitchReach) {
      const double m = switches[next++];
      const double s1 = sideAt(m - kSwitchReach), s2 = sideAt(m + kSwitchReach);
      const double l1 = s1 * Lateral(m - kSwitchReach), l2 = s2 * Lateral(m + kSwitchReach);
      for (int i = 0; i < 12; ++i)
        cl.push_back(Bezier({m - kSwitchReach, l1}, {m - 100, l1}, {m, s1 * 110}, {m, s1 * 40}, i / 12.0));
      for (int i = 0; i < 8; ++i) cl.push_back({m, s1 * 40 + (s2 - s1) * 40 * (i / 8.0)});
      for (int i = 0; i < 12; ++i)
        cl.push_back(Bezier({m, s2 * 40}, {m, s2 * 110}, {m + 100, l2}, {m + kSwitchReach, l2}, i / 12.0));
      road.crossings.push_back(m);
      c = m + kSwitchReach;
      continue;
    }
    cl.push_back({c, sideAt(c) * Lateral(c)});
    c += 20;
  }
  for (Vec2 q : cl) {
    road.points.push_back(LinePoint(t, q.x, q.y));
    road.chainage.push_back(q.x);
  }
  return road;
}

void ReserveCountryRoad(MapBuild& b) {
  const Polyline& p = CountryRoad(b.track).points;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) {
    const double h = std::atan2(p[i + 1].y - p[i].y, p[i + 1].x - p[i].x);
    b.terrain.Mark(Box((p[i] + p[i + 1]) * 0.5, h, Length(p[i + 1] - p[i]) / 2 + 1, kCountryRoadWidth / 2 + 1.5), kReserved, true);
  }
}

bool MeetsCountryRoad(const CountryRoadPath& road, const Polyline& line, Vec2& at) {
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    for (std::size_t k = 0; k + 1 < road.points.size(); ++k)
      if (SegmentsCross(line[i], line[i + 1], road.points[k], road.points[k + 1], at)) return true;
  return false;
}

}  // namespace map
