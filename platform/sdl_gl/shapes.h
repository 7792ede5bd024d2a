// Plain-colour shapes: one-pixel lines, filled ovals, filled convex polygons.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

// Turns about its first end.
void DrawLineShape(Renderer& renderer, float x1, float y1, float x2, float y2, bool endPixel,
                   const DrawState& state);
// Filled within the box; not turned.
void DrawOvalShape(Renderer& renderer, float x, float y, float width, float height,
                   const DrawState& state);
// `count` values of x, y pairs (at least three), turned about the window's top-left corner.
void DrawPolygonShape(Renderer& renderer, const float* xy, std::size_t count,
                      const DrawState& state);

}  // namespace platform::sdl_gl
