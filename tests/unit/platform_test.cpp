// The shared rules of the platform: drawing state, embedded files, text streams.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/unit/test_support.h"

using platform::headless::CallKind;
using test_support::FreshGame;
using test_support::TempDir;

// SetColor clamps each channel into 0 to 255, so 256, -1, 1000 become 255, 0, 255, and SetAlpha
// clamps into 0 to 1; each oval logs the state in force when it was drawn.
TEST(DrawState, ColourAndAlphaClampNeverWrap) {
  auto& backend = FreshGame();
  platform::SetColor(256, -1, 1000);
  platform::SetAlpha(1.5f);
  platform::DrawOval(0, 0, 1, 1);
  platform::SetAlpha(-0.5f);
  platform::SetColor(0, 128, 255);
  platform::DrawOval(0, 0, 1, 1);
  // A NaN alpha must come out as a real 0; were NaN passed through, the equality check on the
  // third oval would fail, since NaN equals nothing.
  platform::SetAlpha(std::nanf(""));
  platform::DrawOval(0, 0, 1, 1);
  const auto ovals = backend.Calls(CallKind::Oval);
  ASSERT_EQ(ovals.size(), 3u);
  EXPECT_EQ(ovals[0].state.red, 255);
  EXPECT_EQ(ovals[0].state.green, 0);
  EXPECT_EQ(ovals[0].state.blue, 255);
  EXPECT_EQ(ovals[0].state.alpha, 1.0f);
  EXPECT_EQ(ovals[1].state.green, 128);
  EXPECT_EQ(ovals[1].state.alpha, 0.0f);
  EXPECT_EQ(ovals[2].state.alpha, 0.0f);
}

// Each channel is clamped to at most 255, so a sum of 765 means all three are 255, that is white.
TEST(DrawState, StartsWhiteOpaqueUnrotatedWithBuiltInFont) {
  FreshGame();
  const platform::DrawState& state = platform::CurrentDrawState();
  EXPECT_EQ(state.red + state.green + state.blue, 3 * 255);
  EXPECT_EQ(state.alpha, 1.0f);
  EXPECT_EQ(state.rotation, 0.0f);
  EXPECT_EQ(state.font, nullptr);
}

// DrawPoly takes flat x, y values: 4 or 5 values are too few for three points and 7 is odd, so
// only the six-value call reaches the backend, with its six values intact.
TEST(Polygons, FewerThanSixValuesOrAnOddCountDrawNothing) {
  auto& backend = FreshGame();
  platform::DrawPoly({0, 0, 1, 1});
  platform::DrawPoly({0, 0, 1, 1, 2});
  platform::DrawPoly({0, 0, 1, 1, 2, 2, 3});
  platform::DrawPoly({0, 0, 1, 1, 2, 2});
  const auto polygons = backend.Calls(CallKind::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].points.size(), 6u);
}

// The incbin:: prefix is matched in any case. Centring is read when a picture loads, so the
// earlier picture keeps handle 0 while the later one gets half its size, 20/2 = 10 and 55/2 =
// 27.5. An unregistered name and an absent path both give null.
TEST(Pictures, IncbinPrefixIgnoresCaseAndCentringAppliesToLaterLoads) {
  FreshGame();
  const auto png = platform::headless::FakePng(20, 55);
  platform::RegisterEmbedded("Inc/signal.png", png.data(), png.size());
  const auto before = platform::LoadImage("Incbin::Inc/signal.png");
  platform::SetHandleCentring(true);
  const auto after = platform::LoadImage("INCBIN::Inc/signal.png");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->width, 20);
  EXPECT_EQ(before->handleX, 0.0f);
  EXPECT_EQ(after->handleX, 10.0f);
  EXPECT_EQ(after->handleY, 27.5f);
  EXPECT_EQ(platform::LoadImage("incbin::Inc/missing.png"), nullptr);
  EXPECT_EQ(platform::LoadImage("no/such/file.png"), nullptr);
  platform::ClearEmbedded();
}

// Null pictures log no draw and a null sound plays nothing; a font that fails to load leaves the
// built-in one, seen as a null font on the single logged text draw.
TEST(Pictures, NullPictureDrawsNothingAndFailedFontSelectsBuiltIn) {
  auto& backend = FreshGame();
  platform::DrawImage(nullptr, 1, 2);
  platform::TileImage(nullptr, 1, 2);
  platform::SetImageFont(platform::LoadImageFont("no/such/font.ttf", 16));
  platform::DrawText("x", 0, 0);
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0].state.font, nullptr);
  platform::PlaySound(nullptr);
  EXPECT_TRUE(backend.soundsPlayed.empty());
}

TEST(NumberText, WholeNumbersAndNineSignificantDigits) {
  EXPECT_EQ(platform::IntToText(-42), "-42");
  EXPECT_EQ(platform::IntToText(0), "0");
  // 0.016f is not exact in binary; nine significant digits expose its stored value, 0.0160000008.
  EXPECT_EQ(platform::FloatToText(0.016f), "0.0160000008");
  EXPECT_EQ(platform::FloatToText(0.0f), "0.00000000");
}

// AppTerminate reports a pending close request once and clears it, so a second call returns false.
TEST(CloseRequest, ReturnsAndClears) {
  auto& backend = FreshGame();
  backend.closeRequested = true;
  EXPECT_TRUE(platform::AppTerminate());
  EXPECT_FALSE(platform::AppTerminate());
}

TEST(End, UnwindsWithExitCodeZero) {
  FreshGame();
  EXPECT_TRUE(test_support::EndsProgram([] { platform::End(); }));
}

namespace {

// Reads until Eof, so an empty source gives no lines and a final line feed adds none.
std::vector<std::string> ReadAll(platform::TextStream& stream) {
  std::vector<std::string> lines;
  while (!stream.Eof()) lines.push_back(stream.ReadLine());
  return lines;
}

std::vector<std::string> ReadBytes(const std::string& bytes, bool utf8 = true) {
  platform::TextStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), utf8);
  return ReadAll(stream);
}

}  // namespace

TEST(TextStream, LineEndsAndCarriageReturns) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},               // a final line feed gives no further line
      {"a\nb", {"a", "b"}},                 // a last line without a line feed
      {"a\r\nb\r\n", {"a", "b"}},           // CR LF reads like LF
      {"a\r\n\r\nb", {"a", "", "b"}},       // a blank CR LF line is empty
      {std::string("a\0b", 3), {"a", "b"}}, // NUL ends a line
      {"x\ry\n", {"xy"}},                   // a CR anywhere is dropped
      {"\n", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBytes(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

TEST(TextStream, Utf8DecodingKeepsTheByteOrderMarkAndReplacesBadBytes) {
  EXPECT_EQ(ReadBytes("\xEF\xBB\xBFx\ty\n")[0], "\xEF\xBB\xBFx\ty");
  EXPECT_EQ(ReadBytes("Br\xC3\xA5nd\n")[0], "Br\xC3\xA5nd");
  // A lone continuation byte, a truncated sequence and an overlong form.
  EXPECT_EQ(ReadBytes("a\x80z\xE2\x82\nq\xC0\xAF")[0], "a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD");
  // Each bad byte becomes one replacement character: the truncated E2 82 gives two, the overlong
  // C0 AF two, and the line feed still ends the line right after the truncated bytes.
  EXPECT_EQ(ReadBytes("a\x80z\xE2\x82\nq\xC0\xAF")[1], "q\xEF\xBF\xBD\xEF\xBF\xBD");
  // Byte-per-character sources turn each byte into one character.
  EXPECT_EQ(ReadBytes("\xE5\n", false)[0], "\xC3\xA5");
}

// A utf8:: file keeps valid UTF-8 as it is, while an embedded source is read one byte per
// character, so C3 A5 comes back as C3 83 C2 A5.
TEST(TextStream, OpensFilesAndEmbeddedSources) {
  FreshGame();
  TempDir dir;
  const std::string path = dir.Write("lines.txt", "\xC3\xA5\n");
  auto utf8 = platform::OpenStream("utf8::" + path);
  ASSERT_TRUE(utf8);
  EXPECT_EQ(utf8->ReadLine(), "\xC3\xA5");

  const std::string bytes = "\xC3\xA5\nb";
  platform::RegisterEmbedded("index.txt", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             bytes.size());
  auto embedded = platform::OpenStream("incbin::index.txt");
  ASSERT_TRUE(embedded);
  EXPECT_EQ(ReadAll(*embedded), (std::vector<std::string>{"\xC3\x83\xC2\xA5", "b"}));
  platform::ClearEmbedded();

  EXPECT_EQ(platform::OpenStream("utf8::" + dir.Folder() + "missing.txt"), nullptr);
  EXPECT_EQ(platform::OpenStream("utf8::" + dir.Folder()), nullptr);  // a folder
  EXPECT_EQ(platform::OpenStream("incbin::missing.txt"), nullptr);
}

TEST(TextStream, ReadOnlyFileOpens) {
  FreshGame();
  TempDir dir;
  const std::string path = dir.Write("ro.txt", "x\n");
  // Only owner read permission is left, so opening must not ask for write access.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  auto stream = platform::OpenStream("utf8::" + path);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->ReadLine(), "x");
}
