// An RGBA picture in straight (not premultiplied) alpha, with the few drawing
// operations the generators need. Shapes are anti-aliased by coverage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;  // 0..255 for r, g, b; 0..1 for a
};
inline Color Rgb(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
Color Mix(const Color& a, const Color& b, double t);
Color Shade(const Color& c, double factor);  // multiplies r, g, b

class Image {
 public:
  Image(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  Color Get(int x, int y) const;
  void Set(int x, int y, const Color& c);
  // Paints `c` over the pixel with extra coverage `cover` (0..1).
  void Blend(int x, int y, const Color& c, double cover = 1.0);
  void Fill(const Color& c);

  // Coverage shapes: `coverage(x, y)` gives 0..1 for the pixel centre (x, y).
  void Paint(int x0, int y0, int x1, int y1, const std::function<double(double, double)>& coverage,
             const Color& c);
  // A shape whose colour varies per pixel.
  void PaintShaded(int x0, int y0, int x1, int y1,
                   const std::function<double(double, double)>& coverage,
                   const std::function<Color(double, double)>& color);

  void FillRect(double x0, double y0, double x1, double y1, const Color& c);
  void FillRoundRect(double x0, double y0, double x1, double y1, double radius, const Color& c);
  void FillCircle(double cx, double cy, double radius, const Color& c);
  void FillEllipse(double cx, double cy, double rx, double ry, const Color& c);
  void Line(double x0, double y0, double x1, double y1, double width, const Color& c);
  void FillPolygon(const std::vector<double>& xy, const Color& c);
  // Copies `src` over this picture with its top-left corner at (x, y).
  void Draw(const Image& src, int x, int y);

  const std::vector<std::uint8_t>& Bytes() const;  // RGBA, rows top to bottom

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
  mutable std::vector<std::uint8_t> bytes_;
};

// Signed distances (negative inside) used by the coverage shapes.
double RoundRectDistance(double x, double y, double x0, double y0, double x1, double y1,
                         double radius);
double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1);
inline double CoverFromDistance(double d) { return d <= -0.5 ? 1.0 : d >= 0.5 ? 0.0 : 0.5 - d; }

}  // namespace gen
