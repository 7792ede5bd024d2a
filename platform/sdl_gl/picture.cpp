/*
 * Turns PNG bytes into pictures whose pixels sit either on a shared atlas page or, when the atlas
 * is absent, the picture does not fit, or Add gives no page, on a texture of their own, and emits
 * them into the renderer's batch as textured quads. Source picks which texture a picture draws
 * from and where its texels start. PutQuad writes the six vertices of two triangles from four
 * corners and a texel rectangle. DrawPictureAt turns the corners about the handle and culls the
 * whole quad first; TilePictureOver repeats unturned copies across the renderer's current target.
 */
#include "platform/sdl_gl/picture.h"

#include <cmath>
#include <numbers>

#include "platform/sdl_gl/png_decode.h"

namespace platform::sdl_gl {
namespace {

// Corners in order top-left, top-right, bottom-right, bottom-left; two
// triangles. Texture coordinates in texels.
void PutQuad(Vertex* v, const float (&xs)[4], const float (&ys)[4], float u0, float v0, float u1,
             float v1, Rgba c) {
  // u and v follow the corner order, so (u0, v0) lands on the top-left corner and (u1, v1) on the
  // bottom-right.
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  // Triangles 0-1-2 and 0-2-3 share the diagonal from top-left to bottom-right.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    v[i] = Vertex{xs[k], ys[k], us[k], vs[k], c.r, c.g, c.b, c.a};
  }
}

// The texture a picture draws from and its pixels' top-left texel.
Texture* Source(const Picture& picture, float& u0, float& v0) {
  const auto* gl = dynamic_cast<const GlPicture*>(&picture);
  // A Picture that is not a GlPicture has no texture, and both drawing functions then draw
  // nothing.
  if (!gl) return nullptr;
  u0 = static_cast<float>(gl->place.x);
  v0 = static_cast<float>(gl->place.y);
  return gl->own ? gl->own.get() : gl->place.page;
}

}  // namespace

// Only an exact zero skips the trigonometry; any other angle, however small, takes the sine and
// cosine.
Turn::Turn(float degrees) : none(degrees == 0.0f) {
  if (none) return;
  const double radians = static_cast<double>(degrees) * (std::numbers::pi / 180.0);
  cos = static_cast<float>(std::cos(radians));
  sin = static_cast<float>(std::sin(radians));
}

void Turn::Apply(float& x, float& y) const {
  if (none) return;
  // tx holds the new x because y still needs the old one; at 90 degrees (1, 0) becomes (0, 1), one
  // step down the screen.
  const float tx = x * cos - y * sin;
  y = x * sin + y * cos;
  x = tx;
}

PictureRef DecodePng(const std::shared_ptr<Atlas>& atlas, const std::vector<std::uint8_t>& data,
                     bool centred) {
  DecodedPng decoded;
  if (!DecodePngPixels(data, decoded)) return nullptr;
  auto picture = std::make_shared<GlPicture>();
  picture->width = decoded.width;
  picture->height = decoded.height;
  picture->hasAlpha = decoded.hasAlpha;
  // A 33 by 20 picture gets its handle at (16.5, 10).
  if (centred) {
    picture->handleX = picture->width / 2.0f;
    picture->handleY = picture->height / 2.0f;
  }
  if (atlas && Atlas::Fits(decoded.width, decoded.height)) {
    picture->atlas = atlas;
    picture->place = atlas->Add(decoded.width, decoded.height, decoded.rgba.data(),
                                Atlas::Border::Repeat);
  }
  // Reached with no atlas, a picture too big for a page, or an Add that returned no page; the
  // place is reset and the pixels move into the picture's own texture.
  if (!picture->place.page) {
    picture->place = {};
    picture->own =
        std::make_unique<Texture>(picture->width, picture->height, std::move(decoded.rgba));
  }
  return picture;
}

void DrawPictureAt(Renderer& renderer, const Picture& picture, float x, float y,
                   const DrawState& state) {
  float u0 = 0.0f, v0 = 0.0f;
  Texture* texture = Source(picture, u0, v0);
  if (!texture || !renderer.Active()) return;
  // Corners are taken relative to the handle, so the turn below is about the handle and (x, y) is
  // where the handle lands.
  const float left = -picture.handleX, top = -picture.handleY;
  const float right = left + static_cast<float>(picture.width);
  const float bottom = top + static_cast<float>(picture.height);
  float xs[4] = {left, right, right, left};
  float ys[4] = {top, top, bottom, bottom};
  const Turn turn(state.rotation);
  Box box;
  for (int i = 0; i < 4; ++i) {
    turn.Apply(xs[i], ys[i]);
    xs[i] += x;
    ys[i] += y;
    box.Add(xs[i], ys[i]);
  }
  // The box covers the turned corners, so a rotated picture is culled only when all of it lies
  // outside the target.
  if (renderer.Culls(box)) return;
  Vertex* v = renderer.Reserve(texture, Primitive::Triangles, state.blend, 6);
  PutQuad(v, xs, ys, u0, v0, u0 + static_cast<float>(picture.width),
          v0 + static_cast<float>(picture.height), ColourOf(state));
}

void TilePictureOver(Renderer& renderer, const Picture& picture, float x, float y,
                     const DrawState& state) {
  float u0 = 0.0f, v0 = 0.0f;
  Texture* texture = Source(picture, u0, v0);
  if (!texture || !renderer.Active() || picture.width <= 0 || picture.height <= 0) return;
  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  // fmod of an infinite or NaN position gives NaN, and the row and column counts below would be
  // computed from it.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The copy whose top-left corner is at or just left of / above the
  // target's (the window's, or a render target's rectangle).
  const RenderTarget& target = renderer.Target();
  // fmod keeps the sign of x - left, so a positive remainder is moved back one width: with left 0,
  // w 32 and x 40, offsetX goes from 8 to -24, and a 100-wide target needs ceil(124 / 32) = 4
  // columns starting at -24; x = -40 gives -8 unchanged.
  float offsetX = std::fmod(x - target.left, w);
  if (offsetX > 0.0f) offsetX -= w;
  float offsetY = std::fmod(y - target.top, h);
  if (offsetY > 0.0f) offsetY -= h;
  const float startX = target.left + offsetX, startY = target.top + offsetY;
  const int columns = static_cast<int>(std::ceil((target.width - offsetX) / w));
  const int rows = static_cast<int>(std::ceil((target.height - offsetY) / h));
  const Rgba colour = ColourOf(state);
  for (int row = 0; row < rows; ++row) {
    const float top = startY + static_cast<float>(row) * h;
    for (int column = 0; column < columns; ++column) {
      const float left = startX + static_cast<float>(column) * w;
      const float xs[4] = {left, left + w, left + w, left};
      const float ys[4] = {top, top, top + h, top + h};
      // Every tile uses the same texture and blend, so consecutive tiles join one batch until it
      // is full.
      Vertex* v = renderer.Reserve(texture, Primitive::Triangles, state.blend, 6);
      PutQuad(v, xs, ys, u0, v0, u0 + w, v0 + h, colour);
    }
  }
}

}  // namespace platform::sdl_gl
