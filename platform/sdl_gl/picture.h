// Pictures: PNG decoding into memory, and drawing them as textured quads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct GlPicture : Picture {
  std::unique_ptr<Texture> texture;
};

// nullptr when the bytes are not a PNG libpng can read.
PictureRef DecodePng(const std::vector<std::uint8_t>& data, bool centred);

// With the handle at (x, y), turned about it by the state's rotation.
void DrawPictureAt(Renderer& renderer, const Picture& picture, float x, float y,
                   const DrawState& state);
// Copies over the whole window, one with its top-left corner at (x, y); never turned.
void TilePictureOver(Renderer& renderer, const Picture& picture, float x, float y,
                     const DrawState& state);

// A point turned by `degrees` clockwise (y down) about the origin.
struct Turn {
  explicit Turn(float degrees);
  void Apply(float& x, float& y) const;
  bool none;
  float cos, sin;
};

}  // namespace platform::sdl_gl
