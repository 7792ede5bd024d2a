// The drawn tracks by their centres, found by place: how near a point the
// nearest track runs and in which direction, and which tracks a line crosses.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tools/map/geometry.h"

namespace map {

class RailIndex {
 public:
  explicit RailIndex(const std::vector<Polyline>& centres);

  struct Near {
    double distance = 1e18;
    Vec2 direction;
  };
  // The nearest track centre within `reach` of p (farther: distance > reach).
  Near Nearest(Vec2 p, double reach) const;
  // The direction of each piece of track centre that the segment a-b crosses,
  // each piece once.
  std::vector<Vec2> Crossed(Vec2 a, Vec2 b) const;

 private:
  struct Piece {
    Vec2 a, b;
  };
  static constexpr double kCell = 32;
  static std::int64_t Key(int i, int j) { return (static_cast<std::int64_t>(i) << 32) ^ static_cast<std::uint32_t>(j); }
  static int CellOf(double v) { return static_cast<int>(std::floor(v / kCell)); }
  // Calls f(piece number) for the pieces in the cells of the box p0-p1; a
  // piece in several cells comes once from each.
  template <class F>
  void ForPiecesNear(Vec2 p0, Vec2 p1, F f) const;

  std::vector<Piece> pieces_;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

}  // namespace map
