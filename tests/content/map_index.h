// The loaded map as the road checks of the content test read it: the items by
// kind, where each one comes in the drawing order, and a grid that finds the
// items near a point.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

namespace content {

struct Point {
  double x = 0, y = 0;
};

inline Point Start(const TSegment& s) { return {s.coord1->x, s.coord1->y}; }
inline Point End(const TSegment& s) { return {s.coord2->x, s.coord2->y}; }

// Where two segments cross, as the fraction along the first; false when they
// do not (or run parallel).
inline bool Crossing(Point a, Point b, Point c, Point d, double& along) {
  const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-9) return false;
  const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / den;
  const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  along = t;
  return true;
}

// The angle between two segments' directions, 0 to 90 degrees.
inline double AngleBetween(Point a, Point b, Point c, Point d) {
  const double u = std::atan2(b.y - a.y, b.x - a.x), v = std::atan2(d.y - c.y, d.x - c.x);
  double deg = std::fabs(u - v) * 180.0 / 3.14159265358979;
  deg = std::fmod(deg, 180.0);
  return deg > 90 ? 180 - deg : deg;
}

// Inside a convex outline by at least `margin` (either winding).
inline bool InsideOutline(const TPolygon& p, Point q, double margin) {
  const int n = p.coordinates / 2;
  if (n < 3) return false;
  int sign = 0;
  for (int i = 0; i < n; ++i) {
    const float* a = &p.polygon[static_cast<std::size_t>(2 * i)];
    const float* b = &p.polygon[static_cast<std::size_t>(2 * ((i + 1) % n))];
    const double ex = b[0] - a[0], ey = b[1] - a[1], len = std::hypot(ex, ey);
    if (len < 1e-6) continue;
    const double side = ((q.x - a[0]) * ey - (q.y - a[1]) * ex) / len;
    if (std::fabs(side) < margin) return false;
    const int s = side > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return true;
}

// How far a point lies from a convex outline; 0 inside it.
inline double DistanceToOutline(const TPolygon& p, Point q) {
  if (InsideOutline(p, q, 0.0)) return 0.0;
  const int n = p.coordinates / 2;
  double best = 1e18;
  for (int i = 0; i < n; ++i) {
    const float* a = &p.polygon[static_cast<std::size_t>(2 * i)];
    const float* b = &p.polygon[static_cast<std::size_t>(2 * ((i + 1) % n))];
    const double ex = b[0] - a[0], ey = b[1] - a[1], len2 = ex * ex + ey * ey;
    const double t = len2 > 0 ? std::clamp(((q.x - a[0]) * ex + (q.y - a[1]) * ey) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(q.x - a[0] - ex * t, q.y - a[1] - ey * t));
  }
  return best;
}

// A placed picture's rectangle on the map: centred on the object, turned by
// its rotation (clockwise on the screen, as the game draws it).
struct PictureRect {
  Point centre;
  double ux, uy;          // the picture's x axis
  double halfW, halfH;
  bool Holds(Point q, double margin) const {
    const double dx = q.x - centre.x, dy = q.y - centre.y;
    return std::fabs(dx * ux + dy * uy) <= halfW - margin && std::fabs(-dx * uy + dy * ux) <= halfH - margin;
  }
  Point At(double along, double across) const {
    return {centre.x + ux * along - uy * across, centre.y + uy * along + ux * across};
  }
};

inline PictureRect RectOf(const TObject& o, int width, int height) {
  const double r = o.objRotation * 3.14159265358979 / 180.0;
  return {{o.coord->x, o.coord->y}, std::cos(r), std::sin(r), width / 2.0, height / 2.0};
}

// Item numbers by cells of the map, each item in every cell its box touches.
class CellGrid {
 public:
  explicit CellGrid(double cell) : cell_(cell) {}
  void Add(int item, double x0, double y0, double x1, double y1) {
    for (int j = Cell(std::min(y0, y1)); j <= Cell(std::max(y0, y1)); ++j)
      for (int i = Cell(std::min(x0, x1)); i <= Cell(std::max(x0, x1)); ++i) cells_[Key(i, j)].push_back(item);
  }
  const std::vector<int>& At(Point p) const {
    static const std::vector<int> none;
    const auto it = cells_.find(Key(Cell(p.x), Cell(p.y)));
    return it == cells_.end() ? none : it->second;
  }

 private:
  int Cell(double v) const { return static_cast<int>(std::floor(v / cell_)); }
  static std::uint64_t Key(int i, int j) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(i)) << 32) | static_cast<std::uint32_t>(j);
  }
  double cell_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Every item's place in the drawing: the position of its tile in TTile's
// list. Within one tile the layer passes decide; across tiles, a later tile
// draws over an earlier one.
class DrawOrder {
 public:
  DrawOrder() {
    int n = 0;
    TTile::list.ForEach([&](const std::shared_ptr<TTile>& t) {
      t->ForEachList([&](const auto& items, TTile::Pass) {
        for (const auto& item : items) order_[item.get()] = n;
      });
      ++n;
    });
  }
  // -1 for an item filed in no tile.
  int Of(const void* item) const {
    const auto it = order_.find(item);
    return it == order_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<const void*, int> order_;
};

}  // namespace content
