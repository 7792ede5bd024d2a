// Text: glyph atlases, TrueType faces rasterised by FreeType, the built-in
// bitmap face, and laying out, drawing and measuring a line of text.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct Glyph {
  int x = 0, y = 0, width = 0, height = 0;  // the glyph's pixels in the atlas
  int left = 0;     // from the pen to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top edge
  int advance = 0;  // whole pixels
};

// Glyph bitmaps packed in rows into one texture (white, coverage as alpha),
// which grows taller when full.
class GlyphAtlas {
 public:
  GlyphAtlas();
  // Copies a coverage bitmap (0..255 per pixel) in; false when it cannot fit.
  bool Add(const std::uint8_t* coverage, int width, int height, Glyph& glyph);
  Texture& Pixels() { return texture_; }

 private:
  Texture texture_;
  int penX_ = 0, rowY_ = 0, rowHeight_ = 0;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  // nullptr when the face lacks the character.
  virtual const Glyph* Find(char32_t character) = 0;
  // Pixels from the line's top to the baseline: a line drawn at y inks rows
  // y to y + line height - 1.
  virtual int Ascender() const = 0;
  Texture& AtlasTexture() { return atlas_.Pixels(); }

 protected:
  GlyphAtlas atlas_;
};

struct GlFont : Font {
  std::unique_ptr<FontFace> face;
};

// nullptr when FreeType cannot read the bytes.
FontRef DecodeTrueType(const std::vector<std::uint8_t>& data, int pixelSize);
// The small bitmap face used when no font is selected.
std::unique_ptr<FontFace> MakeBuiltinFace();

// The face of a font, or `fallback` for the built-in font or a foreign one.
FontFace& FaceOf(const Font* font, FontFace& fallback);

// The top-left corner of the line at (x, y), turned about it.
void DrawTextLine(Renderer& renderer, FontFace& face, const String& text, float x, float y,
                  const DrawState& state);
int MeasureText(FontFace& face, const String& text);

}  // namespace platform::sdl_gl
