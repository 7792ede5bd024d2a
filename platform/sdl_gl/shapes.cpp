#include "platform/sdl_gl/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl_gl/line_quad.h"
#include "platform/sdl_gl/picture.h"

namespace platform::sdl_gl {

void DrawLineShape(Renderer& renderer, float x1, float y1, float x2, float y2, bool endPixel,
                   const DrawState& state) {
  if (!renderer.Active()) return;
  float dx = x2 - x1, dy = y2 - y1;
  Turn(state.rotation).Apply(dx, dy);
  // One pixel along the major axis. A point with its end pixel is a step right.
  const float major = std::max(std::fabs(dx), std::fabs(dy));
  if (!(major > 0.0f) && !endPixel) return;
  const float sx = major > 0.0f ? dx / major : 1.0f;
  const float sy = major > 0.0f ? dy / major : 0.0f;
  // Rasterisers differ on pixels whose centre lies on a line's end. So the
  // ends sit a quarter pixel before the first pixel's centre and a quarter
  // before (end pixel left out) or after (end pixel in) the last one's,
  // where every rule lights the same pixels. Whole numbers address centres.
  const float cx = x1 + 0.5f, cy = y1 + 0.5f;
  const float tail = endPixel ? 0.75f : -0.25f;
  Box box;
  box.Add(x1, y1);
  box.Add(x1 + dx, y1 + dy);
  if (renderer.Culls(box)) return;
  const float ax = cx - 0.25f * sx, ay = cy - 0.25f * sy;
  const float bx = cx + dx + tail * sx, by = cy + dy + tail * sy;
  if (!renderer.LinesAsTriangles()) {
    Vertex* v = renderer.ReservePlain(Primitive::Lines, state.blend, 2, ColourOf(state));
    v[0].x = ax, v[0].y = ay;
    v[1].x = bx, v[1].y = by;
    return;
  }
  // The pixels GL_LINES would light, as two triangles in the one batch.
  LineQuad quad;
  if (!QuadOfLine(ax, ay, bx, by, quad)) return;
  Vertex* v = renderer.ReservePlain(Primitive::Triangles, state.blend, 6, ColourOf(state));
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) v[i].x = quad.x[order[i]], v[i].y = quad.y[order[i]];
}

void DrawOvalShape(Renderer& renderer, float x, float y, float width, float height,
                   const DrawState& state) {
  if (!renderer.Active() || !(width != 0.0f) || !(height != 0.0f)) return;
  const float rx = std::fabs(width) / 2.0f, ry = std::fabs(height) / 2.0f;
  if (!std::isfinite(rx) || !std::isfinite(ry)) return;
  const float cx = x + width / 2.0f, cy = y + height / 2.0f;
  Box box;
  box.Add(cx - rx, cy - ry);
  box.Add(cx + rx, cy + ry);
  if (renderer.Culls(box)) return;
  // Chords of about two pixels keep the edge round at any size.
  const double around = std::numbers::pi * (rx + ry);
  const int steps = static_cast<int>(std::clamp(std::ceil(around / 2.0), 12.0, 720.0));
  Vertex* v = renderer.ReservePlain(Primitive::Triangles, state.blend,
                                    static_cast<std::size_t>(steps) * 3, ColourOf(state));
  float px = cx + rx, py = cy;
  for (int i = 1; i <= steps; ++i) {
    const double a = 2.0 * std::numbers::pi * i / steps;
    const float qx = cx + rx * static_cast<float>(std::cos(a));
    const float qy = cy + ry * static_cast<float>(std::sin(a));
    v[0].x = cx, v[0].y = cy;
    v[1].x = px, v[1].y = py;
    v[2].x = qx, v[2].y = qy;
    v += 3;
    px = qx;
    py = qy;
  }
}

void DrawPolygonShape(Renderer& renderer, const float* xy, std::size_t count,
                      const DrawState& state) {
  if (!renderer.Active() || count < 6) return;
  const std::size_t points = count / 2;
  const Turn turn(state.rotation);
  auto point = [&](std::size_t i, Vertex& out) {
    float px = xy[2 * i], py = xy[2 * i + 1];
    turn.Apply(px, py);
    out.x = px, out.y = py;
  };
  Box box;
  for (std::size_t i = 0; i < points; ++i) {
    float px = xy[2 * i], py = xy[2 * i + 1];
    turn.Apply(px, py);
    box.Add(px, py);
  }
  if (renderer.Culls(box)) return;
  // A convex polygon is a fan about its first point.
  Vertex* v = renderer.ReservePlain(Primitive::Triangles, state.blend, (points - 2) * 3,
                                    ColourOf(state));
  Vertex first = v[0], previous = v[0];
  point(0, first);
  point(1, previous);
  for (std::size_t i = 2; i < points; ++i, v += 3) {
    v[0] = first;
    v[1] = previous;
    point(i, v[2]);
    previous = v[2];
  }
}

}  // namespace platform::sdl_gl
