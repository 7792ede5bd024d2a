/*
 * Keeps a texture's RGBA pixels in memory and sends them to GL on demand. MarkChanged widens a
 * single dirty box, Grow enlarges the pixels and forces a whole upload, and Upload sends either
 * the whole image or just the dirty box, then clears both. The weak ContextLife ties the GL name
 * to the context that made it; under another context Upload makes a new name, and the destructor
 * deletes the name only while its context lives.
 */
#include "platform/sdl_gl/texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture::Texture(int width, int height) : width_(width), height_(height) {}

Texture::~Texture() {
  // The renderer is told first, and the GL name is deleted only while the context that made it
  // still lives.
  if (std::shared_ptr<ContextLife> life = life_.lock()) {
    life->renderer->Forget(this);
    const GLuint name = name_;
    glDeleteTextures(1, &name);
  }
}

void Texture::MarkChanged(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // An empty box is replaced, not merged, since merging with 0,0,0,0 would stretch it to the
  // origin.
  if (dirtyLeft_ == dirtyRight_ || dirtyTop_ == dirtyBottom_) {
    dirtyLeft_ = x, dirtyTop_ = y, dirtyRight_ = x + width, dirtyBottom_ = y + height;
    return;
  }
  // Example: a box 5..7 across and down, then a mark at (10,1) of 3 by 3, gives left 5, top 1,
  // right 13, bottom 7.
  dirtyLeft_ = std::min(dirtyLeft_, x);
  dirtyTop_ = std::min(dirtyTop_, y);
  dirtyRight_ = std::max(dirtyRight_, x + width);
  dirtyBottom_ = std::max(dirtyBottom_, y + height);
}

void Texture::Grow(int width, int height) {
  if (width <= width_ && height <= height_) return;
  width = std::max(width, width_);
  height = std::max(height, height_);
  // A storage-only texture has no pixels to carry over; only its size changes.
  if (!pixels_.empty()) {
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * height * 4, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Each old row goes to the start of a wider row; new columns and rows stay zero.
    for (int y = 0; y < height_; ++y)
      std::memcpy(grown.data() + static_cast<std::size_t>(y) * width * 4,
                  pixels_.data() + static_cast<std::size_t>(y) * row, row);
    pixels_ = std::move(grown);
  }
  width_ = width;
  height_ = height;
  whole_ = true;
}

bool Texture::UpToDate(const std::shared_ptr<ContextLife>& life) const {
  return name_ != 0 && !whole_ && dirtyLeft_ == dirtyRight_ && life_.lock() == life;
}

void Texture::Upload(const std::shared_ptr<ContextLife>& life, unsigned bound,
                     UploadCount& count) {
  // Set after the context closed or when a different one is passed.
  if (life_.lock() != life) {
    name_ = 0;  // a name from a closed context means nothing now
    whole_ = true;
  }
  if (name_ == 0) {
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    life_ = life;
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else if (bound != name_) {
    glBindTexture(GL_TEXTURE_2D, name_);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::uint8_t* data = pixels_.empty() ? nullptr : pixels_.data();
  if (whole_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    count.bytes += data ? pixels_.size() : 0;
  } else if (data) {
    // Only the box of what changed; the rows are read in place.
    const int width = dirtyRight_ - dirtyLeft_, height = dirtyBottom_ - dirtyTop_;
    // The full row length lets GL read the box in place; resetting afterwards keeps later uploads
    // unaffected.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirtyLeft_);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, dirtyTop_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, dirtyLeft_, dirtyTop_, width, height, GL_RGBA,
                    GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    count.bytes += static_cast<std::size_t>(width) * height * 4;
  }
  ++count.uploads;
  whole_ = false;
  dirtyLeft_ = dirtyRight_ = dirtyTop_ = dirtyBottom_ = 0;
}

}  // namespace platform::sdl_gl
