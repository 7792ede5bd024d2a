#include "platform/sdl_gl/renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl_gl {
namespace {

// Enough for 10 000 pictures in one call; bounds the array's memory.
constexpr std::size_t kMaxBatchVertices = 6 * 16384;

std::uint8_t AlphaByte(float alpha) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

std::uint8_t ColourByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Rgba ColourOf(const DrawState& state) {
  return {ColourByte(state.red), ColourByte(state.green), ColourByte(state.blue),
          AlphaByte(state.alpha)};
}

Renderer::Renderer() : atlas_(std::make_shared<Atlas>()) {}

void Renderer::Start(int width, int height) {
  life_ = std::make_shared<ContextLife>(ContextLife{this});
  width_ = width;
  height_ = height;
  vertices_.clear();
  vertices_.reserve(kMaxBatchVertices);
  texture_ = nullptr;
  matrixWidth_ = matrixHeight_ = 0;

  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, width, height, 0.0, -1.0, 1.0);  // window pixels, y down
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  // Every draw is textured: plain colours under the atlas's white texel.
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

void Renderer::Stop() {
  vertices_.clear();
  texture_ = nullptr;
  life_.reset();
}

void Renderer::Clear() {
  if (!Active()) return;
  vertices_.clear();  // whatever is pending would be cleared away anyway
  glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::Flush() {
  if (vertices_.empty() || !Active() || !texture_) return;
  // Pixels placed since the last upload (a glyph, a picture) go up first.
  if (!texture_->UpToDate(life_)) texture_->Upload(life_, uploads_);
  glBindTexture(GL_TEXTURE_2D, texture_->Name());
  if (texture_->Width() != matrixWidth_ || texture_->Height() != matrixHeight_) {
    // Texel coordinates to 0..1: exact for the atlas's power-of-two pages.
    matrixWidth_ = texture_->Width();
    matrixHeight_ = texture_->Height();
    const GLfloat scale[16] = {1.0f / static_cast<GLfloat>(matrixWidth_), 0, 0, 0,
                               0, 1.0f / static_cast<GLfloat>(matrixHeight_), 0, 0,
                               0, 0, 1, 0,
                               0, 0, 0, 1};
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(scale);
    glMatrixMode(GL_MODELVIEW);
  }
  if (blend_ == BlendMode::Alpha)
    glEnable(GL_BLEND);
  else
    glDisable(GL_BLEND);
  const Vertex* v = vertices_.data();
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
  glDrawArrays(primitive_ == Primitive::Lines ? GL_LINES : GL_TRIANGLES, 0,
               static_cast<GLsizei>(vertices_.size()));
  ++frameCalls_;
  vertices_.clear();
}

void Renderer::EndFrame() {
  Flush();
  lastFrameCalls_ = frameCalls_;
  frameCalls_ = 0;
}

Vertex* Renderer::Reserve(Texture* texture, Primitive primitive, BlendMode blend,
                          std::size_t count) {
  if (texture != texture_ || primitive != primitive_ || blend != blend_ ||
      vertices_.size() + count > kMaxBatchVertices) {
    Flush();
    texture_ = texture;
    primitive_ = primitive;
    blend_ = blend;
  }
  const std::size_t start = vertices_.size();
  vertices_.resize(start + count);
  return vertices_.data() + start;
}

Vertex* Renderer::ReservePlain(Primitive primitive, BlendMode blend, std::size_t count,
                               Rgba colour) {
  const Atlas::Place white = atlas_->White();
  Vertex* v = Reserve(white.page, primitive, blend, count);
  const float u = static_cast<float>(white.x) + 0.5f, t = static_cast<float>(white.y) + 0.5f;
  for (std::size_t i = 0; i < count; ++i)
    v[i] = Vertex{0.0f, 0.0f, u, t, colour.r, colour.g, colour.b, colour.a};
  return v;
}

bool Renderer::Culls(const Box& box) {
  // A pixel lights only when its centre (half a pixel in) is covered; the
  // margin of a whole pixel also holds for a line's ends.
  constexpr float kMargin = 1.0f;
  const bool outside = box.right < -kMargin || box.bottom < -kMargin ||
                       box.left > static_cast<float>(width_) + kMargin ||
                       box.top > static_cast<float>(height_) + kMargin;
  if (!outside || !culling_) return false;
  ++culled_;
  return true;
}

void Renderer::Forget(const Texture* texture) {
  if (texture_ != texture) return;
  Flush();
  texture_ = nullptr;
}

std::vector<std::uint8_t> Renderer::ReadPixels() {
  std::vector<std::uint8_t> out;
  if (!Active()) return out;
  Flush();
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.resize(raw.size());
  for (int y = 0; y < height_; ++y)  // GL reads bottom row first
    std::memcpy(out.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row);
  return out;
}

}  // namespace platform::sdl_gl
