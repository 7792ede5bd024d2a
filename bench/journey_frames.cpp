/*
 * Times a whole journey in the real window and reports it. MeasureJourney times the map reading
 * and the first frame, then, through DriveJourney, times each drawn frame with its chunk figures,
 * keeps the views of the slowest frame and of the frame with most draw calls, and samples the
 * floor frame now and then. PrintJourney turns these figures into medians, percentiles and ratios
 * against the median floor frame, then sums up chunk work and lists the five slowest frames.
 */
#include "bench/journey_frames.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/failing.h"
#include "bench/measures.h"
#include "bench/real_window.h"
#include "game/game_state.h"
#include "game/title.h"
#include "platform/sdl_gl/test_hooks.h"

namespace bench_support {
namespace {

using Clock = std::chrono::steady_clock;

// The journey's first second renders the chunks of its first windows; the
// worst of the frames after this tick is shown beside the worst.
constexpr long kCameraSettled = 100;

std::string Near(const View& view) {
  char text[160];
  std::snprintf(text, sizeof text, "camera (%d, %d), darkness %d, tick %ld", view.cameraX,
                view.cameraY, view.darkness, view.tick);
  return text;
}

// Only frames after `afterTick`; the default 0 keeps every frame, since the ticks handed to
// onFrame start at 1.
std::vector<double> Times(const std::vector<JourneyFrame>& frames, long afterTick = 0) {
  std::vector<double> ms;
  for (const JourneyFrame& frame : frames)
    if (frame.tick > afterTick) ms.push_back(frame.ms);
  return ms;
}

// Gives 0 when there are no values, so a journey with no frame after the first second prints 0 as
// its later worst.
double Most(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

JourneyFigures MeasureJourney(platform::Backend& backend, long every) {
  JourneyFigures j;
  j.every = every;
  const auto startFrom = Clock::now();
  StartMeasuredJourney();
  j.startMs = MsSince(startFrom);
  const auto firstFrom = Clock::now();
  GameFrame();
  j.firstMs = MsSince(firstFrom);

  double worst = 0.0;
  // The darkness after the first frame, so each timed frame is marked a step only when it differs
  // from the frame drawn before it.
  std::int32_t darkness = game.darkness;
  WindowControls controls(backend);
  j.ticks = DriveJourney(controls, every, [&](long tick) {
    const auto from = Clock::now();
    GameFrame();
    const double ms = MsSince(from);
    j.frames.push_back(
        {ms, tick, game.darkness != darkness, platform::sdl_gl::ChunkCacheStats(backend)});
    darkness = game.darkness;
    if (ms > worst) {
      worst = ms;
      j.worstView = CaptureView();
      j.worstView.tick = tick;
    }
    // Read after the frame just drawn; the strict comparison keeps the earliest of frames with
    // equal counts.
    if (const std::size_t n = platform::sdl_gl::DrawCallsLastFrame(backend); n > j.mostCalls) {
      j.mostCalls = n;
      j.mostCallsView = CaptureView();
      j.mostCallsView.tick = tick;
    }
    // Floor samples come at the 1st, 101st, 201st frame and so on, five at a time, after the
    // timing of that frame has ended.
    if (j.frames.size() % 100 == 1) {
      for (int i = 0; i < 5; ++i) {
        const auto floorFrom = Clock::now();
        FloorFrame();
        j.floorMs.push_back(MsSince(floorFrom));
      }
    }
  });
  // The first frame always takes floor samples, so either list is empty only when onFrame never
  // ran.
  if (j.frames.empty() || j.floorMs.empty()) Fail("the journey showed no frame to time");
  return j;
}

void PrintJourney(FILE* out, const JourneyFigures& j) {
  const std::vector<double> frameMs = Times(j.frames);
  // Every ratio below divides by this median floor frame, weighing the game's frames against bare
  // grass on the same window.
  const double floor = Quantile(j.floorMs, 0.5);
  const double median = Quantile(frameMs, 0.5), p99 = Quantile(frameMs, 0.99);
  // The later worst leaves out ticks up to kCameraSettled, the first second at 100 ticks a second.
  const double worst = Most(frameMs), worstLater = Most(Times(j.frames, kCameraSettled));
  std::fprintf(out, "\nwhole journey, ENTER held: %ld ticks, a frame every %ld ticks (%zu frames)\n",
               j.ticks, j.every, frameMs.size());
  std::fprintf(out, "  floor frame along the journey: median %.2f ms\n", floor);
  std::fprintf(out, "  the journey's start: reading the map %.1f ms, then its first frame %.2f ms\n",
               j.startMs, j.firstMs);
  std::fprintf(out,
               "  frame median %.2f ms (%.2f x floor), 99th percentile %.2f ms (%.2f x floor), "
               "worst %.2f ms (%.2f x floor)\n",
               median, median / floor, p99, p99 / floor, worst, worst / floor);
  std::fprintf(out, "  worst frame / the journey's median: %.2f\n", worst / median);
  std::fprintf(out, "  after the journey's first second: worst %.2f ms (%.2f x floor, %.2f x median)\n",
               worstLater, worstLater / floor, worstLater / median);
  std::fprintf(out, "  the worst frame: %s\n", Near(j.worstView).c_str());
  std::fprintf(out, "  OpenGL draw calls in any frame: at most %zu, %s\n", j.mostCalls,
               Near(j.mostCallsView).c_str());

  // What the static part did: chunks rendered along the way, and in the worst frames.
  std::vector<double> perChunk;
  std::size_t rendering = 0, mostRendered = 0, direct = 0;
  for (const JourneyFrame& frame : j.frames) {
    // Counted before the skip below, so frames that rendered no chunk are counted too.
    direct += !frame.chunks.lastFromChunks;
    if (frame.chunks.lastPainted == 0) continue;
    ++rendering;
    mostRendered = std::max(mostRendered, frame.chunks.lastPainted);
    // Paint time shared out per chunk: 6 ms over 3 chunks gives 2 ms.
    perChunk.push_back(frame.chunks.lastPaintMs / static_cast<double>(frame.chunks.lastPainted));
  }
  std::fprintf(out,
               "  chunks rendered in %zu frames (at most %zu in one, %.2f ms a chunk at the median); "
               "frames drawn directly: %zu\n",
               rendering, mostRendered, Quantile(perChunk, 0.5), direct);
  // A copy, so the frames keep their tick order; partial_sort brings only the `shown` slowest to
  // the front, slowest first.
  std::vector<JourneyFrame> slowest = j.frames;
  const std::size_t shown = std::min<std::size_t>(5, slowest.size());
  std::partial_sort(slowest.begin(), slowest.begin() + static_cast<long>(shown), slowest.end(),
                    [](const JourneyFrame& a, const JourneyFrame& b) { return a.ms > b.ms; });
  std::fprintf(out, "  the slowest frames, ms (of it rendering chunks; chunks rendered, of them "
                    "missing in view; tick):\n   ");
  for (std::size_t i = 0; i < shown; ++i) {
    const JourneyFrame& f = slowest[i];
    std::fprintf(out, " %.2f (%.2f; %zu, %zu; tick %ld%s%s)", f.ms, f.chunks.lastPaintMs,
                 f.chunks.lastPainted, f.chunks.lastCaughtUp, f.tick, f.darknessStep ? ", darkness step" : "",
                 f.chunks.lastFromChunks ? "" : ", drawn directly");
  }
  std::fprintf(out, "\n");
}

}  // namespace bench_support
