#include "tools/map/map_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <utility>

#include "tools/common/picture_slots.h"

namespace map {

namespace {
constexpr int kBase = 100000;
constexpr double kTile = 1000;

// The game files an item in the tile of its position truncated toward zero,
// so tile 0 takes in the coordinates down to -999 while its square begins at
// 0, and it draws a tile's items only while that square, widened by 200
// units, is near the window: an item beyond it would show from some cameras
// and not from others. Nothing is written before this world coordinate on
// either axis, which leaves room for a line's pixel past its end and the
// rounding to whole units.
constexpr double kNearEdge = -190;

void AppendPoint(std::string& out, int x, int y) {
  out += std::to_string(x);
  out += ' ';
  out += std::to_string(y);
}

// Sutherland-Hodgman against one half plane: keep points with s * coord >= s * edge.
std::vector<Vec2> ClipHalf(const std::vector<Vec2>& in, bool onX, double edge, double side) {
  std::vector<Vec2> out;
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = in[i], b = in[(i + 1) % n];
    const double da = side * ((onX ? a.x : a.y) - edge), db = side * ((onX ? b.x : b.y) - edge);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      const double t = da / (da - db);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}
// The convex hull of whole-unit points (Andrew's monotone chain).
std::vector<std::pair<int, int>> Hull(std::vector<std::pair<int, int>> p) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return p;
  auto cross = [](std::pair<int, int> o, std::pair<int, int> a, std::pair<int, int> b) {
    return static_cast<long long>(a.first - o.first) * (b.second - o.second) -
           static_cast<long long>(a.second - o.second) * (b.first - o.first);
  };
  std::vector<std::pair<int, int>> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

Frame::Frame(const std::vector<line::Node>& nodes) {
  originX_ = std::numeric_limits<int>::max();
  originY_ = std::numeric_limits<int>::max();
  for (const line::Node& n : nodes) {
    originX_ = std::min(originX_, n.x);
    originY_ = std::min(originY_, n.y);
  }
}

Tile Frame::TileOf(Vec2 design) const {
  const int wx = static_cast<int>(std::lround(design.x)) - originX_;
  const int wy = static_cast<int>(std::lround(design.y)) - originY_;
  return {wx / 1000, wy / 1000};
}

std::vector<Polyline> Frame::WithinTheMap(const Polyline& line) const {
  const double edgeX = DesignX(kNearEdge), edgeY = DesignY(kNearEdge);
  std::vector<Polyline> pieces;
  bool open = false;  // the last piece goes on from the last point
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Vec2 a = line[i - 1], b = line[i];
    // The part of a..b on the map's side of both edges, as t from 0 to 1.
    double t0 = 0, t1 = 1;
    for (const auto& [da, db] : {std::pair{a.x - edgeX, b.x - edgeX}, std::pair{a.y - edgeY, b.y - edgeY}}) {
      if (da < 0 && db < 0) t0 = 1, t1 = 0;
      else if (da < 0) t0 = std::max(t0, da / (da - db));
      else if (db < 0) t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1) {
      open = false;
      continue;
    }
    if (!open || t0 > 0) pieces.push_back({a + (b - a) * t0});
    pieces.back().push_back(a + (b - a) * t1);
    open = t1 == 1;
  }
  return pieces;
}

bool Frame::WithinTheMap(const PlacedObject& object) const {
  // Turned any way, the picture stays within the circle through its corners
  // (its handle is its centre), give or take the pixel a corner falls in.
  const gen::Size size = gen::kSizes[object.slot];
  const double reach = std::hypot(size.w / 2.0 + 0.5, size.h / 2.0 + 0.5) + 1.0;
  return WorldX(object.at.x) - reach >= kNearEdge && WorldY(object.at.y) - reach >= kNearEdge;
}

std::vector<PlacedObject> SortedByTile(const Frame& frame, std::vector<PlacedObject> objects) {
  std::stable_sort(objects.begin(), objects.end(), [&](const PlacedObject& a, const PlacedObject& b) {
    return frame.TileOf(a.at) < frame.TileOf(b.at);
  });
  return objects;
}

int Frame::FileX(double designX) const {
  return static_cast<int>(std::lround(designX)) - originX_ + kBase;
}
int Frame::FileY(double designY) const {
  // The loaders negate y: a larger file y stands higher on the screen.
  return kBase - (static_cast<int>(std::lround(designY)) - originY_);
}

std::string MapWriter::RailLine(const std::vector<line::Node>& nodes) const {
  std::string out = "x\ty\tcode\tname\n";
  for (const line::Node& n : nodes) {
    out += std::to_string(frame_.FileX(n.x)) + '\t' + std::to_string(frame_.FileY(n.y)) + '\t' +
           std::to_string(n.code);
    if (!n.name.empty()) out += '\t' + n.name;
    out += '\n';
  }
  return out;
}

std::string MapWriter::Objects(const std::vector<PlacedObject>& objects) const {
  std::string out = "x\ty\tpicture\trotation\n";
  for (const PlacedObject& o : objects) {
    if (!frame_.WithinTheMap(o)) continue;
    int rotation = static_cast<int>(std::lround(o.rotation)) % 360;
    if (rotation < 0) rotation += 360;
    out += std::to_string(frame_.FileX(o.at.x)) + '\t' + std::to_string(frame_.FileY(o.at.y)) + '\t' +
           std::to_string(o.slot) + '\t' + std::to_string(rotation) + '\n';
  }
  return out;
}

std::string MapWriter::Polylines(const std::vector<Polyline>& lines, double longestPiece) const {
  std::string out;
  std::vector<Polyline> pieces;
  for (const Polyline& whole : lines)
    for (Polyline& piece : frame_.WithinTheMap(whole)) pieces.push_back(std::move(piece));
  for (const Polyline& line : pieces) {
    if (line.size() < 2) continue;
    std::vector<std::pair<int, int>> points;
    auto add = [&](Vec2 p) {
      const std::pair<int, int> q{frame_.FileX(p.x), frame_.FileY(p.y)};
      if (points.empty() || points.back() != q) points.push_back(q);
    };
    add(line[0]);
    for (std::size_t i = 1; i < line.size(); ++i) {
      const double len = Length(line[i] - line[i - 1]);
      const int pieces = std::max(1, static_cast<int>(std::ceil(len / longestPiece)));
      for (int k = 1; k <= pieces; ++k) add(line[i - 1] + (line[i] - line[i - 1]) * (static_cast<double>(k) / pieces));
    }
    if (points.size() < 2) continue;
    // The loader reads at most 2500 points a line: carry on in a new line.
    for (std::size_t start = 0; start + 1 < points.size(); start += 2000) {
      const std::size_t end = std::min(points.size(), start + 2001);
      for (std::size_t i = start; i < end; ++i) {
        if (i > start) out += ',';
        AppendPoint(out, points[i].first, points[i].second);
      }
      out += '\n';
    }
  }
  return out;
}

std::string MapWriter::Polygons(const std::vector<std::vector<Vec2>>& outlines) const {
  std::string out;
  for (const auto& outline : outlines) {
    // Cut in world units, where the tile grid stands, and at the map's edge.
    std::vector<Vec2> world;
    for (Vec2 p : outline) world.push_back({frame_.WorldX(p.x), frame_.WorldY(p.y)});
    world = ClipHalf(ClipHalf(world, true, kNearEdge, 1), false, kNearEdge, 1);
    if (world.size() < 3) continue;
    double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
    for (Vec2 p : world) {
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
    }
    for (double tx = std::floor(minx / kTile) * kTile; tx < maxx; tx += kTile) {
      for (double ty = std::floor(miny / kTile) * kTile; ty < maxy; ty += kTile) {
        std::vector<Vec2> piece = ClipHalf(world, true, tx, 1);
        piece = ClipHalf(piece, true, tx + kTile, -1);
        piece = ClipHalf(piece, false, ty, 1);
        piece = ClipHalf(piece, false, ty + kTile, -1);
        std::vector<std::pair<int, int>> points;
        for (Vec2 p : piece) {
          const std::pair<int, int> q{frame_.FileX(frame_.DesignX(p.x)), frame_.FileY(frame_.DesignY(p.y))};
          if (points.empty() || (points.back() != q && points.front() != q)) points.push_back(q);
        }
        // Rounding may fold a corner cut at the tile edge back on itself:
        // keep the convex hull of the whole-unit corners.
        points = Hull(points);
        if (points.size() < 3) continue;
        // End on the corner nearest the tile's own corner, which always lies
        // inside the tile: the game files the polygon by its last point.
        std::size_t best = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
          if (points[i].first - points[i].second < points[best].first - points[best].second) best = i;
        std::rotate(points.begin(), points.begin() + static_cast<long>(best + 1), points.end());
        for (std::size_t i = 0; i < points.size(); ++i) {
          if (i) out += ',';
          AppendPoint(out, points[i].first, points[i].second);
        }
        out += '\n';
      }
    }
  }
  return out;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace map
