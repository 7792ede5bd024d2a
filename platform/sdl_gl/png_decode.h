// PNG decoding into RGBA pixels in memory, with no window and no GL.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::sdl_gl {

// No picture of a 2D game needs more: a larger one is refused before
// anything is decoded. A long strip may be wide (a texture of its own holds
// it), but no picture has more pixels than 4096 by 4096, 64 MiB of RGBA.
constexpr std::uint32_t kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = 4096 * 4096;

struct DecodedPng {
  int width = 0;
  int height = 0;
  bool hasAlpha = true;  // false: pure black pixels have been made transparent
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// False when the bytes are not a PNG libpng can read, when a chunk claims
// more bytes than the file holds, or when the picture is larger than the
// bounds above.
bool DecodePngPixels(const std::vector<std::uint8_t>& data, DecodedPng& out);

}  // namespace platform::sdl_gl
