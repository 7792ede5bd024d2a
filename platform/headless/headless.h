// A backend without a device: it records every draw call with the drawing
// state in force, answers key queries from a table the test sets (or from a
// script run before each query), runs a clock the test sets, and records
// message boxes, sounds played and standard-output lines.
//
// Pictures are not decoded: a PNG's size and whether it has alpha are read
// from its header, so real files and fixtures load with their true sizes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

struct HeadlessPicture : Picture {};
struct HeadlessFont : Font {};
struct HeadlessSound : Sound {};

enum class CallKind {
  Clear, Present, Picture, Tile, Line, Oval, Polygon, Text,
  StaticBegin, StaticEnd,  // the static part's bounds, logged when `recordStaticMarks` is on
};

struct DrawCall {
  CallKind kind = CallKind::Clear;
  DrawState state;           // the drawing state in force (state.font as given)
  int fontSize = 0;          // the pixel size of state.font, 0 for the built-in font
  const Picture* picture = nullptr;
  String pictureSource;      // the picture's location, for readable tests
  float x = 0, y = 0;        // position; first end of a line; oval box corner
  float x2 = 0, y2 = 0;      // second end of a line; oval width and height
  bool endPixel = false;
  std::vector<float> points;  // polygon x, y pairs
  String text;
  StaticKey staticKey;  // StaticBegin: what the static part was keyed by
};

class HeadlessBackend : public Backend {
 public:
  // ---- What the test reads ----
  std::vector<DrawCall> calls;  // every Clear, Present and draw, in order
  std::vector<std::pair<String, String>> messageBoxes;  // caption, text
  std::vector<String> soundsPlayed;  // the source of each sound played
  std::vector<String> printed;       // standard-output lines
  bool windowOpen = false;
  int windowWidth = 0, windowHeight = 0;
  String windowTitle;
  int presents = 0;

  // ---- What the test sets ----
  std::int32_t now = 0;                // the clock
  std::map<int, bool> keys;            // held keys by virtual-key code
  bool closeRequested = false;
  // Run before every key or close query, as a real backend pumps events.
  std::function<void(HeadlessBackend&)> onPoll;
  // Run at the end of every Present (a test advances the clock here).
  std::function<void(HeadlessBackend&)> onPresent;
  // Run when a message box opens; it "waits" until this returns.
  std::function<void(HeadlessBackend&, const String& text)> onMessageBox;
  // Text width per code point for a font of pixel size s: s / 2; built-in 8.
  bool recordDraws = true;  // benchmarks switch recording off and count only
  std::size_t drawCount = 0;
  // Off by default, so that logs read draw after draw as they always have.
  bool recordStaticMarks = false;

  // Calls of one kind, for short assertions.
  std::vector<DrawCall> Calls(CallKind kind) const;
  void ClearLog();

  // ---- Backend ----
  void OpenWindow(int width, int height, const String& title) override;
  void CloseWindow() override;
  void Clear() override;
  void Present() override;
  PictureRef DecodePicture(const std::vector<std::uint8_t>& data, bool centred) override;
  FontRef DecodeFont(const std::vector<std::uint8_t>& data, int pixelSize) override;
  SoundRef DecodeSound(const std::vector<std::uint8_t>& data) override;
  void DrawPicture(const Picture& picture, float x, float y, const DrawState& state) override;
  void TilePicture(const Picture& picture, float x, float y, const DrawState& state) override;
  void DrawLine(float x1, float y1, float x2, float y2, bool endPixel,
                const DrawState& state) override;
  void DrawOval(float x, float y, float width, float height, const DrawState& state) override;
  void DrawPolygon(const float* xy, std::size_t count, const DrawState& state) override;
  void DrawText(const String& text, float x, float y, const DrawState& state) override;
  int TextWidth(const String& text, const Font* font) override;
  bool KeyDown(int virtualKey) override;
  bool TakeCloseRequest() override;
  std::int32_t Millisecs() override;
  void PlaySound(const Sound& sound) override;
  void MessageBox(const String& caption, const String& text) override;
  void PrintLine(const String& line) override;
  bool BeginStatic(const StaticKey& key, const DrawState& entry,
                   const StaticPainter& paint) override;
  void EndStatic() override;

 private:
  void Record(DrawCall call);
};

// Installs a fresh headless backend and returns it (owned by the platform).
HeadlessBackend& InstallHeadless();

// A minimal valid PNG header of the given size, enough for DecodePicture
// (tests register these as embedded files or write them as fixtures).
std::vector<std::uint8_t> FakePng(int width, int height, bool alpha = true);

}  // namespace platform::headless
