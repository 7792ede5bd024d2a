// The platform contract: every service the game reaches outside its own logic.
//
// The game calls the free functions below and nothing else: no SDL, GL, file
// system or clock call appears in game code. Shared rules (clamping, the text
// stream reading rules, the embedded-file registry, number-to-text conversion,
// the application title) live once in platform/*.cpp; a Backend supplies only
// the device work: decoding, drawing, keys, clock, audio, message box, stdout.
//
// Two backends implement Backend: headless/ (records everything, for tests and
// benchmarks) and sdl_gl/ (the real window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Text is UTF-8 held in std::string. Text that enters through a stream is
// always valid UTF-8 (bad bytes become U+FFFD), so code points can be counted.
using String = std::string;

// Virtual-key codes the game polls.
enum Key : int { KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_UP = 38, KEY_DOWN = 40 };

enum class BlendMode { Solid, Alpha };

// A loaded picture. Backends derive from it to keep their own data (a
// texture, or for the headless backend just the source name).
struct Picture {
  virtual ~Picture() = default;
  int width = 0;
  int height = 0;
  // The handle: the point of the picture that lands on the drawing position
  // and about which the picture turns. Top-left (0, 0), or the centre for
  // pictures loaded while handle centring is on.
  float handleX = 0.0f;
  float handleY = 0.0f;
  bool hasAlpha = true;  // false: pure black pixels are drawn transparent
  String source;         // the location it was loaded from, for diagnostics
};
using PictureRef = std::shared_ptr<Picture>;

// A TrueType font at one pixel size.
struct Font {
  virtual ~Font() = default;
  int pixelSize = 0;
  String source;
};
using FontRef = std::shared_ptr<Font>;

// A sound that plays once per Play call, each play on a fresh channel.
struct Sound {
  virtual ~Sound() = default;
  String source;
};
using SoundRef = std::shared_ptr<Sound>;

// The drawing state in force for one draw call.
struct DrawState {
  int red = 255;
  int green = 255;
  int blue = 255;
  float alpha = 1.0f;
  float rotation = 0.0f;  // degrees, clockwise on the screen
  BlendMode blend = BlendMode::Solid;
  const Font* font = nullptr;  // nullptr: the built-in font
};

// The static part of the driving screen (the background and the bottom map
// layer) as seen from one camera at one darkness.
struct StaticView {
  std::int32_t cameraX = 0;
  std::int32_t cameraY = 0;
  std::int32_t darkness = 0;
  // The part of the window wanted, from (left, top) of it, width x height;
  // what lies outside it need not be drawn. A width of 0: all of the window.
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};

// What the static part of a frame depends on. While `journey` and the
// drawing state it starts from stay the same, and it is `keepable`, the
// static part seen from any camera is the same picture of the world at that
// darkness, shifted by the camera: so a backend may keep parts of it between
// frames and render them ahead of need.
struct StaticKey {
  StaticView view;  // this frame's camera and darkness
  // Where the coming ticks take the view: the camera that follows the lead
  // car (the view's own, but in a journey's first frame, which is drawn
  // before the train has moved the camera) and the darkness the tunnel fade
  // steps to next (the view's own when none is under way).
  StaticView next;
  std::uint32_t journey = 0;  // advanced whenever a journey's map has been read
  // False when the static part must be drawn as it comes: the map has not
  // been judged, or some of it shows from some cameras only.
  bool keepable = false;
};

// Draws the static part for a view through the front functions below.
using StaticPainter = std::function<void(const StaticView&)>;

// Thrown by End(): ending the program unwinds to the program entry (or to the
// test that ran the code), which then closes the window and returns exitCode.
struct ProgramEnd {
  int exitCode = 0;
};

// What a backend must do. Every call receives the state it needs; the front
// functions below have already applied the shared rules (clamping, odd or too
// short polygon arrays, null pictures).
class Backend {
 public:
  virtual ~Backend() = default;

  // Window and frame.
  virtual void OpenWindow(int width, int height, const String& title) = 0;
  virtual void CloseWindow() = 0;
  virtual void Clear() = 0;    // to black
  virtual void Present() = 0;  // shows the frame without waiting for vblank

  // Decoding. `data` is the whole file. Return nullptr when it cannot be
  // decoded. `centred` asks for the handle at the picture's centre.
  virtual PictureRef DecodePicture(const std::vector<std::uint8_t>& data, bool centred) = 0;
  virtual FontRef DecodeFont(const std::vector<std::uint8_t>& data, int pixelSize) = 0;
  virtual SoundRef DecodeSound(const std::vector<std::uint8_t>& data) = 0;

  // Drawing, in window pixels.
  virtual void DrawPicture(const Picture& picture, float x, float y, const DrawState& state) = 0;
  virtual void TilePicture(const Picture& picture, float x, float y, const DrawState& state) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, bool endPixel,
                        const DrawState& state) = 0;
  virtual void DrawOval(float x, float y, float width, float height, const DrawState& state) = 0;
  // `xy` holds at least three x, y pairs.
  virtual void DrawPolygon(const float* xy, std::size_t count, const DrawState& state) = 0;
  virtual void DrawText(const String& text, float x, float y, const DrawState& state) = 0;
  virtual int TextWidth(const String& text, const Font* font) = 0;

  // Input: each query handles pending window events first.
  virtual bool KeyDown(int virtualKey) = 0;
  virtual bool TakeCloseRequest() = 0;

  // Milliseconds since some fixed start, as a signed 32-bit number.
  virtual std::int32_t Millisecs() = 0;

  virtual void PlaySound(const Sound& sound) = 0;

  // A modal information box with one OK button; returns once it is closed.
  virtual void MessageBox(const String& caption, const String& text) = 0;

  // One line on standard output, flushed at once.
  virtual void PrintLine(const String& line) = 0;

  // The static part of a frame begins. `paint` draws it for any view, each
  // time from `entry`, the drawing state in force now, and leaves the state
  // as it found it. Return true when the static part for `key.view` is
  // already on the screen: the draws until EndStatic are then not passed on.
  virtual bool BeginStatic(const StaticKey& key, const DrawState& entry,
                           const StaticPainter& paint);
  virtual void EndStatic() {}
};

// Installs the backend that every call below goes to, and resets the shared
// state (drawing state, centring, title). Returns the previous one.
std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// ---- Application and window ----
void SetAppTitle(const String& title);
const String& AppTitle();
void Graphics(int width, int height);  // opens the window, captioned with AppTitle()
void CloseGraphics();
void Cls();
void Flip();  // never waits for the vertical blank

// ---- Drawing state (held here, in force until changed) ----
void SetColor(int red, int green, int blue);  // each clamped to 0..255
void GetColor(int& red, int& green, int& blue);
void SetAlpha(float alpha);  // clamped to 0..1
float GetAlpha();
void SetRotation(float degrees);
float GetRotation();
void SetBlend(BlendMode mode);
// From now on every picture loaded gets its handle at its centre.
void SetHandleCentring(bool on);
void SetImageFont(const FontRef& font);  // an empty font selects the built-in one
const DrawState& CurrentDrawState();

// ---- Pictures, fonts, sounds ----
// `location` is a path relative to the working folder, or "incbin::" (any case)
// followed by the name of an embedded file. A failure gives nullptr, silently.
PictureRef LoadImage(const String& location);
FontRef LoadImageFont(const String& location, int pixelSize);
SoundRef LoadSound(const String& location);
int ImageWidth(const PictureRef& picture);
int ImageHeight(const PictureRef& picture);

// ---- Drawing; a null picture draws nothing ----
void DrawImage(const PictureRef& picture, float x, float y);
// Fills the window with copies of the picture, one with its top-left corner
// at (x, y); the rotation is ignored.
void TileImage(const PictureRef& picture, float x, float y);
void DrawLine(float x1, float y1, float x2, float y2, bool endPixel = true);
void DrawOval(float x, float y, float width, float height);
// x, y pairs in window coordinates, filled as one convex polygon; fewer than
// six values or an odd count draws nothing.
void DrawPoly(const std::vector<float>& xy);
void DrawText(const String& text, float x, float y);
int TextWidth(const String& text);  // whole pixels in the current font

// The static part of the driving screen: `paint(key.view)` runs once, as if
// called directly, with the drawing state flowing in and out as ever; the
// backend may draw its picture from parts it kept instead of the draws, and
// may call `paint` for other views (see Backend::BeginStatic).
void DrawStatic(const StaticKey& key, const StaticPainter& paint);

// ---- Input, clock, sound, messages ----
bool KeyDown(int virtualKey);
bool AppTerminate();  // the close request: returns it and clears it
std::int32_t Millisecs();
void PlaySound(const SoundRef& sound);  // a null sound plays nothing
void Notify(const String& text);        // information box captioned AppTitle()
void Print(const String& line);
[[noreturn]] void End();  // ends the program with exit code 0

// ---- Embedded files ----
// Registers `size` bytes at `data` (which must outlive the program) under
// `name`. A later registration under the same name replaces the earlier one.
void RegisterEmbedded(const String& name, const std::uint8_t* data, std::size_t size);
// nullptr when no file of that name is registered.
const std::vector<std::uint8_t>* FindEmbedded(const String& name);
void ClearEmbedded();
// True when `location` starts with "incbin::" in any case; `name` gets the rest.
bool SplitIncbin(const String& location, String& name);

// ---- Text streams ----
// Reads lines: a line ends at LF, NUL or the end of the data; every CR is
// dropped; a final LF gives no further line; a byte-order mark is not special.
class TextStream {
 public:
  // `utf8` true decodes UTF-8 (bad bytes become U+FFFD); false reads one byte
  // a character (0..255).
  TextStream(std::vector<std::uint8_t> data, bool utf8);
  bool Eof() const;
  String ReadLine();

 private:
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool utf8_;
};

// Opens a stream for reading only. "utf8::" + path reads a file as UTF-8;
// "incbin::" + name reads an embedded file one byte a character; any other
// location reads a file one byte a character. nullptr when it cannot be opened.
std::unique_ptr<TextStream> OpenStream(const String& location);

// Reads a whole file (path relative to the working folder) or embedded file.
bool ReadAllBytes(const String& location, std::vector<std::uint8_t>& out);

// ---- Text helpers ----
String IntToText(std::int32_t value);
String FloatToText(float value);  // "%#.9g" of the value widened to double
// Valid UTF-8 of `text`, each invalid byte replaced by U+FFFD.
String SanitizeUtf8(const std::uint8_t* bytes, std::size_t size);
// The code points of valid UTF-8 text (use on text that came from SanitizeUtf8
// or a literal).
std::u32string DecodeUtf8(const String& text);

}  // namespace platform
