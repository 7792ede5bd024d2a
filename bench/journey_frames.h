// A whole journey with ENTER held in the real window: every frame timed
// against the floor frame sampled along the way, with what the static part
// did in the slowest frames.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "bench/view.h"
#include "platform/platform.h"

namespace bench_support {

// What the static part of the driving screen did in the frame drawn last.
struct ChunkWork {
  bool fromChunks = false;   // composed from kept chunks, else drawn directly
  std::size_t rendered = 0;  // chunks rendered for the frame
  std::size_t missing = 0;   // of them, chunks in view that were not kept
  double renderMs = 0.0;     // time spent rendering them
};
// The one place the measuring code reads the chunk cache's statistics.
ChunkWork LastFrameChunkWork(platform::Backend& backend);

struct JourneyFrame {
  double ms = 0.0;
  long tick = 0;
  bool darknessStep = false;  // the frame shows a darkness the one before did not
  ChunkWork chunks;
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
