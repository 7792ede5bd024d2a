// One frame of the game's draws, recorded through the headless backend and
// kept as plain data, so it can be replayed through any renderer: our own
// backend (through the platform calls) or a peer.
#pragma once

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace bench_support {

struct RecordedPicture {
  std::string source;  // where the game loaded it from
  bool centred = false;
  int width = 0, height = 0;
  float handleX = 0.0f, handleY = 0.0f;
};

struct RecordedFont {
  std::string source;  // empty for the built-in font
  int pixelSize = 0;
};

struct RecordedCall {
  platform::headless::CallKind kind = platform::headless::CallKind::Clear;
  platform::DrawState state;  // state.font is left null: see `font`
  int picture = -1;           // index into RecordedFrame::pictures
  int font = -1;              // index into RecordedFrame::fonts; -1 the built-in font
  float x = 0, y = 0, x2 = 0, y2 = 0;
  bool endPixel = false;
  std::vector<float> points;
  std::string text;
};

struct RecordedFrame {
  std::vector<RecordedPicture> pictures;
  std::vector<RecordedFont> fonts;
  std::vector<RecordedCall> calls;  // Clear and Present included
};

// Runs DrawGame between a Cls and a Flip on the installed headless backend
// and keeps what it drew.
RecordedFrame RecordGameFrame(platform::headless::HeadlessBackend& backend);

// The recorded frame drawn through the platform calls of the installed backend.
class PlatformReplay {
 public:
  // Loads the frame's pictures and fonts through the installed backend.
  explicit PlatformReplay(const RecordedFrame& frame);
  // One frame: the calls in order, Cls and Flip included (the Flip left out
  // when not `present`, to read the frame back). The drawing state the game
  // had in force before is put back afterwards.
  void Draw(bool present = true) const;

 private:
  const RecordedFrame& frame_;
  std::vector<platform::PictureRef> pictures_;
  std::vector<platform::FontRef> fonts_;
};

}  // namespace bench_support
