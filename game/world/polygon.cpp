/*
 * Loads filled outlines from map files and draws them relative to the camera. Each file line
 * becomes one polygon. Its comma-separated points, each "x y", go through the whole-number map
 * transform and are stored flat. The polygon is then filed into a tile by its last valid point.
 * Draw shifts a copy by the camera before handing it to the platform.
 */
#include "game/world/polygon.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/world/map_file.h"
#include "game/world/tile.h"

InstanceList<TPolygon> TPolygon::list;

namespace {

// The most fields read from one line; any further fields on that line are ignored.
constexpr std::int32_t kMaxPoints = 2500;
// The status that makes the loader print a notice.
constexpr std::int32_t kUndergroundPlatform = 5;

}  // namespace

std::shared_ptr<TPolygon> TPolygon::New() {
  auto polygon = std::make_shared<TPolygon>();
  list.Append(polygon);
  return polygon;
}

void TPolygon::Destroy() { list.Remove(this); }

void TPolygon::ClearItems() {
  list.ForEach([](const std::shared_ptr<TPolygon>& polygon) { polygon->Destroy(); });
}

void TPolygon::Draw() {
  // A fresh window-space copy each time: the stored outline never moves.
  projected = polygon;
  const float cx = static_cast<float>(game.cameraX);
  const float cy = static_cast<float>(game.cameraY);
  // Only the first `coordinates` values are shifted, capped at the vector's length. A negative
  // count shifts none.
  const std::size_t count =
      std::min(projected.size(), static_cast<std::size_t>(std::max<std::int32_t>(coordinates, 0)));
  for (std::size_t i = 0; i + 1 < count; i += 2) {
    projected[i] = projected[i] - cx;
    projected[i + 1] = projected[i + 1] - cy;
  }
  platform::DrawPoly(projected);
}

void TPolygon::DrawItems() {
  list.ForEach([](const std::shared_ptr<TPolygon>& polygon) { polygon->Draw(); });
}

void TPolygon::LoadFromFile(const platform::String& fileName, const platform::String& folder,
                            std::int32_t kind) {
  auto stream = OpenMapFile(fileName, folder);
  std::vector<float> collected;
  while (!stream->Eof()) {
    const String text = stream->ReadLine();
    std::string_view line = text;
    // Every line makes a polygon, an empty one too.
    auto shape = New();
    collected.clear();
    std::int32_t count = 0;
    // As a do-while, an empty line still runs once and reads 0, 0. The result is a polygon with no
    // points, status 0 and x, y still -1.
    do {
      std::string_view point = nextField(line, ',');
      const std::int32_t x = nextFieldInt(point, ' ');
      const std::int32_t y = nextFieldInt(point, ' ');
      // A point with 0 on either axis is skipped but still counted. Status is set only by a valid
      // point, so a line with no valid point keeps status 0.
      if (x != 0 && y != 0) {
        // Whole-number transform: polygons keep whole-number positions.
        shape->x = MapXInt(x);
        shape->y = MapYInt(y);
        collected.push_back(static_cast<float>(shape->x));
        collected.push_back(static_cast<float>(shape->y));
        shape->status = kind;
      }
      ++count;
    } while (!line.empty() && count < kMaxPoints);
    shape->polygon = collected;
    // The number of values, twice the number of points: 3 valid points give 6.
    shape->coordinates = static_cast<std::int32_t>(collected.size());
    TTile::AddPolygonToTile(shape, shape->status);
    if (shape->status == kUndergroundPlatform) platform::Print("Underground found!");
  }
}
