#include "platform/sdl_gl/renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl_gl {
namespace {

// Enough for 10 000 pictures in one call; bounds the array's memory.
constexpr std::size_t kMaxBatchVertices = 6 * 16384;

// Pixels of viewport beyond each side of what is drawn into.
constexpr int kGuard = 2048;

std::uint8_t AlphaByte(float alpha) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

std::uint8_t ColourByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

float OnSubpixelGrid(double position) {
  // Far outside any window the grid does not matter; the float must still be in range.
  if (!(std::fabs(position) < 1e9)) return static_cast<float>(std::clamp(position, -1e9, 1e9));
  return static_cast<float>(std::nearbyint(position * 256.0) / 256.0);
}

Rgba ColourOf(const DrawState& state) {
  return {ColourByte(state.red), ColourByte(state.green), ColourByte(state.blue),
          AlphaByte(state.alpha)};
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture::~Texture() {
  if (std::shared_ptr<ContextLife> life = life_.lock()) {
    life->renderer->Forget(this);
    const GLuint name = name_;
    glDeleteTextures(1, &name);
  }
}

void Texture::Replace(int width, int height, std::vector<std::uint8_t> rgba) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  changed_ = true;
}

bool Texture::NeedsUpload(const std::shared_ptr<ContextLife>& life) const {
  return changed_ || name_ == 0 || life_.lock() != life;
}

void Texture::Upload(const std::shared_ptr<ContextLife>& life) {
  if (life_.lock() != life) name_ = 0;  // a name from a closed context means nothing now
  if (name_ == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    life_ = life;
  }
  glBindTexture(GL_TEXTURE_2D, name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels_.empty() ? nullptr : pixels_.data());
  changed_ = false;
}

void Renderer::Start(int width, int height) {
  life_ = std::make_shared<ContextLife>(ContextLife{this});
  windowWidth_ = width;
  windowHeight_ = height;
  vertices_.clear();
  vertices_.reserve(kMaxBatchVertices);
  texture_ = nullptr;

  Surface(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

void Renderer::Surface(int x, int y, int width, int height) {
  // Lines are cut where they leave the viewport, and a cut line steps
  // differently from a whole one. So the viewport reaches far beyond what is
  // drawn into, which the scissor bounds: no line of the map is cut where it
  // shows, in the window or in a render target.
  GLint most[2] = {0, 0};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, most);
  const int guard = std::clamp((std::min(most[0] - width, most[1] - height)) / 2, 0, kGuard);
  glViewport(x - guard, y - guard, width + 2 * guard, height + 2 * guard);
  glScissor(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  width_ = width;
  height_ = height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-guard, width + guard, height + guard, -guard, -1.0, 1.0);  // pixels, y down
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void Renderer::DrawTo(unsigned framebuffer, int x, int y, int width, int height) {
  if (!Active()) return;
  Flush();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  Surface(x, y, width, height);
}

void Renderer::DrawToWindow() {
  if (!Active()) return;
  Flush();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Surface(0, 0, windowWidth_, windowHeight_);
}

void Renderer::Prepare(Texture& texture) {
  if (!Active() || !texture.NeedsUpload(life_)) return;
  Flush();  // pending draws were laid out for the pixels on the GPU now
  texture.Upload(life_);
  ++uploads_;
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
  if (vertices_.empty() || !Active()) return;
  if (texture_) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_->Name());
  } else {
    glDisable(GL_TEXTURE_2D);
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
  if (texture) Prepare(*texture);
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
