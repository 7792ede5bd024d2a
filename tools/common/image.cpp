/*
 * Implements the floating-point RGBA image that every picture is drawn into. Colour channels run
 * from 0 to 255 and alpha from 0 to 1, pixels are stored row by row, and a new image starts fully
 * transparent. Each shape fill takes a pixel box padded by a unit or two and hands Paint a
 * coverage function of the pixel centre, mostly a signed distance passed through
 * CoverFromDistance. PaintShaded clips that box to the image and Blend composites each covered
 * pixel. Bytes converts to 8-bit RGBA only when called, into a buffer held by the image.
 */
#include "tools/common/image.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Blends all four channels, alpha included, without clamping t. For example, t = 0.6 moves each
// channel 60% of the way from a to b.
Color Mix(const Color& a, const Color& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Only the colour channels are scaled, each clamped to 0..255, so 200 × 1.3 gives 255. Alpha is
// left alone.
Color Shade(const Color& c, double factor) {
  return {std::clamp(c.r * factor, 0.0, 255.0), std::clamp(c.g * factor, 0.0, 255.0),
          std::clamp(c.b * factor, 0.0, 255.0), c.a};
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Color{0, 0, 0, 0}) {}

Color Image::Get(int x, int y) const {
  // Reads outside the image return transparent black, and Set quietly ignores writes outside it.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void Image::Set(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
}

// Composites straight, not premultiplied, colour over the pixel. Red at alpha 0.5 over opaque blue
// gives r = b = 127.5 with alpha 1. Over a transparent pixel the result is exactly c, with alpha
// sa.
void Image::Blend(int x, int y, const Color& c, double cover) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const double sa = std::clamp(c.a * cover, 0.0, 1.0);
  if (sa <= 0.0) return;
  Color& d = pixels_[static_cast<std::size_t>(y * width_ + x)];
  const double oa = sa + d.a * (1.0 - sa);
  if (oa <= 0.0) {
    d = {0, 0, 0, 0};
    return;
  }
  d.r = (c.r * sa + d.r * d.a * (1.0 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1.0 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1.0 - sa)) / oa;
  d.a = oa;
}

void Image::Fill(const Color& c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::Paint(int x0, int y0, int x1, int y1,
                  const std::function<double(double, double)>& coverage, const Color& c) {
  PaintShaded(x0, y0, x1, y1, coverage, [&](double, double) { return c; });
}

void Image::PaintShaded(int x0, int y0, int x1, int y1,
                        const std::function<double(double, double)>& coverage,
                        const std::function<Color(double, double)>& color) {
  // The bounds are inclusive and clipped to the image. Pixels with zero or negative coverage are
  // skipped, so the colour function is never called for them.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double cover = coverage(px, py);
      if (cover > 0.0) Blend(x, y, color(px, py), cover);
    }
  }
}

// Signed distance to a rounded box: negative inside, zero on the edge. For a 0..10 by 0..4 box
// with radius 0, the centre (5, 2) gives -2, the distance to the nearer long side.
double RoundRectDistance(double x, double y, double x0, double y0, double x1, double y1,
                         double radius) {
  const double cx = (x0 + x1) * 0.5, cy = (y0 + y1) * 0.5;
  const double hx = (x1 - x0) * 0.5 - radius, hy = (y1 - y0) * 0.5 - radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  // The projection is clamped to the segment's ends, which gives lines round caps. A zero-length
  // segment measures distance to its single point.
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

void Image::FillRect(double x0, double y0, double x1, double y1, const Color& c) {
  FillRoundRect(x0, y0, x1, y1, 0.0, c);
}

void Image::FillRoundRect(double x0, double y0, double x1, double y1, double radius,
                          const Color& c) {
  // The box is padded by one unit on each side, so the antialiased rim just outside the shape is
  // still painted.
  Paint(static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
        static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1,
        [&](double x, double y) {
          return CoverFromDistance(RoundRectDistance(x, y, x0, y0, x1, y1, radius));
        },
        c);
}

void Image::FillCircle(double cx, double cy, double radius, const Color& c) {
  FillEllipse(cx, cy, radius, radius, c);
}

void Image::FillEllipse(double cx, double cy, double rx, double ry, const Color& c) {
  Paint(static_cast<int>(cx - rx) - 2, static_cast<int>(cy - ry) - 2, static_cast<int>(cx + rx) + 2,
        static_cast<int>(cy + ry) + 2,
        [&](double x, double y) {
          const double nx = (x - cx) / rx, ny = (y - cy) / ry;
          const double r = std::sqrt(nx * nx + ny * ny);
          // Distance in pixels, near enough for the small radii used here.
          return CoverFromDistance((r - 1.0) * std::min(rx, ry));
        },
        c);
}

void Image::Line(double x0, double y0, double x1, double y1, double width, const Color& c) {
  const double h = width * 0.5;
  Paint(static_cast<int>(std::min(x0, x1) - h) - 2, static_cast<int>(std::min(y0, y1) - h) - 2,
        static_cast<int>(std::max(x0, x1) + h) + 2, static_cast<int>(std::max(y0, y1) + h) + 2,
        [&](double x, double y) { return CoverFromDistance(SegmentDistance(x, y, x0, y0, x1, y1) - h); },
        c);
}

namespace {
bool Inside(const std::vector<double>& xy, double x, double y) {
  bool in = false;
  const std::size_t n = xy.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // Even-odd crossing test on flat x, y pairs. Because j trails i and starts at the last point,
    // the final edge closes the polygon.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}
}  // namespace

void Image::FillPolygon(const std::vector<double>& xy, const Color& c) {
  double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
    minx = std::min(minx, xy[i]);
    maxx = std::max(maxx, xy[i]);
    miny = std::min(miny, xy[i + 1]);
    maxy = std::max(maxy, xy[i + 1]);
  }
  Paint(static_cast<int>(minx) - 1, static_cast<int>(miny) - 1, static_cast<int>(maxx) + 1,
        static_cast<int>(maxy) + 1,
        [&](double x, double y) {
          // Samples a 4 by 4 grid within the pixel, so coverage moves in steps of 1/16.
          int hits = 0;
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
              hits += Inside(xy, x - 0.5 + (sx + 0.5) / 4.0, y - 0.5 + (sy + 0.5) / 4.0) ? 1 : 0;
          return hits / 16.0;
        },
        c);
}

// Each source pixel is composited at full coverage, and parts that fall outside the image are
// dropped by Blend.
void Image::Draw(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) Blend(x + sx, y + sy, src.Get(sx, sy));
}

const std::vector<std::uint8_t>& Image::Bytes() const {
  bytes_.resize(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const Color& c = pixels_[i];
    bytes_[4 * i + 0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 255.0)));
    bytes_[4 * i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 255.0)));
    bytes_[4 * i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 255.0)));
    // Alpha is scaled to 0..255 and rounded, so 0.5 becomes 128.
    bytes_[4 * i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0, 1.0) * 255.0));
  }
  return bytes_;
}

}  // namespace gen
