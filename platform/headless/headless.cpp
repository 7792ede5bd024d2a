/*
 * Implements a backend that draws nothing and logs everything for tests. Clear, Present and each
 * draw go through Record, which counts the call and, while recording, logs a DrawCall with the
 * drawing state in force. Key and close queries run onPoll first, Present runs onPresent after
 * logging, and MessageBox runs onMessageBox, so a test script can change input and the clock
 * between frames. Decoding reads only a PNG header for size and alpha, and FakePng writes the
 * header that DecodePicture accepts.
 */
#include "platform/headless/headless.h"

#include <cstring>

namespace platform::headless {
namespace {

// These are the eight bytes every PNG starts with; DecodePicture compares them and FakePng writes
// them.
const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers big-endian, so the bytes 00 00 01 00 read as 256.
std::uint32_t ReadBig32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// This is the inverse of ReadBig32: it appends the four bytes, most significant first.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

// Copies the matching calls, in their logged order.
std::vector<DrawCall> HeadlessBackend::Calls(CallKind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& call : calls)
    if (call.kind == kind) out.push_back(call);
  return out;
}

// Only the draw log and the count are reset; presents, message boxes, sounds and printed lines
// stay.
void HeadlessBackend::ClearLog() {
  calls.clear();
  drawCount = 0;
}

// drawCount grows even with recording off, so benchmarks still count draws. The font size is read
// now, so a test needs no live font to check it.
void HeadlessBackend::Record(DrawCall call) {
  ++drawCount;
  if (!recordDraws) return;
  call.fontSize = call.state.font ? call.state.font->pixelSize : 0;
  calls.push_back(std::move(call));
}

void HeadlessBackend::OpenWindow(int width, int height, const String& title) {
  windowOpen = true;
  windowWidth = width;
  windowHeight = height;
  windowTitle = title;
}

void HeadlessBackend::CloseWindow() { windowOpen = false; }

void HeadlessBackend::Clear() {
  DrawCall call;
  call.kind = CallKind::Clear;
  Record(call);
}

// presents counts frames whether or not draws are recorded. onPresent runs after the Present is
// logged, so a clock it advances applies to the next frame.
void HeadlessBackend::Present() {
  ++presents;
  DrawCall call;
  call.kind = CallKind::Present;
  Record(call);
  if (onPresent) onPresent(*this);
}

PictureRef HeadlessBackend::DecodePicture(const std::vector<std::uint8_t>& data, bool centred) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
  if (data.size() < 33 || std::memcmp(data.data(), kPngSignature, 8) != 0 ||
      std::memcmp(data.data() + 12, "IHDR", 4) != 0)
    return nullptr;
  // The layout is: 8 signature bytes, a 4-byte length, "IHDR" at 12, width at 16, height at 20,
  // depth at 24 and colour type at 25. The 33-byte minimum is 8 + 4 + 4 + 13 data bytes + 4 CRC
  // bytes.
  const std::uint32_t width = ReadBig32(data.data() + 16);
  const std::uint32_t height = ReadBig32(data.data() + 20);
  // The 65535 cap keeps the int casts below in range.
  if (width == 0 || height == 0 || width > 65535 || height > 65535) return nullptr;
  // PNG colour types 4 (grey with alpha) and 6 (RGBA) carry alpha.
  const std::uint8_t colourType = data[25];
  auto picture = std::make_shared<HeadlessPicture>();
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->hasAlpha = colourType == 4 || colourType == 6;
  // A 33 by 20 picture gets its handle at (16.5, 10).
  if (centred) {
    picture->handleX = picture->width / 2.0f;
    picture->handleY = picture->height / 2.0f;
  }
  return picture;
}

// Any non-empty data is accepted.
FontRef HeadlessBackend::DecodeFont(const std::vector<std::uint8_t>& data, int pixelSize) {
  if (data.empty()) return nullptr;
  auto font = std::make_shared<HeadlessFont>();
  font->pixelSize = pixelSize;
  return font;
}

SoundRef HeadlessBackend::DecodeSound(const std::vector<std::uint8_t>& data) {
  if (data.empty()) return nullptr;
  return std::make_shared<HeadlessSound>();
}

void HeadlessBackend::DrawPicture(const Picture& picture, float x, float y,
                                  const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Picture;
  call.state = state;
  call.picture = &picture;
  // The source is copied, so a log reads by file name.
  call.pictureSource = picture.source;
  call.x = x;
  call.y = y;
  Record(std::move(call));
}

void HeadlessBackend::TilePicture(const Picture& picture, float x, float y,
                                  const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Tile;
  call.state = state;
  call.picture = &picture;
  call.pictureSource = picture.source;
  call.x = x;
  call.y = y;
  Record(std::move(call));
}

void HeadlessBackend::DrawLine(float x1, float y1, float x2, float y2, bool endPixel,
                               const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Line;
  call.state = state;
  call.x = x1;
  call.y = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.endPixel = endPixel;
  Record(std::move(call));
}

void HeadlessBackend::DrawOval(float x, float y, float width, float height,
                               const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Oval;
  call.state = state;
  call.x = x;
  call.y = y;
  // For an oval, x2 and y2 hold width and height, not a second corner.
  call.x2 = width;
  call.y2 = height;
  Record(std::move(call));
}

void HeadlessBackend::DrawPolygon(const float* xy, std::size_t count, const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Polygon;
  call.state = state;
  // count is the number of floats (x, y pairs). They are copied only while recording, so a
  // benchmark does not pay for the copy.
  if (recordDraws) call.points.assign(xy, xy + count);
  Record(std::move(call));
}

void HeadlessBackend::DrawText(const String& text, float x, float y, const DrawState& state) {
  DrawCall call;
  call.kind = CallKind::Text;
  call.state = state;
  call.text = text;
  call.x = x;
  call.y = y;
  Record(std::move(call));
}

// The estimate is code points times half the pixel size, or 8 for the built-in font. "héllo" at
// size 20 gives 5 × 10 = 50, and size 15 gives 7 per character.
int HeadlessBackend::TextWidth(const String& text, const Font* font) {
  const int perChar = font ? font->pixelSize / 2 : 8;
  return static_cast<int>(DecodeUtf8(text).size()) * perChar;
}

bool HeadlessBackend::KeyDown(int virtualKey) {
  // The script runs before the lookup, so it can press keys for this query. Codes missing from the
  // table read as up.
  if (onPoll) onPoll(*this);
  auto it = keys.find(virtualKey);
  return it != keys.end() && it->second;
}

bool HeadlessBackend::TakeCloseRequest() {
  if (onPoll) onPoll(*this);
  // The request is consumed: it reports true once, then false until a test sets it again.
  const bool requested = closeRequested;
  closeRequested = false;
  return requested;
}

std::int32_t HeadlessBackend::Millisecs() { return now; }

void HeadlessBackend::PlaySound(const Sound& sound) { soundsPlayed.push_back(sound.source); }

void HeadlessBackend::MessageBox(const String& caption, const String& text) {
  messageBoxes.emplace_back(caption, text);
  // The handler gets only the text; the caption is kept in messageBoxes.
  if (onMessageBox) onMessageBox(*this, text);
}

void HeadlessBackend::PrintLine(const String& line) { printed.push_back(line); }

bool HeadlessBackend::BeginStatic(const StaticKey& key, const DrawState& entry,
                                  const StaticPainter& /*paint*/) {
  // The marks go straight into calls, past Record, so they never count toward drawCount.
  if (recordStaticMarks && recordDraws) {
    DrawCall call;
    call.kind = CallKind::StaticBegin;
    call.state = entry;
    call.staticKey = key;
    calls.push_back(std::move(call));
  }
  // Returning false makes DrawStatic paint through the ordinary draw calls, which are logged
  // between the marks.
  return false;  // nothing kept: the draws that follow are the static part
}

void HeadlessBackend::EndStatic() {
  if (!recordStaticMarks || !recordDraws) return;
  DrawCall call;
  call.kind = CallKind::StaticEnd;
  calls.push_back(std::move(call));
}

HeadlessBackend& InstallHeadless() {
  // The returned reference lasts only while this backend stays installed. Install hands it back to
  // whoever replaces it.
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend& ref = *backend;
  Install(std::move(backend));
  return ref;
}

// 13 is the IHDR data length. The three zeros after the colour type are compression, filter and
// interlace. The result is exactly the 33 bytes DecodePicture needs. A negative size wraps to a
// huge width that DecodePicture rejects.
std::vector<std::uint8_t> FakePng(int width, int height, bool alpha) {
  std::vector<std::uint8_t> out(kPngSignature, kPngSignature + 8);
  PutBig32(out, 13);
  for (char c : {'I', 'H', 'D', 'R'}) out.push_back(static_cast<std::uint8_t>(c));
  PutBig32(out, static_cast<std::uint32_t>(width));
  PutBig32(out, static_cast<std::uint32_t>(height));
  out.push_back(8);                          // bit depth
  out.push_back(alpha ? 6 : 2);              // RGBA or RGB
  out.push_back(0), out.push_back(0), out.push_back(0);
  PutBig32(out, 0);  // CRC, not checked here
  return out;
}

}  // namespace platform::headless
