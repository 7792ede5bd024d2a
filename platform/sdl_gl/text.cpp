#include "platform/sdl_gl/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/sdl_gl/picture.h"

namespace platform::sdl_gl {
namespace {

// One FreeType library serves every face; it lives while any face does.
struct FreeTypeLibrary {
  FT_Library library = nullptr;
  ~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
  }
};

std::shared_ptr<FreeTypeLibrary> SharedLibrary() {
  static std::weak_ptr<FreeTypeLibrary> shared;
  if (std::shared_ptr<FreeTypeLibrary> library = shared.lock()) return library;
  auto library = std::make_shared<FreeTypeLibrary>();
  if (FT_Init_FreeType(&library->library) != 0) {
    library->library = nullptr;
    return nullptr;
  }
  shared = library;
  return library;
}

// A font at N pixels has a line N pixels tall. Its ascent and descent, scaled
// into that line, put the baseline this far below the line's top; the glyphs
// keep their size (an em of N pixels). For the game's font that is 12 of 16
// and 24 of 32 pixels, and the ink of letters, digits and the usual
// punctuation then lies within the line.
int BaselineInLine(int pixelSize, FT_Pos ascender, FT_Pos descender) {
  const FT_Pos span = ascender - descender;  // the descender is negative
  if (ascender <= 0 || span <= 0) return pixelSize;
  const double share = static_cast<double>(ascender) / static_cast<double>(span);
  return static_cast<int>(std::lround(pixelSize * share));
}

// No glyph of a sound font is this many ems wide or tall.
constexpr int kMaxGlyphEms = 8;

class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace(std::shared_ptr<Atlas> atlas, std::shared_ptr<FreeTypeLibrary> library,
               std::vector<std::uint8_t> bytes)
      : FontFace(std::move(atlas)), library_(std::move(library)), bytes_(std::move(bytes)) {}
  ~FreeTypeFace() override {
    if (face_) FT_Done_Face(face_);
  }

  bool Open(int pixelSize) {
    // FreeType reads the bytes in place for as long as the face lives.
    if (FT_New_Memory_Face(library_->library, bytes_.data(), static_cast<FT_Long>(bytes_.size()),
                           0, &face_) != 0) {
      face_ = nullptr;
      return false;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    pixelSize_ = pixelSize;
    ascender_ = BaselineInLine(pixelSize, face_->size->metrics.ascender,
                               face_->size->metrics.descender);
    return true;
  }

  const Glyph* Find(char32_t character) override {
    auto found = glyphs_.find(character);
    if (found == glyphs_.end()) found = glyphs_.emplace(character, Load(character)).first;
    return found->second.present ? &found->second.glyph : nullptr;
  }

  int Ascender() const override { return ascender_; }

 private:
  struct Entry {
    bool present = false;
    Glyph glyph;
  };

  Entry Load(char32_t character) {
    Entry entry;
    const FT_UInt index = FT_Get_Char_Index(face_, character);
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return entry;
    const FT_GlyphSlot slot = face_->glyph;
    // A damaged font can make a glyph thousands of pixels wide: it keeps its
    // advance and inks nothing, so its bitmap is never made.
    const FT_Pos largest = FT_Pos{kMaxGlyphEms} * pixelSize_ * 64;  // 26.6 fixed point
    if (slot->metrics.width > largest || slot->metrics.height > largest) {
      entry.present = true;
      entry.glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      return entry;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return entry;
    const FT_Bitmap& bitmap = slot->bitmap;
    entry.present = true;
    entry.glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    entry.glyph.left = slot->bitmap_left;
    entry.glyph.top = slot->bitmap_top;
    const int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    if (width == 0 || height == 0) return entry;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
    const int step = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int row = 0; row < height; ++row) {
      // A negative pitch stores the rows bottom up.
      const int from = bitmap.pitch < 0 ? height - 1 - row : row;
      const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(from) * step;
      for (int column = 0; column < width; ++column) {
        std::uint8_t value = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
          value = line[column];
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
          value = (line[column >> 3] >> (7 - (column & 7))) & 1 ? 255 : 0;
        coverage[static_cast<std::size_t>(row) * width + column] = value;
      }
    }
    if (!atlas_.Add(coverage.data(), width, height, entry.glyph)) {
      entry.glyph.width = entry.glyph.height = 0;  // keeps its advance, draws nothing
    }
    return entry;
  }

  std::shared_ptr<FreeTypeLibrary> library_;
  std::vector<std::uint8_t> bytes_;
  FT_Face face_ = nullptr;
  int pixelSize_ = 0;
  int ascender_ = 0;
  std::unordered_map<char32_t, Entry> glyphs_;
};

}  // namespace

bool GlyphAtlas::Add(const std::uint8_t* coverage, int width, int height, Glyph& glyph) {
  if (!atlas_ || !Atlas::Fits(width, height)) return false;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
    rgba[i * 4 + 3] = coverage[i];
  const Atlas::Place place = atlas_->Add(width, height, rgba.data(), Atlas::Border::Clear);
  if (!place.page) return false;
  glyph.page = place.page;
  glyph.x = place.x;
  glyph.y = place.y;
  glyph.width = width;
  glyph.height = height;
  return true;
}

FontRef DecodeTrueType(const std::shared_ptr<Atlas>& atlas, const std::vector<std::uint8_t>& data,
                       int pixelSize) {
  if (data.empty() || pixelSize <= 0) return nullptr;
  std::shared_ptr<FreeTypeLibrary> library = SharedLibrary();
  if (!library) return nullptr;
  auto face = std::make_unique<FreeTypeFace>(atlas, std::move(library), data);
  if (!face->Open(pixelSize)) return nullptr;
  auto font = std::make_shared<GlFont>();
  font->pixelSize = pixelSize;
  font->face = std::move(face);
  return font;
}

FontFace& FaceOf(const Font* font, FontFace& fallback) {
  const auto* gl = dynamic_cast<const GlFont*>(font);
  return gl && gl->face ? *gl->face : fallback;
}

void DrawTextLine(Renderer& renderer, FontFace& face, const String& text, float x, float y,
                  const DrawState& state) {
  if (!renderer.Active() || !std::isfinite(x) || !std::isfinite(y)) return;
  const Turn turn(state.rotation);
  if (turn.none) {
    // Upright text sits on whole pixels, so its glyphs stay sharp.
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
  }
  const Rgba c = ColourOf(state);
  int pen = 0;
  for (char32_t character : DecodeUtf8(text)) {
    const Glyph* glyph = face.Find(character);
    if (!glyph) continue;
    if (glyph->width > 0 && glyph->height > 0) {
      const float left = static_cast<float>(pen + glyph->left);
      const float top = static_cast<float>(face.Ascender() - glyph->top);
      float xs[4] = {left, left + glyph->width, left + glyph->width, left};
      float ys[4] = {top, top, top + glyph->height, top + glyph->height};
      // In texels of the page.
      const float u0 = static_cast<float>(glyph->x), v0 = static_cast<float>(glyph->y);
      const float u1 = static_cast<float>(glyph->x + glyph->width);
      const float v1 = static_cast<float>(glyph->y + glyph->height);
      const float us[4] = {u0, u1, u1, u0};
      const float vs[4] = {v0, v0, v1, v1};
      const int order[6] = {0, 1, 2, 0, 2, 3};
      Box box;
      for (int i = 0; i < 4; ++i) {
        turn.Apply(xs[i], ys[i]);
        xs[i] += x;
        ys[i] += y;
        box.Add(xs[i], ys[i]);
      }
      if (!renderer.Culls(box)) {
        Vertex* v = renderer.Reserve(glyph->page, Primitive::Triangles, state.blend, 6);
        for (int i = 0; i < 6; ++i) {
          const int k = order[i];
          v[i] = Vertex{xs[k], ys[k], us[k], vs[k], c.r, c.g, c.b, c.a};
        }
      }
    }
    pen += glyph->advance;
  }
}

int MeasureText(FontFace& face, const String& text) {
  int width = 0;
  for (char32_t character : DecodeUtf8(text))
    if (const Glyph* glyph = face.Find(character)) width += glyph->advance;
  return width;
}

}  // namespace platform::sdl_gl
