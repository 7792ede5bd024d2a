// An RGB picture of a window, with the looks tests take at it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_x11 {

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  void Pixel(int x, int y, int& r, int& g, int& b) const;
  // The share of pixels of the box that are not black.
  double Lit(int x, int y, int w, int h) const;
  // The smallest box around the pixels of the box that are at least `level`
  // in every channel; false when there are none.
  bool BrightBox(int x, int y, int w, int h, int level, int& left, int& top, int& right,
                 int& bottom) const;
  bool SavePpm(const std::string& path) const;
};

}  // namespace test_x11
