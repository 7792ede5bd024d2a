/*
 * Files each piece of track centre under every 32-unit grid cell its bounding box touches, so
 * queries look only at the cells their own box covers. The constructor fills the pieces and cell
 * lists once; Nearest and Crossed then walk the cells of a query box through ForPiecesNear and
 * test each piece exactly. A piece filed in several cells can reach a query more than once.
 */
#include "tools/map/rail_index.h"

#include <algorithm>
#include <cmath>

namespace map {

RailIndex::RailIndex(const std::vector<Polyline>& centres) {
  for (const Polyline& c : centres)
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
      const std::size_t n = pieces_.size();
      pieces_.push_back({c[i], c[i + 1]});
      // The cells of the piece's bounding box: a piece from (10,5) to (40,5) spans CellOf 0 to 1
      // in x and 0 in y, so it is filed in two cells.
      for (int j = CellOf(std::min(c[i].y, c[i + 1].y)); j <= CellOf(std::max(c[i].y, c[i + 1].y)); ++j)
        for (int k = CellOf(std::min(c[i].x, c[i + 1].x)); k <= CellOf(std::max(c[i].x, c[i + 1].x)); ++k)
          cells_[Key(k, j)].push_back(n);
    }
}

template <class F>
void RailIndex::ForPiecesNear(Vec2 p0, Vec2 p1, F f) const {
  for (int j = CellOf(std::min(p0.y, p1.y)); j <= CellOf(std::max(p0.y, p1.y)); ++j)
    for (int k = CellOf(std::min(p0.x, p1.x)); k <= CellOf(std::max(p0.x, p1.x)); ++k) {
      const auto it = cells_.find(Key(k, j));
      if (it == cells_.end()) continue;
      for (std::size_t n : it->second) f(n);
    }
}

RailIndex::Near RailIndex::Nearest(Vec2 p, double reach) const {
  Near best;
  // A piece outside the cells of the box is never seen; with none found, distance stays 1e18,
  // above any reach.
  ForPiecesNear(p - Vec2{reach, reach}, p + Vec2{reach, reach}, [&](std::size_t n) {
    const Piece& piece = pieces_[n];
    const Vec2 e = piece.b - piece.a;
    const double len2 = Dot(e, e);
    // The projection is clamped to the piece's ends; a zero-length piece measures from its start.
    const double t = len2 > 0 ? std::clamp(Dot(p - piece.a, e) / len2, 0.0, 1.0) : 0.0;
    const double d = Length(p - (piece.a + e * t));
    if (d < best.distance) best = {d, Normalised(e)};
  });
  return best;
}

std::vector<Vec2> RailIndex::Crossed(Vec2 a, Vec2 b) const {
  std::vector<std::size_t> crossed;
  const Vec2 r = b - a;
  ForPiecesNear(a, b, [&](std::size_t n) {
    const Piece& piece = pieces_[n];
    const Vec2 s = piece.b - piece.a;
    const double den = r.x * s.y - r.y * s.x;
    // Parallel or degenerate pieces give no crossing, including ones lying along a-b.
    if (std::fabs(den) < 1e-12) return;
    const double t = ((piece.a.x - a.x) * s.y - (piece.a.y - a.y) * s.x) / den;
    const double u = ((piece.a.x - a.x) * r.y - (piece.a.y - a.y) * r.x) / den;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1) crossed.push_back(n);
  });
  // Sorting and dropping repeats removes the copies that come from a piece's several cells.
  std::sort(crossed.begin(), crossed.end());
  crossed.erase(std::unique(crossed.begin(), crossed.end()), crossed.end());
  std::vector<Vec2> out;
  for (std::size_t n : crossed) out.push_back(Normalised(pieces_[n].b - pieces_[n].a));
  return out;
}

}  // namespace map
