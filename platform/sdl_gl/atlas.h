// Pictures and glyphs packed into a few shared textures (pages), so that a
// frame's draws share one texture whatever pictures they use. Each entry has
// a border of one texel, so linear filtering never reaches a neighbour: a
// picture's border repeats its edge texels (as clamping to the edge of a
// texture of its own would), a glyph's is clear. The first page also holds an
// opaque white texel, under which plain-colour shapes draw.
//
// A page starts small and doubles up to 4096 x 4096 as entries come; only a
// full page opens another. Pages keep their pixels in memory and upload as
// Texture does: whole once, then the box of what was added since.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl_gl/texture.h"

namespace platform::sdl_gl {

class Atlas {
 public:
  static constexpr int kMaxPageSide = 4096;
  static constexpr int kFirstPageSide = 256;

  enum class Border { Repeat, Clear };

  // Where an entry's pixels are: its top-left texel on a page.
  struct Place {
    Texture* page = nullptr;  // nullptr: not placed (too large for a page)
    int x = 0, y = 0;
  };

  Atlas();
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Whether a width x height entry fits on a page at all.
  static bool Fits(int width, int height);
  // Copies width x height RGBA pixels (rows top first) onto a page.
  Place Add(int width, int height, const std::uint8_t* rgba, Border border);
  // The opaque white texel: its centre is (x + 0.5, y + 0.5).
  Place White() const { return white_; }
  std::size_t PageCount() const { return pages_.size(); }

 private:
  class Page;
  std::vector<std::unique_ptr<Page>> pages_;
  Place white_;
};

}  // namespace platform::sdl_gl
