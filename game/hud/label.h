// A short-lived text label in the world: it rises, turns from white to
// yellow and removes itself after 600 updates (six seconds).
#pragma once

#include <cstdint>
#include <memory>

#include "game/instance_list.h"
#include "game/world/coordinate.h"
#include "platform/platform.h"

class TLabel {
 public:
  std::shared_ptr<TCoordinate> coord;  // null until NewLabel gives one
  platform::String txt;
  std::int32_t timer = 0;  // updates since the label was made

  // Every live label, oldest first. An empty list stands for one that was
  // never made: the class functions then have nothing to walk.
  static InstanceList<TLabel> list;

  // Makes a label and appends it to `list`.
  static std::shared_ptr<TLabel> New();
  // A label that holds this very point (not a copy), so its rising moves it.
  static std::shared_ptr<TLabel> NewLabel(const std::shared_ptr<TCoordinate>& coord,
                                          const platform::String& text);
  void Destroy();
  void Update();
  void Draw() const;

  static void UpdateItems();
  static void DrawItems();
  static void ClearItems();
};
