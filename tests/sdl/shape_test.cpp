// Lines, ovals and polygons in a real window, and the batching of draws.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/sdl/sdl_support.h"

namespace {

using sdl_test::Frame;

using ShapeTest = sdl_test::RealWindowTest;

// A window position whose pixel a test expects to be lit or dark in the frame read back.
struct Pixel {
  int x, y;
};

// The lit count traces the major axis. Across from (10, 10) to (20, 10), x runs 10 to 19 without
// the end pixel, ten pixels, and 10 to 20 with it, eleven. The steep line from (200, 10) to (205,
// 30) has y as its major axis, giving 20 steps plus the end pixel, 21.
TEST_F(ShapeTest, LinesArePixelWideAndPlotTheirEndPixelWhenAsked) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    bool endPixel;
    float rotation;
    int count;  // pixels lit: one for each step along the major axis
    std::vector<Pixel> lit, dark;
  } cases[] = {
      {"across", 10, 10, 20, 10, false, 0, 10, {{10, 10}, {15, 10}, {19, 10}}, {{20, 10}, {9, 10}}},
      {"across, end pixel", 10, 10, 20, 10, true, 0, 11, {{10, 10}, {20, 10}}, {{21, 10}}},
      {"backwards, end pixel", 80, 10, 70, 10, true, 0, 11, {{80, 10}, {70, 10}}, {{69, 10}, {81, 10}}},
      {"down", 30, 10, 30, 20, false, 0, 10, {{30, 10}, {30, 19}}, {{30, 20}, {30, 9}}},
      {"down, end pixel", 30, 10, 30, 20, true, 0, 11, {{30, 20}}, {{30, 21}}},
      {"up, end pixel", 30, 40, 30, 30, true, 0, 11, {{30, 40}, {30, 30}}, {{30, 29}, {30, 41}}},
      {"diagonal, end pixel", 40, 10, 50, 20, true, 0, 11, {{40, 10}, {45, 15}, {50, 20}}, {{51, 21}, {39, 9}}},
      {"steep, end pixel", 200, 10, 205, 30, true, 0, 21, {{200, 10}, {205, 30}}, {{205, 31}}},
      {"a point", 60, 10, 60, 10, true, 0, 1, {{60, 10}}, {}},
      {"a point without its end pixel", 60, 10, 60, 10, false, 0, 0, {}, {}},
      {"turned about its first end", 100, 100, 110, 100, true, 90, 11, {{100, 100}, {100, 105}, {100, 110}},
       {{105, 100}, {100, 111}}},
  };
  // Every case clears the window and sets its own rotation, so neither the last case's pixels nor
  // its 90-degree turn carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    platform::SetRotation(c.rotation);
    platform::DrawLine(c.x1, c.y1, c.x2, c.y2, c.endPixel);
    // The frame is read right after drawing, before any Flip.
    const Frame frame;
    EXPECT_EQ(frame.LitCount(), c.count);
    for (const Pixel& p : c.lit) EXPECT_TRUE(frame.Lit(p.x, p.y)) << "dark at " << p.x << ", " << p.y;
    for (const Pixel& p : c.dark) EXPECT_FALSE(frame.Lit(p.x, p.y)) << "lit at " << p.x << ", " << p.y;
  }
}

// The box spans x 200 to 239 and y 200 to 219 with its centre at (220, 210). Points one pixel
// inside each corner lie outside the oval, while the midpoints of the edges lie inside.
TEST_F(ShapeTest, OvalFillsItsBox) {
  platform::DrawOval(200, 200, 40, 20);
  const Frame frame;
  for (Pixel p : {Pixel{220, 210}, Pixel{201, 210}, Pixel{238, 209}, Pixel{220, 200}, Pixel{219, 219}})
    EXPECT_TRUE(frame.Lit(p.x, p.y)) << p.x << ", " << p.y;
  for (Pixel p : {Pixel{201, 201}, Pixel{238, 201}, Pixel{201, 218}, Pixel{238, 218}})
    EXPECT_FALSE(frame.Lit(p.x, p.y)) << "corner " << p.x << ", " << p.y;
  // The lit box must reach within a pixel of the left and right sides. Top and bottom are only
  // held inside the box.
  int left, top, right, bottom;
  ASSERT_TRUE(frame.LitBox(left, top, right, bottom));
  EXPECT_GE(left, 200);
  EXPECT_GE(top, 200);
  EXPECT_LE(right, 239);
  EXPECT_LE(bottom, 219);
  EXPECT_LE(left, 201);
  EXPECT_GE(right, 238);
}

// The triangle (300, 300), (340, 300), (300, 340) has its long side on x + y = 640, so (335, 335),
// with a sum of 670, lies beyond it.
TEST_F(ShapeTest, PolygonsFillConvexAndTurnAboutTheWindowCorner) {
  platform::DrawPoly({300, 300, 340, 300, 300, 340});
  Frame frame;
  EXPECT_TRUE(frame.Lit(305, 305));
  EXPECT_TRUE(frame.Lit(330, 302));
  EXPECT_FALSE(frame.Lit(335, 335)) << "beyond the long side";
  EXPECT_FALSE(frame.Lit(299, 305));

  // A quarter turn takes (x, y) to (-y, x).
  platform::Cls();
  // Turned by 90, the corners go to (400, 300), (400, 340) and (360, 300). The long side is then y
  // - x = -60: (398, 330) gives -68 and lies inside, (365, 335) gives -30 and lies outside, and
  // (405, 305) lies beyond x = 400.
  platform::SetRotation(90);
  platform::DrawPoly({300, -400, 340, -400, 300, -360});
  frame = Frame();
  EXPECT_TRUE(frame.Lit(395, 305));
  EXPECT_TRUE(frame.Lit(398, 330));
  EXPECT_FALSE(frame.Lit(405, 305));
  EXPECT_FALSE(frame.Lit(365, 335));
}

// Five and seven values are odd counts. Four values make only two points, too few for a polygon.
TEST_F(ShapeTest, PolygonsOfTooFewOrOddValuesDrawNothing) {
  for (const std::vector<float>& xy : {std::vector<float>{300, 300, 340, 300, 300},
                                       std::vector<float>{300, 300, 340, 300},
                                       std::vector<float>{300, 300, 340, 300, 300, 340, 320}}) {
    platform::Cls();
    platform::DrawPoly(xy);
    EXPECT_EQ(Frame().LitCount(), 0) << xy.size() << " values";
  }
}

TEST_F(ShapeTest, DrawsSharingTextureAndPrimitiveGoOutInOneCall) {
  // 4 by 4 pixels at 4 bytes each, all 255, make an opaque white picture.
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  const platform::PictureRef picture =
      platform::LoadImage(sdl_test::Embed("dot.png", sdl_test::EncodePng(4, 4, true, px)));
  ASSERT_TRUE(picture);
  struct Case {
    const char* name;
    void (*draw)(const platform::PictureRef&);
    // The draw calls counted for the frame just flipped.
    std::size_t calls;
  } cases[] = {
      {"pictures", [](const platform::PictureRef& p) { for (int i = 0; i < 500; ++i) platform::DrawImage(p, i, i % 300); }, 1},
      {"lines", [](const platform::PictureRef&) { for (int i = 0; i < 500; ++i) platform::DrawLine(i, 0, i, 50); }, 1},
      {"shapes", [](const platform::PictureRef&) {
         for (int i = 0; i < 50; ++i) {
           platform::DrawOval(i, 0, 5, 5);
           platform::DrawPoly({0, 0, 5, 0, 5, 5});
         } }, 1},
      // Lines are triangles under the atlas's white texel: no break either.
      {"picture, line, picture", [](const platform::PictureRef& p) {
         platform::DrawImage(p, 0, 0);
         platform::DrawLine(0, 0, 5, 5);
         platform::DrawImage(p, 0, 0); }, 1},
      {"blend change", [](const platform::PictureRef& p) {
         platform::DrawImage(p, 0, 0);
         platform::SetBlend(platform::BlendMode::Solid);
         platform::DrawImage(p, 0, 0);
         // Blending is set back to Alpha so the next case starts under the fixture's blend.
         platform::SetBlend(platform::BlendMode::Alpha); }, 2},
      {"nothing", [](const platform::PictureRef&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    c.draw(picture);
    // DrawCallsLastFrame counts the frame just flipped, so the Flip must come before the check.
    platform::Flip();
    EXPECT_EQ(platform::sdl_gl::DrawCallsLastFrame(platform::CurrentBackend()), c.calls);
  }
}

}  // namespace

namespace {

// Every kind of draw on, across and just beyond each edge and corner of the
// window, turned and upright.
void DrawAroundTheEdges(const platform::PictureRef& plain, const platform::PictureRef& centred,
                        const platform::FontRef& font) {
  // A positive offset moves outwards along (outX, outY), past the window's edge. A negative one
  // moves inwards; -40 lies well inside.
  const float offsets[] = {-40, -21, -12.5f, -8, -6, -4.5f, -3, -2, -1.5f, -1, -0.5f, -0.25f, 0,
                           0.25f, 0.5f, 1, 2, 3.5f};
  const float turns[] = {0, 37, 90, 180, 300};
  // Points near each edge: (x, y) on the edge line plus an offset outwards.
  struct Edge {
    // For a corner the outward direction is diagonal, so the offset moves both x and y.
    float x, y, outX, outY;
  } edges[] = {{0, 300, -1, 0},  {800, 300, 1, 0}, {400, 0, 0, -1}, {400, 600, 0, 1},
               {0, 0, -1, -1},   {800, 0, 1, -1},  {0, 600, -1, 1}, {800, 600, 1, 1}};
  // k grows with each of the 8 × 18 = 144 points. It varies the colour, shift, turn, end pixel and
  // font, so the combinations mix across edges.
  int k = 0;
  for (const Edge& e : edges)
    for (float d : offsets) {
      const float x = e.x + e.outX * d, y = e.y + e.outY * d;
      // The shift runs 0, 3, …, 18. Applied as (outY, outX), it moves the pictures along the edge
      // rather than across it. On the left edge, for example, it changes only y.
      const float along = static_cast<float>(k % 7) * 3.0f;
      const float turn = turns[k % 5];
      ++k;
      // k has already been incremented here, so the first point gets the colour (255, 248, 13).
      platform::SetColor(255, 255 - (k * 7) % 200, (k * 13) % 255);
      platform::SetRotation(turn);
      platform::DrawImage(plain, x + e.outY * along, y + e.outX * along);
      platform::DrawImage(centred, x - e.outY * along, y - e.outX * along);
      platform::DrawLine(x, y, x + e.outY * 15 + 1, y + e.outX * 15 + 1, k % 2 == 0);
      platform::DrawLine(x, y, x - e.outX * 9, y - e.outY * 9, k % 3 == 0);
      platform::SetRotation(0);
      platform::DrawOval(x - 5 + along, y - 3, 10, 6);
      platform::DrawPoly({x, y, x + 7, y + 2, x + 3, y + 9});
      platform::SetRotation(90);  // (x, y) turns to (-y, x): drawn from there
      // Under the quarter turn (y, -x) lands on (x, y), (y + 4, -x - 6) on (x + 6, y + 4) and (y +
      // 8, -x) on (x, y + 8), so the triangle sits at the point.
      platform::DrawPoly({y, -x, y + 4, -x - 6, y + 8, -x});
      // Odd points draw text in the loaded image font, even ones with none set.
      platform::SetImageFont(k % 2 ? font : nullptr);
      platform::SetRotation(turn);
      platform::DrawText("Kestrune", x - 20, y - 10);
      platform::SetRotation(0);
    }
  // The font and colour are reset so that the second call starts from the same state as the first.
  platform::SetImageFont(nullptr);
  platform::SetColor(255, 255, 255);
}

TEST_F(ShapeTest, CullingWhatLiesOutsideChangesNoPixel) {
  // A 9 by 7 picture whose pixels all differ in colour, so a part drawn in the wrong place would
  // show.
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 9 * 7; ++i)
    px.insert(px.end(), {static_cast<std::uint8_t>(40 + i * 3), static_cast<std::uint8_t>(200 - i),
                         static_cast<std::uint8_t>(i * 4), 255});
  const std::vector<std::uint8_t> png = sdl_test::EncodePng(9, 7, true, px);
  const platform::PictureRef plain = platform::LoadImage(sdl_test::Embed("edge.png", png));
  // Handle centring is on only for the second load, so the two pictures from one PNG differ in
  // that setting alone.
  platform::SetHandleCentring(true);
  const platform::PictureRef centred = platform::LoadImage(sdl_test::Embed("edge_c.png", png));
  platform::SetHandleCentring(false);
  const platform::FontRef font = platform::LoadImageFont(sdl_test::FontPath(), 16);
  ASSERT_TRUE(plain && centred && font);
  platform::Backend& backend = platform::CurrentBackend();

  // The reference frame is drawn with culling off, and nothing may be counted as culled.
  platform::sdl_gl::SetCulling(backend, false);
  platform::Cls();
  DrawAroundTheEdges(plain, centred, font);
  const Frame everything;
  platform::Flip();
  EXPECT_EQ(platform::sdl_gl::DrawsCulled(backend), 0u);

  platform::sdl_gl::SetCulling(backend, true);
  platform::Cls();
  DrawAroundTheEdges(plain, centred, font);
  const Frame culled;
  // Over 100 culled draws shows enough lay outside the window to test. Over 2000 lit pixels shows
  // the frame is not empty, so matching it means something.
  EXPECT_GT(platform::sdl_gl::DrawsCulled(backend), 100u) << "too little lay outside to test";
  EXPECT_GT(culled.LitCount(), 2000);
  EXPECT_TRUE(culled.SameAs(everything));
}

}  // namespace

namespace {

// Lines of every slope, length and place, whole and fractional, turned and
// upright, some with their end pixel.
void DrawManyLines(std::uint32_t seed) {
  // This is a linear congruential step. Its top 24 bits, scaled by 2^24, give a value in [0, 1)
  // times the range. Seed 1 becomes 1015568748, whose top bits give 3967065 / 16777216 ≈ 0.2364,
  // so next(820) ≈ 193.9. Because the seed is taken by reference, the same seed replays the same
  // lines.
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
  };
  for (int i = 0; i < 4000; ++i) {
    // A third of the lines get whole-pixel ends. A third get x on quarters and y on halves. The
    // rest keep any fraction.
    const bool whole = i % 3 == 0, quarter = i % 3 == 1;
    // Starts run from -10 to 810 and -10 to 610, so some lines begin outside the window.
    float x = next(820) - 10, y = next(620) - 10;
    float length = i % 5 == 0 ? next(3) : next(90);
    float angle = next(6.2832f);
    // 0.7854 is a quarter of pi, so every seventh line points along one of the eight main
    // directions.
    if (i % 7 == 0) angle = static_cast<float>(i % 8) * 0.7854f;  // the eight main directions
    float x2 = x + length * std::cos(angle), y2 = y + length * std::sin(angle);
    if (whole) {
      x = std::round(x), y = std::round(y), x2 = std::round(x2), y2 = std::round(y2);
    } else if (quarter) {
      x = std::round(x * 4) / 4, y = std::round(y * 2) / 2;
      x2 = std::round(x2 * 4) / 4, y2 = std::round(y2 * 2) / 2;
    }
    // next is drawn only for every eleventh line, which shifts the rest of the sequence. Both
    // passes shift it alike.
    platform::SetRotation(i % 11 == 0 ? next(360) : 0.0f);
    platform::SetColor(60 + i % 190, 255 - i % 170, 100 + i % 150);
    platform::SetAlpha(i % 4 == 0 ? 0.5f : 1.0f);
    platform::DrawLine(x, y, x2, y2, i % 2 == 0);
  }
  platform::SetRotation(0);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

TEST_F(ShapeTest, LinesAsTrianglesLightTheSamePixelsAsGlLines) {
  platform::Backend& backend = platform::CurrentBackend();
  // Each seed draws its lines once as GL lines and once as triangles. Each pass starts from a
  // cleared window and is read before its Flip.
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    platform::sdl_gl::DrawLinesAsGlLines(backend, true);
    platform::Cls();
    DrawManyLines(seed);
    const Frame lines;
    platform::Flip();
    platform::sdl_gl::DrawLinesAsGlLines(backend, false);
    platform::Cls();
    DrawManyLines(seed);
    const Frame triangles;
    platform::Flip();
    // All 4000 lines as triangles go out in a single call.
    EXPECT_EQ(platform::sdl_gl::DrawCallsLastFrame(backend), 1u);
    int differing = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const sdl_test::Rgb a = lines.At(x, y), b = triangles.At(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) {
          // Only the first ten positions are reported, but every differing pixel is counted.
          if (differing < 10) ADD_FAILURE() << "differs at " << x << ", " << y;
          ++differing;
        }
      }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(ShapeTest, LinesFromFarAwayOrNotFiniteAreSafe) {
  platform::Backend& backend = platform::CurrentBackend();
  // Ends far away must still light the window's pixels where the lines cross it. The NaN and
  // infinite lines must leave both frames alike.
  const float far = 1e9f, nan = std::nanf("");
  const float lines[][4] = {{-far, 300, 400, 300}, {400, far, 400, 100}, {-1e7f, -1e7f, 300, 300},
                            {far, -far, -far, far}};
  auto draw = [&] {
    platform::Cls();
    for (const auto& l : lines) platform::DrawLine(l[0], l[1], l[2], l[3]);
    platform::DrawLine(nan, 10, 20, 20);
    platform::DrawLine(10, 10, 20, std::numeric_limits<float>::infinity());
  };
  platform::sdl_gl::DrawLinesAsGlLines(backend, true);
  draw();
  const Frame glLines;
  platform::sdl_gl::DrawLinesAsGlLines(backend, false);
  draw();
  const Frame triangles;
  // (-far, 300) to (400, 300) lights (0, 300) and (400, 300). The line from (400, far) lights the
  // bottom row at (400, 599). The line from (-1e7, -1e7) to (300, 300) passes through (150, 150).
  EXPECT_TRUE(triangles.Lit(0, 300) && triangles.Lit(400, 300) && triangles.Lit(400, 599));
  EXPECT_TRUE(triangles.Lit(150, 150));
  EXPECT_TRUE(triangles.SameAs(glLines));
}

}  // namespace
