#include "game/world/segment.h"

#include "game/game_state.h"
#include "game/world/map_file.h"
#include "game/world/tile.h"

InstanceList<TSegment> TSegment::list;

namespace {

// A line holds at most this many points; the rest of it is ignored.
constexpr std::int32_t kMaxPoints = 2500;

}  // namespace

std::shared_ptr<TSegment> TSegment::New() {
  auto segment = std::make_shared<TSegment>();
  list.Append(segment);
  return segment;
}

void TSegment::Destroy() { list.Remove(this); }

void TSegment::ClearItems() {
  list.ForEach([](const std::shared_ptr<TSegment>& segment) { segment->Destroy(); });
}

void TSegment::Draw() const {
  const float cx = static_cast<float>(game.cameraX);
  const float cy = static_cast<float>(game.cameraY);
  platform::DrawLine(coord1->x - cx, coord1->y - cy, coord2->x - cx, coord2->y - cy, true);
}

void TSegment::DrawItems() {
  list.ForEach([](const std::shared_ptr<TSegment>& segment) { segment->Draw(); });
}

void TSegment::LoadFromFile(const platform::String& fileName, const platform::String& folder,
                            std::int32_t kind) {
  auto stream = OpenMapFile(fileName, folder);
  while (!stream->Eof()) {
    const String text = stream->ReadLine();
    std::string_view line = text;
    if (line.empty()) continue;
    // -1 as read means there is no previous point yet.
    std::int32_t previousX = -1;
    std::int32_t previousY = -1;
    std::int32_t count = 0;
    do {
      std::string_view point = nextField(line, ',');
      const std::int32_t x = nextFieldInt(point, ' ');
      const std::int32_t y = nextFieldInt(point, ' ');
      // A 0 in this point ends no segment, yet the next one starts from it.
      if (previousX != -1 && previousY != -1 && x != 0 && y != 0) {
        auto segment = New();
        segment->coord1->setPosition(MapX(previousX), MapY(previousY));
        segment->coord2->setPosition(MapX(x), MapY(y));
        segment->status = kind;
        TTile::AddSegmentToTile(segment, segment->status);
      }
      previousX = x;
      previousY = y;
      ++count;
    } while (!line.empty() && count < kMaxPoints);
  }
}
