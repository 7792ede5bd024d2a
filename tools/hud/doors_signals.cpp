/*
 * Paints the door leaf and the signal pictures from layered shapes, each later fill covering the
 * earlier one, so insets of one or two pixels leave rims showing.
 */
#include <cmath>

#include "tools/hud/hud_pictures.h"

namespace hud {

using gen::Rgb;

gen::Image DoorLeaf(bool handle) {
  const int w = 96, h = 250;
  gen::Image im(w, h);
  // A white leaf, shaded toward its edges, with a tall black window.
  im.PaintShaded(0, 0, w - 1, h - 1, [](double, double) { return 1.0; }, [&](double x, double) {
    // f climbs from 0.86 at both side edges to 0.98 from 12 pixels in, darkening the leaf toward
    // its sides.
    const double edge = std::min(x, w - x) / 12.0;
    const double f = 0.86 + 0.12 * std::min(edge, 1.0);
    return Rgb(246 * f, 246 * f, 242 * f);
  });
  im.FillRect(0, 0, w, 2, Rgb(200, 200, 196));
  im.FillRect(0, h - 2, w, h, Rgb(170, 170, 166));
  im.FillRoundRect(15, 22, 81, 164, 14, Rgb(150, 150, 150));
  im.FillRoundRect(17, 24, 79, 162, 12, Rgb(8, 8, 10));
  // A faint reflection across the glass.
  im.Paint(17, 24, 79, 162, [](double x, double y) {
    const double d = std::fabs((x - 17) * 0.8 - (y - 30) * 0.35 - 18);
    // The streak is strongest, at 12 percent white, on the line where d is 0 and fades out 5 units
    // away; at y 30 it centres on x 39.5.
    return d < 5 ? 0.12 * (1 - d / 5) : 0.0;
  }, Rgb(255, 255, 255));
  if (handle) {
    im.FillRoundRect(84, 150, 92, 186, 3, Rgb(150, 120, 20));
    im.FillRoundRect(85, 151, 91, 185, 2.5, Rgb(250, 206, 40));
  }
  return im;
}

gen::Image Signal(const gen::Color& top, const gen::Color& bottom) {
  const int w = 20, h = 55;
  gen::Image im(w, h);
  // The post, then the head with its two lamps and their hoods.
  im.FillRect(8, 36, 12, 55, Rgb(90, 92, 96));
  im.FillRect(8, 36, 9.5, 55, Rgb(140, 142, 146));
  im.FillRect(5, 52, 15, 55, Rgb(70, 70, 74));
  im.FillRoundRect(1, 1, 19, 38, 5, Rgb(20, 20, 22));
  im.FillRoundRect(2, 2, 18, 37, 4, Rgb(44, 44, 48));
  // Each lamp gets a black ring, then the lamp colour, then a small highlight blended toward
  // white, up and to the left.
  for (auto [cy, c] : {std::pair{11.0, top}, std::pair{28.0, bottom}}) {
    im.FillCircle(10, cy, 6.2, Rgb(10, 10, 10));
    im.FillCircle(10, cy, 5.2, c);
    im.FillCircle(8.6, cy - 1.6, 1.8, gen::Mix(c, Rgb(255, 255, 255), 0.6));
  }
  return im;
}

}  // namespace hud
