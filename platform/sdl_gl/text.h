// Text: glyph atlases, TrueType faces rasterised by FreeType, the built-in
// bitmap face, and laying out, drawing and measuring a line of text.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/atlas.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct Glyph {
  Texture* page = nullptr;                  // the atlas page holding its pixels
  int x = 0, y = 0, width = 0, height = 0;  // the glyph's pixels on the page
  int left = 0;     // from the pen to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top edge
  int advance = 0;  // whole pixels
};

// Glyph bitmaps placed on the shared atlas as white with their coverage as
// alpha, each in a clear border.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(std::shared_ptr<Atlas> atlas) : atlas_(std::move(atlas)) {}
  // Copies a coverage bitmap (0..255 per pixel) in; false when it cannot fit.
  bool Add(const std::uint8_t* coverage, int width, int height, Glyph& glyph);

 private:
  std::shared_ptr<Atlas> atlas_;
};

class FontFace {
 public:
  explicit FontFace(std::shared_ptr<Atlas> atlas) : atlas_(std::move(atlas)) {}
  virtual ~FontFace() = default;
  // nullptr when the face lacks the character.
  virtual const Glyph* Find(char32_t character) = 0;
  // Pixels from the line's top to the baseline: a line drawn at y inks rows
  // y to y + line height - 1.
  virtual int Ascender() const = 0;

 protected:
  GlyphAtlas atlas_;
};

struct GlFont : Font {
  std::unique_ptr<FontFace> face;
};

// nullptr when FreeType cannot read the bytes. Glyphs go onto `atlas` as they are first drawn.
FontRef DecodeTrueType(const std::shared_ptr<Atlas>& atlas, const std::vector<std::uint8_t>& data,
                       int pixelSize);
// The small bitmap face used when no font is selected.
std::unique_ptr<FontFace> MakeBuiltinFace(const std::shared_ptr<Atlas>& atlas);

// The face of a font, or `fallback` for the built-in font or a foreign one.
FontFace& FaceOf(const Font* font, FontFace& fallback);

// The top-left corner of the line at (x, y), turned about it.
void DrawTextLine(Renderer& renderer, FontFace& face, const String& text, float x, float y,
                  const DrawState& state);
int MeasureText(FontFace& face, const String& text);

}  // namespace platform::sdl_gl
