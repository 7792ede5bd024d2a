// One filled outline: water, a platform or an underground platform.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/instance_list.h"
#include "platform/platform.h"

class TPolygon {
 public:
  std::int32_t x = -1;  // world position of the last valid point; -1 while none
  std::int32_t y = -1;
  std::vector<float> polygon;    // outline in world units: x0, y0, x1, y1, ...
  std::vector<float> projected;  // outline in window coordinates, made by Draw
  std::int32_t coordinates = 0;  // number of values in `polygon`
  std::int32_t status = 0;       // 3 water, 4 platform, 5 underground; 0 no point

  static InstanceList<TPolygon> list;

  static std::shared_ptr<TPolygon> New();
  void Destroy();
  static void ClearItems();
  std::int32_t CheckVisible() const { return 0; }
  void Draw();
  static void DrawItems();
  static void LoadFromFile(const platform::String& fileName, const platform::String& folder,
                           std::int32_t kind);
};
