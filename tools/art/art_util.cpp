/*
 * Drawing helpers for generated building art, working on an Image in place or returning a new one.
 * They cover a drop shadow beneath a picture, three roof shapes, a chimney and a grain pass that
 * randomly scales the colour of opaque pixels. Each roof first fills its whole rectangle with a
 * dark edge shade. It then paints its faces inset by fractions of a unit, so that the edge shade
 * remains visible as an outline. FlatRoof and Grain draw their random values from a gen::Rng built
 * from the given seed.
 */
#include "tools/art/art_util.h"

#include <algorithm>
#include <cmath>

#include "tools/common/rng.h"

namespace art {

Image WithShadow(const Image& picture, double dx, double dy, double opacity) {
  const int w = picture.Width(), h = picture.Height();
  // Holds one blurred alpha value per pixel, laid out row by row at index y*w+x.
  std::vector<double> a(static_cast<std::size_t>(w * h), 0.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bilinear sample of the alpha at the offset position, then a small blur.
      double sum = 0;
      int n = 0;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          // The offset is rounded to whole pixels before the 3x3 box is taken: dx = 2.4 samples
          // two pixels to the left.
          const int sx = static_cast<int>(std::lround(x - dx)) + ox, sy = static_cast<int>(std::lround(y - dy)) + oy;
          sum += picture.Get(sx, sy).a;
          ++n;
        }
      a[static_cast<std::size_t>(y * w + x)] = sum / n;
    }
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shadow strength is the box-averaged alpha scaled by opacity. Pixels with no coverage
      // stay empty in the output.
      const double s = a[static_cast<std::size_t>(y * w + x)] * opacity;
      if (s > 0) out.Set(x, y, gen::Rgb(10, 14, 8, s));
    }
  // The picture is drawn over its own shadow at the same origin, so the shadow is visible only
  // where the offset outline falls outside the picture's opaque parts. Anything beyond the
  // picture's size is lost.
  out.Draw(picture, 0, 0);
  return out;
}

// Draws two faces meeting at a ridge through the middle. The ridge runs along x by default and
// along y when ridgeAlongY is set, with a light face on one side and a dark face on the other.
void GableRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof, bool ridgeAlongY) {
  const Color light = gen::Shade(roof, 1.18), dark = gen::Shade(roof, 0.78), edge = gen::Shade(roof, 0.55);
  im.FillRect(x0, y0, x1, y1, edge);
  if (!ridgeAlongY) {
    const double mid = (y0 + y1) / 2;
    im.FillRect(x0 + 0.6, y0 + 0.6, x1 - 0.6, mid, light);
    im.FillRect(x0 + 0.6, mid, x1 - 0.6, y1 - 0.6, dark);
    // Stripes are spaced 2 units apart, starting 2.5 in from the edge and stopping half a unit
    // before the ridge.
    for (double y = y0 + 2.5; y < mid - 0.5; y += 2) im.Line(x0 + 1, y, x1 - 1, y, 0.5, gen::Shade(light, 0.9));
    for (double y = mid + 2; y < y1 - 1; y += 2) im.Line(x0 + 1, y, x1 - 1, y, 0.5, gen::Shade(dark, 0.88));
    im.Line(x0 + 0.8, mid, x1 - 0.8, mid, 0.9, gen::Shade(roof, 1.35));
  } else {
    const double mid = (x0 + x1) / 2;
    im.FillRect(x0 + 0.6, y0 + 0.6, mid, y1 - 0.6, light);
    im.FillRect(mid, y0 + 0.6, x1 - 0.6, y1 - 0.6, dark);
    for (double x = x0 + 2.5; x < mid - 0.5; x += 2) im.Line(x, y0 + 1, x, y1 - 1, 0.5, gen::Shade(light, 0.9));
    for (double x = mid + 2; x < x1 - 1; x += 2) im.Line(x, y0 + 1, x, y1 - 1, 0.5, gen::Shade(dark, 0.88));
    im.Line(mid, y0 + 0.8, mid, y1 - 0.8, 0.9, gen::Shade(roof, 1.35));
  }
}

void HipRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof) {
  const Color top = gen::Shade(roof, 1.2), bottom = gen::Shade(roof, 0.75), left = gen::Shade(roof, 1.05),
              right = gen::Shade(roof, 0.88), edge = gen::Shade(roof, 0.55);
  im.FillRect(x0, y0, x1, y1, edge);
  // The ridge is inset from each end by half the height, which gives 45-degree hips. On a roof 20
  // wide and 10 tall starting at 0, the ridge runs from x = 5 to x = 15.
  const double midY = (y0 + y1) / 2, inset = (y1 - y0) / 2;
  const double r0 = x0 + inset, r1 = x1 - inset;
  const double e = 0.6;
  // Fills the top and bottom trapezoids, then the left and right triangles, each meeting at the
  // ridge ends and each given its own shade.
  im.FillPolygon({x0 + e, y0 + e, x1 - e, y0 + e, r1, midY, r0, midY}, top);
  im.FillPolygon({x0 + e, y1 - e, r0, midY, r1, midY, x1 - e, y1 - e}, bottom);
  im.FillPolygon({x0 + e, y0 + e, r0, midY, x0 + e, y1 - e}, left);
  im.FillPolygon({x1 - e, y0 + e, x1 - e, y1 - e, r1, midY}, right);
  im.Line(r0, midY, r1, midY, 0.9, gen::Shade(roof, 1.35));
  im.Line(x0 + 1, y0 + 1, r0, midY, 0.5, gen::Shade(roof, 1.3));
  im.Line(x1 - 1, y0 + 1, r1, midY, 0.5, gen::Shade(roof, 1.1));
  im.Line(x0 + 1, y1 - 1, r0, midY, 0.5, gen::Shade(roof, 0.95));
  im.Line(x1 - 1, y1 - 1, r1, midY, 0.5, gen::Shade(roof, 0.7));
}

void FlatRoof(Image& im, double x0, double y0, double x1, double y1, const Color& roof, std::uint64_t seed) {
  gen::Rng rng(seed);
  im.FillRect(x0, y0, x1, y1, gen::Shade(roof, 0.6));
  // Fills a lighter band, then covers it with the base colour offset 2 units from the top and left
  // but only 1 from the right and bottom. The lit rim is left showing along the top and left
  // edges.
  im.FillRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, gen::Shade(roof, 1.15));
  im.FillRect(x0 + 2, y0 + 2, x1 - 1, y1 - 1, roof);
  // One rooftop block per 220 square units, plus one. A 30 by 20 roof gives 600 / 220, truncated
  // to 2, plus 1, which is 3 blocks.
  const int n = static_cast<int>((x1 - x0) * (y1 - y0) / 220) + 1;
  for (int i = 0; i < n; ++i) {
    const double w = rng.Range(3, 7), h = rng.Range(2, 5);
    // The max keeps each range non-empty when the roof is too small for the block.
    const double x = rng.Range(x0 + 3, std::max(x0 + 3.5, x1 - 3 - w)), y = rng.Range(y0 + 3, std::max(y0 + 3.5, y1 - 3 - h));
    // A translucent black copy, offset one unit down and right, acts as the block's shadow.
    im.FillRect(x + 1, y + 1, x + w + 1, y + h + 1, gen::Rgb(0, 0, 0, 0.25));
    im.FillRect(x, y, x + w, y + h, gen::Shade(roof, rng.Chance(0.5) ? 1.35 : 0.8));
  }
}

void Chimney(Image& im, double x, double y) {
  // The shadow is drawn first, then the brick square, then a dark inset square for the flue.
  im.FillRect(x + 1, y + 1, x + 3.5, y + 3.5, gen::Rgb(0, 0, 0, 0.35));
  im.FillRect(x, y, x + 2.5, y + 2.5, gen::Rgb(120, 70, 55));
  im.FillRect(x + 0.6, y + 0.6, x + 1.9, y + 1.9, gen::Rgb(40, 30, 28));
}

void Grain(Image& im, double amount, std::uint64_t seed) {
  gen::Rng rng(seed);
  for (int y = 0; y < im.Height(); ++y)
    for (int x = 0; x < im.Width(); ++x) {
      Color c = im.Get(x, y);
      // The factor lies within plus or minus half of amount around 1: an amount of 0.2 gives
      // factors from 0.9 to 1.1. A value is drawn for every pixel, including transparent ones.
      const double f = 1.0 + amount * (rng.Uniform() - 0.5);
      // Only pixels with some alpha change. The channels are clamped to 0 to 255, and alpha is
      // kept unchanged.
      if (c.a > 0) im.Set(x, y, gen::Color{std::clamp(c.r * f, 0.0, 255.0), std::clamp(c.g * f, 0.0, 255.0), std::clamp(c.b * f, 0.0, 255.0), c.a});
    }
}

}  // namespace art
