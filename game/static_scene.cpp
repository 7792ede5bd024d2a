#include "game/static_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/train/tunnel_sound.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

namespace {

struct Box {
  double left, top, right, bottom;
  // An empty box (left above right) is held by every box.
  bool Holds(const Box& b) const {
    return b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom;
  }
};

// What an item can cover, grown by `spread` around each of its points, while
// it is `bound` to them: an item at a point that is not a number, or drawn
// without regard to the camera, might be anywhere.
struct Cover {
  Box box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};  // nothing yet
  bool bound = true;
  void Take(double x, double y, double spread) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
      bound = false;
      return;
    }
    box = {std::min(box.left, x - spread), std::min(box.top, y - spread),
           std::max(box.right, x + spread), std::max(box.bottom, y + spread)};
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
    cover.bound = false;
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

// The square of the tile widened as TTile::Reaches widens it.
Box WidenedSquare(const TTile& tile) {
  const double left = static_cast<double>(TTile::kSize) * tile.x;
  const double top = static_cast<double>(TTile::kSize) * tile.y;
  return {left - TTile::kReach, top - TTile::kReach, left + TTile::kSize + TTile::kReach,
          top + TTile::kSize + TTile::kReach};
}

template <class List>
void Judge(const List& items, const Box& square, StaticMapJudgement& judgement) {
  for (const auto& item : items) {
    if (!item) continue;
    ++judgement.items;
    const Cover cover = CoverOf(*item);
    judgement.beyondReach += !(cover.bound && square.Holds(cover.box));
  }
}

// The journey of the key and whether its map can be kept.
struct KeyedMap {
  std::uint32_t journey = 0;
  bool keepable = false;
};

KeyedMap& Keyed() {
  static KeyedMap keyed;
  return keyed;
}

}  // namespace

StaticMapJudgement JudgeStaticMap() {
  StaticMapJudgement judgement;
  for (const std::shared_ptr<TTile>& tile : TTile::list) {
    if (!tile) continue;
    const Box square = WidenedSquare(*tile);
    tile->ForEachList(
        [&](const auto& items, TTile::Pass) { Judge(items, square, judgement); });
  }
  return judgement;
}

void NewStaticMap() {
  KeyedMap& keyed = Keyed();
  ++keyed.journey;
  if (keyed.journey == 0) ++keyed.journey;  // 0 stands for no map judged
  keyed.keepable = JudgeStaticMap().Keepable();
}

platform::StaticKey StaticKeyNow() {
  const KeyedMap& keyed = Keyed();
  platform::StaticKey key;
  key.view = {game.cameraX, game.cameraY, game.darkness};
  key.next = {game.cameraX, game.cameraY, NextDarkness()};
  // The camera follows the lead car from its update on: a journey's first
  // frame, drawn in the turn of the loop that read the map, still shows the
  // camera where the last screen left it.
  if (game.leadCar && game.leadCar->coord)
    game.leadCar->CameraOn(key.next.cameraX, key.next.cameraY);
  key.journey = keyed.journey;
  key.keepable = keyed.keepable;  // false until a map is judged
  return key;
}
