/*
 * Builds outlines and distances on the plane: rectangles and ellipses as corner lists, and the
 * distance from a point to a convex outline or to an unbounded line.
 */
#include "tools/map/geometry.h"

#include <algorithm>

namespace map {

std::vector<Vec2> Box(Vec2 centre, double heading, double halfAlong, double halfAcross) {
  const Vec2 a = Dir(heading) * halfAlong, r = RightOf(Dir(heading)) * halfAcross;
  // Corners run back-left, front-left, front-right, back-right, each adjacent to the one before.
  return {centre - a - r, centre + a - r, centre + a + r, centre - a + r};
}

std::vector<Vec2> EllipseOutline(Vec2 centre, double rx, double ry, double rotation, int n) {
  std::vector<Vec2> out;
  const Vec2 u = Dir(rotation), v = RightOf(u);
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    out.push_back(centre + u * (rx * std::cos(t)) + v * (ry * std::sin(t)));
  }
  return out;
}

double DistanceToOutline(const std::vector<Vec2>& convex, Vec2 p) {
  const std::size_t n = convex.size();
  int sign = 0;
  // Fewer than three corners never count as inside; otherwise the point is inside when every
  // nonzero edge sign agrees, whatever the winding.
  bool inside = n >= 3;
  double best = 1e18;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = convex[i], e = convex[(i + 1) % n] - a;
    const double cross = e.x * (p.y - a.y) - e.y * (p.x - a.x);
    const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
    if (s != 0 && sign != 0 && s != sign) inside = false;
    if (s != 0) sign = s;
    const double len2 = Dot(e, e);
    const double t = len2 > 0 ? std::clamp(Dot(p - a, e) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, Length(p - (a + e * t)));
  }
  return inside ? 0.0 : best;
}

double OffLine(Vec2 p, Vec2 a, Vec2 c) {
  // When a and c coincide the direction falls back to (1, 0), giving the vertical gap to a.
  const Vec2 u = Normalised(c - a);
  return std::fabs((p.x - a.x) * u.y - (p.y - a.y) * u.x);
}

}  // namespace map
