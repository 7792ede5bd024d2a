#include "platform/sdl_gl/picture.h"

#include <cmath>
#include <numbers>

#include "platform/sdl_gl/png_decode.h"

namespace platform::sdl_gl {
namespace {

void PutQuad(Vertex* v, const float (&xs)[4], const float (&ys)[4], float u0, float v0, float u1,
             float v1, Rgba c) {
  // Corners in order top-left, top-right, bottom-right, bottom-left; two triangles.
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    v[i] = Vertex{xs[k], ys[k], us[k], vs[k], c.r, c.g, c.b, c.a};
  }
}

}  // namespace

Turn::Turn(float degrees) : none(degrees == 0.0f) {
  const double radians = static_cast<double>(degrees) * (std::numbers::pi / 180.0);
  cos = static_cast<float>(std::cos(radians));
  sin = static_cast<float>(std::sin(radians));
}

void Turn::Apply(float& x, float& y) const {
  if (none) return;
  const float tx = x * cos - y * sin;
  y = x * sin + y * cos;
  x = tx;
}

PictureRef DecodePng(const std::vector<std::uint8_t>& data, bool centred) {
  DecodedPng decoded;
  if (!DecodePngPixels(data, decoded)) return nullptr;
  auto picture = std::make_shared<GlPicture>();
  picture->width = decoded.width;
  picture->height = decoded.height;
  picture->hasAlpha = decoded.hasAlpha;
  if (centred) {
    picture->handleX = picture->width / 2.0f;
    picture->handleY = picture->height / 2.0f;
  }
  picture->texture =
      std::make_unique<Texture>(picture->width, picture->height, std::move(decoded.rgba));
  return picture;
}

void DrawPictureAt(Renderer& renderer, const Picture& picture, float x, float y,
                   const DrawState& state) {
  const auto* gl = dynamic_cast<const GlPicture*>(&picture);
  if (!gl || !gl->texture || !renderer.Active()) return;
  const float left = -picture.handleX, top = -picture.handleY;
  const float right = left + static_cast<float>(picture.width);
  const float bottom = top + static_cast<float>(picture.height);
  float xs[4] = {left, right, right, left};
  float ys[4] = {top, top, bottom, bottom};
  const Turn turn(state.rotation);
  for (int i = 0; i < 4; ++i) {
    turn.Apply(xs[i], ys[i]);
    xs[i] = OnSubpixelGrid(static_cast<double>(xs[i]) + x);
    ys[i] = OnSubpixelGrid(static_cast<double>(ys[i]) + y);
  }
  Vertex* v = renderer.Reserve(gl->texture.get(), Primitive::Triangles, state.blend, 6);
  PutQuad(v, xs, ys, 0.0f, 0.0f, 1.0f, 1.0f, ColourOf(state));
}

void TilePictureOver(Renderer& renderer, const Picture& picture, float x, float y,
                     const DrawState& state) {
  const auto* gl = dynamic_cast<const GlPicture*>(&picture);
  if (!gl || !gl->texture || !renderer.Active() || picture.width <= 0 || picture.height <= 0)
    return;
  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The copy whose top-left corner is at or just left of / above the window's.
  float startX = std::fmod(x, w);
  if (startX > 0.0f) startX -= w;
  float startY = std::fmod(y, h);
  if (startY > 0.0f) startY -= h;
  const int columns = static_cast<int>(std::ceil((renderer.Width() - startX) / w));
  const int rows = static_cast<int>(std::ceil((renderer.Height() - startY) / h));
  const Rgba colour = ColourOf(state);
  for (int row = 0; row < rows; ++row) {
    const float top = startY + static_cast<float>(row) * h;
    for (int column = 0; column < columns; ++column) {
      const float left = startX + static_cast<float>(column) * w;
      const float xs[4] = {left, left + w, left + w, left};
      const float ys[4] = {top, top, top + h, top + h};
      Vertex* v = renderer.Reserve(gl->texture.get(), Primitive::Triangles, state.blend, 6);
      PutQuad(v, xs, ys, 0.0f, 0.0f, 1.0f, 1.0f, colour);
    }
  }
}

}  // namespace platform::sdl_gl
