// The real backend: ties the window, the renderer, the decoders, the mixer
// and the message box to the platform contract.
#include <cstdio>
#include <functional>

#include "platform/sdl_gl/chunk_cache.h"
#include "platform/sdl_gl/mixer.h"
#include "platform/sdl_gl/message_box.h"
#include "platform/sdl_gl/picture.h"
#include "platform/sdl_gl/renderer.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/shapes.h"
#include "platform/sdl_gl/test_hooks.h"
#include "platform/sdl_gl/text.h"
#include "platform/sdl_gl/window.h"

namespace platform::sdl_gl {
namespace {

// Forwards each contract call to the window, renderer, chunk cache, mixer or decoders.
// `drawnSinceClear_` records whether anything has been drawn since the last Clear, and BeginStatic
// needs that to know whether the kept static part can stand in for the draws.
class SdlGlBackend final : public Backend {
 public:
  // The members are built in declaration order, so `renderer_` exists before `chunks_` and the
  // built-in face take it.
  SdlGlBackend() : chunks_(renderer_), builtin_(MakeBuiltinFace(renderer_.SharedAtlas())) {}
  ~SdlGlBackend() override { CloseWindow(); }

  void OpenWindow(int width, int height, const String& title) override {
    // A second call while a window is open changes neither its size nor its title.
    if (window_.IsOpen()) return;
    if (!window_.Open(width, height, title)) {
      // Without a window there is nothing to see and no key to end the game with.
      throw ProgramEnd{1};
    }
    // The renderer starts only once the window has opened.
    renderer_.Start(width, height);
    mixer_.Open();  // without a device the game goes on in silence
  }

  void CloseWindow() override {
    mixer_.Close();
    chunks_.Release();  // while its GL objects still have their context
    renderer_.Stop();
    window_.Close();
  }

  void Clear() override {
    renderer_.Clear();
    // A cleared window is again what the chunk cache's pictures assume lies underneath.
    drawnSinceClear_ = false;
  }

  void Present() override {
    if (!window_.IsOpen()) return;
    renderer_.EndFrame();
    window_.Swap();
  }

  PictureRef DecodePicture(const std::vector<std::uint8_t>& data, bool centred) override {
    return DecodePng(renderer_.SharedAtlas(), data, centred);
  }
  FontRef DecodeFont(const std::vector<std::uint8_t>& data, int pixelSize) override {
    return DecodeTrueType(renderer_.SharedAtlas(), data, pixelSize);
  }
  SoundRef DecodeSound(const std::vector<std::uint8_t>& data) override {
    return DecodeVorbis(data);
  }

  void DrawPicture(const Picture& picture, float x, float y, const DrawState& state) override {
    // Each draw marks the window as no longer clear, which keeps the chunk cache from being used
    // for the rest of the frame.
    drawnSinceClear_ = true;
    DrawPictureAt(renderer_, picture, x, y, state);
  }
  void TilePicture(const Picture& picture, float x, float y, const DrawState& state) override {
    drawnSinceClear_ = true;
    TilePictureOver(renderer_, picture, x, y, state);
  }
  void DrawLine(float x1, float y1, float x2, float y2, bool endPixel,
                const DrawState& state) override {
    drawnSinceClear_ = true;
    DrawLineShape(renderer_, x1, y1, x2, y2, endPixel, state);
  }
  void DrawOval(float x, float y, float width, float height, const DrawState& state) override {
    drawnSinceClear_ = true;
    DrawOvalShape(renderer_, x, y, width, height, state);
  }
  void DrawPolygon(const float* xy, std::size_t count, const DrawState& state) override {
    drawnSinceClear_ = true;
    DrawPolygonShape(renderer_, xy, count, state);
  }
  void DrawText(const String& text, float x, float y, const DrawState& state) override {
    drawnSinceClear_ = true;
    // The built-in face is passed so that a null font still has a face to draw with.
    DrawTextLine(renderer_, FaceOf(state.font, *builtin_), text, x, y, state);
  }
  int TextWidth(const String& text, const Font* font) override {
    return MeasureText(FaceOf(font, *builtin_), text);
  }

  bool KeyDown(int virtualKey) override { return window_.KeyDown(virtualKey); }
  bool TakeCloseRequest() override { return window_.TakeCloseRequest(); }
  // An injected clock takes precedence over the window's.
  std::int32_t Millisecs() override { return clock_ ? clock_() : Window::Millisecs(); }
  void PlaySound(const Sound& sound) override { mixer_.Play(sound); }

  void MessageBox(const String& caption, const String& text) override {
    // An injected box replaces the real modal dialog, so runs need no one to close it.
    if (messageBox_)
      messageBox_(caption, text);
    else
      ShowInformation(window_.Handle(), caption, text);
  }

  bool BeginStatic(const StaticKey& key, const DrawState& entry,
                   const StaticPainter& paint) override {
    // The chunks hold the static part as drawn over a cleared window.
    return window_.IsOpen() && chunks_.Show(key, entry, paint, !drawnSinceClear_);
  }

  void PrintLine(const String& line) override {
    // Writes the bytes as they are, embedded NULs included.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

  Window& window() { return window_; }
  Renderer& renderer() { return renderer_; }
  Mixer& mixer() { return mixer_; }
  ChunkCache& chunks() { return chunks_; }
  void SetClock(std::function<std::int32_t()> clock) { clock_ = std::move(clock); }
  void SetMessageBox(std::function<void(const String&, const String&)> box) {
    messageBox_ = std::move(box);
  }

 private:
  Window window_;
  Renderer renderer_;
  ChunkCache chunks_;
  bool drawnSinceClear_ = false;
  std::function<std::int32_t()> clock_;  // a measured run's own; empty: the real one
  std::function<void(const String&, const String&)> messageBox_;  // likewise
  Mixer mixer_;
  std::unique_ptr<FontFace> builtin_;
};

// Null for any other backend, so each hook below does nothing or returns zero or empty there.
SdlGlBackend* Real(Backend& backend) { return dynamic_cast<SdlGlBackend*>(&backend); }

}  // namespace

std::unique_ptr<Backend> CreateBackend() { return std::make_unique<SdlGlBackend>(); }

// Returns an empty vector when the backend is not this one.
std::vector<std::uint8_t> ReadPixels(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->renderer().ReadPixels() : std::vector<std::uint8_t>{};
}

std::size_t DrawCallsLastFrame(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->renderer().DrawCallsLastFrame() : 0;
}

std::size_t TextureUploads(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->renderer().Uploads().uploads : 0;
}

std::size_t TextureBytesUploaded(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->renderer().Uploads().bytes : 0;
}

void SetCulling(Backend& backend, bool on) {
  if (SdlGlBackend* real = Real(backend)) real->renderer().SetCulling(on);
}

std::size_t DrawsCulled(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->renderer().Culled() : 0;
}

void SetClock(Backend& backend, std::function<std::int32_t()> clock) {
  if (SdlGlBackend* real = Real(backend)) real->SetClock(std::move(clock));
}

void SetMessageBox(Backend& backend,
                   std::function<void(const String& caption, const String& text)> box) {
  if (SdlGlBackend* real = Real(backend)) real->SetMessageBox(std::move(box));
}

// Sets a key as held or released through the window, for KeyDown to see.
void HoldKey(Backend& backend, int virtualKey, bool down) {
  if (SdlGlBackend* real = Real(backend)) real->window().Hold(virtualKey, down);
}

// Turns the chunk cache on or off.
void UseChunkCache(Backend& backend, bool on) {
  if (SdlGlBackend* real = Real(backend)) real->chunks().SetEnabled(on);
}

ChunkStats ChunkCacheStats(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->chunks().Stats() : ChunkStats{};
}

// Inverted: asking for GL lines turns drawing lines as triangles off.
void DrawLinesAsGlLines(Backend& backend, bool on) {
  if (SdlGlBackend* real = Real(backend)) real->renderer().SetLinesAsTriangles(!on);
}

std::size_t ActiveVoices(Backend& backend) {
  SdlGlBackend* real = Real(backend);
  return real ? real->mixer().ActiveVoices() : 0;
}

// Gives 0 for a sound this backend did not decode, or one without PCM.
std::size_t SoundFrames(const Sound& sound) {
  const auto* gl = dynamic_cast<const GlSound*>(&sound);
  return gl && gl->pcm ? gl->pcm->Frames() : 0;
}

int SoundRate(const Sound& sound) {
  const auto* gl = dynamic_cast<const GlSound*>(&sound);
  return gl && gl->pcm ? gl->pcm->rate : 0;
}

}  // namespace platform::sdl_gl
