/*
 * Draws the nature pictures: tree crowns and bushes as stacks of circles, the conifer as a star,
 * fields as noise-shaded coverage, rocks as ellipses, and the tiled grass background.
 * NaturePicture reads the slot's size from gen::kSizes and picks a helper. Trees and bushes use
 * only the width and come out square. Every random choice comes from a fixed seed passed to Rng or
 * to the noise functions.
 */
#include <cmath>

#include "tools/art/art_util.h"
#include "tools/art/pictures.h"
#include "tools/common/noise.h"
#include "tools/common/picture_slots.h"
#include "tools/common/rng.h"

namespace art {

namespace {

using gen::Rgb;

// A leafy crown of overlapping blobs, lit from the top left.
Image Crown(int size, const Color& leaf, int blobs, std::uint64_t seed) {
  Image im(size, size);
  gen::Rng rng(seed);
  // The centre sits a little up and left of the middle, so the shadow, shifted 1.3 units
  // down-right and grown by 8%, still fits. For size 20: c = 9.25 and r = 7.2, and the shadow
  // reaches 18.3.
  const double c = (size - 1.5) / 2.0, r = size * 0.36;
  im.FillCircle(c + 1.3, c + 1.3, r * 1.08, Rgb(8, 16, 6, 0.4));
  im.FillCircle(c, c, r, gen::Shade(leaf, 0.7));
  for (int i = 0; i < blobs; ++i) {
    const double a = rng.Range(0, 6.283), d = rng.Range(0, r * 0.55);
    const double br = rng.Range(r * 0.35, r * 0.55);
    const double bx = c + std::cos(a) * d, by = c + std::sin(a) * d;
    // The light value falls along the top-left to bottom-right diagonal. A blob at the centre gets
    // 1.06, one at the farthest top-left spot about 1.17, and one at the farthest bottom-right
    // spot about 0.95.
    const double light = 0.85 + 0.35 * (1 - (bx + by - 2 * c + r) / (2.5 * r));
    im.FillCircle(bx, by, br, gen::Shade(leaf, light));
  }
  im.FillCircle(c - r * 0.35, c - r * 0.35, r * 0.25, gen::Shade(leaf, 1.3));
  return im;
}

Image Conifer(int size) {
  Image im(size, size);
  const double c = (size - 1.5) / 2.0, r = size * 0.42;
  im.FillCircle(c + 1.2, c + 1.2, r, Rgb(6, 14, 6, 0.45));
  // A star of needles seen from above, darker at the rim.
  std::vector<double> star;
  for (int i = 0; i < 16; ++i) {
    // Sixteen points at 22.5 degree steps alternate between the full radius and 0.62 of it, giving
    // eight needle tips.
    const double a = i * 3.14159265 / 8, rr = i % 2 ? r * 0.62 : r;
    star.push_back(c + std::cos(a) * rr);
    star.push_back(c + std::sin(a) * rr);
  }
  im.FillPolygon(star, Rgb(28, 66, 38));
  im.FillCircle(c - 0.5, c - 0.5, r * 0.55, Rgb(38, 84, 46));
  im.FillCircle(c - 1, c - 1, r * 0.22, Rgb(56, 104, 58));
  return im;
}

Image Field(int w, int h, const Color& base, const Color& rows, double spacing, std::uint64_t seed) {
  Image im(w, h);
  im.PaintShaded(0, 0, w - 1, h - 1,
                 [&](double x, double y) {
                   // Soft, slightly ragged edges where the field meets the grass.
                   const double edge = std::min({x, y, w - x, h - y});
                   // The coverage is the distance to the nearest picture edge, less a noise-driven
                   // margin, ramped over two units. With a margin of 1, a pixel centred 0.5 in is
                   // transparent and one centred 3.5 in is fully opaque.
                   const double rag = 2.0 * gen::ValueNoise(x + y * 3, 0, 6, 0, seed);
                   return std::clamp((edge - rag) / 2.0, 0.0, 1.0);
                 },
                 [&](double x, double y) {
                   const double n = gen::FractalNoise(x, y, 40, 0, 3, seed);
                   Color c = gen::Shade(base, 0.88 + 0.25 * n);
                   // The furrows run along x. Each spacing band mixes its first 35% toward the row
                   // colour; with spacing 4, y from 0 to 1.4 of every 4 units is darkened.
                   const double phase = std::fmod(y, spacing) / spacing;
                   if (phase < 0.35) c = gen::Mix(c, rows, 0.6);
                   return c;
                 });
  return im;
}

// The picture is a fixed 10 by 8, whatever the slot's size.
Image Rocks() {
  Image im(10, 8);
  im.FillEllipse(5.5, 4.6, 4, 3, Rgb(0, 0, 0, 0.35));
  im.FillEllipse(4.2, 3.6, 3.6, 2.8, Rgb(128, 128, 122));
  im.FillEllipse(3.5, 3, 2, 1.5, Rgb(160, 160, 152));
  im.FillEllipse(7.5, 5, 1.8, 1.5, Rgb(112, 112, 108));
  return im;
}

}  // namespace

Image NaturePicture(int slot) {
  const gen::Size s = gen::kSizes[slot];
  switch (slot) {
    case gen::kTreeBroad: return Crown(s.w, Rgb(62, 112, 44), 7, 14);
    case gen::kTreeConifer: return Conifer(s.w);
    case gen::kTreeBirch: return Crown(s.w, Rgb(118, 160, 70), 5, 16);
    case gen::kBush: return Crown(s.w, Rgb(80, 122, 52), 3, 17);
    case gen::kFieldWheat: return Field(s.w, s.h, Rgb(206, 178, 92), Rgb(176, 146, 70), 4, 18);
    case gen::kFieldPlough: return Field(s.w, s.h, Rgb(122, 92, 62), Rgb(92, 66, 44), 3, 19);
    case gen::kFieldGreen: return Field(s.w, s.h, Rgb(118, 156, 70), Rgb(92, 132, 56), 5, 20);
    case gen::kRocks: return Rocks();
    default: return Image(s.w, s.h);
  }
}

Image Grass() {
  // Tiles seamlessly: every noise repeats over the picture's 256 pixels.
  const int size = 256;
  Image im(size, size);
  gen::Rng rng(2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // In both noise calls the cell size times the fourth argument is 256 (64 × 4 and 2 × 128),
      // matching the tile.
      const double broad = gen::FractalNoise(x, y, 64, 4, 3, 41);
      const double fine = gen::ValueNoise(x, y, 2, 128, 43);
      const double g = 0.86 + 0.22 * broad + 0.08 * fine;
      im.Set(x, y, Rgb(84 * g, 126 * g, 58 * g));
    }
  // Set overwrites rather than blends. About 2% of the 2600 dabs are flowers, half yellow and half
  // white; the rest are blades, half light and half dark green.
  for (int i = 0; i < 2600; ++i) {
    // Blades and tiny flowers, wrapped at the edges.
    const int x = rng.Int(0, size - 1), y = rng.Int(0, size - 1);
    const bool flower = rng.Chance(0.02);
    const Color c = flower ? (rng.Chance(0.5) ? Rgb(230, 220, 120) : Rgb(235, 235, 240)) : (rng.Chance(0.5) ? Rgb(104, 150, 70) : Rgb(66, 100, 46));
    im.Set(x, y, c);
    // Half the blades extend one pixel down at half strength. The modulo wraps the bottom row onto
    // the top row, so the tile stays seamless.
    if (!flower && rng.Chance(0.5)) im.Set(x, (y + 1) % size, gen::Mix(c, im.Get(x, (y + 1) % size), 0.5));
  }
  return im;
}

}  // namespace art
