// Text drawn into a picture with FreeType from a TrueType font file.
#pragma once

#include <memory>
#include <string>

#include "tools/common/image.h"

namespace gen {

class FontFace {
 public:
  // Opens the font; Ok() tells whether it worked.
  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  bool Ok() const;

  // Draws ASCII/UTF-8 `text` with the top of its line at `top` and its pen
  // starting at `left`, `pixels` high (the em size). Returns the advance width.
  double Draw(Image& image, const std::string& text, double left, double top, int pixels,
              const Color& color);
  double Width(const std::string& text, int pixels);
  // Height of capital letters at this size, for centring.
  double CapHeight(int pixels);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gen
