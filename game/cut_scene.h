// A record class the game keeps but never makes an instance of.
#pragma once

#include <cstdint>

class TCutScene {
 public:
  std::int32_t id = 0;

  static void DrawItems(std::int32_t) {}
};
