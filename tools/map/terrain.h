// Grids over the map that the layers share: which ground is taken (so that
// nothing is built on the track, the water or another house), which ground
// the camera ever shows in daylight (nothing is placed where no one looks),
// and, for each spot, the nearest point of the line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/line/track.h"
#include "tools/map/geometry.h"

namespace map {

// kReserved: kept for a road that is laid later (nothing else is built there);
// kBridge: under a road bridge (no other road passes under its deck).
enum Ground : std::uint8_t { kFree = 0, kTrack, kWater, kRoad, kBuilding, kField, kStation, kTree, kReserved, kBridge };

struct TrackSpot {
  double chainage = 0;
  double lateral = 0;  // signed distance, positive to the right of travel
  double distance = 1e9;
};

class Terrain {
 public:
  explicit Terrain(const line::Track& track);

  Ground At(Vec2 p) const;
  void Mark(const std::vector<Vec2>& convex, Ground g, bool onlyFree = false);
  void MarkDisc(Vec2 c, double r, Ground g);
  // True when no cell under the outline (and `margin` around it) is taken.
  bool Free(const std::vector<Vec2>& convex, double margin = 0) const;
  bool FreeDisc(Vec2 c, double r) const;
  // True when every cell under the outline is one of `grounds`.
  bool OnlyOn(const std::vector<Vec2>& convex, std::initializer_list<Ground> grounds) const;
  bool Visible(Vec2 p) const;        // the daylight camera can show it
  TrackSpot Nearest(Vec2 p) const;   // from the coarse grid

  double MinX() const { return x0_; }
  double MinY() const { return y0_; }
  double MaxX() const { return x0_ + cols_ * kCell; }
  double MaxY() const { return y0_ + rows_ * kCell; }
  const line::Track& TheTrack() const { return track_; }

  static constexpr double kCell = 4;
  static constexpr double kCoarse = 20;

 private:
  template <class F>
  void ForCells(const std::vector<Vec2>& convex, double margin, F&& f) const;
  const line::Track& track_;
  double x0_, y0_;
  int cols_, rows_;
  std::vector<std::uint8_t> ground_;
  int ccols_, crows_;
  std::vector<std::uint8_t> visible_;
  std::vector<TrackSpot> nearest_;
};

}  // namespace map
