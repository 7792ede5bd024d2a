#include "game/static_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

namespace {

// A tile stands for the square of 1000 units at 1000 times its indices, and
// TTile::IsVisible passes every tile that overlaps the window widened by 200
// units. An item that reaches at most that far beyond its tile's square is
// therefore drawn whenever any pixel of it is on the screen.
constexpr double kTileSize = 1000.0;
constexpr double kReach = 200.0;

// The items of this many map items a frame are judged, so that no frame does
// work that grows with the map.
constexpr std::size_t kItemsPerFrame = 40000;

struct Box {
  double left, top, right, bottom;
};

// Grows `box` by what a point with this much spread around it covers.
void Take(Box& box, double x, double y, double spread) {
  box.left = std::min(box.left, x - spread);
  box.right = std::max(box.right, x + spread);
  box.top = std::min(box.top, y - spread);
  box.bottom = std::max(box.bottom, y + spread);
}

bool Inside(const Box& box, const Box& allowed) {
  // NaN fails every comparison and so never counts as inside.
  return box.left >= allowed.left && box.right <= allowed.right && box.top >= allowed.top &&
         box.bottom <= allowed.bottom;
}

// Lines light a pixel past either end point; pictures and polygons stay
// within their outlines, give or take the pixel a centre falls in.
constexpr double kLineSpread = 2.0;
constexpr double kShapeSpread = 1.0;

bool SegmentNear(const TSegment& segment, const Box& allowed) {
  if (!segment.coord1 || !segment.coord2) return true;  // draws nothing
  Box box{segment.coord1->x, segment.coord1->y, segment.coord1->x, segment.coord1->y};
  Take(box, segment.coord1->x, segment.coord1->y, kLineSpread);
  Take(box, segment.coord2->x, segment.coord2->y, kLineSpread);
  return Inside(box, allowed);
}

bool PolygonNear(const TPolygon& polygon, const Box& allowed) {
  const std::vector<float>& points = polygon.polygon;
  // Points past `coordinates` are drawn where they stand in window units,
  // wherever the camera is.
  if (polygon.coordinates < 0 || points.size() > static_cast<std::size_t>(polygon.coordinates))
    return points.size() < 6 || points.size() % 2 != 0;
  if (points.size() < 6 || points.size() % 2 != 0) return true;  // draws nothing
  Box box{points[0], points[1], points[0], points[1]};
  for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    Take(box, points[i], points[i + 1], kShapeSpread);
  return Inside(box, allowed);
}

bool ObjectNear(const TObject& object, const Box& allowed) {
  if (!object.coord || object.status < 1 || object.status >= GameState::imageCount) return true;
  const platform::PictureRef& picture = game.images[static_cast<std::size_t>(object.status)];
  if (!picture) return true;
  // Turned about its handle by any angle, the picture stays within the
  // circle through its farthest corner.
  const double w = picture->width, h = picture->height;
  const double hx = picture->handleX, hy = picture->handleY;
  const double radius = std::hypot(std::max(hx, w - hx), std::max(hy, h - hy)) + kShapeSpread;
  Box box{object.coord->x, object.coord->y, object.coord->x, object.coord->y};
  Take(box, object.coord->x, object.coord->y, radius);
  return Inside(box, allowed);
}

template <class List, class Near>
bool AllNear(const List& items, const Box& allowed, Near near) {
  for (const auto& item : items)
    if (item && !near(*item, allowed)) return false;
  return true;
}

std::size_t ItemCount(const TTile& tile) {
  return tile.bottomPolygons.size() + tile.roads.size() + tile.rails.size() + tile.rivers.size() +
         tile.polygons.size() + tile.objects.size() + tile.topObjects.size() +
         tile.tunnelObjects.size();
}

// The judgement of one journey's map, tile by tile over its first frames.
struct MapJudgement {
  std::weak_ptr<TPlayer> leadCar;  // held weakly, its address cannot come back
  std::uint32_t journey = 0;
  std::vector<std::weak_ptr<TTile>> tiles;
  std::size_t next = 0;
  bool near = true;

  void Restart() {
    ++journey;
    leadCar = game.leadCar;
    tiles.assign(TTile::list.begin(), TTile::list.end());
    next = 0;
    near = true;
  }

  bool Done() const { return next >= tiles.size(); }

  void Advance() {
    std::size_t items = 0;
    while (near && !Done() && items < kItemsPerFrame) {
      if (const std::shared_ptr<TTile> tile = tiles[next].lock()) {
        items += ItemCount(*tile);
        near = StaysNearItsTile(*tile);
      }
      ++next;
    }
    if (!near) next = tiles.size();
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

bool StaysNearItsTile(const TTile& tile) {
  const double left = kTileSize * tile.x, top = kTileSize * tile.y;
  const Box allowed{left - kReach, top - kReach, left + kTileSize + kReach,
                    top + kTileSize + kReach};
  return AllNear(tile.bottomPolygons, allowed, PolygonNear) &&
         AllNear(tile.polygons, allowed, PolygonNear) &&
         AllNear(tile.roads, allowed, SegmentNear) && AllNear(tile.rails, allowed, SegmentNear) &&
         AllNear(tile.rivers, allowed, SegmentNear) &&
         AllNear(tile.objects, allowed, ObjectNear) &&
         AllNear(tile.topObjects, allowed, ObjectNear) &&
         AllNear(tile.tunnelObjects, allowed, ObjectNear);
}

platform::StaticKey StaticKeyNow() {
  MapJudgement& judgement = Judgement();
  // Every new journey makes a new lead car before it reads the map.
  if (!SameOwner(judgement.leadCar, game.leadCar) || judgement.journey == 0) judgement.Restart();
  judgement.Advance();

  platform::StaticKey key;
  key.view = {game.cameraX, game.cameraY, game.darkness};
  key.nextDarkness = NextDarkness();
  key.journey = judgement.journey;
  key.sameEverywhere = judgement.Done() && judgement.near;
  return key;
}
