// Lines, ovals and polygons in a real window, and the batching of draws.
#include <vector>

#include "tests/sdl/sdl_support.h"

namespace {

using sdl_test::Frame;

using ShapeTest = sdl_test::RealWindowTest;

struct Pixel {
  int x, y;
};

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    platform::SetRotation(c.rotation);
    platform::DrawLine(c.x1, c.y1, c.x2, c.y2, c.endPixel);
    const Frame frame;
    EXPECT_EQ(frame.LitCount(), c.count);
    for (const Pixel& p : c.lit) EXPECT_TRUE(frame.Lit(p.x, p.y)) << "dark at " << p.x << ", " << p.y;
    for (const Pixel& p : c.dark) EXPECT_FALSE(frame.Lit(p.x, p.y)) << "lit at " << p.x << ", " << p.y;
  }
}

TEST_F(ShapeTest, OvalFillsItsBox) {
  platform::DrawOval(200, 200, 40, 20);
  const Frame frame;
  for (Pixel p : {Pixel{220, 210}, Pixel{201, 210}, Pixel{238, 209}, Pixel{220, 200}, Pixel{219, 219}})
    EXPECT_TRUE(frame.Lit(p.x, p.y)) << p.x << ", " << p.y;
  for (Pixel p : {Pixel{201, 201}, Pixel{238, 201}, Pixel{201, 218}, Pixel{238, 218}})
    EXPECT_FALSE(frame.Lit(p.x, p.y)) << "corner " << p.x << ", " << p.y;
  int left, top, right, bottom;
  ASSERT_TRUE(frame.LitBox(left, top, right, bottom));
  EXPECT_GE(left, 200);
  EXPECT_GE(top, 200);
  EXPECT_LE(right, 239);
  EXPECT_LE(bottom, 219);
  EXPECT_LE(left, 201);
  EXPECT_GE(right, 238);
}

TEST_F(ShapeTest, PolygonsFillConvexAndTurnAboutTheWindowCorner) {
  platform::DrawPoly({300, 300, 340, 300, 300, 340});
  Frame frame;
  EXPECT_TRUE(frame.Lit(305, 305));
  EXPECT_TRUE(frame.Lit(330, 302));
  EXPECT_FALSE(frame.Lit(335, 335)) << "beyond the long side";
  EXPECT_FALSE(frame.Lit(299, 305));

  // A quarter turn takes (x, y) to (-y, x).
  platform::Cls();
  platform::SetRotation(90);
  platform::DrawPoly({300, -400, 340, -400, 300, -360});
  frame = Frame();
  EXPECT_TRUE(frame.Lit(395, 305));
  EXPECT_TRUE(frame.Lit(398, 330));
  EXPECT_FALSE(frame.Lit(405, 305));
  EXPECT_FALSE(frame.Lit(365, 335));
}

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
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  const platform::PictureRef picture =
      platform::LoadImage(sdl_test::Embed("dot.png", sdl_test::EncodePng(4, 4, true, px)));
  ASSERT_TRUE(picture);
  struct Case {
    const char* name;
    void (*draw)(const platform::PictureRef&);
    std::size_t calls;
  } cases[] = {
      {"pictures", [](const platform::PictureRef& p) { for (int i = 0; i < 500; ++i) platform::DrawImage(p, i, i % 300); }, 1},
      {"lines", [](const platform::PictureRef&) { for (int i = 0; i < 500; ++i) platform::DrawLine(i, 0, i, 50); }, 1},
      {"shapes", [](const platform::PictureRef&) {
         for (int i = 0; i < 50; ++i) {
           platform::DrawOval(i, 0, 5, 5);
           platform::DrawPoly({0, 0, 5, 0, 5, 5});
         } }, 1},
      {"picture, line, picture", [](const platform::PictureRef& p) {
         platform::DrawImage(p, 0, 0);
         platform::DrawLine(0, 0, 5, 5);
         platform::DrawImage(p, 0, 0); }, 3},
      {"blend change", [](const platform::PictureRef& p) {
         platform::DrawImage(p, 0, 0);
         platform::SetBlend(platform::BlendMode::Solid);
         platform::DrawImage(p, 0, 0);
         platform::SetBlend(platform::BlendMode::Alpha); }, 2},
      {"nothing", [](const platform::PictureRef&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    c.draw(picture);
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
  const float offsets[] = {-40, -21, -12.5f, -8, -6, -4.5f, -3, -2, -1.5f, -1, -0.5f, -0.25f, 0,
                           0.25f, 0.5f, 1, 2, 3.5f};
  const float turns[] = {0, 37, 90, 180, 300};
  // Points near each edge: (x, y) on the edge line plus an offset outwards.
  struct Edge {
    float x, y, outX, outY;
  } edges[] = {{0, 300, -1, 0},  {800, 300, 1, 0}, {400, 0, 0, -1}, {400, 600, 0, 1},
               {0, 0, -1, -1},   {800, 0, 1, -1},  {0, 600, -1, 1}, {800, 600, 1, 1}};
  int k = 0;
  for (const Edge& e : edges)
    for (float d : offsets) {
      const float x = e.x + e.outX * d, y = e.y + e.outY * d;
      const float along = static_cast<float>(k % 7) * 3.0f;
      const float turn = turns[k % 5];
      ++k;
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
      platform::DrawPoly({y, -x, y + 4, -x - 6, y + 8, -x});
      platform::SetImageFont(k % 2 ? font : nullptr);
      platform::SetRotation(turn);
      platform::DrawText("Kestrune", x - 20, y - 10);
      platform::SetRotation(0);
    }
  platform::SetImageFont(nullptr);
  platform::SetColor(255, 255, 255);
}

TEST_F(ShapeTest, CullingWhatLiesOutsideChangesNoPixel) {
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 9 * 7; ++i)
    px.insert(px.end(), {static_cast<std::uint8_t>(40 + i * 3), static_cast<std::uint8_t>(200 - i),
                         static_cast<std::uint8_t>(i * 4), 255});
  const std::vector<std::uint8_t> png = sdl_test::EncodePng(9, 7, true, px);
  const platform::PictureRef plain = platform::LoadImage(sdl_test::Embed("edge.png", png));
  platform::SetHandleCentring(true);
  const platform::PictureRef centred = platform::LoadImage(sdl_test::Embed("edge_c.png", png));
  platform::SetHandleCentring(false);
  const platform::FontRef font = platform::LoadImageFont(sdl_test::FontPath(), 16);
  ASSERT_TRUE(plain && centred && font);
  platform::Backend& backend = platform::CurrentBackend();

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
  EXPECT_GT(platform::sdl_gl::DrawsCulled(backend), 100u) << "too little lay outside to test";
  EXPECT_GT(culled.LitCount(), 2000);
  EXPECT_TRUE(culled.SameAs(everything));
}

}  // namespace
