// Pictures: PNG decoding onto the atlas, and drawing them as textured quads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/atlas.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct GlPicture : Picture {
  std::shared_ptr<Atlas> atlas;   // holds the page the pixels are on
  Atlas::Place place;             // the pixels' top-left texel
  std::unique_ptr<Texture> own;   // a picture too large for a page: its own texture
};

// nullptr when the bytes are not a PNG libpng can read.
PictureRef DecodePng(const std::shared_ptr<Atlas>& atlas, const std::vector<std::uint8_t>& data,
                     bool centred);

// With the handle at (x, y), turned about it by the state's rotation.
void DrawPictureAt(Renderer& renderer, const Picture& picture, float x, float y,
                   const DrawState& state);
// Copies over the whole window (or render target), one with its top-left
// corner at (x, y); never turned.
void TilePictureOver(Renderer& renderer, const Picture& picture, float x, float y,
                     const DrawState& state);

// A point turned by `degrees` clockwise (y down) about the origin; no sine
// or cosine is taken for 0 degrees.
struct Turn {
  explicit Turn(float degrees);
  void Apply(float& x, float& y) const;
  bool none;
  float cos = 1.0f, sin = 0.0f;
};

}  // namespace platform::sdl_gl
