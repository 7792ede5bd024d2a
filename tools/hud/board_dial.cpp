/*
 * Draws two built-in pictures at fixed sizes: the departure board, laid out from the line
 * description with the font, and the speed dial. The dial's ticks and labels all take their
 * positions from one angle function. Both pictures are painted back to front, so later shapes
 * cover earlier ones.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/hud/hud_pictures.h"

namespace hud {

using gen::Rgb;

gen::Image DepartureBoard(const line::LineDescription& line, gen::FontFace& font) {
  const int w = 384, h = 304;
  gen::Image im(w, h);
  // The grey frame around a near-black board.
  im.PaintShaded(0, 0, w - 1, h - 1, [](double, double) { return 1.0; }, [&](double x, double y) {
    // f runs from 1.1 at the top-left corner to 0.85 at the bottom-right, lighting the frame from
    // the top left.
    const double f = 0.85 + 0.25 * (1 - (x / w + y / h) / 2);
    return Rgb(128 * f, 130 * f, 134 * f);
  });
  im.FillRect(7, 7, w - 7, h - 7, Rgb(70, 72, 76));
  im.FillRect(9, 9, w - 9, h - 9, Rgb(14, 14, 16));
  const gen::Color white = Rgb(250, 250, 250), amber = Rgb(255, 186, 40), dim = Rgb(190, 190, 194);
  font.Draw(im, line.terminus, 20, 12, 44, white);
  const double statusWidth = font.Width(line.status, 16);
  font.Draw(im, line.status, w - 20 - statusWidth, 22, 16, amber);
  im.FillRect(20, 66, w - 20, 67, Rgb(80, 80, 86));
  // The calling points, down the first column and then the second.
  const std::size_t half = (line.stations.size() + 1) / 2;
  // half rounds up, so with 16 stations, stations 0 to 7 fill the left column and 8 to 15 the
  // right, with station 7 at y 230. An empty list skips the loop, so i % half never divides by
  // zero.
  for (std::size_t i = 0; i < line.stations.size(); ++i) {
    const double x = i < half ? 20 : 200;
    const double y = 76 + 22.0 * static_cast<double>(i % half);
    font.Draw(im, line.stations[i].name, x, y, 16, i + 1 == line.stations.size() ? white : dim);
  }
  im.FillRect(20, 256, w - 20, 257, Rgb(80, 80, 86));
  font.Draw(im, "Calling at all stations to " + line.terminus, 20, 264, 16, amber);
  return im;
}

gen::Image SpeedPanel(gen::FontFace& font) {
  const int w = 130, h = 123;
  const double cx = 65, cy = 65;  // the needle's pivot
  gen::Image im(w, h);
  im.FillCircle(cx, cy, 57.5, Rgb(60, 62, 66));
  im.PaintShaded(0, 0, w - 1, h - 1, [&](double x, double y) {
    // Covers the disc within 55.5 of the pivot, leaving a 2-pixel rim of the darker disc below
    // showing.
    return gen::CoverFromDistance(std::hypot(x - cx, y - cy) - 55.5);
  }, [&](double x, double y) {
    const double f = 0.9 + 0.2 * (1 - ((x - cx) + (y - cy) + 110) / 220);
    return Rgb(150 * f, 152 * f, 156 * f);
  });
  // The needle points at 240 degrees clockwise from straight up at 0 kph
  // and turns 1.4 degrees per kph, to 82.6 degrees at 144 kph.
  auto at = [&](double kph, double r, double& x, double& y) {
    const double a = (240.0 + 1.4 * kph) * 3.14159265358979 / 180.0;
    x = cx + r * std::sin(a);
    // Subtracting the cosine makes 0 degrees point up and angles turn clockwise on the y-down
    // image: 0 kph at 240 degrees lands at the lower left.
    y = cy - r * std::cos(a);
  };
  double x0, y0, x1, y1;
  for (int kph = 0; kph <= 144; kph += 2) {
    const bool major = kph % 20 == 0, middle = kph % 10 == 0;
    if (!major && !middle && kph % 2) continue;
    const double inner = major ? 43 : middle ? 47 : 50;
    // Minor ticks stand only at multiples of 4 kph that aren't multiples of 10, such as 4, 8, 12,
    // 16 and 24.
    if (!major && !middle && kph % 4) continue;
    at(kph, inner, x0, y0);
    at(kph, 53, x1, y1);
    im.Line(x0, y0, x1, y1, major ? 2.0 : 1.0, major ? Rgb(20, 20, 22) : Rgb(50, 50, 54));
  }
  at(144, 44, x0, y0);
  at(144, 53, x1, y1);
  im.Line(x0, y0, x1, y1, 2.0, Rgb(190, 30, 30));
  for (int kph = 0; kph <= 140; kph += 20) {
    const std::string label = std::to_string(kph);
    at(kph, 34, x0, y0);
    const double tw = font.Width(label, 10);
    // Each label is centred on its point by its width, with its top set 7 pixels above the point.
    font.Draw(im, label, x0 - tw / 2, y0 - 7, 10, Rgb(24, 24, 26));
  }
  im.FillCircle(cx, cy, 4, Rgb(40, 40, 44));
  // The framed readout behind the speed figure at (49, 73) and "kph" at (49, 89).
  im.FillRoundRect(45, 72, 83, 108, 3, Rgb(30, 30, 34));
  im.FillRoundRect(46.5, 73.5, 81.5, 106.5, 2, Rgb(12, 26, 18));
  return im;
}

}  // namespace hud
