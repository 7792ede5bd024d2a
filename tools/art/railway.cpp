#include <algorithm>
#include <cmath>

#include "tools/art/art_util.h"
#include "tools/art/pictures.h"
#include "tools/common/noise.h"
#include "tools/common/picture_slots.h"
#include "tools/common/rng.h"

namespace art {

namespace {

using gen::Rgb;

// Top objects are drawn over the train: the canopies and the shed let it show
// through their glass.
Image Canopy(int w, int h) {
  Image im(w, h);
  im.FillRect(0, 0, w, h, Rgb(150, 170, 180, 0.42));
  for (double x = 0.5; x < w; x += 10) im.FillRect(x, 0, x + 1.2, h, Rgb(70, 76, 82, 0.95));
  im.FillRect(0, 0, w, 1.5, Rgb(70, 76, 82));
  im.FillRect(0, h - 1.5, w, h, Rgb(70, 76, 82));
  im.FillRect(0, h / 2.0 - 0.7, w, h / 2.0 + 0.7, Rgb(90, 96, 104));
  return im;
}

Image TrainShed(int w, int h) {
  Image im(w, h);
  for (int y = 0; y < h; ++y) {
    // A barrel roof: lighter on its upper side, glass along its crown.
    const double t = (y + 0.5) / h;
    const double shade = 0.75 + 0.45 * std::sin(t * 3.14159) * (1.2 - t);
    const bool glass = std::fabs(t - 0.5) < 0.22;
    const Color c = glass ? Rgb(160 * shade, 180 * shade, 190 * shade, 0.4) : Rgb(120 * shade, 110 * shade, 100 * shade, 0.93);
    im.FillRect(0, y, w, y + 1, c);
  }
  for (double x = 0.5; x < w; x += 12) im.FillRect(x, 0, x + 1.6, h, Rgb(60, 58, 56, 0.95));
  im.FillRect(0, 0, w, 2, Rgb(60, 58, 56));
  im.FillRect(0, h - 2, w, h, Rgb(60, 58, 56));
  return im;
}

// A piece of a road bridge's deck, the road along x; the map lays pieces end
// to end under the road, which the game draws over the middle of the deck.
Image RoadBridge(int w, int h) {
  Image im(w, h);
  // Its edge in shadow, the stone parapets, the deck between. All opaque, so
  // that overlapping pieces show no seams.
  im.FillRect(0, 0, w, h, Rgb(24, 30, 44));
  im.FillRect(0, 1, w, h - 1, Rgb(150, 144, 132));
  im.FillRect(0, 1, w, 1.8, Rgb(196, 190, 178));
  im.FillRect(0, h - 2.6, w, h - 1, Rgb(104, 98, 88));
  im.FillRect(0, 2.6, w, h - 2.6, Rgb(120, 118, 114));
  im.FillRect(0, 2.6, w, 3.2, Rgb(96, 94, 90));
  return im;
}

Image RailBridge(int w, int h) {
  Image im(w, h);
  // Under the rails: a plank deck between two steel girders.
  im.FillRect(0, 3, w, h - 3, Rgb(92, 74, 56));
  for (double x = 0.5; x < w; x += 3) im.Line(x, 3.5, x, h - 3.5, 0.6, Rgb(70, 56, 42));
  for (double y : {0.5, h - 3.5}) {
    im.FillRect(0, y, w, y + 3, Rgb(62, 74, 84));
    for (double x = 1; x < w; x += 6) im.Line(x, y + 0.5, x + 3, y + 2.5, 0.6, Rgb(100, 116, 128));
  }
  return WithShadow(im, 2, 2, 0.5);
}

Color GrassAt(double x, double y, std::uint64_t seed) {
  const double g = 0.88 + 0.2 * gen::FractalNoise(x, y, 20, 0, 3, seed);
  return Rgb(80 * g, 122 * g, 56 * g);
}

Image TunnelCover(int w, int h, bool portal) {
  Image im(w, h);
  // The ground over the tunnel, a little raised: grass and shrubs, fading
  // out at the sides into the grass around it.
  im.PaintShaded(0, 0, w - 1, h - 1,
                 [&](double, double y) { return std::clamp(std::min(y, h - y) / 8.0, 0.0, 1.0); },
                 [&](double x, double y) { return GrassAt(x, y, portal ? 5 : 6); });
  gen::Rng rng(portal ? 7 : 8);
  for (int i = 0; i < 8; ++i) {
    const double x = rng.Range(portal ? 10 : 4, w - 4), y = rng.Range(12, h - 12);
    im.FillCircle(x + 1, y + 1, 3, Rgb(0, 0, 0, 0.3));
    im.FillCircle(x, y, 3, Rgb(60, 104, 44));
    im.FillCircle(x - 0.8, y - 0.8, 1.3, Rgb(86, 130, 58));
  }
  if (portal) {
    // The concrete headwall with its wing walls, facing the approaching train.
    im.FillRect(0, 6, 5, h - 6, Rgb(150, 148, 140));
    im.FillRect(0, 6, 1.5, h - 6, Rgb(190, 188, 180));
    im.FillRect(0, 6, 16, 9, Rgb(140, 138, 130));
    im.FillRect(0, h - 9, 16, h - 6, Rgb(120, 118, 112));
  }
  return im;
}

Image TunnelWall(int w, int h) {
  Image im(w, h);
  // Seen only in the dark: lit concrete walls on both sides, the floor open.
  for (double y0 : {0.0, h - 5.0}) {
    im.FillRect(0, y0, w, y0 + 5, Rgb(120, 118, 112));
    for (double x = 0; x < w; x += 10) im.Line(x + 0.5, y0, x + 0.5, y0 + 5, 0.6, Rgb(84, 82, 78));
    im.FillRect(0, y0 == 0 ? 4 : y0, w, y0 == 0 ? 5 : y0 + 1, Rgb(150, 148, 140));
  }
  im.FillRect(0, 5, w, 8, Rgb(40, 38, 36, 0.5));
  im.FillRect(0, h - 8, w, h - 5, Rgb(40, 38, 36, 0.5));
  return im;
}

Image Lamp(int size, const Color& glow) {
  Image im(size, size);
  const double c = size / 2.0;
  im.Paint(0, 0, size - 1, size - 1, [&](double x, double y) {
    const double d = std::hypot(x - c, y - c) / c;
    return std::clamp(1.0 - d, 0.0, 1.0) * 0.8;
  }, glow);
  im.FillCircle(c, c, 1.3, Rgb(255, 252, 230));
  return im;
}

Image UndergroundHall(int w, int h) {
  Image im(w, h);
  // Rows 0-7: the tiled back wall behind the platform; 7-25 the platform
  // (drawn by the map, here only its furniture); 25-38 the track; 38-44 the
  // wall beyond it.
  im.FillRect(0, 0, w, 7, Rgb(214, 210, 196));
  for (double x = 0; x < w; x += 3) im.Line(x + 0.5, 0, x + 0.5, 7, 0.4, Rgb(170, 166, 154));
  im.FillRect(0, 3, w, 4.5, Rgb(30, 90, 160));
  for (double x = 14; x < w - 10; x += 40) im.FillRect(x, 0.5, x + 16, 2.5, Rgb(240, 200, 60));
  for (double x = 10; x < w; x += 30) {
    im.FillRect(x + 1, 13, x + 5, 17, Rgb(0, 0, 0, 0.4));
    im.FillRect(x, 12, x + 4, 16, Rgb(180, 176, 168));
  }
  for (double x = 22; x < w; x += 30) im.FillRect(x, 8.5, x + 8, 10.5, Rgb(130, 84, 50));
  im.FillRect(0, 23.5, w, 24.8, Rgb(240, 210, 40));
  im.FillRect(0, h - 6, w, h, Rgb(120, 118, 112));
  for (double x = 0; x < w; x += 10) im.Line(x + 0.5, h - 6, x + 0.5, h, 0.6, Rgb(84, 82, 78));
  return im;
}

Image BufferStop(int w, int h) {
  Image im(w, h);
  im.FillRect(1, 0.5, w - 1, h - 0.5, Rgb(60, 56, 52));
  for (int i = 0; i < 4; ++i) im.FillRect(2, 1.5 + i * 3, w - 2, 3 + i * 3, i % 2 ? Rgb(240, 240, 235) : Rgb(200, 40, 36));
  return WithShadow(im, 1, 1, 0.4);
}

Image LampPost(int size) {
  Image im(size, size);
  im.FillCircle(size / 2.0 + 0.5, size / 2.0 + 0.5, size * 0.35, Rgb(0, 0, 0, 0.4));
  im.FillCircle(size / 2.0 - 0.3, size / 2.0 - 0.3, size * 0.32, Rgb(60, 64, 70));
  return im;
}

}  // namespace

Image RailwayPicture(int slot) {
  const gen::Size s = gen::kSizes[slot];
  switch (slot) {
    case gen::kCanopy: return Canopy(s.w, s.h);
    case gen::kTrainShed: return TrainShed(s.w, s.h);
    case gen::kRoadBridge: return RoadBridge(s.w, s.h);
    case gen::kRailBridge: return RailBridge(s.w, s.h);
    case gen::kTunnelPortal: return TunnelCover(s.w, s.h, true);
    case gen::kTunnelCover: return TunnelCover(s.w, s.h, false);
    case gen::kTunnelWall: return TunnelWall(s.w, s.h);
    case gen::kTunnelLamp: return Lamp(s.w, Rgb(255, 226, 150));
    case gen::kUndergroundHall: return UndergroundHall(s.w, s.h);
    case gen::kBufferStop: return BufferStop(s.w, s.h);
    case gen::kLampPost: return LampPost(s.w);
    default: return Image(s.w, s.h);
  }
}

}  // namespace art
