#include "tools/map/geometry.h"

namespace map {

std::vector<Vec2> Box(Vec2 centre, double heading, double halfAlong, double halfAcross) {
  const Vec2 a = Dir(heading) * halfAlong, r = RightOf(Dir(heading)) * halfAcross;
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

}  // namespace map
