#include <algorithm>
#include <cmath>

#include "tools/art/art_util.h"
#include "tools/art/pictures.h"
#include "tools/common/picture_slots.h"

namespace art {

namespace {

using gen::Rgb;

Image Boat(int w, int h) {
  Image im(w, h);
  const double m = h / 2.0;
  im.FillPolygon({0.5, 1, w - 4.0, 0.5, w - 0.5, m, w - 4.0, h - 0.5, 0.5, h - 1.0}, Rgb(236, 236, 230));
  im.FillPolygon({2, 2, w - 5.0, 1.8, w - 3.0, m, w - 5.0, h - 1.8, 2, h - 2.0}, Rgb(150, 110, 70));
  im.FillRect(4, m - 0.8, 7, m + 0.8, Rgb(236, 236, 230));
  return im;
}

Image Car(int w, int h) {
  Image im(w, h);
  im.FillRoundRect(0.5, 0.3, w - 0.5, h - 0.3, 1.4, Rgb(40, 80, 150));
  im.FillRoundRect(2.2, 0.9, 4.2, h - 0.9, 0.6, Rgb(30, 40, 50));
  im.FillRoundRect(6.6, 0.9, 7.8, h - 0.9, 0.5, Rgb(30, 40, 50));
  im.FillRect(4.2, 1.1, 6.6, h - 1.1, Rgb(60, 105, 180));
  return im;
}

// A car of the train seen from above, heading along +x. The car's position
// is 1 unit past the picture's front edge, and the rear column stays empty,
// so coupled cars 24 units apart show a narrow gap between them.
Image CarBody(bool cab) {
  const int w = gen::kCarLength, h = gen::kCarWidth;
  Image im(w, h);
  const Color body = Rgb(228, 230, 232), roof = Rgb(196, 200, 206), stripe = Rgb(200, 40, 44);
  im.FillRoundRect(1, 0.4, w, h - 0.4, 1.6, Rgb(70, 74, 80));
  im.FillRoundRect(1.4, 0.8, w - 0.4, h - 0.8, 1.3, body);
  im.FillRect(1.4, 0.9, w - 0.6, 1.8, stripe);
  im.FillRect(1.4, h - 1.8, w - 0.6, h - 0.9, stripe);
  im.FillRect(2.5, 2.4, w - 3.0, h - 2.4, roof);
  if (cab) {
    // The nose: a yellow warning front and the dark windscreen, and the
    // pantograph on the roof.
    im.FillRoundRect(w - 4.2, 0.8, w - 0.4, h - 0.8, 1.6, Rgb(240, 200, 40));
    im.FillRoundRect(w - 4.6, 1.8, w - 2.0, h - 1.8, 0.8, Rgb(30, 40, 52));
    im.Line(6, h / 2.0, 12, 2.8, 0.6, Rgb(60, 60, 64));
    im.Line(6, h / 2.0, 12, h - 2.8, 0.6, Rgb(60, 60, 64));
    im.Line(12, 2.8, 12, h - 2.8, 0.7, Rgb(60, 60, 64));
  } else {
    for (double x = 5; x < w - 4; x += 6) im.FillRect(x, h / 2.0 - 1.2, x + 3, h / 2.0 + 1.2, Rgb(160, 166, 172));
  }
  im.FillRect(0, 0, 1, h, Rgb(0, 0, 0, 0));
  return im;
}

}  // namespace

Image VehiclePicture(int slot) {
  const gen::Size s = gen::kSizes[slot];
  switch (slot) {
    case gen::kBoat: return Boat(s.w, s.h);
    case gen::kParkedCar: return Car(s.w, s.h);
    default: return Image(s.w, s.h);
  }
}

Image LeadCab() { return CarBody(true); }
Image Coach() { return CarBody(false); }

Image Headlight() {
  // Drawn from its top-left corner at the lead car's position, turned with
  // the car: x runs ahead of the cab, y across the 10 units of the track.
  const int w = 150, h = gen::kCarWidth;
  Image im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double across = std::clamp(std::min(py, h - py) / 2.5, 0.0, 1.0);
      const double fade = std::exp(-px / 55.0) * std::clamp(px / 3.0, 0.0, 1.0);
      double a = 0.75 * across * fade;
      // Two lamps, bright close to the cab.
      for (double ly : {2.5, h - 2.5}) a += 0.5 * std::exp(-(std::pow(py - ly, 2) / 2.0 + px / 9.0));
      im.Set(x, y, Rgb(255, 246, 214, std::clamp(a, 0.0, 0.95)));
    }
  return im;
}

}  // namespace art
