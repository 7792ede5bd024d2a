// The pictures built into the program, made by the build from the generators
// in tools/hud.
#pragma once

#include <cstddef>
#include <vector>

struct EmbeddedAsset {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The seven embedded pictures, in the order start-up registers them:
// door_left, door_right, signal_greenRed, signal_redRed, signal_redYellow,
// title_display, speed_panel. Names like "Inc/door_left.png".
const std::vector<EmbeddedAsset>& EmbeddedPictures();
