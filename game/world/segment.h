// One straight piece of a road, rail or river.
#pragma once

#include <cstdint>
#include <memory>

#include "game/instance_list.h"
#include "game/world/coordinate.h"
#include "platform/platform.h"

// Made by New into the shared list. LoadFromFile sets its two points in place and files it into a
// tile by status.
class TSegment {
 public:
  // Points of its own, not shared with other segments.
  std::shared_ptr<TCoordinate> coord1 = TCoordinate::New();
  std::shared_ptr<TCoordinate> coord2 = TCoordinate::New();
  std::int32_t status = 0;  // 1 road, 2 rail, 3 river

  static InstanceList<TSegment> list;

  static std::shared_ptr<TSegment> New();
  void Destroy();
  static void ClearItems();
  // Always returns 0.
  std::int32_t CheckVisible() const { return 0; }
  void Draw() const;
  static void DrawItems();
  static void LoadFromFile(const platform::String& fileName, const platform::String& folder,
                           std::int32_t kind);
};
