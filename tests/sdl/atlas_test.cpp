// The shared atlas: packing, borders that keep filtering from bleeding,
// pictures too large for a page, uploads of what was added, and draws of
// different pictures and shapes in one call.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl_gl/atlas.h"
#include "tests/sdl/sdl_support.h"

namespace {

using platform::sdl_gl::Atlas;
using sdl_test::Frame;

// Builds width × height texels of one RGBA colour, four bytes each, row after row.
std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t r, std::uint8_t g,
                                std::uint8_t b, std::uint8_t a = 255) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < width * height; ++i) px.insert(px.end(), {r, g, b, a});
  return px;
}

// Encodes the texels as a PNG, embeds it under `name` and loads it as a picture. With `alpha`
// false, the alpha bytes are dropped first so the PNG holds RGB only.
platform::PictureRef Load(const std::string& name, int width, int height,
                          const std::vector<std::uint8_t>& rgba, bool alpha = true) {
  std::vector<std::uint8_t> px = rgba;
  if (!alpha) {
    px.clear();
    for (std::size_t i = 0; i < rgba.size(); i += 4) px.insert(px.end(), rgba.begin() + i, rgba.begin() + i + 3);
  }
  return platform::LoadImage(sdl_test::Embed(name, sdl_test::EncodePng(width, height, alpha, px)));
}

TEST(AtlasPacking, EntriesNeverOverlapAndPagesStayPowersOfTwo) {
  Atlas atlas;
  struct Entry {
    Atlas::Place place;
    int width, height;
    std::uint8_t mark;
  };
  std::vector<Entry> entries;
  std::uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so every run packs the same sizes. It
  // returns 1 to `range` inclusive, using bits above the lowest eight.
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return 1 + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  // Small entries among large ones, enough to fill more than one 4096 x 4096 page.
  for (int i = 0; i < 2400; ++i) {
    // Every 150th entry, 16 of the 2400, is about 1000 × 900 or more, and the rest are at most 60
    // × 60. The large ones alone cover about 16 million texels, close to a whole 4096 × 4096 page,
    // which forces a second page.
    const bool large = i % 150 == 0;
    const int w = large ? 1000 + next(100) : next(60), h = large ? 900 + next(100) : next(60);
    // Marks run from 1 to 250 in the red byte, so a texel on a page tells which entry wrote it.
    const std::uint8_t mark = static_cast<std::uint8_t>(1 + i % 250);
    const std::vector<std::uint8_t> px = Solid(w, h, mark, 0, 0);
    const Atlas::Place place = atlas.Add(w, h, px.data(), Atlas::Border::Repeat);
    ASSERT_TRUE(place.page) << i;
    entries.push_back({place, w, h, mark});
  }
  EXPECT_GE(atlas.PageCount(), 2u);
  for (const Entry& e : entries) {
    const platform::sdl_gl::Texture& page = *e.place.page;
    // side & (side - 1) clears the lowest set bit and is 0 only for a power of two; for example
    // 4096 & 4095 = 0.
    for (int side : {page.Width(), page.Height()}) {
      EXPECT_LE(side, Atlas::kMaxPageSide);
      EXPECT_EQ(side & (side - 1), 0) << side;
    }
    // With its border the entry lies on the page.
    ASSERT_GE(e.place.x, 1);
    // The one-texel border lies at x - 1 and x + width, so an entry must start at 1 or more and
    // end one short of the page's edge.
    ASSERT_GE(e.place.y, 1);
    ASSERT_LE(e.place.x + e.width + 1, page.Width());
    ASSERT_LE(e.place.y + e.height + 1, page.Height());
  }
  // Every entry, its border included, still holds its own mark: none was overwritten.
  for (const Entry& e : entries) {
    const platform::sdl_gl::Texture& page = *e.place.page;
    // Scans the entry together with its border ring, from one texel before to one texel after on
    // each side.
    for (int y = e.place.y - 1; y <= e.place.y + e.height; ++y)
      for (int x = e.place.x - 1; x <= e.place.x + e.width; ++x)
        ASSERT_EQ(page.Pixels()[(static_cast<std::size_t>(y) * page.Width() + x) * 4], e.mark)
            << "entry of mark " << int{e.mark} << " at " << x << ", " << y;
  }
}

TEST(AtlasPacking, BordersRepeatTheEdgeOrStayClear) {
  Atlas atlas;
  // 2 x 2: red, green over blue, white.
  const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255,
                                        0, 0, 255, 255, 255, 255, 255, 128};
  // The same 2 × 2 picture is added with each border kind, so both rings can be checked against
  // the same texels.
  const Atlas::Place repeat = atlas.Add(2, 2, px.data(), Atlas::Border::Repeat);
  const Atlas::Place clear = atlas.Add(2, 2, px.data(), Atlas::Border::Clear);
  auto at = [](const Atlas::Place& p, int x, int y) {
    const auto& pixels = p.page->Pixels();
    const std::size_t i = (static_cast<std::size_t>(p.y + y) * p.page->Width() + p.x + x) * 4;
    return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  };
  // Offsets are measured from the entry's top-left texel, so -1 and 2 fall in the border. A Repeat
  // corner copies the nearest texel, here red.
  EXPECT_EQ(at(repeat, -1, -1), (std::vector<int>{255, 0, 0, 255}));   // corner
  EXPECT_EQ(at(repeat, 2, 0), (std::vector<int>{0, 255, 0, 255}));     // right of green
  EXPECT_EQ(at(repeat, 1, 2), (std::vector<int>{255, 255, 255, 128}));  // below white
  EXPECT_EQ(at(repeat, -1, 1), (std::vector<int>{0, 0, 255, 255}));    // left of blue
  // Each Clear border texel is white with alpha 0, whatever texel is next to it, while the texels
  // inside keep their colours.
  for (auto [x, y] : {std::pair{-1, -1}, std::pair{2, 0}, std::pair{1, 2}, std::pair{-1, 1}})
    EXPECT_EQ(at(clear, x, y), (std::vector<int>{255, 255, 255, 0})) << x << ", " << y;
  EXPECT_EQ(at(clear, 1, 0), (std::vector<int>{0, 255, 0, 255}));
  // The white texel of plain shapes, with white all round it.
  const Atlas::Place white = atlas.White();
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) EXPECT_EQ(at(white, x, y), (std::vector<int>{255, 255, 255, 255}));
}

using AtlasTest = sdl_test::RealWindowTest;

TEST_F(AtlasTest, FilteringNeverReachesANeighbour) {
  // Side by side on the page: red, green, then a picture without alpha
  // whose black edge is transparent, then white.
  const platform::PictureRef red = Load("red.png", 8, 8, Solid(8, 8, 255, 0, 0));
  const platform::PictureRef green = Load("green.png", 8, 8, Solid(8, 8, 0, 255, 0));
  // Only the red byte of the middle 2 × 2 texels is set; the rest of the 6 × 6 stays black.
  std::vector<std::uint8_t> framed = Solid(6, 6, 0, 0, 0);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) framed[(y * 6 + x) * 4] = 255;
  const platform::PictureRef black = Load("framed.png", 6, 6, framed, false);
  const platform::PictureRef white = Load("white.png", 8, 8, Solid(8, 8, 255, 255, 255));
  // Green and white are loaded but never drawn. Red and black hold no green or blue, so any green
  // or blue on screen can only be filtering reaching a neighbour on the page.
  ASSERT_TRUE(red && green && black && white);
  // Turns off the right angles make sampling blend texels along every edge, not only at fractional
  // offsets.
  for (float turn : {0.0f, 17.0f, 45.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(turn);
    platform::Cls();
    platform::SetRotation(turn);
    for (int i = 0; i < 8; ++i) {
      // Fractional positions sample between texels at every edge.
      platform::DrawImage(red, 50.0f + 30.0f * i + 0.37f * i, 50.0f + 0.5f * i);
      platform::DrawImage(black, 50.0f + 30.0f * i + 0.29f * i, 150.0f + 0.25f * i);
    }
    platform::SetRotation(0);
    const Frame frame;
    int redSeen = 0;
    for (int y = 0; y < 250; ++y)
      for (int x = 0; x < 400; ++x) {
        const sdl_test::Rgb c = frame.At(x, y);
        ASSERT_EQ(c.g, 0) << "a neighbour's colour at " << x << ", " << y;
        ASSERT_EQ(c.b, 0) << "a neighbour's colour at " << x << ", " << y;
        redSeen += c.r > 200;
      }
    // Eight 8 × 8 red pictures hold 512 texels. More than 320 bright red pixels shows they were
    // drawn and not blended away by a transparent border.
    EXPECT_GT(redSeen, 8 * 40);
  }
}

TEST_F(AtlasTest, DifferentPicturesAndShapesGoOutInOneCall) {
  const platform::PictureRef red = Load("red.png", 8, 8, Solid(8, 8, 255, 0, 0));
  const platform::PictureRef green = Load("green.png", 5, 9, Solid(5, 9, 0, 255, 0));
  ASSERT_TRUE(red && green);
  platform::Cls();
  // A hundred rounds mix two pictures, a triangle, an oval, a line and text. All of them sample
  // the shared atlas, so the whole frame is expected to go out as a single draw call.
  for (int i = 0; i < 100; ++i) {
    platform::DrawImage(i % 2 ? red : green, i * 7.0f, 10);
    platform::DrawPoly({0, 100, 10, 100, 10, 110});
    platform::DrawOval(i * 7.0f, 200, 6, 6);
    platform::DrawLine(i * 7.0f, 250, i * 3.0f, 280);
    platform::DrawText("Kestrune", 10, 300);
  }
  platform::Flip();
  EXPECT_EQ(platform::sdl_gl::DrawCallsLastFrame(platform::CurrentBackend()), 1u);
}

TEST_F(AtlasTest, APictureTooLargeForAPageHasATextureOfItsOwn) {
  // Ten texels wider than a page may be, so the atlas cannot hold the picture.
  const int wide = Atlas::kMaxPageSide + 10;
  std::vector<std::uint8_t> px = Solid(wide, 2, 0, 0, 255);
  // Adds red to the blue of the last 20 texels, making them magenta.
  for (int x = wide - 20; x < wide; ++x) px[static_cast<std::size_t>(x) * 4] = 255;  // its end is magenta
  const platform::PictureRef big = Load("big.png", wide, 2, px);
  const platform::PictureRef red = Load("red.png", 8, 8, Solid(8, 8, 255, 0, 0));
  ASSERT_TRUE(big && red);
  platform::DrawImage(red, 0, 0);
  // Placed so its right end falls at x 700, which puts the magenta tail at 680 to 700 on screen.
  platform::DrawImage(big, 700.0f - static_cast<float>(wide), 100);
  platform::DrawImage(red, 20, 0);
  const Frame frame;
  // 695 lies in the magenta tail, 100 in the blue body and 22 inside the second red picture, which
  // was drawn after the big one.
  EXPECT_TRUE(sdl_test::Near(frame.At(695, 100), {255, 0, 255}));
  EXPECT_TRUE(sdl_test::Near(frame.At(100, 101), {0, 0, 255}));
  EXPECT_TRUE(sdl_test::Near(frame.At(22, 2), {255, 0, 0}));
  platform::Flip();
  // Three calls: red, then the big picture's own texture, then red again. The separate texture
  // splits the atlas draws in two.
  EXPECT_EQ(platform::sdl_gl::DrawCallsLastFrame(platform::CurrentBackend()), 3u);
}

TEST_F(AtlasTest, NewGlyphsGoUpAsOneSmallSubImageAFrame) {
  const platform::FontRef font = platform::LoadImageFont(sdl_test::FontPath(), 32);
  ASSERT_TRUE(font);
  platform::SetImageFont(font);
  platform::Backend& backend = platform::CurrentBackend();
  platform::DrawText("Kestrune", 10, 10);
  platform::Flip();
  const std::size_t uploads = platform::sdl_gl::TextureUploads(backend);
  const std::size_t bytes = platform::sdl_gl::TextureBytesUploaded(backend);
  EXPECT_EQ(uploads, 1u) << "the page goes up once, its first glyphs with it";
  // Twenty new glyphs in several texts of one frame: one upload of their box.
  for (const char* text : {"ABCDEFG", "HIJKLMN", "OPQRSTUVWXYZ"}) platform::DrawText(text, 10, 60);
  platform::Flip();
  EXPECT_EQ(platform::sdl_gl::TextureUploads(backend), uploads + 1);
  // These are the bytes of the second upload alone. Staying under a quarter of the first, which
  // carried the whole page, shows that only a box around the new glyphs went up.
  const std::size_t added = platform::sdl_gl::TextureBytesUploaded(backend) - bytes;
  EXPECT_GT(added, 0u);
  EXPECT_LT(added, bytes / 4) << "more than the box of the new glyphs went up";
  // Glyphs seen before upload nothing.
  platform::DrawText("KestruneABC", 10, 110);
  platform::Flip();
  EXPECT_EQ(platform::sdl_gl::TextureUploads(backend), uploads + 1);
}

class AtlasReopenTest : public sdl_test::RealWindowTest {
 protected:
  // The test opens each window itself, so none is opened before it starts.
  AtlasReopenTest() { openOnSetUp_ = false; }
};

TEST_F(AtlasReopenTest, PicturesDrawAgainInANewWindow) {
  // Loaded once, before any window exists, and expected to draw in each of the two windows opened
  // afterwards.
  const platform::PictureRef red = Load("red.png", 8, 8, Solid(8, 8, 255, 0, 0));
  ASSERT_TRUE(red);
  for (int window = 0; window < 2; ++window) {
    SCOPED_TRACE(window);
    OpenWindow();
    platform::DrawImage(red, 100, 100);
    platform::DrawText("Hi", 200, 200);
    const Frame frame;
    EXPECT_TRUE(sdl_test::Near(frame.At(103, 103), {255, 0, 0}));
    // The red 8 × 8 alone lights 64 pixels, so more than 64 shows the text was drawn as well.
    EXPECT_GT(frame.LitCount(), 64);
    // Ends this window so the next pass opens a fresh one.
    platform::CloseGraphics();
  }
}

}  // namespace
