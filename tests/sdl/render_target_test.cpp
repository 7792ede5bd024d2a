// The batch redirected into a framebuffer object and its texture drawn back:
// the pixels are the window's own, so a cache of drawn parts can stand in
// for drawing them.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "platform/sdl_gl/picture.h"
#include "platform/sdl_gl/renderer.h"
#include "platform/sdl_gl/shapes.h"
#include "platform/sdl_gl/text.h"
#include "platform/sdl_gl/window.h"
#include "tests/sdl/sdl_support.h"

namespace {

using namespace platform::sdl_gl;

// The window size, which is also the range of draw coordinates.
constexpr int kWidth = 800, kHeight = 600;

// A busy scene in draw coordinates: a tiled background, turned and upright
// pictures at fractional places, lines of every slope, ovals, polygons, text.
void DrawScene(Renderer& renderer, const platform::Picture& tile, const platform::Picture& sprite,
               FontFace& face) {
  // The scene is drawn twice, once into the window and once into the target. The fixed seed makes
  // both draws place every item alike.
  platform::DrawState state;
  state.blend = platform::BlendMode::Alpha;
  TilePictureOver(renderer, tile, -13.0f, -7.0f, state);
  std::uint32_t seed = 99;
  auto next = [&seed](float range) {
    // A linear congruential step. The top 24 bits of the seed, divided by 2^24, give a value in
    // [0, 1), which is then scaled by range.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
  };
  for (int i = 0; i < 300; ++i) {
    state.red = 100 + i % 155;
    state.alpha = 0.4f + next(0.6f);
    // Two of every three sprites are turned. Rotation is reset before the lines, so they stay
    // unturned.
    state.rotation = i % 3 ? next(360.0f) : 0.0f;
    DrawPictureAt(renderer, sprite, next(800), next(600), state);
    state.rotation = 0.0f;
    const float x = next(800), y = next(600);
    DrawLineShape(renderer, x, y, x + next(80) - 40, y + next(80) - 40, i % 2 == 0, state);
    DrawLineShape(renderer, std::floor(x), std::floor(y), std::floor(x) + 20, std::floor(y), true,
                  state);
    if (i % 10 == 0) DrawOvalShape(renderer, next(800), next(600), 15, 9, state);
    const float px = next(800), py = next(600);
    const float poly[] = {px, py, px + 20, py + 3, px + 12, py + 17};
    DrawPolygonShape(renderer, poly, 6, state);
  }
  state.alpha = 1.0f;
  DrawTextLine(renderer, face, "Kestrune 1234", 150.0f, 120.0f, state);
  state.rotation = 30.0f;
  DrawTextLine(renderer, face, "Kestrune 1234", 300.0f, 220.0f, state);
}

// Channel values come from seed and the pixel index. Every fourth pixel has alpha 120, so blending
// is part of the comparison. The picture is decoded into the given atlas.
platform::PictureRef Picture(const std::shared_ptr<Atlas>& atlas, int width, int height,
                             std::uint8_t seed) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < width * height; ++i)
    px.insert(px.end(), {static_cast<std::uint8_t>(seed * 31 + i * 7),
                         static_cast<std::uint8_t>(seed + i * 13), static_cast<std::uint8_t>(i * 5),
                         static_cast<std::uint8_t>(i % 4 ? 255 : 120)});
  return DecodePng(atlas, sdl_test::EncodePng(width, height, true, px), false);
}

TEST(RenderTarget, DrawingIntoATargetAndBackMatchesTheWindow) {
  Window window;
  ASSERT_TRUE(window.Open(kWidth, kHeight, "Kestrune render target test"));
  Renderer renderer;
  // Both pictures and the font face use the renderer's own atlas.
  const platform::PictureRef tile = Picture(renderer.SharedAtlas(), 37, 23, 1);
  const platform::PictureRef sprite = Picture(renderer.SharedAtlas(), 12, 9, 2);
  std::unique_ptr<FontFace> face = MakeBuiltinFace(renderer.SharedAtlas());
  ASSERT_TRUE(tile && sprite);
  renderer.Start(kWidth, kHeight);

  renderer.Clear();
  DrawScene(renderer, *tile, *sprite, *face);
  const std::vector<std::uint8_t> direct = renderer.ReadPixels();

  // A target showing part of the window's draw coordinates.
  const int size = 512;
  const float left = 100.0f, top = 50.0f;
  Texture colour(size, size);
  // The texture's GL name is attached as colour attachment 0 of a new framebuffer.
  const GLuint name = renderer.Prepare(colour);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  // The framebuffer was bound by direct GL calls rather than through the renderer, so the renderer
  // is told to drop the state it assumes before drawing on.
  renderer.ForgetState();

  // The 512-square target stands for draw coordinates 100–612 across and 50–562 down.
  renderer.DrawInto({framebuffer, size, size, left, top});
  renderer.Clear();
  DrawScene(renderer, *tile, *sprite, *face);
  const std::vector<std::uint8_t> cached = renderer.ReadPixels();
  renderer.DrawIntoWindow();

  // Every pixel lit alike; the colours of a few turned pictures' pixels may
  // differ by a level or two, as their sampling positions are rounded
  // through another projection.
  auto compare = [&](const std::vector<std::uint8_t>& part, int stride, int partLeft,
                     int partTop) {
    // For each pixel of the 512 square, takes the largest channel difference from the window's
    // pixel at the same draw position. No difference may exceed 2 levels, and at most 512 × 512 /
    // 1000 = 262 pixels may differ.
    int differing = 0, most = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int d = 0;
        for (int c = 0; c < 3; ++c) {
          const int seen = part[(static_cast<std::size_t>(y + partTop) * stride + x + partLeft) * 4 + c];
          const int wanted = direct[(static_cast<std::size_t>(y + top) * kWidth + x + left) * 4 + c];
          d = std::max(d, std::abs(seen - wanted));
        }
        differing += d > 0;
        most = std::max(most, d);
      }
    EXPECT_LE(most, 2);
    EXPECT_LE(differing, size * size / 1000);
  };
  {
    SCOPED_TRACE("drawn into the target");
    compare(cached, size, 0, 0);
  }

  // The target's texture drawn back over a cleared window, bottom row first.
  renderer.Clear();
  // Two triangles cover the target's area in draw coordinates. Texture v runs opposite to y: the
  // top edge at y 50 takes v 512 and the bottom edge at y 562 takes v 0. Solid blending lets the
  // texels replace the cleared pixels.
  Vertex* v = renderer.Reserve(&colour, Primitive::Triangles, platform::BlendMode::Solid, 6);
  const float xs[6] = {left, left + size, left + size, left, left + size, left};
  const float ys[6] = {top, top, top + size, top, top + size, top + size};
  for (int i = 0; i < 6; ++i)
    v[i] = Vertex{xs[i], ys[i], xs[i] - left, static_cast<float>(size) - (ys[i] - top), 255, 255,
                  255, 255};
  const std::vector<std::uint8_t> composed = renderer.ReadPixels();
  {
    SCOPED_TRACE("its texture drawn back");
    compare(composed, kWidth, static_cast<int>(left), static_cast<int>(top));
    int altered = 0;  // the texture comes back texel for pixel
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int c = 0; c < 3; ++c)
          altered += cached[(static_cast<std::size_t>(y) * size + x) * 4 + c] !=
                     composed[(static_cast<std::size_t>(y + top) * kWidth + x + left) * 4 + c];
    // Every channel of every pixel must equal the target's own read, not merely come within the
    // tolerance.
    EXPECT_EQ(altered, 0);
  }

  // The framebuffer is deleted behind the renderer's back, so its state is dropped again before
  // Stop.
  glDeleteFramebuffers(1, &framebuffer);
  renderer.ForgetState();
  renderer.Stop();
}

}  // namespace
