// Text in a real window: position, width, missing characters, turning and
// colour, in a TrueType font and in the built-in one.
#include <filesystem>

#include "tests/sdl/sdl_support.h"

namespace {

using sdl_test::Frame;

// Fixture that loads one TrueType file at 16 and at 32 pixels on top of the real window the base
// fixture opens; each test chooses a font with SetImageFont before it draws.
class TextTest : public sdl_test::RealWindowTest {
 protected:
  void SetUp() override {
    sdl_test::RealWindowTest::SetUp();
    // The file is checked before loading, so a missing font fails here with the hint instead of as
    // an empty FontRef below.
    ASSERT_TRUE(std::filesystem::exists(sdl_test::FontPath()))
        << "the font is fetched by scripts/setup.sh";
    font16_ = platform::LoadImageFont(sdl_test::FontPath(), 16);
    font32_ = platform::LoadImageFont(sdl_test::FontPath(), 32);
    // Both sizes must load, or the TrueType cases would measure a font that is not there.
    ASSERT_TRUE(font16_ && font32_);
  }
  const platform::FontRef& FontOf(int pixelSize) const {
    // A default-constructed FontRef, used for size 0 in kFonts; any size other than 16 or 32 falls
    // through to it.
    static const platform::FontRef builtin;
    return pixelSize == 16 ? font16_ : pixelSize == 32 ? font32_ : builtin;
  }
  platform::FontRef font16_, font32_;
};

struct FontCase {
  const char* name;
  int pixelSize;   // 0: the built-in font
  int lineHeight;  // the rows a line inks, from the y it is drawn at
};
const FontCase kFonts[] = {{"TrueType 16", 16, 16}, {"TrueType 32", 32, 32}, {"built-in", 0, 9}};

TEST_F(TextTest, InksOnlyItsLineAndAsWideAsMeasured) {
  struct Case {
    const char* text;
    bool reachesTop, reachesBottom;  // capitals or ascenders, descenders
  } cases[] = {{"Release Enter to stop accelerating", true, true},
               {"Exit", true, false},
               {"gjpqy", false, true},
               {"2m undershoot,  50 points!", true, true}};
  // Every font is checked against every text.
  for (const FontCase& f : kFonts)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ": " << c.text);
      platform::SetImageFont(FontOf(f.pixelSize));
      // The window is cleared before each draw, so LitBox sees only this line's pixels.
      platform::Cls();
      platform::DrawText(c.text, 100, 200);
      const int width = platform::TextWidth(c.text);
      int left, top, right, bottom;
      // LitBox gives the bounding box of the lit pixels, and false when nothing was drawn.
      ASSERT_TRUE(Frame().LitBox(left, top, right, bottom));
      EXPECT_GE(top, 200);
      EXPECT_LE(bottom, 200 + f.lineHeight - 1);
      // The tolerance for reaching the line's top or bottom: 2 rows at 16 pixels, 4 at 32, 1 for
      // the built-in font's 9.
      const int near = f.lineHeight / 8;
      if (c.reachesTop) {
        EXPECT_LE(top, 200 + near);
      }
      if (c.reachesBottom) {
        // For TrueType 16 the descenders must reach at least row 213, that is 200 + 16 - 1 - 2.
        EXPECT_GE(bottom, 200 + f.lineHeight - 1 - near);
      }
      EXPECT_GE(left, 100);
      // Up to three columns of left bearing are allowed before the first ink.
      EXPECT_LE(left, 103);
      // The last glyph ends within a pixel or three of the measured width.
      EXPECT_LE(right + 1, 100 + width);
      // With a measured width of 120, the last lit column is 216 to 219, so right + 1 lies in
      // 217..220.
      EXPECT_GE(right + 1, 100 + width - 3);
    }
}

TEST_F(TextTest, CharactersTheFontLacksAreSkipped) {
  for (const FontCase& f : kFonts) {
    SCOPED_TRACE(f.name);
    platform::SetImageFont(FontOf(f.pixelSize));
    // The CJK character and the control character U+0001 add nothing to the measured width in any
    // of the fonts.
    EXPECT_EQ(platform::TextWidth("A\u4E2D\u0001B"), platform::TextWidth("AB"));
    EXPECT_GT(platform::TextWidth("AB"), 0);
    platform::Cls();
    platform::DrawText("AB", 50, 50);
    // The frame is captured now and compared pixel for pixel with the same text drawn with the
    // extra characters.
    const Frame plain;
    platform::Cls();
    platform::DrawText("A\u4E2D\u0001B", 50, 50);
    EXPECT_TRUE(Frame().SameAs(plain));
  }
  // With nullptr selected, an empty string measures 0 and "Hi" measures 12 pixels.
  platform::SetImageFont(nullptr);
  EXPECT_EQ(platform::TextWidth(""), 0);
  EXPECT_EQ(platform::TextWidth("Hi"), 12);
}

TEST_F(TextTest, TurnsAboutItsTopLeftCorner) {
  for (const FontCase& f : kFonts) {
    SCOPED_TRACE(f.name);
    platform::SetImageFont(FontOf(f.pixelSize));
    platform::Cls();
    // After the turn, the measured width runs down from y = 100 and the line's height extends to
    // the left of x = 300.
    platform::SetRotation(90);  // the line runs down, its top to the right
    platform::DrawText("HIH", 300, 100);
    platform::SetRotation(0);
    const int width = platform::TextWidth("HIH");
    int left, top, right, bottom;
    ASSERT_TRUE(Frame().LitBox(left, top, right, bottom));
    EXPECT_LE(right, 300);
    EXPECT_GT(left, 300 - f.lineHeight);
    EXPECT_GE(top, 100);
    EXPECT_LE(bottom, 100 + width);
    // Four pixels of slack at the end of the turned line, against three in the unturned test.
    EXPECT_GE(bottom, 100 + width - 4);
  }
}

TEST_F(TextTest, TakesTheColour) {
  platform::SetImageFont(font32_);
  platform::SetColor(255, 0, 0);
  platform::DrawText("HHH", 10, 10);
  const Frame frame;
  int bright = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 100; ++x) {
      const sdl_test::Rgb c = frame.At(x, y);
      // Every pixel of the 90 by 40 box is checked, inked or not: none may carry any green or
      // blue.
      EXPECT_LE(c.g + c.b, 0) << x << ", " << y;
      bright += c.r > 200;
    }
  // At least 50 pixels are strongly red, so the text did draw in the colour set.
  EXPECT_GT(bright, 50);
}

TEST_F(TextTest, AFontThatFailsToLoadIsNone) {
  // Four bytes that are no font are embedded as bad.ttf; loading them gives an empty FontRef, as a
  // path that does not exist does.
  EXPECT_FALSE(platform::LoadImageFont(sdl_test::Embed("bad.ttf", {1, 2, 3, 4}), 16));
  EXPECT_FALSE(platform::LoadImageFont("no/such/font.ttf", 16));
}

}  // namespace
