// Placed pictures (houses, trees, canopies) and the picture index.
#pragma once

#include <cstdint>
#include <memory>

#include "game/instance_list.h"
#include "game/world/coordinate.h"
#include "platform/platform.h"

class TObject {
 public:
  std::shared_ptr<TCoordinate> coord;  // unset until the loader gives one
  std::int32_t active = 0;
  std::int32_t status = 0;  // picture slot; 0 no picture
  std::int32_t objRotation = 0;

  static InstanceList<TObject> list;

  static std::shared_ptr<TObject> New();
  void Destroy();
  void Update() {}
  void Draw() const;
  static void CreateObject(std::int32_t pictureSlot, const std::shared_ptr<TCoordinate>& coord);
  static void DrawItems();
  static void UpdateItems();
  static void ClearItems();
  static void LoadFromFile(const platform::String& fileName, const platform::String& folder);
};

// Fills `images` and `imageLayers` from the picture index. Mode 0 reads a
// file, mode 1 an embedded file; any other mode is the load failure.
void LoadPictureIndex(const platform::String& fileName, const platform::String& folder,
                      std::int32_t mode);
