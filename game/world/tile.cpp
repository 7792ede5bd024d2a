#include "game/world/tile.h"

#include <algorithm>
#include <limits>

#include "game/game_state.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "platform/platform.h"

InstanceList<TTile> TTile::list;
std::unordered_map<std::uint64_t, std::shared_ptr<TTile>, TTile::KeyHash> TTile::index_;
bool TTile::indexComplete_ = true;

namespace {

void White() { platform::SetColor(255, 255, 255); }
void Grey(std::int32_t g) { platform::SetColor(g, g, g); }

// Rivers and water share one blue, dimmed with the darkness.
void WaterBlue(std::int32_t d) { platform::SetColor(0, 33 - d, 137 - 5 * d); }

// Objects are white in daylight and dimmed grey in the dark.
void ObjectShade(std::int32_t d) {
  if (d == 0) {
    White();
  } else {
    Grey(220 - 16 * d);
  }
}

}  // namespace

std::uint64_t TTile::Key(std::int32_t x, std::int32_t y) {
  return (std::uint64_t{static_cast<std::uint32_t>(x)} << 32) | static_cast<std::uint32_t>(y);
}

std::size_t TTile::KeyHash::operator()(std::uint64_t key) const {
  // A strong 64-bit mix, so that rows and columns of neighbouring tiles spread
  // over the buckets.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  key ^= key >> 31;
  return static_cast<std::size_t>(key);
}

std::int32_t TTile::IndexOf(float coordinate) {
  const float scaled = coordinate * 0.001f;
  // Map coordinates never come near these; absurd data must still not turn
  // into an out-of-range conversion.
  if (scaled != scaled) return 0;
  if (scaled >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (scaled < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(scaled);
}

bool TTile::Reaches(std::int64_t left, std::int64_t top, std::int64_t width,
                    std::int64_t height) const {
  // In 64 bits: the same answers as 32-bit arithmetic for every tile of a real
  // map, and no overflow for absurd indices.
  const std::int64_t squareLeft = std::int64_t{kSize} * x;
  const std::int64_t squareTop = std::int64_t{kSize} * y;
  return squareLeft - kReach <= left + width && squareLeft + kSize + kReach >= left &&
         squareTop - kReach <= top + height && squareTop + kSize + kReach >= top;
}

bool TTile::IsVisible() const {
  return Reaches(game.cameraX, game.cameraY, kViewWidth, kViewHeight);
}

std::shared_ptr<TTile> TTile::New() {
  auto tile = std::make_shared<TTile>();
  tile->listed_ = true;
  list.Append(tile);
  indexComplete_ = false;  // its indices are the caller's to set
  return tile;
}

TTile* TTile::Make(std::int32_t x, std::int32_t y) {
  static std::uint64_t madeCount = 0;
  auto tile = std::make_shared<TTile>();
  tile->made_ = ++madeCount;
  tile->x = x;
  tile->y = y;
  tile->listed_ = true;
  list.Append(tile);
  index_.emplace(Key(x, y), tile);  // keeps an earlier tile of these indices
  return tile.get();
}

void TTile::Destroy() {
  if (!list.Remove(this)) return;
  listed_ = false;
  auto it = index_.find(Key(x, y));
  if (it != index_.end() && it->second.get() == this) index_.erase(it);
}

void TTile::ClearItems() {
  list.ForEach([](const std::shared_ptr<TTile>& tile) { tile->Destroy(); });
  index_.clear();
  indexComplete_ = true;
}

const std::shared_ptr<TTile>* TTile::Lookup(std::int32_t x, std::int32_t y) {
  if (list.Empty()) {
    // Also covers a list emptied without ClearItems.
    index_.clear();
    indexComplete_ = true;
    return nullptr;
  }
  if (indexComplete_) {
    auto it = index_.find(Key(x, y));
    if (it == index_.end()) return nullptr;
    const TTile& tile = *it->second;
    if (tile.listed_ && tile.x == x && tile.y == y) return &it->second;
    // A stale entry: trust the list.
  }
  for (const auto& tile : list) {
    if (tile->x == x && tile->y == y) return &tile;
  }
  return nullptr;
}

std::shared_ptr<TTile> TTile::ReturnActiveTile(std::int32_t x, std::int32_t y) {
  const auto* tile = Lookup(x, y);
  return tile ? *tile : nullptr;
}

TTile* TTile::FindOrMake(std::int32_t x, std::int32_t y) {
  // No share of the tile is taken: filing runs once for every item of the map.
  const auto* tile = Lookup(x, y);
  return tile ? tile->get() : Make(x, y);
}

void TTile::AddSegmentToTile(const std::shared_ptr<TSegment>& segment, std::int32_t kind) {
  // The tile comes first: an item of no list still leaves its tile behind.
  TTile* tile = FindOrMake(IndexOf(segment->coord1->x), IndexOf(segment->coord1->y));
  switch (kind) {
    case 1: tile->roads.push_back(segment); break;
    case 2: tile->rails.push_back(segment); break;
    case 3: tile->rivers.push_back(segment); break;
    default: break;
  }
}

void TTile::AddPolygonToTile(const std::shared_ptr<TPolygon>& polygon, std::int32_t /*unused*/) {
  // A polygon without a point holds -1, -1 and so lands in tile (0, 0).
  TTile* tile = FindOrMake(polygon->x / kSize, polygon->y / kSize);
  if (polygon->status == 3) {
    tile->bottomPolygons.push_back(polygon);
  } else {
    tile->polygons.push_back(polygon);
  }
}

void TTile::AddObjectToTile(const std::shared_ptr<TObject>& object, std::int32_t /*unused*/) {
  if (!object->coord) return;  // nothing to file it by
  TTile* tile = FindOrMake(IndexOf(object->coord->x), IndexOf(object->coord->y));
  const std::int32_t slot = object->status;
  if (slot < 0 || slot >= GameState::imageCount) return;
  const std::int32_t layer = game.imageLayers[static_cast<std::size_t>(slot)];
  if (layer == 1) {
    tile->topObjects.push_back(object);
  } else if (layer == -1) {
    tile->tunnelObjects.push_back(object);
  } else {
    tile->objects.push_back(object);
  }
}

namespace {

// Floor and ceiling of a / 1000 for any 64-bit a.
std::int64_t FloorDiv(std::int64_t a) {
  constexpr std::int64_t size = TTile::kSize;
  return a >= 0 ? a / size : -((-a + size - 1) / size);
}
std::int64_t CeilDiv(std::int64_t a) { return -FloorDiv(-a); }

std::int32_t ClampIndex(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

const std::vector<TTile*>& TTile::VisibleTiles() {
  static std::vector<TTile*> visible;
  visible.clear();
  if (list.Empty()) return visible;
  if (!indexComplete_) {
    // Tiles made by hand are not in the index: judge every tile.
    for (const auto& tile : list)
      if (tile->IsVisible()) visible.push_back(tile.get());
    return visible;
  }
  // A tile passes when its widened square overlaps the window: its index lies
  // in these ranges, at most three columns by three rows.
  const std::int64_t cx = game.cameraX;
  const std::int64_t cy = game.cameraY;
  const std::int32_t x0 = ClampIndex(CeilDiv(cx - kReach - kSize));
  const std::int32_t x1 = ClampIndex(FloorDiv(cx + kViewWidth + kReach));
  const std::int32_t y0 = ClampIndex(CeilDiv(cy - kReach - kSize));
  const std::int32_t y1 = ClampIndex(FloorDiv(cy + kViewHeight + kReach));
  for (std::int64_t ty = y0; ty <= y1; ++ty) {
    for (std::int64_t tx = x0; tx <= x1; ++tx) {
      auto it = index_.find(Key(static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)));
      if (it == index_.end()) continue;
      TTile* tile = it->second.get();
      if (tile->listed_ && tile->IsVisible()) visible.push_back(tile);
    }
  }
  // The drawing order is the order of `list`, which is the order of making.
  std::sort(visible.begin(), visible.end(),
            [](const TTile* a, const TTile* b) { return a->made_ < b->made_; });
  return visible;
}

void TTile::DrawBottomLayer(const std::function<bool(const TTile&)>& keep) {
  for (TTile* tile : VisibleTiles()) {
    if (keep && !keep(*tile)) continue;
    // Within a tile the layers stack in the order of its lists; a later tile
    // covers an earlier one whatever the layers.
    tile->ForEachList([tile](const auto&, Pass pass) { (tile->*pass)(); });
  }
}

std::size_t TTile::ItemCount() const {
  std::size_t items = 0;
  ForEachList([&items](const auto& list, Pass) { items += list.size(); });
  return items;
}

void TTile::DrawTopLayer() {
  for (TTile* tile : VisibleTiles()) tile->DrawTopObjects();
}

namespace {

// The colour of one polygon by its status; false when it is hidden at this
// darkness.
bool PolygonColour(std::int32_t status, std::int32_t d) {
  if (status == 3) {
    if (d > 7) return false;
    WaterBlue(d);
  } else if (status == 5) {
    // Underground platforms show only in the dark, never dimmed.
    if (d == 0) return false;
    Grey(165);
  } else {
    if (d > 7) return false;
    Grey(165);
  }
  return true;
}

void DrawPolygonList(const std::vector<std::shared_ptr<TPolygon>>& polygons) {
  const std::int32_t d = game.darkness;
  for (const auto& polygon : polygons) {
    if (PolygonColour(polygon->status, d)) polygon->Draw();
  }
  White();
}

}  // namespace

void TTile::DrawBottomPolygons() { DrawPolygonList(bottomPolygons); }

void TTile::DrawPolygons() { DrawPolygonList(polygons); }

void TTile::DrawRivers() {
  const std::int32_t d = game.darkness;
  if (d > 7) return;
  WaterBlue(d);
  for (const auto& segment : rivers) segment->Draw();
  White();
}

void TTile::DrawRoads() {
  const std::int32_t d = game.darkness;
  if (d > 7) return;
  Grey(220 - 16 * d);
  for (const auto& segment : roads) segment->Draw();
  White();
}

void TTile::DrawObjects() {
  const std::int32_t d = game.darkness;
  if (d > 7) return;
  ObjectShade(d);
  // Each object sets its own rotation; the rails pass puts it back to 0.
  for (const auto& object : objects) object->Draw();
  White();
}

void TTile::DrawRails() {
  // Rails show at every darkness.
  const std::int32_t d = game.darkness;
  platform::SetRotation(0.0f);
  platform::SetColor(138 - 2 * d, 127 - 2 * d, 113 - 2 * d);
  for (const auto& segment : rails) segment->Draw();
  White();
}

void TTile::DrawTopObjects() {
  const std::int32_t d = game.darkness;
  if (d > 7) return;
  ObjectShade(d);
  for (const auto& object : topObjects) object->Draw();
  White();
  platform::SetRotation(0.0f);
}

void TTile::DrawTunnelObjects() {
  // Tunnel objects show only in the dark, never dimmed.
  if (game.darkness <= 3) return;
  White();
  for (const auto& object : tunnelObjects) object->Draw();
  White();
  platform::SetRotation(0.0f);
}
