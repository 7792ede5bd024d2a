/*
 * Reads and judges the pixels of a captured window picture, stored row by row at three bytes a
 * pixel, red first. Pixel is the one accessor, and Lit and BrightBox scan a box through it;
 * SavePpm writes the same bytes after a binary PPM header.
 */
#include "tests/support/screenshot.h"

#include <algorithm>
#include <fstream>

namespace test_x11 {

void Shot::Pixel(int x, int y, int& r, int& g, int& b) const {
  // Row-major at three bytes a pixel: in an 800-wide shot, (2, 1) starts at (1 × 800 + 2) × 3 =
  // 2406.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 3;
  r = rgb[i];
  g = rgb[i + 1];
  b = rgb[i + 2];
}

double Shot::Lit(int x, int y, int w, int h) const {
  int lit = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      int r, g, b;
      Pixel(i, j, r, g, b);
      // A pixel counts when its channels sum above 60, so (20, 20, 21) is lit and (20, 20, 20) is
      // not.
      lit += (r + g + b) > 60;
    }
  return static_cast<double>(lit) / (w * h);
}

bool Shot::BrightBox(int x, int y, int w, int h, int level, int& left, int& top, int& right,
                     int& bottom) const {
  // The box starts inverted so that the first bright pixel sets all four edges; right stays -1
  // when no pixel qualifies.
  left = x + w, top = y + h, right = -1, bottom = -1;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      int r, g, b;
      Pixel(i, j, r, g, b);
      if (std::min({r, g, b}) < level) continue;
      left = std::min(left, i);
      right = std::max(right, i);
      top = std::min(top, j);
      bottom = std::max(bottom, j);
    }
  return right >= 0;
}

bool Shot::SavePpm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

}  // namespace test_x11
