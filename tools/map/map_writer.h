// Writing the map files: the transform from design units to file numbers and
// the writers of the rail line, placed objects, polylines and polygons.
//
// The game culls by tile (1000 units square): a segment shows only while the
// tile of its first end is near the window, a polygon while the tile of its
// last point is, an object while the tile of its centre is. So segments are
// cut short, polygons are cut along the tile grid with their last point in
// the tile they cover, and nothing reaches far into negative coordinates,
// which truncation files in tile 0.
#pragma once

#include <compare>
#include <string>
#include <vector>

#include "tools/line/track.h"
#include "tools/map/geometry.h"

namespace map {

// A tile of the game's map, by its indices. Tiles come into being in the
// order the game first files an item in them, and a later tile draws over an
// earlier one; ordered here as the bridges are written (see SortedByTile).
struct Tile {
  int x = 0, y = 0;
  auto operator<=>(const Tile&) const = default;
};

struct PlacedObject {
  Vec2 at;
  int slot;
  double rotation;  // degrees, clockwise
};

class Frame {
 public:
  // The origin is the top-left of the rail line's nodes, so that the game's
  // world (the file numbers less the rail line's smallest x and y) equals the
  // design units less this origin.
  explicit Frame(const std::vector<line::Node>& nodes);
  // File numbers stand far from 0: a 0 x or y would make the loaders skip it.
  int FileX(double designX) const;
  int FileY(double designY) const;
  double WorldX(double designX) const { return designX - originX_; }
  double WorldY(double designY) const { return designY - originY_; }
  double DesignX(double worldX) const { return worldX + originX_; }
  double DesignY(double worldY) const { return worldY + originY_; }
  // The tile the game files a point in, once the files have rounded it: the
  // world position over 1000, truncated toward zero.
  Tile TileOf(Vec2 design) const;
  // The design x of the tile edge at world x = 1000 * k.
  double EdgeX(int k) const { return 1000.0 * k + originX_; }

  // What the map files hold of a line: the pieces of it on the map's side of
  // its top and left edges.
  std::vector<Polyline> WithinTheMap(const Polyline& line) const;
  // Whether the whole picture of a placed object lies on the map's side.
  bool WithinTheMap(const PlacedObject& object) const;

 private:
  int originX_ = 0, originY_ = 0;
};

class MapWriter {
 public:
  explicit MapWriter(const Frame& frame) : frame_(frame) {}

  std::string RailLine(const std::vector<line::Node>& nodes) const;
  std::string Objects(const std::vector<PlacedObject>& objects) const;
  // One file line per polyline, its pieces no longer than `longestPiece`.
  std::string Polylines(const std::vector<Polyline>& lines, double longestPiece = 100) const;
  // Convex outlines, cut along the tile grid.
  std::string Polygons(const std::vector<std::vector<Vec2>>& outlines) const;

 private:
  const Frame& frame_;
};

// The objects by tile, the tiles in Tile order, keeping file order within a
// tile. Written first in the first object file, they make their tiles in
// that order before any other item is filed.
std::vector<PlacedObject> SortedByTile(const Frame& frame, std::vector<PlacedObject> objects);

bool WriteText(const std::string& path, const std::string& text);

}  // namespace map
