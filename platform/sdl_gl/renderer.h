// The batcher under every draw: vertices of consecutive draws that share a
// texture, a primitive and a blend mode collect in one vertex array, which
// goes to OpenGL in one call when any of the three changes, when the array is
// full, and before a frame is shown or read back. Pictures, glyphs and the
// white texel of plain-colour shapes share the atlas's pages, so a frame's
// draws rarely break the batch.
//
// The renderer keeps track of the GL state it sets (the bound texture and
// framebuffer, blending, the texture matrix, the vertex arrays) and sets only
// what changes. Code that changes any of it itself calls ForgetState() after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/atlas.h"
#include "platform/sdl_gl/texture.h"

namespace platform::sdl_gl {

struct Vertex {
  float x, y;  // draw coordinates: window pixels, or a target's
  float u, v;  // texture coordinates in texels of the batch's texture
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

// The box around the points of a draw, grown one point at a time.
struct Box {
  float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
  void Add(float x, float y) {
    left = x < left ? x : left;
    right = x > right ? x : right;
    top = y < top ? y : top;
    bottom = y > bottom ? y : bottom;
  }
};

// Where draws land: the window, or a framebuffer object made by the caller
// (with a storage-only Texture as its colour, see Prepare). Its pixels show
// the rectangle of draw coordinates from (left, top), width x height, and
// like the window it holds its bottom row first (GL's order): drawn back as
// a texture, v runs from `height` at the top edge to 0 at the bottom. Draw
// coordinates reach its pixels without rounding, as they reach the window's,
// so at whole-pixel offsets a draw lights the same pixels in both (turned
// pictures may be sampled a level apart).
struct RenderTarget {
  unsigned framebuffer = 0;  // 0: the window
  int width = 0, height = 0;
  float left = 0.0f, top = 0.0f;
};

class Renderer {
 public:
  Renderer();

  // Sets up GL for a fresh context showing width x height window pixels.
  void Start(int width, int height);
  // Forgets the context (its textures die with it); pending draws are dropped.
  void Stop();
  bool Active() const { return life_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Pictures and glyphs are placed here; it outlives the renderer while any
  // picture or font holds it.
  const std::shared_ptr<Atlas>& SharedAtlas() const { return atlas_; }

  // Draws go to `target` from now on: its pixels, its rectangle of draw
  // coordinates for the projection, culling and tiling (what is pending
  // goes out first).
  void DrawInto(const RenderTarget& target);
  void DrawIntoWindow();
  const RenderTarget& Target() const { return target_; }
  // Makes sure the texture is on the GPU with its pixels (a storage-only one
  // gets its storage) and returns its GL name, e.g. to attach it to a
  // framebuffer.
  unsigned Prepare(Texture& texture);
  // GL state was changed behind the renderer's back: set all of it again.
  void ForgetState();

  // Clears the current target to black.
  void Clear();
  void Flush();
  // Flushes and closes the frame's draw-call count; call before the swap.
  void EndFrame();

  // Space for `count` vertices in the batch of this texture, primitive and
  // blend mode. Valid until the next call.
  Vertex* Reserve(Texture* texture, Primitive primitive, BlendMode blend, std::size_t count);
  // Space for plain-colour vertices: their texture coordinates are the white texel's.
  Vertex* ReservePlain(Primitive primitive, BlendMode blend, std::size_t count, Rgba colour);

  // Whether a box of draw coordinates lies wholly outside the target, so
  // that nothing inside it lights a pixel; such draws are dropped before
  // they reach the batch (and counted), unless culling is off.
  bool Culls(const Box& box);
  void SetCulling(bool on) { culling_ = on; }
  std::size_t Culled() const { return culled_; }

  // Lines go out as the triangles of the pixels GL_LINES lights (on by
  // default), or as GL_LINES, as a reference for those.
  void SetLinesAsTriangles(bool on) { linesAsTriangles_ = on; }
  bool LinesAsTriangles() const { return linesAsTriangles_; }

  // The current target's pixels as RGBA, top row first, after flushing
  // pending draws.
  std::vector<std::uint8_t> ReadPixels();

  std::size_t DrawCallsLastFrame() const { return lastFrameCalls_; }
  const UploadCount& Uploads() const { return uploads_; }

  // A texture about to be deleted: its pending draws go out first.
  void Forget(const Texture* texture);

 private:
  std::shared_ptr<Atlas> atlas_;  // first made, last gone: its pages outlive the context
  std::shared_ptr<ContextLife> life_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Vertex> vertices_;
  Texture* texture_ = nullptr;
  Primitive primitive_ = Primitive::Triangles;
  BlendMode blend_ = BlendMode::Solid;
  bool culling_ = true;
  bool linesAsTriangles_ = true;
  std::size_t culled_ = 0;
  std::size_t frameCalls_ = 0;
  std::size_t lastFrameCalls_ = 0;
  UploadCount uploads_;
  RenderTarget target_;

  void SetUp();  // every piece of state, after a new context or ForgetState
  void ApplyTarget();
  void Bind(unsigned name);

  // The GL state as last set.
  struct GlState {
    unsigned texture = 0;
    int matrixWidth = 0, matrixHeight = 0;  // the texture matrix's scale
    bool blend = false;
    const Vertex* arrays = nullptr;
  } gl_;
};

}  // namespace platform::sdl_gl
