#include "platform/sdl_gl/renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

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
  target_ = RenderTarget{0, width, height, 0.0f, 0.0f};
  SetUp();
}

void Renderer::SetUp() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  // Every draw is textured: plain colours under the atlas's white texel.
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gl_ = GlState{};
  ApplyTarget();
}

void Renderer::ApplyTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  // Draw coordinates, y down, as in the window, mapped by a projection
  // symmetric about the target's top-left corner over a viewport reaching a
  // power of two pixels out on every side: then the GPU turns them into
  // pixel positions without rounding (the scales are powers of two and the
  // offsets cancel), so draws land the same in any target and wherever the
  // camera stands, and nothing within that reach is clipped.
  int reach = 1;
  while (reach < target_.width || reach < target_.height) reach *= 2;
  glViewport(-reach, target_.height - reach, 2 * reach, 2 * reach);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(target_.left - reach, target_.left + reach, target_.top + reach, target_.top - reach,
          -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void Renderer::ForgetState() {
  if (Active()) SetUp();
}

void Renderer::DrawInto(const RenderTarget& target) {
  if (!Active()) return;
  Flush();
  target_ = target;
  ApplyTarget();
}

void Renderer::DrawIntoWindow() { DrawInto(RenderTarget{0, width_, height_, 0.0f, 0.0f}); }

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

void Renderer::Bind(unsigned name) {
  if (gl_.texture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  gl_.texture = name;
}

unsigned Renderer::Prepare(Texture& texture) {
  if (!Active()) return 0;
  // Pixels placed since the last upload (a glyph, a picture) go up first.
  if (!texture.UpToDate(life_)) {
    texture.Upload(life_, gl_.texture, uploads_);
    gl_.texture = texture.Name();
  }
  return texture.Name();
}

void Renderer::Flush() {
  if (vertices_.empty()) return;
  if (!Active() || !texture_) {
    vertices_.clear();
    return;
  }
  Bind(Prepare(*texture_));
  if (texture_->Width() != gl_.matrixWidth || texture_->Height() != gl_.matrixHeight) {
    // Texel coordinates to 0..1: exact for the atlas's power-of-two pages.
    gl_.matrixWidth = texture_->Width();
    gl_.matrixHeight = texture_->Height();
    const GLfloat scale[16] = {1.0f / static_cast<GLfloat>(gl_.matrixWidth), 0, 0, 0,
                               0, 1.0f / static_cast<GLfloat>(gl_.matrixHeight), 0, 0,
                               0, 0, 1, 0,
                               0, 0, 0, 1};
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(scale);
    glMatrixMode(GL_MODELVIEW);
  }
  const bool blend = blend_ == BlendMode::Alpha;
  if (blend != gl_.blend) {
    if (blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    gl_.blend = blend;
  }
  const Vertex* v = vertices_.data();
  if (v != gl_.arrays) {
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &v->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &v->r);
    gl_.arrays = v;
  }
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
  const float left = target_.left, top = target_.top;
  const float right = left + static_cast<float>(target_.width);
  const float bottom = top + static_cast<float>(target_.height);
  const bool outside = box.right < left - kMargin || box.bottom < top - kMargin ||
                       box.left > right + kMargin || box.top > bottom + kMargin;
  if (!outside || !culling_) return false;
  ++culled_;
  return true;
}

void Renderer::Forget(const Texture* texture) {
  if (texture_ == texture) {
    Flush();
    texture_ = nullptr;
  }
  // Deleting a bound texture binds none.
  if (texture->Name() == gl_.texture) gl_.texture = 0;
}

std::vector<std::uint8_t> Renderer::ReadPixels() {
  std::vector<std::uint8_t> out;
  if (!Active()) return out;
  Flush();
  const int width = target_.width, height = target_.height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (target_.framebuffer == 0) glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  out.resize(raw.size());
  for (int y = 0; y < height; ++y)  // GL reads bottom row first
    std::memcpy(out.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  return out;
}

}  // namespace platform::sdl_gl
