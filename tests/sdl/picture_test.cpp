// Pictures drawn in a real window: handles, turning, the black of pictures
// without alpha, tiling, colour and alpha, and uploading once.
#include <vector>

#include "tests/sdl/sdl_support.h"

namespace {

using sdl_test::Frame;
using sdl_test::Near;
using sdl_test::Rgb;

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// 8 x 8, quadrants red | green over blue | white, opaque.
std::vector<std::uint8_t> Quadrants() {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows 0–3 are red then green, rows 4–7 blue then white, each quadrant 4 × 4 pixels.
      const Rgb c = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
      px.insert(px.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                           static_cast<std::uint8_t>(c.b), 255});
    }
  return sdl_test::EncodePng(8, 8, true, px);
}

// Sets the colour to white and fills a w by h rectangle as a four-corner polygon. The colour stays
// white for later draws.
void FillWhite(float x, float y, float w, float h) {
  platform::SetColor(255, 255, 255);
  platform::DrawPoly({x, y, x + w, y, x + w, y + h, x, y + h});
}

using PictureTest = sdl_test::RealWindowTest;

// Six probes per case: four inside the picture's quadrants and two that must stay black just
// outside it.
struct HandleCase {
  const char* name;
  bool centred;
  float rotation;
  struct Probe {
    int x, y;
    Rgb colour;
  } probes[6];
};

// Centring is set before each load, and handleX is checked right after: 4 (half of 8) when
// centred, 0 otherwise. Centred at (100, 100), the picture covers 96–103, so (97, 97) is red. At
// 90 degrees with a top-left handle, the red quadrant covers x 96–99 and y 100–103, which puts
// (98, 101) in it.
TEST_F(PictureTest, HandleLandsOnThePositionAndIsThePivot) {
  // Drawn at (100, 100); each probe sits inside one quadrant, clear of edges.
  const HandleCase cases[] = {
      {"top-left handle", false, 0.0f,
       {{101, 101, kRed}, {106, 101, kGreen}, {101, 106, kBlue}, {106, 106, kWhite},
        {99, 99, kBlack}, {108, 108, kBlack}}},
      {"centred", true, 0.0f,
       {{97, 97, kRed}, {102, 97, kGreen}, {97, 102, kBlue}, {102, 102, kWhite},
        {95, 95, kBlack}, {104, 104, kBlack}}},
      {"top-left handle, 90 degrees", false, 90.0f,
       {{98, 101, kRed}, {98, 106, kGreen}, {93, 101, kBlue}, {93, 106, kWhite},
        {101, 101, kBlack}, {98, 98, kBlack}}},
      {"centred, 90 degrees", true, 90.0f,
       {{102, 97, kRed}, {102, 102, kGreen}, {97, 97, kBlue}, {97, 102, kWhite},
        {105, 100, kBlack}, {100, 105, kBlack}}},
  };
  const std::string plain = sdl_test::Embed("quadrants.png", Quadrants());
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::SetHandleCentring(c.centred);
    const platform::PictureRef picture = platform::LoadImage(plain);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->handleX, c.centred ? 4.0f : 0.0f);
    // The window is cleared for every case, so pixels left by an earlier case cannot satisfy the
    // probes.
    platform::Cls();
    platform::SetRotation(c.rotation);
    platform::DrawImage(picture, 100, 100);
    const Frame frame;
    for (const auto& probe : c.probes)
      EXPECT_TRUE(Near(frame.At(probe.x, probe.y), probe.colour)) << probe.x << ", " << probe.y;
  }
}

TEST_F(PictureTest, PureBlackIsTransparentOnlyWithoutAlpha) {
  // Columns: black, black, nearly black (0, 0, 1), red; 4 x 4.
  auto make = [](bool alpha) {
    std::vector<std::uint8_t> px;
    // Probes at x 100, 102 and 103 fall in columns 0, 2 and 3: black, nearly black and red.
    const std::uint8_t columns[4][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {255, 0, 0}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        px.insert(px.end(), columns[x], columns[x] + 3);
        if (alpha) px.push_back(255);
      }
    return sdl_test::EncodePng(4, 4, alpha, px);
  };
  const platform::PictureRef rgb = platform::LoadImage(sdl_test::Embed("rgb.png", make(false)));
  const platform::PictureRef rgba = platform::LoadImage(sdl_test::Embed("rgba.png", make(true)));
  ASSERT_TRUE(rgb && rgba);
  EXPECT_FALSE(rgb->hasAlpha);
  EXPECT_TRUE(rgba->hasAlpha);
  // The white backdrop lets a transparent pixel show as white, where an opaque black one stays
  // black.
  FillWhite(0, 0, 400, 400);
  platform::DrawImage(rgb, 100, 100);
  platform::DrawImage(rgba, 200, 100);
  const Frame frame;
  EXPECT_TRUE(Near(frame.At(100, 101), kWhite)) << "black of an RGB picture shows through";
  EXPECT_TRUE(Near(frame.At(102, 101), kBlack)) << "nearly black stays";
  EXPECT_TRUE(Near(frame.At(103, 101), kRed));
  EXPECT_TRUE(Near(frame.At(200, 101), kBlack)) << "black of an RGBA picture stays";
}

// The red pixel marks each copy's corner. The first corner inside the window is the offset modulo
// 10, taken positive: -13 and -27 give (7, 3), and 2345 and -5 give (5, 5). Rotation is set to 45
// before tiling, so any turning would move the corners.
TEST_F(PictureTest, TilingCoversTheWindowFromAnyOffsetAndIgnoresRotation) {
  // 10 x 10 blue with its top-left pixel red: red marks each copy's corner.
  std::vector<std::uint8_t> px;
  for (int i = 0; i < 100; ++i) px.insert(px.end(), {static_cast<std::uint8_t>(i == 0 ? 255 : 0),
                                                     0, static_cast<std::uint8_t>(i == 0 ? 0 : 255),
                                                     255});
  const platform::PictureRef tile =
      platform::LoadImage(sdl_test::Embed("tile.png", sdl_test::EncodePng(10, 10, true, px)));
  ASSERT_TRUE(tile);
  struct Case {
    float x, y;
    int cornerX, cornerY;  // the first copy corner inside the window
  } cases[] = {{-13, -27, 7, 3}, {5, 8, 5, 8}, {-1000, -20, 0, 0}, {2345, -5, 5, 5}};
  platform::SetRotation(45);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    platform::Cls();
    platform::TileImage(tile, c.x, c.y);
    const Frame frame;
    EXPECT_TRUE(Near(frame.At(c.cornerX, c.cornerY), kRed));
    // 790 and 590 are multiples of 10, so the far probe falls on another copy's corner.
    EXPECT_TRUE(Near(frame.At(c.cornerX + 790, c.cornerY + 590), kRed));
    EXPECT_TRUE(Near(frame.At(c.cornerX + 1, c.cornerY), kBlue));
    // Counts unlit pixels over the 800 × 600 window. Red and blue are both well above the lit
    // threshold, so any dark pixel is a gap.
    int black = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) black += !frame.Lit(x, y);
    EXPECT_EQ(black, 0) << "the tiling leaves gaps";
  }
}

// Colour channels are clamped to 0–255 and alpha to 0–1. Half alpha over black gives 0.5 × 255 ≈
// 128, and Solid ignores alpha altogether. The picture and a polygon drawn with the same state
// must both match within 8 levels.
TEST_F(PictureTest, ColourAndAlphaModulateAndClamp) {
  std::vector<std::uint8_t> px(4 * 4 * 4, 255);
  const platform::PictureRef white =
      platform::LoadImage(sdl_test::Embed("white.png", sdl_test::EncodePng(4, 4, true, px)));
  ASSERT_TRUE(white);
  struct Case {
    const char* name;
    int r, g, b;
    float alpha;
    platform::BlendMode blend;
    Rgb wanted;  // over black
  } cases[] = {
      {"clamped colour, alpha above 1", 300, -5, 128, 2.0f, platform::BlendMode::Alpha,
       {255, 0, 128}},
      {"alpha below 0 shows nothing", 255, 255, 255, -1.0f, platform::BlendMode::Alpha, kBlack},
      {"half alpha", 0, 255, 0, 0.5f, platform::BlendMode::Alpha, {0, 128, 0}},
      {"solid ignores alpha", 0, 255, 0, 0.5f, platform::BlendMode::Solid, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Cls();
    platform::SetBlend(c.blend);
    platform::SetColor(c.r, c.g, c.b);
    platform::SetAlpha(c.alpha);
    platform::DrawImage(white, 10, 10);
    platform::DrawPoly({50, 10, 60, 10, 60, 20, 50, 20});
    const Frame frame;
    EXPECT_TRUE(Near(frame.At(11, 11), c.wanted, 8)) << "picture";
    EXPECT_TRUE(Near(frame.At(55, 15), c.wanted, 8)) << "shape";
  }
}

TEST_F(PictureTest, UndecodableBytesGiveNoPicture) {
  const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(platform::LoadImage(sdl_test::Embed("junk.png", junk)));
  EXPECT_FALSE(platform::LoadImage("no/such/picture.png"));
  // Drawing a null picture must draw nothing on the cleared window.
  platform::DrawImage(nullptr, 10, 10);
  EXPECT_EQ(Frame().LitCount(), 0);
}

class PictureBeforeWindowTest : public sdl_test::RealWindowTest {
 protected:
  PictureBeforeWindowTest() { openOnSetUp_ = false; }
};

// The picture is loaded before any window exists. Over three frames that each draw it twice, the
// upload count must rise by exactly one.
TEST_F(PictureBeforeWindowTest, LoadsBeforeTheWindowAndUploadsOnce) {
  const platform::PictureRef picture =
      platform::LoadImage(sdl_test::Embed("early.png", Quadrants()));
  ASSERT_TRUE(picture);
  OpenWindow();
  platform::Backend& backend = platform::CurrentBackend();
  // The count is taken after OpenWindow, so only uploads made by the drawing below are counted.
  const std::size_t before = platform::sdl_gl::TextureUploads(backend);
  for (int frame = 0; frame < 3; ++frame) {
    platform::Cls();
    platform::DrawImage(picture, 100, 100);
    platform::DrawImage(picture, 200, 100);
    // The third frame is read without a Flip.
    if (frame < 2) platform::Flip();
  }
  EXPECT_EQ(platform::sdl_gl::TextureUploads(backend), before + 1);
  EXPECT_TRUE(Near(Frame().At(101, 101), kRed));
}

}  // namespace
