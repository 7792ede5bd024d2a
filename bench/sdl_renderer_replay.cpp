/*
 * Replays a RecordedFrame through an SDL_Renderer on the game's window, as a peer to the game's
 * own GL drawing. The constructor decodes each recorded picture into a texture and, for each
 * recorded font plus one built-in slot at the end, rasterises the glyphs the frame's texts use and
 * turns their atlas page into a texture. The game's current GL window and context are remembered,
 * and the constructor, Release, Draw and DrawAndRead each end with Restore making them current
 * again. DrawCalls maps each recorded call onto renderer calls; Draw presents the result, and
 * DrawAndRead reads the pixels back before presenting.
 */
#include "bench/sdl_renderer_replay.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "bench/failing.h"
#include "platform/sdl_gl/png_decode.h"
#include "platform/sdl_gl/text.h"

namespace bench_support {
namespace {

using platform::headless::CallKind;

SDL_Color ColourOf(const platform::DrawState& s) {
  auto byte = [](int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); };
  // Channels are clamped to 0 to 255 and alpha from 0 to 1 scaled and rounded, e.g. alpha 0.5
  // gives lround(127.5) = 128.
  return {byte(s.red), byte(s.green), byte(s.blue),
          static_cast<Uint8>(std::lround(std::clamp(s.alpha, 0.0f, 1.0f) * 255.0f))};
}

SDL_BlendMode BlendOf(const platform::DrawState& s) {
  // Only Alpha maps to blending; every other mode draws unblended.
  return s.blend == platform::BlendMode::Alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

// (x, y) turned by `degrees` clockwise (y down) about the origin.
void Turn(float degrees, float& x, float& y) {
  // Returns early so unturned points keep their exact values.
  if (degrees == 0.0f) return;
  const double a = degrees * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
  // With y down a positive angle turns clockwise on screen, e.g. 90 degrees takes (1, 0) to about
  // (0, 1).
  const float tx = x * c - y * s;
  y = x * s + y * c;
  x = tx;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int width, int height, const std::uint8_t* rgba) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  // The pitch is width * 4 bytes, as the RGBA rows are packed.
  SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // filtered, as our pictures are
  return texture;
}

// A quad of a texture's box (in texels) drawn at four window corners.
void Quad(SDL_Renderer* renderer, SDL_Texture* texture, const float (&xs)[4], const float (&ys)[4],
          float u0, float v0, float u1, float v1, SDL_Color c) {
  // Corners run top-left, top-right, bottom-right, bottom-left; u and v are fractions of the
  // texture (0 to 1), as SDL_RenderGeometry reads them.
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{xs[i], ys[i]}, c, {us[i], vs[i]}};
  // Two triangles, 0-1-2 and 0-2-3, cover the quad.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, 4, order, 6);
}

}  // namespace

SdlRendererReplay::SdlRendererReplay(const RecordedFrame& frame, SDL_Window* window)
    : frame_(frame), window_(window) {
  // Kept so Restore can make the game's window and context current again after renderer work.
  gameWindow_ = SDL_GL_GetCurrentWindow();
  gameContext_ = SDL_GL_GetCurrentContext();
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) {
    Restore();
    Fail(std::string("no SDL_Renderer for the peer: ") + SDL_GetError());
  }
  for (const RecordedPicture& picture : frame.pictures) {
    std::vector<std::uint8_t> bytes;
    platform::sdl_gl::DecodedPng png;
    SDL_Texture* texture = nullptr;
    // A picture that cannot be read or decoded leaves a null texture, and the run fails after what
    // was made so far is released.
    if (platform::ReadAllBytes(picture.source, bytes) &&
        platform::sdl_gl::DecodePngPixels(bytes, png))
      texture = MakeTexture(renderer_, png.width, png.height, png.rgba.data());
    pictures_.push_back(texture);
    if (!texture) {
      Release();
      Fail("the peer could not load the recorded frame's picture " + picture.source);
    }
  }
  // Each font's glyphs, rasterised by our own faces onto an atlas of their
  // own, whose page becomes the font's glyph texture.
  faces_.resize(frame.fonts.size() + 1);
  // Slot f below fonts.size() is recorded font f; the extra last slot is the built-in face, used
  // by calls with font -1.
  for (std::size_t f = 0; f < faces_.size(); ++f) {
    // A fresh atlas for each face, so each face's glyphs land on a page of their own.
    auto atlas = std::make_shared<platform::sdl_gl::Atlas>();
    std::unique_ptr<platform::sdl_gl::FontFace> builtin;
    platform::FontRef loaded;
    platform::sdl_gl::FontFace* face = nullptr;
    if (f < frame.fonts.size()) {
      std::vector<std::uint8_t> bytes;
      if (platform::ReadAllBytes(frame.fonts[f].source, bytes))
        loaded = platform::sdl_gl::DecodeTrueType(atlas, bytes, frame.fonts[f].pixelSize);
      // Only a GlFont with a face yields glyphs; a font that failed to read or decode leaves face
      // null and its slot empty.
      if (auto* gl = dynamic_cast<platform::sdl_gl::GlFont*>(loaded.get()); gl && gl->face)
        face = gl->face.get();
    } else {
      builtin = platform::sdl_gl::MakeBuiltinFace(atlas);
      face = builtin.get();
    }
    if (!face) continue;
    Face& out = faces_[f];
    out.ascender = face->Ascender();
    const platform::sdl_gl::Texture* sheet = nullptr;
    for (const RecordedCall& call : frame.calls) {
      // -1 maps to the last slot, as DrawText does.
      const std::size_t font = call.font < 0 ? faces_.size() - 1 : static_cast<std::size_t>(call.font);
      if (call.kind != CallKind::Text || font != f) continue;
      for (char32_t c : platform::DecodeUtf8(call.text)) {
        const platform::sdl_gl::Glyph* g = face->Find(c);
        // Glyphs on any page but the first one met are skipped, since only that page becomes a
        // texture; glyphs with no page, such as a space, are kept for their advance.
        if (!g || (sheet && g->page && g->page != sheet)) continue;
        if (g->page) sheet = g->page;
        // Keyed by code point, so each character is stored once however often it appears.
        out.glyphs[c] = {static_cast<float>(g->x), static_cast<float>(g->y),
                         static_cast<float>(g->width), static_cast<float>(g->height), g->left,
                         g->top, g->advance};
      }
    }
    // A font whose texts have no paged glyph gets no texture, and DrawText then skips its texts.
    if (sheet)
      out.texture = MakeTexture(renderer_, sheet->Width(), sheet->Height(), sheet->Pixels().data());
  }
  Restore();
}

SdlRendererReplay::~SdlRendererReplay() { Release(); }

void SdlRendererReplay::Release() {
  // Each vector is cleared and the renderer nulled after freeing, so a second call, from the
  // destructor after a failed construction, frees nothing twice.
  for (SDL_Texture* texture : pictures_)
    if (texture) SDL_DestroyTexture(texture);
  pictures_.clear();
  for (Face& face : faces_)
    if (face.texture) SDL_DestroyTexture(face.texture);
  faces_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  Restore();
}

std::string SdlRendererReplay::Name() const {
  SDL_RendererInfo info{};
  // "none" when there is no renderer or its info cannot be read.
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name;
}

void SdlRendererReplay::Restore() {
  // Does nothing when no GL window or context was current at construction.
  if (gameWindow_ && gameContext_)
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(gameWindow_), gameContext_);
}

void SdlRendererReplay::DrawText(const RecordedCall& call) {
  const Face& face = faces_[call.font < 0 ? faces_.size() - 1 : static_cast<std::size_t>(call.font)];
  // No texture means no glyph of this font was rasterised, so the text is skipped.
  if (!face.texture) return;
  const SDL_Color c = ColourOf(call.state);
  SDL_SetTextureColorMod(face.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(face.texture, c.a);
  SDL_SetTextureBlendMode(face.texture, BlendOf(call.state));
  // Upright text is snapped to whole pixels, e.g. 10.4 to 10 and 10.5 to 11, so atlas texels map
  // one to one; turned text keeps its fractions.
  const bool upright = call.state.rotation == 0.0f;
  const float x = upright ? std::floor(call.x + 0.5f) : call.x;
  const float y = upright ? std::floor(call.y + 0.5f) : call.y;
  // The pen moves by each found glyph's advance, even one with no box; characters missing from
  // glyphs neither draw nor move it.
  int pen = 0;
  for (char32_t ch : platform::DecodeUtf8(call.text)) {
    auto found = face.glyphs.find(ch);
    if (found == face.glyphs.end()) continue;
    const GlyphBox& g = found->second;
    if (g.w > 0 && g.h > 0) {
      const float left = static_cast<float>(pen + g.left);
      // Boxes hang from the text's top: ascender 12 and top bearing 9 put the glyph 3 pixels below
      // y.
      const float top = static_cast<float>(face.ascender - g.top);
      if (upright) {
        const SDL_Rect src{static_cast<int>(g.x), static_cast<int>(g.y), static_cast<int>(g.w),
                           static_cast<int>(g.h)};
        const SDL_FRect dst{x + left, y + top, g.w, g.h};
        SDL_RenderCopyF(renderer_, face.texture, &src, &dst);
      } else {
        // Corners are turned about the text's origin, not the glyph's, so the whole line turns as
        // one.
        float xs[4] = {left, left + g.w, left + g.w, left};
        float ys[4] = {top, top, top + g.h, top + g.h};
        for (int i = 0; i < 4; ++i) {
          Turn(call.state.rotation, xs[i], ys[i]);
          xs[i] += x;
          ys[i] += y;
        }
        // The texture size turns texel positions into the 0 to 1 fractions Quad passes on;
        // starting at 1 avoids a division by zero if the query fails.
        int tw = 1, th = 1;
        SDL_QueryTexture(face.texture, nullptr, nullptr, &tw, &th);
        Quad(renderer_, face.texture, xs, ys, g.x / tw, g.y / th, (g.x + g.w) / tw,
             (g.y + g.h) / th, c);
      }
    }
    pen += g.advance;
  }
}

void SdlRendererReplay::DrawCalls() {
  int width = 0, height = 0;
  // The window size bounds the tiling below.
  SDL_GetWindowSize(window_, &width, &height);
  for (const RecordedCall& call : frame_.calls) {
    const platform::DrawState& s = call.state;
    const SDL_Color c = ColourOf(s);
    switch (call.kind) {
      case CallKind::Clear:
        // Clear is always opaque black, whatever the recorded colour.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        break;
      // Presenting is left to Draw and DrawAndRead, so the pixels can be read before it.
      case CallKind::Present:
      case CallKind::StaticBegin:
      case CallKind::StaticEnd: break;  // bounds of a part, not draws
      case CallKind::Picture:
      case CallKind::Tile: {
        SDL_Texture* texture = pictures_[call.picture];
        if (!texture) break;
        const RecordedPicture& p = frame_.pictures[call.picture];
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_SetTextureBlendMode(texture, BlendOf(s));
        const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
        if (call.kind == CallKind::Tile) {
          // The grid starts at the offset's remainder, moved back one tile when positive, so the
          // first tile begins at or left of 0: x 70 with w 64 gives 6, then -58, and tiles at -58,
          // 6, 70 and on until the window's width.
          float startX = std::fmod(call.x, w), startY = std::fmod(call.y, h);
          if (startX > 0.0f) startX -= w;
          if (startY > 0.0f) startY -= h;
          for (float ty = startY; ty < height; ty += h)
            for (float tx = startX; tx < width; tx += w) {
              const SDL_FRect dst{tx, ty, w, h};
              SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            }
        } else if (s.rotation == 0.0f) {
          // An unturned picture is placed with its handle at (x, y).
          const SDL_FRect dst{call.x - p.handleX, call.y - p.handleY, w, h};
          SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
          // Corners relative to the handle are turned about it, then moved to (x, y), so the
          // picture spins about its handle.
          float xs[4] = {-p.handleX, w - p.handleX, w - p.handleX, -p.handleX};
          float ys[4] = {-p.handleY, -p.handleY, h - p.handleY, h - p.handleY};
          for (int i = 0; i < 4; ++i) {
            Turn(s.rotation, xs[i], ys[i]);
            xs[i] += call.x;
            ys[i] += call.y;
          }
          Quad(renderer_, texture, xs, ys, 0, 0, 1, 1, c);
        }
        break;
      }
      case CallKind::Line: {
        float dx = call.x2 - call.x, dy = call.y2 - call.y;
        // Only the line's direction is turned, about its start point.
        Turn(s.rotation, dx, dy);
        SDL_SetRenderDrawBlendMode(renderer_, BlendOf(s));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(renderer_, call.x, call.y, call.x + dx, call.y + dy);
        break;
      }
      case CallKind::Oval: {
        // x2 and y2 are the oval's width and height; abs keeps the radii positive while the centre
        // uses the signed size, so a negative width draws left of x.
        const float rx = std::fabs(call.x2) / 2.0f, ry = std::fabs(call.y2) / 2.0f;
        const float cx = call.x + call.x2 / 2.0f, cy = call.y + call.y2 / 2.0f;
        // About one segment per two pixels of edge, clamped to 12 to 720: rx = ry = 20 gives
        // ceil(pi * 40 / 2) = 63.
        const int steps = static_cast<int>(
            std::clamp(std::ceil(std::numbers::pi * (rx + ry) / 2.0), 12.0, 720.0));
        std::vector<SDL_Vertex> v(static_cast<std::size_t>(steps) + 1);
        std::vector<int> order;
        v[0] = SDL_Vertex{{cx, cy}, c, {0, 0}};
        for (int i = 0; i < steps; ++i) {
          const double a = 2.0 * std::numbers::pi * i / steps;
          v[i + 1] = SDL_Vertex{{cx + rx * static_cast<float>(std::cos(a)),
                                 cy + ry * static_cast<float>(std::sin(a))},
                                c,
                                {0, 0}};
          // A fan from the centre, vertex 0; for the last step (i + 1) % steps + 1 wraps back to
          // vertex 1.
          order.insert(order.end(), {0, i + 1, (i + 1) % steps + 1});
        }
        SDL_SetRenderDrawBlendMode(renderer_, BlendOf(s));
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), order.data(),
                           static_cast<int>(order.size()));
        break;
      }
      case CallKind::Polygon: {
        const std::size_t points = call.points.size() / 2;
        // Fewer than three points enclose no area and are skipped.
        if (points < 3) break;
        std::vector<SDL_Vertex> v(points);
        std::vector<int> order;
        for (std::size_t i = 0; i < points; ++i) {
          float px = call.points[2 * i], py = call.points[2 * i + 1];
          // Each point is turned about the window's origin (0, 0), not about the polygon.
          Turn(s.rotation, px, py);
          v[i] = SDL_Vertex{{px, py}, c, {0, 0}};
          // A fan from vertex 0 (0-1-2, 0-2-3, ...), which fills a convex polygon exactly.
          if (i >= 2) order.insert(order.end(), {0, static_cast<int>(i) - 1, static_cast<int>(i)});
        }
        SDL_SetRenderDrawBlendMode(renderer_, BlendOf(s));
        SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), order.data(),
                           static_cast<int>(order.size()));
        break;
      }
      case CallKind::Text: DrawText(call); break;
    }
  }
}

void SdlRendererReplay::Draw() {
  // A renderer released after a failure draws nothing.
  if (!renderer_) return;
  DrawCalls();
  SDL_RenderPresent(renderer_);
  Restore();
}

std::vector<std::uint8_t> SdlRendererReplay::DrawAndRead() {
  std::vector<std::uint8_t> pixels;
  if (!renderer_) return pixels;
  DrawCalls();
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  // Read before presenting, since the back buffer's content is not kept after SDL_RenderPresent.
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4);
  SDL_RenderPresent(renderer_);
  Restore();
  return pixels;
}

}  // namespace bench_support
