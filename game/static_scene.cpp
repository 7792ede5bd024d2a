#include "game/static_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

namespace {

// A tile stands for the square of 1000 units at 1000 times its indices, and
// TTile::IsVisible passes every tile that overlaps the 800 by 600 window
// widened by 200 units. So wherever an item covers the tile's square widened
// by 200 units, it is drawn whenever that spot is on the screen. Where it
// reaches farther, it shows from the cameras that see its tile only.
constexpr double kTileSize = 1000.0;
constexpr double kReach = 200.0;

// The spots beyond are handed on, four boxes a tile at most (one a side),
// each with the cameras its tile is seen from; the backend checks them
// against each frame's window. A map with more such tiles than this, or with
// items drawn without regard to the camera, is always drawn as it comes.
constexpr std::size_t kMostFarTiles = 64;


struct Box {
  double left, top, right, bottom;
  bool Empty() const { return !(left <= right && top <= bottom); }
};

constexpr double kHuge = 1e30;
constexpr Box kNothing{kHuge, kHuge, -kHuge, -kHuge};

void Merge(Box& into, const Box& box) {
  if (box.Empty()) return;
  into = {std::min(into.left, box.left), std::min(into.top, box.top),
          std::max(into.right, box.right), std::max(into.bottom, box.bottom)};
}

// What an item can cover, grown by `spread` around each of its points. An
// item at a point that is not a number is `unbound`: it might be anywhere.
struct Cover {
  Box box = kNothing;
  bool unbound = false;
  void Take(double x, double y, double spread) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      unbound = true;
      return;
    }
    Merge(box, {x - spread, y - spread, x + spread, y + spread});
  }
};

// Lines light a pixel past either end point; pictures and polygons stay
// within their outlines, give or take the pixel a centre falls in.
constexpr double kLineSpread = 2.0;
constexpr double kShapeSpread = 1.0;

Cover CoverOf(const TSegment& segment) {
  Cover cover;
  if (!segment.coord1 || !segment.coord2) return cover;  // draws nothing
  cover.Take(segment.coord1->x, segment.coord1->y, kLineSpread);
  cover.Take(segment.coord2->x, segment.coord2->y, kLineSpread);
  return cover;
}

Cover CoverOf(const TPolygon& polygon) {
  Cover cover;
  const std::vector<float>& points = polygon.polygon;
  if (points.size() < 6 || points.size() % 2 != 0) return cover;  // draws nothing
  // Points past `coordinates` are drawn where they stand in window units,
  // whatever the camera.
  if (polygon.coordinates < 0 || points.size() > static_cast<std::size_t>(polygon.coordinates)) {
    cover.unbound = true;
    return cover;
  }
  for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    cover.Take(points[i], points[i + 1], kShapeSpread);
  return cover;
}

Cover CoverOf(const TObject& object) {
  Cover cover;
  if (!object.coord || object.status < 1 || object.status >= GameState::imageCount) return cover;
  const platform::PictureRef& picture = game.images[static_cast<std::size_t>(object.status)];
  if (!picture) return cover;
  // Turned about its handle by any angle, the picture stays within the
  // circle through its farthest corner.
  const double w = picture->width, h = picture->height;
  const double hx = picture->handleX, hy = picture->handleY;
  cover.Take(object.coord->x, object.coord->y,
             std::hypot(std::max(hx, w - hx), std::max(hy, h - hy)) + kShapeSpread);
  return cover;
}

// The spots a tile's items cover beyond its widened square, a box a side.
struct Beyond {
  Box sides[4] = {kNothing, kNothing, kNothing, kNothing};
  Box reach = kNothing;  // all that the tile's items cover
  bool unbound = false;

  bool Any() const {
    return unbound || std::any_of(std::begin(sides), std::end(sides),
                                  [](const Box& b) { return !b.Empty(); });
  }

  void Add(const Cover& cover, const Box& square) {
    unbound = unbound || cover.unbound;
    const Box& b = cover.box;
    if (b.Empty()) return;
    Merge(reach, b);
    if (b.left < square.left) Merge(sides[0], {b.left, b.top, std::min(b.right, square.left), b.bottom});
    if (b.right > square.right) Merge(sides[1], {std::max(b.left, square.right), b.top, b.right, b.bottom});
    if (b.top < square.top) Merge(sides[2], {b.left, b.top, b.right, std::min(b.bottom, square.top)});
    if (b.bottom > square.bottom) Merge(sides[3], {b.left, std::max(b.top, square.bottom), b.right, b.bottom});
  }

  template <class List>
  void AddAll(const List& items, const Box& square) {
    for (const auto& item : items)
      if (item) Add(CoverOf(*item), square);
  }
};

// The cameras that TTile::IsVisible passes the tile for.
void SeenFrom(const TTile& tile, platform::CameraBoundSpot& spot) {
  auto whole = [](double v) {
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  const double left = kTileSize * tile.x, top = kTileSize * tile.y;
  spot.fromLeft = whole(left - 1000.0);
  spot.fromRight = whole(left + kTileSize + 200.0);
  spot.fromTop = whole(top - 800.0);
  spot.fromBottom = whole(top + kTileSize + 200.0);
}

Beyond BeyondOf(const TTile& tile) {
  const double left = kTileSize * tile.x, top = kTileSize * tile.y;
  const Box square{left - kReach, top - kReach, left + kTileSize + kReach, top + kTileSize + kReach};
  Beyond beyond;
  beyond.AddAll(tile.bottomPolygons, square);
  beyond.AddAll(tile.polygons, square);
  beyond.AddAll(tile.roads, square);
  beyond.AddAll(tile.rails, square);
  beyond.AddAll(tile.rivers, square);
  beyond.AddAll(tile.objects, square);
  beyond.AddAll(tile.topObjects, square);
  beyond.AddAll(tile.tunnelObjects, square);
  return beyond;
}

// The judgement of one journey's map, tile by tile.
struct MapJudgement {
  std::weak_ptr<TPlayer> leadCar;  // held weakly, its address cannot come back
  std::uint32_t journey = 0;
  std::vector<platform::CameraBoundSpot> spots;
  std::unordered_map<const TTile*, Box> reach;  // of the tiles judged
  std::size_t farTiles = 0;
  bool never = false;  // drawn in part without regard to the camera, or too much so

  // Judges the map the new journey has just read.
  void Judge() {
    ++journey;
    leadCar = game.leadCar;
    spots.clear();
    reach.clear();
    farTiles = 0;
    never = false;
    for (const std::shared_ptr<TTile>& tile : TTile::list) {
      if (!tile) continue;
      const Beyond far = BeyondOf(*tile);
      reach[tile.get()] = far.reach;
      if (!far.Any()) continue;
      ++farTiles;
      never = never || far.unbound || farTiles > kMostFarTiles;
      for (const Box& side : far.sides) {
        if (side.Empty()) continue;
        platform::CameraBoundSpot spot;
        spot.left = static_cast<float>(side.left);
        spot.top = static_cast<float>(side.top);
        spot.right = static_cast<float>(side.right);
        spot.bottom = static_cast<float>(side.bottom);
        SeenFrom(*tile, spot);
        spots.push_back(spot);
      }
    }
  }
};

MapJudgement& Judgement() {
  static MapJudgement judgement;
  return judgement;
}

bool SameOwner(const std::weak_ptr<TPlayer>& a, const std::shared_ptr<TPlayer>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

std::int32_t NextDarkness() {
  if (game.tunnelFade == 1 && game.darkness < 9) return game.darkness + 1;
  if (game.tunnelFade == -1 && game.darkness > 0) return game.darkness - 1;
  return game.darkness;
}

}  // namespace

bool ReachesInto(const TTile& tile, const platform::StaticView& view) {
  if (view.width <= 0 || view.height <= 0) return true;
  const MapJudgement& judgement = Judgement();
  const auto it = judgement.reach.find(&tile);
  if (it == judgement.reach.end()) return true;
  const Box& b = it->second;
  const double left = static_cast<double>(view.cameraX) + view.left;
  const double top = static_cast<double>(view.cameraY) + view.top;
  return !b.Empty() && b.left <= left + view.width && b.right >= left && b.top <= top + view.height &&
         b.bottom >= top;
}

platform::StaticKey StaticKeyNow() {
  MapJudgement& judgement = Judgement();
  // Every new journey makes a new lead car before it reads the map.
  // The map is judged whole in the journey's first frame: the game draws it
  // in the same turn of the loop that read the map, which is linear in the
  // map already, so the chunks of the first view can be kept from the start
  // and no later frame has to render a whole window of them.
  if (!SameOwner(judgement.leadCar, game.leadCar) || judgement.journey == 0) judgement.Judge();

  platform::StaticKey key;
  key.view = {game.cameraX, game.cameraY, game.darkness};
  key.nextDarkness = NextDarkness();
  key.now = platform::Millisecs();
  // A fade steps on its first tick more than 213 ms after the last step, or
  // after it began.
  key.nextDarknessAt = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(game.fadeStepTime != 0 ? game.fadeStepTime : key.now) + 214u);
  key.journey = judgement.journey;
  key.keepable = !judgement.never;
  key.cameraBound = &judgement.spots;
  return key;
}
