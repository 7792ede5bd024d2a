// The batcher under every draw: vertices of consecutive draws that share a
// texture, a primitive and a blend mode collect in one vertex array, which
// goes to OpenGL in one call when any of the three changes, when the array is
// full, and before a frame is shown or read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl_gl {

class Renderer;
class Texture;

// Proof that a GL context exists. Textures hold it weakly: once the window
// closes, their GL names are gone with the context and must not be deleted.
struct ContextLife {
  Renderer* renderer;
};

// RGBA pixels kept in memory and uploaded to the GPU on first use (pictures
// and fonts load before the window opens). A texture is uploaded again only
// when its pixels changed (a glyph atlas that grew) or the context is new.
class Texture {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }
  // Replaces the pixels (same or new size); the next use uploads them.
  void Replace(int width, int height, std::vector<std::uint8_t> rgba);
  void MarkChanged() { changed_ = true; }

  bool NeedsUpload(const std::shared_ptr<ContextLife>& life) const;
  void Upload(const std::shared_ptr<ContextLife>& life);  // binds it too
  unsigned Name() const { return name_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  unsigned name_ = 0;
  std::weak_ptr<ContextLife> life_;
  bool changed_ = true;
};

struct Vertex {
  float x, y;  // window pixels
  float u, v;  // texture coordinates, 0..1
  std::uint8_t r, g, b, a;
};

enum class Primitive { Triangles, Lines };

// A vertex position on the 1/256-pixel grid rasterisers snap to, rounded once
// from the exact sum of a draw's position and an offset: the same point of a
// line or a turned picture then lands on the same sub-pixel whatever whole
// number of pixels it is moved by, where float sums would round it by its
// distance from the corner. Kept render targets and the window agree so.
float OnSubpixelGrid(double position);

// The colour of a vertex under the drawing state (alpha 0..1 to 0..255).
struct Rgba {
  std::uint8_t r, g, b, a;
};
Rgba ColourOf(const DrawState& state);

class Renderer {
 public:
  // Sets up GL for a fresh context showing width x height window pixels.
  void Start(int width, int height);
  // Forgets the context (its textures die with it); pending draws are dropped.
  void Stop();
  bool Active() const { return life_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Clear();
  void Flush();
  // Flushes and closes the frame's draw-call count; call before the swap.
  void EndFrame();

  // Space for `count` vertices in the batch of this texture (nullptr: plain
  // colour), primitive and blend mode. Valid until the next call.
  Vertex* Reserve(Texture* texture, Primitive primitive, BlendMode blend, std::size_t count);

  // Render targets. Draws go to the width x height rectangle at GL position
  // (x, y) of `framebuffer`, which stands for the window meanwhile: y runs
  // down from its top, tiling fills it, and nothing lands outside it (Clear
  // clears just the rectangle). Pending draws go out first.
  void DrawTo(unsigned framebuffer, int x, int y, int width, int height);
  void DrawToWindow();
  // Uploads the texture now if it needs it; one without pixels gets storage.
  void Prepare(Texture& texture);
  std::size_t DrawCallsThisFrame() const { return frameCalls_; }

  // Window pixels as RGBA, top row first, after flushing pending draws.
  std::vector<std::uint8_t> ReadPixels();

  std::size_t DrawCallsLastFrame() const { return lastFrameCalls_; }
  std::size_t TextureUploads() const { return uploads_; }

  // A texture about to be deleted: its pending draws go out first.
  void Forget(const Texture* texture);

 private:
  // Draws go to this rectangle of the bound framebuffer, in its own pixels.
  void Surface(int x, int y, int width, int height);

  std::shared_ptr<ContextLife> life_;
  int width_ = 0;  // of what draws go to: the window or a render target's rectangle
  int height_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
  std::vector<Vertex> vertices_;
  Texture* texture_ = nullptr;
  Primitive primitive_ = Primitive::Triangles;
  BlendMode blend_ = BlendMode::Solid;
  std::size_t frameCalls_ = 0;
  std::size_t lastFrameCalls_ = 0;
  std::size_t uploads_ = 0;
};

}  // namespace platform::sdl_gl
