// A whole journey with ENTER held in the real window: every frame timed
// against the floor frame sampled along the way, with what the static part
// did in the slowest frames.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "bench/view.h"
#include "platform/platform.h"
#include "platform/sdl_gl/test_hooks.h"

namespace bench_support {

struct JourneyFrame {
  double ms = 0.0;
  long tick = 0;
  bool darknessStep = false;  // the frame shows a darkness the one before did not
  platform::sdl_gl::ChunkStats chunks;  // what its static part did
};

struct JourneyFigures {
  long ticks = 0;
  long every = 0;
  double startMs = 0.0;  // reading the map
  double firstMs = 0.0;  // the journey's first frame, drawn in the turn that read the map
  std::vector<JourneyFrame> frames;
  std::vector<double> floorMs;  // the floor frame, sampled along the journey
  std::size_t mostCalls = 0;    // OpenGL draw calls in any frame
  View worstView, mostCallsView;
};

// Starts a journey on the installed real backend and drives it to the end
// of the line, a frame every `every` ticks.
JourneyFigures MeasureJourney(platform::Backend& backend, long every);

void PrintJourney(FILE* out, const JourneyFigures& journey);

}  // namespace bench_support
