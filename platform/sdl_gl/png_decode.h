// PNG decoding into RGBA pixels in memory, with no window and no GL.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl_gl {

struct DecodedPng {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;  // false: pure black pixels have been made transparent
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// False when the bytes are not a PNG libpng can read, or it is too large.
bool DecodePngPixels(const std::vector<std::uint8_t>& data, DecodedPng& out);

}  // namespace platform::sdl_gl
