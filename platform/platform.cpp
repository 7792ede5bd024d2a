// The shared half of the platform: the drawing state and its clamping, the
// application title, picture centring, null-safe drawing, and forwarding to
// the installed backend.
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

// All free functions share this one instance. skipDraws turns the draw functions into no-ops while
// changes to the state still take effect.
struct Shared {
  std::unique_ptr<Backend> backend;
  DrawState state;
  FontRef font;  // keeps the selected font alive while state.font points at it
  bool centring = false;
  String title;
  bool skipDraws = false;  // the backend showed the static part under way itself
};

Shared& S() {
  static Shared shared;
  return shared;
}

}  // namespace

// The drawing state, font, centring, title and skip flag are reset, so nothing carries over from
// the last backend. The previous backend is returned, leaving its lifetime to the caller.
std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend) {
  Shared& s = S();
  std::unique_ptr<Backend> previous = std::move(s.backend);
  s.backend = std::move(backend);
  s.state = DrawState{};
  s.font.reset();
  s.centring = false;
  s.title.clear();
  s.skipDraws = false;
  return previous;
}

Backend& CurrentBackend() {
  Shared& s = S();
  if (!s.backend) throw std::logic_error("no platform backend installed");
  return *s.backend;
}

// By default nothing is kept, so DrawStatic paints through the normal draw calls.
bool Backend::BeginStatic(const StaticKey&, const DrawState&, const StaticPainter&) {
  return false;
}

void SetAppTitle(const String& title) { S().title = title; }
const String& AppTitle() { return S().title; }
// The window takes the title set before this call.
void Graphics(int width, int height) { CurrentBackend().OpenWindow(width, height, S().title); }
void CloseGraphics() { CurrentBackend().CloseWindow(); }
void Cls() { CurrentBackend().Clear(); }
void Flip() { CurrentBackend().Present(); }

// Each channel is clamped alone: (300, -5, 128) becomes (255, 0, 128).
void SetColor(int red, int green, int blue) {
  DrawState& st = S().state;
  st.red = std::clamp(red, 0, 255);
  st.green = std::clamp(green, 0, 255);
  st.blue = std::clamp(blue, 0, 255);
}

void GetColor(int& red, int& green, int& blue) {
  const DrawState& st = S().state;
  red = st.red;
  green = st.green;
  blue = st.blue;
}

void SetAlpha(float alpha) {
  // A NaN alpha would slip through std::clamp; treat it as transparent.
  S().state.alpha = alpha != alpha ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}
float GetAlpha() { return S().state.alpha; }
void SetRotation(float degrees) { S().state.rotation = degrees; }
float GetRotation() { return S().state.rotation; }
void SetBlend(BlendMode mode) { S().state.blend = mode; }
// Centring is read by LoadImage, so it affects only pictures loaded afterwards.
void SetHandleCentring(bool on) { S().centring = on; }

// The shared FontRef keeps the font alive while state.font points at it. A null font selects the
// built-in one.
void SetImageFont(const FontRef& font) {
  Shared& s = S();
  s.font = font;
  s.state.font = font.get();
}

const DrawState& CurrentDrawState() { return S().state; }

PictureRef LoadImage(const String& location) {
  std::vector<std::uint8_t> bytes;
  if (!ReadAllBytes(location, bytes)) return nullptr;
  PictureRef picture = CurrentBackend().DecodePicture(bytes, S().centring);
  // The platform, not the backend, records where the picture came from.
  if (picture) picture->source = location;
  return picture;
}

FontRef LoadImageFont(const String& location, int pixelSize) {
  std::vector<std::uint8_t> bytes;
  // A size of zero or less fails before any file is read. Afterwards the size and source are set
  // on the decoded font, whatever the backend put there.
  if (pixelSize <= 0 || !ReadAllBytes(location, bytes)) return nullptr;
  FontRef font = CurrentBackend().DecodeFont(bytes, pixelSize);
  if (font) {
    font->pixelSize = pixelSize;
    font->source = location;
  }
  return font;
}

SoundRef LoadSound(const String& location) {
  std::vector<std::uint8_t> bytes;
  if (!ReadAllBytes(location, bytes)) return nullptr;
  SoundRef sound = CurrentBackend().DecodeSound(bytes);
  if (sound) sound->source = location;
  return sound;
}

int ImageWidth(const PictureRef& picture) { return picture ? picture->width : 0; }
int ImageHeight(const PictureRef& picture) { return picture ? picture->height : 0; }

void DrawImage(const PictureRef& picture, float x, float y) {
  if (picture && !S().skipDraws) CurrentBackend().DrawPicture(*picture, x, y, S().state);
}

void TileImage(const PictureRef& picture, float x, float y) {
  if (picture && picture->width > 0 && picture->height > 0 && !S().skipDraws)
    CurrentBackend().TilePicture(*picture, x, y, S().state);
}

void DrawLine(float x1, float y1, float x2, float y2, bool endPixel) {
  if (S().skipDraws) return;
  CurrentBackend().DrawLine(x1, y1, x2, y2, endPixel, S().state);
}

void DrawOval(float x, float y, float width, float height) {
  if (S().skipDraws) return;
  CurrentBackend().DrawOval(x, y, width, height, S().state);
}

void DrawPoly(const std::vector<float>& xy) {
  // Fewer than three points or an odd float count draws nothing; 5 floats are dropped.
  if (xy.size() < 6 || xy.size() % 2 != 0 || S().skipDraws) return;
  CurrentBackend().DrawPolygon(xy.data(), xy.size(), S().state);
}

void DrawText(const String& text, float x, float y) {
  if (S().skipDraws) return;
  CurrentBackend().DrawText(text, x, y, S().state);
}

int TextWidth(const String& text) { return CurrentBackend().TextWidth(text, S().state.font); }

namespace {

// Puts the drawing state, the font and the skipping back when it ends,
// however the drawing in between ends.
class StateKeeper {
 public:
  // The font reference is copied too, so the font it holds stays alive until the destructor puts
  // it back, even when drawing throws.
  explicit StateKeeper(Shared& s) : s_(s), state_(s.state), font_(s.font), skip_(s.skipDraws) {}
  ~StateKeeper() {
    s_.state = state_;
    s_.font = font_;
    s_.skipDraws = skip_;
  }
  StateKeeper(const StateKeeper&) = delete;
  StateKeeper& operator=(const StateKeeper&) = delete;

 private:
  Shared& s_;
  DrawState state_;
  FontRef font_;
  bool skip_;
};

}  // namespace

// BeginStatic gets a painter it may call for views. When it returns true, it has shown the static
// part itself, so paint(key.view) still runs for its state changes with every draw skipped, and
// the frame goes on from the state paint leaves. EndStatic follows in either case.
void DrawStatic(const StaticKey& key, const StaticPainter& paint) {
  Shared& s = S();
  Backend& backend = CurrentBackend();
  const DrawState entry = s.state;
  const FontRef entryFont = s.font;
  // Each view the backend asks for is drawn from the state in force now; the
  // frame's own drawing goes on from where it leaves the state.
  const StaticPainter paintView = [&](const StaticView& view) {
    // Each view starts from the entry state with drawing on, and StateKeeper then gives the frame
    // back its own state.
    StateKeeper keep(s);
    s.state = entry;
    s.font = entryFont;
    s.skipDraws = false;
    paint(view);
  };
  const bool shown = backend.BeginStatic(key, entry, paintView);
  // This clears the skip flag even when paint throws, so later draws are not lost.
  struct SkipUntilDone {
    bool& skip;
    ~SkipUntilDone() { skip = false; }
  } skipping{s.skipDraws};
  s.skipDraws = shown;
  paint(key.view);
  s.skipDraws = false;
  backend.EndStatic();
}

bool KeyDown(int virtualKey) { return CurrentBackend().KeyDown(virtualKey); }
bool AppTerminate() { return CurrentBackend().TakeCloseRequest(); }
std::int32_t Millisecs() { return CurrentBackend().Millisecs(); }

void PlaySound(const SoundRef& sound) {
  if (sound) CurrentBackend().PlaySound(*sound);
}

// The caption is the application title.
void Notify(const String& text) { CurrentBackend().MessageBox(S().title, text); }
void Print(const String& line) { CurrentBackend().PrintLine(line); }

// Ends the program by throwing ProgramEnd with 0, unwinding to whoever catches it.
void End() { throw ProgramEnd{0}; }

String IntToText(std::int32_t value) { return std::to_string(value); }

String FloatToText(float value) {
  char buffer[64];
  // Nine significant digits are enough to read a float back exactly. The # keeps the point and
  // trailing zeros: 1.0f gives "1.00000000".
  std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value));
  return buffer;
}

}  // namespace platform
