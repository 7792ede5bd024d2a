// A one-pixel line as the quad of the pixels GL_LINES lights for it, so that
// lines batch with the triangles of everything else. GL lights a line's
// pixels by the diamond-exit rule; Mesa's software rasteriser does so by
// drawing a parallelogram one pixel across the minor axis, with each end
// moved to a pixel boundary where the rule wants the end pixel in or out.
// This builds that parallelogram from the same ends, in window pixels (y
// down, the window's fill convention), to be drawn as two triangles.
#pragma once

namespace platform::sdl_gl {

struct LineQuad {
  float x[4], y[4];  // corners in order around the quad
};

// False when the ends coincide (GL_LINES lights nothing then) or are not
// finite. Ends millions of pixels out are first cut back.
bool QuadOfLine(float ax, float ay, float bx, float by, LineQuad& quad);

}  // namespace platform::sdl_gl
