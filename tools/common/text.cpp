/*
 * Wraps a FreeType face behind FontFace so the header needs no FreeType types. Draw and Width both
 * run WalkGlyphs, which decodes UTF-8 and moves a pen by each glyph's advance plus kerning, so
 * Width matches the advance Draw returns. Each method sets the pixel size itself before use.
 */
#include "tools/common/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace gen {

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// A failed library start leaves both handles null, and a failed face leaves the face null; Ok()
// looks only at the face.
FontFace::FontFace(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    return;
  }
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

FontFace::~FontFace() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool FontFace::Ok() const { return impl_->face != nullptr; }

namespace {
// Decodes UTF-8 into code points; a bad byte stands for itself.
std::vector<std::uint32_t> CodePoints(const std::string& text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A lead byte without enough bytes after it falls back to a single byte, so a lone 0xC3 at the
    // end yields code point 0xC3.
    if (i + static_cast<std::size_t>(extra) >= text.size() + (extra ? 0 : 1)) extra = 0;
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    // Each continuation byte adds six bits: 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}
}  // namespace

namespace {

// Walks the glyphs of `text` from the pen position `pen`, with kerning;
// `visit` gets each glyph loaded with `loadFlags` and the pen before its
// advance. Characters the font cannot load are skipped. Returns the pen.
template <class Visit>
double WalkGlyphs(FT_Face face, const std::string& text, double pen, FT_Int32 loadFlags,
                  Visit&& visit) {
  FT_UInt previous = 0;
  for (std::uint32_t cp : CodePoints(text)) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (previous && index && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
      // FreeType metrics are 26.6 fixed point, hence the division by 64. previous is set only
      // after a glyph loads, so a skipped character leaves kerning to pair with the last glyph
      // drawn.
      pen += static_cast<double>(k.x) / 64.0;
    }
    if (FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    visit(face->glyph, pen);
    pen += static_cast<double>(face->glyph->advance.x) / 64.0;
    previous = index;
  }
  return pen;
}

}  // namespace

double FontFace::Draw(Image& image, const std::string& text, double left, double top, int pixels,
                      const Color& color) {
  if (!Ok()) return 0.0;
  FT_Face face = impl_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  const double ascender = static_cast<double>(face->size->metrics.ascender) / 64.0;
  // The ascender puts the baseline below the line top; bitmap_top then lifts each glyph bitmap
  // above that baseline.
  const int baseline = static_cast<int>(std::lround(top + ascender));
  const double pen = WalkGlyphs(face, text, left, FT_LOAD_RENDER, [&](FT_GlyphSlot g, double at) {
    const int ox = static_cast<int>(std::lround(at)) + g->bitmap_left;
    const int oy = baseline - g->bitmap_top;
    for (unsigned int y = 0; y < g->bitmap.rows; ++y)
      for (unsigned int x = 0; x < g->bitmap.width; ++x) {
        const unsigned char v = g->bitmap.buffer[y * static_cast<unsigned int>(g->bitmap.pitch) + x];
        // Each byte is the glyph's grey coverage, passed to Blend as 0..1; zero bytes are skipped.
        if (v) image.Blend(ox + static_cast<int>(x), oy + static_cast<int>(y), color, v / 255.0);
      }
  });
  return pen - left;
}

double FontFace::Width(const std::string& text, int pixels) {
  if (!Ok()) return 0.0;
  FT_Face face = impl_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  return WalkGlyphs(face, text, 0.0, FT_LOAD_DEFAULT, [](FT_GlyphSlot, double) {});
}

double FontFace::CapHeight(int pixels) {
  if (!Ok()) return pixels * 0.7;
  FT_Face face = impl_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  // Falls back to 0.7 of the em size when there is no font or no H glyph.
  if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) != 0) return pixels * 0.7;
  return static_cast<double>(face->glyph->metrics.height) / 64.0;
}

}  // namespace gen
