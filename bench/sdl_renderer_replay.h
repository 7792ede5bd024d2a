// The peer a user would pick instead of our batcher: a plain SDL_Renderer
// (accelerated) on the game's window, drawing the commands of a recorded
// frame with a texture per picture, SDL_RenderGeometry for turned quads,
// ovals and polygons, SDL_RenderDrawLine for lines, and text from
// prerendered glyph textures.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/recorded_frame.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace bench_support {

class SdlRendererReplay {
 public:
  // Makes the renderer on `window` (which keeps its own GL context) and the
  // textures of the frame's pictures and glyphs.
  SdlRendererReplay(const RecordedFrame& frame, SDL_Window* window);
  ~SdlRendererReplay();
  SdlRendererReplay(const SdlRendererReplay&) = delete;
  SdlRendererReplay& operator=(const SdlRendererReplay&) = delete;

  bool Ready() const { return renderer_ != nullptr; }
  std::string Name() const;
  // One frame, presented; the game's GL context is current again afterwards.
  void Draw();
  // The frame drawn last as RGBA, top row first (before the present).
  std::vector<std::uint8_t> DrawAndRead();

 private:
  struct GlyphBox {
    float x, y, w, h;     // in the glyph texture
    int left, top, advance;
  };
  struct Face {
    SDL_Texture* texture = nullptr;
    int ascender = 0;
    std::unordered_map<char32_t, GlyphBox> glyphs;
  };
  void DrawCalls();
  void DrawText(const RecordedCall& call);
  void Restore();
  // Lets go of the renderer and its textures, and makes the game's context current.
  void Release();

  const RecordedFrame& frame_;
  SDL_Window* window_;
  void* gameWindow_ = nullptr;   // the window and GL context current before
  void* gameContext_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> pictures_;
  std::vector<Face> faces_;  // by font index, the built-in font last
};

}  // namespace bench_support
