/*
 * Keeps grids over the line's surroundings. A fine grid of 4-unit cells holds the ground kind that
 * placements mark and test. A coarse grid of 20-unit cells holds whether the daylight camera shows
 * each cell, and the nearest sampled track point. The constructor sizes both grids from the
 * track's extent plus 900 and fills the coarse grid from samples along the track. Mark, Free and
 * OnlyOn each turn an outline clockwise and hand it to ForCells, which tests each cell centre in
 * the bounding box against every edge. Points off the grid read as kBuilding, as not visible, or
 * as a default spot.
 */
#include "tools/map/terrain.h"

#include <algorithm>
#include <cmath>

namespace map {

namespace {
// The camera keeps the lead car at window (400, 300) of an 800 by 600 window.
constexpr double kViewHalfW = 400 + 60, kViewHalfH = 300 + 60;
}  // namespace

Terrain::Terrain(const line::Track& track) : track_(track) {
  double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
  for (double c = track.Begin(); c <= track.End(); c += 10) {
    const line::Pose p = track.At(c);
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  // The origin snaps down to a multiple of kCoarse, so each coarse cell holds exactly five by five
  // fine cells.
  x0_ = std::floor((minx - 900) / kCoarse) * kCoarse;
  y0_ = std::floor((miny - 900) / kCoarse) * kCoarse;
  cols_ = static_cast<int>((maxx + 900 - x0_) / kCell) + 1;
  rows_ = static_cast<int>((maxy + 900 - y0_) / kCell) + 1;
  ground_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), kFree);
  // The coarse grid is sized to cover the fine grid's full extent, plus one cell.
  ccols_ = static_cast<int>(cols_ * kCell / kCoarse) + 1;
  crows_ = static_cast<int>(rows_ * kCell / kCoarse) + 1;
  visible_.assign(static_cast<std::size_t>(ccols_) * static_cast<std::size_t>(crows_), 0);
  nearest_.assign(visible_.size(), TrackSpot{});

  // What the daylight camera shows: the train's whole run from the start node,
  // but not deep in the tunnel, where only the tunnel pictures are drawn.
  for (double c = 0; c <= track.End(); c += 10) {
    if (c > track.TunnelEntrance() + 160 && c < track.TunnelExit() - 40) continue;
    const line::Pose p = track.At(c);
    // Marks a rectangle of 460 by 360 around each sampled pose, which is the window's half size
    // plus 60.
    const int i0 = static_cast<int>((p.x - kViewHalfW - x0_) / kCoarse), i1 = static_cast<int>((p.x + kViewHalfW - x0_) / kCoarse);
    const int j0 = static_cast<int>((p.y - kViewHalfH - y0_) / kCoarse), j1 = static_cast<int>((p.y + kViewHalfH - y0_) / kCoarse);
    for (int j = std::max(j0, 0); j <= std::min(j1, crows_ - 1); ++j)
      for (int i = std::max(i0, 0); i <= std::min(i1, ccols_ - 1); ++i)
        visible_[static_cast<std::size_t>(j * ccols_ + i)] = 1;
  }
  // The nearest point of the line for every coarse cell near it.
  for (double c = track.Begin(); c <= track.End(); c += 8) {
    const line::Pose p = track.At(c);
    // Updates cells within 45 coarse cells, or 900 units; cells farther from every sample keep
    // distance 1e9.
    const int r = static_cast<int>(900 / kCoarse);
    const int ci = static_cast<int>((p.x - x0_) / kCoarse), cj = static_cast<int>((p.y - y0_) / kCoarse);
    for (int j = std::max(cj - r, 0); j <= std::min(cj + r, crows_ - 1); ++j)
      for (int i = std::max(ci - r, 0); i <= std::min(ci + r, ccols_ - 1); ++i) {
        const double px = x0_ + (i + 0.5) * kCoarse, py = y0_ + (j + 0.5) * kCoarse;
        const double d = std::hypot(px - p.x, py - p.y);
        TrackSpot& s = nearest_[static_cast<std::size_t>(j * ccols_ + i)];
        // The closest sample wins. Lateral is the offset projected on the pose's right vector, and
        // chainage is accurate to the 8-unit sampling step.
        if (d < s.distance) s = {c, (px - p.x) * p.RightX() + (py - p.y) * p.RightY(), d};
      }
  }
}

Ground Terrain::At(Vec2 p) const {
  const int i = static_cast<int>((p.x - x0_) / kCell), j = static_cast<int>((p.y - y0_) / kCell);
  // Off-grid points read as taken, so nothing is placed outside the grid.
  if (i < 0 || j < 0 || i >= cols_ || j >= rows_) return kBuilding;
  return static_cast<Ground>(ground_[static_cast<std::size_t>(j * cols_ + i)]);
}

// Clips the bounding box, grown by margin, to the grid. It calls f for each cell whose centre is
// within margin of the inner side of every edge, and f returning false stops the walk.
template <class F>
void Terrain::ForCells(const std::vector<Vec2>& convex, double margin, F&& f) const {
  double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
  for (Vec2 p : convex) {
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
  const int i0 = std::max(0, static_cast<int>((minx - margin - x0_) / kCell));
  const int i1 = std::min(cols_ - 1, static_cast<int>((maxx + margin - x0_) / kCell));
  const int j0 = std::max(0, static_cast<int>((miny - margin - y0_) / kCell));
  const int j1 = std::min(rows_ - 1, static_cast<int>((maxy + margin - y0_) / kCell));
  const std::size_t n = convex.size();
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const Vec2 c{x0_ + (i + 0.5) * kCell, y0_ + (j + 0.5) * kCell};
      // Inside the outline grown by `margin`: on the inner side of every edge.
      bool inside = true;
      for (std::size_t k = 0; k < n && inside; ++k) {
        const Vec2 a = convex[k], b = convex[(k + 1) % n];
        const Vec2 e = Normalised(b - a);
        // Because e has unit length, side is the centre's perpendicular distance past this edge.
        const double side = (c.x - a.x) * e.y - (c.y - a.y) * e.x;  // > 0 outside for clockwise outlines
        if (side > margin) inside = false;
      }
      if (inside && !f(static_cast<std::size_t>(j * cols_ + i))) return;
    }
}

namespace {
// Makes the outline run clockwise on the screen, as ForCells expects.
std::vector<Vec2> Clockwise(std::vector<Vec2> v) {
  // This is twice the signed area; a negative sum means the wrong turn, so the vertices are
  // reversed.
  double area = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 a = v[i], b = v[(i + 1) % v.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::reverse(v.begin(), v.end());
  return v;
}
}  // namespace

void Terrain::Mark(const std::vector<Vec2>& convex, Ground g, bool onlyFree) {
  ForCells(Clockwise(convex), 0, [&](std::size_t k) {
    // With onlyFree set, cells already taken keep their ground.
    if (!onlyFree || ground_[k] == kFree) ground_[k] = g;
    return true;
  });
}

void Terrain::MarkDisc(Vec2 c, double r, Ground g) { Mark(EllipseOutline(c, r, r, 0, 12), g); }

bool Terrain::Free(const std::vector<Vec2>& convex, double margin) const {
  bool free = true;
  // A cell counts when any part of it may lie under the outline.
  ForCells(Clockwise(convex), margin + kCell * 0.5, [&](std::size_t k) {
    // Returning false at the first taken cell ends the walk early.
    if (ground_[k] != kFree) free = false;
    return free;
  });
  return free;
}

bool Terrain::OnlyOn(const std::vector<Vec2>& convex, std::initializer_list<Ground> grounds) const {
  bool only = true;
  // Also stops at the first cell of another kind. An outline wholly off the grid visits no cells
  // and counts as true.
  ForCells(Clockwise(convex), kCell * 0.5, [&](std::size_t k) {
    only = std::find(grounds.begin(), grounds.end(), static_cast<Ground>(ground_[k])) != grounds.end();
    return only;
  });
  return only;
}

bool Terrain::FreeDisc(Vec2 c, double r) const { return Free(EllipseOutline(c, r, r, 0, 8)); }

bool Terrain::Visible(Vec2 p) const {
  const int i = static_cast<int>((p.x - x0_) / kCoarse), j = static_cast<int>((p.y - y0_) / kCoarse);
  if (i < 0 || j < 0 || i >= ccols_ || j >= crows_) return false;
  return visible_[static_cast<std::size_t>(j * ccols_ + i)] != 0;
}

TrackSpot Terrain::Nearest(Vec2 p) const {
  const int i = static_cast<int>((p.x - x0_) / kCoarse), j = static_cast<int>((p.y - y0_) / kCoarse);
  // An off-grid point gets chainage 0, lateral 0 and distance 1e9.
  if (i < 0 || j < 0 || i >= ccols_ || j >= crows_) return {};
  return nearest_[static_cast<std::size_t>(j * ccols_ + i)];
}

}  // namespace map
