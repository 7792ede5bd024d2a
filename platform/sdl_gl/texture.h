// A GL texture and the RGBA pixels it is made from, kept in memory: pictures
// and fonts load before the window opens, and a new context (the window
// opened again) needs them once more. Pixels that change later (an atlas that
// takes in a picture or a glyph) go up as one sub-image of the rows and
// columns touched, not the whole texture again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sdl_gl {

class Renderer;

// Proof that a GL context exists. Textures hold it weakly: once the window
// closes, their GL names are gone with the context and must not be deleted.
struct ContextLife {
  Renderer* renderer;
};

// What went to the GPU.
struct UploadCount {
  std::size_t uploads = 0;  // glTexImage2D and glTexSubImage2D calls
  std::size_t bytes = 0;
};

class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  // Storage only, with no pixels of its own: a render target's colour.
  Texture(int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // RGBA rows, top row first; empty for storage only. Mark what you change.
  std::vector<std::uint8_t>& Pixels() { return pixels_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  void MarkChanged(int x, int y, int width, int height);
  // A larger size; the pixels keep their place, the new ones are clear.
  void Grow(int width, int height);

  // Whether the GPU holds the pixels as they are, in this context.
  bool UpToDate(const std::shared_ptr<ContextLife>& life) const;
  // Makes it so; leaves the texture bound to GL_TEXTURE_2D (`bound` names
  // the texture bound now).
  void Upload(const std::shared_ptr<ContextLife>& life, unsigned bound, UploadCount& count);
  unsigned Name() const { return name_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  unsigned name_ = 0;
  std::weak_ptr<ContextLife> life_;
  bool whole_ = true;  // the next upload sends the whole texture (new size or context)
  int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;  // empty when equal
};

}  // namespace platform::sdl_gl
