// A measured run of the kept static part of the driving screen: whole
// journeys with ENTER held on the shipped map, the chunks on and off in turn,
// in one process and one window (a private Xvfb unless DISPLAY is set). The
// clock runs 10 ms a tick, so the tunnel fades step as they do at 100 ticks
// a second, and a frame is drawn every K ticks. Per journey: the frame times
// (min, median, 99th percentile, worst) beside the floor frame, the frames
// of darkness steps and of new chunks coming into view, the chunks rendered
// and the OpenGL draw calls of any frame. The peak memory of a whole journey
// is read in a fresh process of this program for each setting.
//
// Usage: static_part_measure [--every K] [--rounds N]
//   --every K   a frame every K ticks (5)
//   --rounds N  journeys with the chunks on, and as many off (3)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "bench/densest_station.h"
#include "bench/game_folder.h"
#include "bench/measures.h"
#include "game/game_state.h"
#include "game/hud/label.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/driving.h"
#include "game/train/player.h"
#include "game/train/tunnel_sound.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench_support::FloorFrame;
using bench_support::MsSince;
using bench_support::Quantile;
using bench_support::Spread;
using bench_support::SpreadOf;
namespace gl = platform::sdl_gl;

double Max(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }

// Where the figures go: the game's debug lines take standard output.
FILE* out = stdout;

struct Journey {
  std::vector<double> frames;     // every frame but the journey's first
  std::vector<double> steps;      // frames that show a new darkness
  std::vector<double> newChunks;  // frames that show a new row or column of chunks
  std::vector<double> painting;   // frames that rendered chunks
  std::vector<double> floor;      // the floor frame, sampled along the way
  std::vector<double> perChunk;   // time spent rendering one chunk
  std::vector<double> unpainted;  // frames from chunks that rendered none
  double first = 0.0;
  struct Worst {
    double ms, paintMs;
    std::size_t frame, painted, caughtUp;
    bool step, fromChunks;
    std::int32_t cameraX, cameraY, darkness, fade;
  };
  std::vector<Worst> worst;  // every frame, trimmed to the worst few at the end
  std::size_t mostCalls = 0, mostPainted = 0, direct = 0, ticks = 0, renewals = 0;
};

// One journey from its start to the end of the line with ENTER held.
Journey Drive(platform::Backend& backend, long every, bool kept, std::int32_t& now) {
  gl::UseChunkCache(backend, kept);
  StartJourney();
  Journey j;
  // The game draws a journey's first frame in the turn of its loop that read
  // the map; it is kept apart from the journey's frames.
  {
    const auto from = Clock::now();
    platform::Cls();
    DrawGame();
    platform::Flip();
    j.first = MsSince(from);
  }
  std::int32_t darkness = game.darkness;
  std::int64_t column = 0, row = 0;
  const std::size_t renewedBefore = gl::ChunkCacheStats(backend).renewals;
  while (game.showTitle == 0 && j.ticks < 1'000'000) {
    now += 10;
    DriveStep();  // ENTER held: the driving tick's key step
    if (game.leadCar) game.leadCar->Update();
    TPlayer::UpdateCars();
    TLabel::UpdateItems();
    UpdateTunnelFade();
    UpdateRunningSounds();
    if (++j.ticks % every != 0 || game.showTitle != 0) continue;

    const auto from = Clock::now();
    platform::Cls();
    DrawGame();
    platform::Flip();
    const double ms = MsSince(from);
    const gl::ChunkStats stats = gl::ChunkCacheStats(backend);
    j.mostCalls = std::max(j.mostCalls, gl::DrawCallsLastFrame(backend));
    // The chunk row and column at the far edges of the window.
    const std::int64_t c = FloorDiv(std::int64_t{game.cameraX} + 799, 128) + FloorDiv(game.cameraX, 128);
    const std::int64_t r = FloorDiv(std::int64_t{game.cameraY} + 599, 128) + FloorDiv(game.cameraY, 128);
    j.frames.push_back(ms);
    j.worst.push_back({ms, stats.lastPaintMs, j.frames.size(), stats.lastPainted,
                       stats.lastCaughtUp, game.darkness != darkness, stats.lastFromChunks,
                       game.cameraX, game.cameraY, game.darkness, game.tunnelFade});
    if (game.darkness != darkness) j.steps.push_back(ms);
    if (c != column || r != row) j.newChunks.push_back(ms);
    if (stats.lastPainted > 0) {
      j.painting.push_back(ms);
      j.perChunk.push_back(stats.lastPaintMs / static_cast<double>(stats.lastPainted));
    } else if (stats.lastFromChunks) {
      j.unpainted.push_back(ms);
    }
    j.mostPainted = std::max(j.mostPainted, stats.lastPainted);
    j.direct += kept && !stats.lastFromChunks;
    darkness = game.darkness;
    column = c;
    row = r;
    if (j.frames.size() % 200 == 1) {
      for (int i = 0; i < 3; ++i) {
        const auto floorFrom = Clock::now();
        FloorFrame();
        j.floor.push_back(MsSince(floorFrom));
      }
    }
  }
  j.renewals = gl::ChunkCacheStats(backend).renewals - renewedBefore;
  std::sort(j.worst.begin(), j.worst.end(),
            [](const Journey::Worst& a, const Journey::Worst& b) { return a.ms > b.ms; });
  if (j.worst.size() > 12) j.worst.resize(12);
  return j;
}

void Print(const char* what, const std::vector<double>& values, const char* unit) {
  const Spread s = SpreadOf(values);
  std::fprintf(out, "    %-46s min %7.2f  median %7.2f  max %7.2f %s\n", what, s.min, s.median,
               s.max, unit);
}

void Report(const char* name, const std::vector<Journey>& journeys) {
  std::vector<double> perChunk, unpainted, median, p99, worst, worstOverMedian, stepsOverMedian, newOverMedian,
      paintOverMedian, medianOverFloor, worstOverFloor, first;
  std::size_t calls = 0, painted = 0, direct = 0, frames = 0, steps = 0, renewals = 0;
  for (const Journey& j : journeys) {
    const double m = Quantile(j.frames, 0.5), floor = Quantile(j.floor, 0.5);
    median.push_back(m);
    p99.push_back(Quantile(j.frames, 0.99));
    worst.push_back(Max(j.frames));
    worstOverMedian.push_back(Max(j.frames) / m);
    stepsOverMedian.push_back(Max(j.steps) / m);
    newOverMedian.push_back(Max(j.newChunks) / m);
    paintOverMedian.push_back(Max(j.painting) / m);
    medianOverFloor.push_back(m / floor);
    worstOverFloor.push_back(Max(j.frames) / floor);
    first.push_back(j.first);
    perChunk.push_back(Quantile(j.perChunk, 0.5));
    unpainted.push_back(Quantile(j.unpainted, 0.5));
    calls = std::max(calls, j.mostCalls);
    painted = std::max(painted, j.mostPainted);
    direct = std::max(direct, j.direct);
    renewals = std::max(renewals, j.renewals);
    frames = j.frames.size();
    steps = j.steps.size();
  }
  std::fprintf(out, "  chunks %s: %zu journeys of %zu frames (%zu darkness steps each)\n", name,
              journeys.size(), frames, steps);
  Print("frame median", median, "ms");
  Print("frame 99th percentile", p99, "ms");
  Print("worst frame", worst, "ms");
  Print("worst frame / median", worstOverMedian, "");
  Print("worst darkness-step frame / median", stepsOverMedian, "");
  Print("worst frame with new chunks in view / median", newOverMedian, "");
  Print("worst frame rendering chunks / median", paintOverMedian, "");
  Print("median / floor frame", medianOverFloor, "");
  Print("worst / floor frame", worstOverFloor, "");
  Print("the journey's first frame", first, "ms");
  if (!journeys.front().painting.empty()) {
    Print("median frame from chunks rendering none", unpainted, "ms");
    Print("median time to render one chunk", perChunk, "ms");
  }
  for (const Journey& j : journeys) {
    std::fprintf(out, "    frames rendering chunks: %zu, median %.2f, 90th percentile %.2f ms; frames from chunks rendering none: 99th percentile %.2f ms\n",
                 j.painting.size(), Quantile(j.painting, 0.5), Quantile(j.painting, 0.9), Quantile(j.unpainted, 0.99));
    std::fprintf(out, "    the worst frames (ms, of which rendering chunks; chunks, of them missing in view; "
                 "a darkness step; frame, camera, darkness, fade):\n     ");
    for (const Journey::Worst& w : j.worst)
      std::fprintf(out, " %.1f(%.1f;%zu,%zu%s%s;%zu,%d,%d,%d,%d)", w.ms, w.paintMs, w.painted, w.caughtUp,
                   w.step ? ";step" : "", w.fromChunks ? "" : ";direct", w.frame, w.cameraX, w.cameraY,
                   w.darkness, w.fade);
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "    OpenGL draw calls in any frame: at most %zu; chunks rendered in a frame: at "
               "most %zu; frames drawn directly: at most %zu; chunks all let go: at most %zu "
               "times\n",
               calls, painted, direct, renewals);
}

double FrameMs() {
  const auto from = Clock::now();
  platform::Cls();
  DrawGame();
  platform::Flip();
  return MsSince(from);
}

// At the densest station: frames from chunks, frames drawn directly, and
// frames whose every chunk in view is rendered anew (the darkness going round
// all ten levels, more than the slots hold).
void MeasureView(platform::Backend& backend, long rounds) {
  StartJourney();
  std::size_t items = 0;
  if (const auto station = bench_support::DensestStation(items)) bench_support::PlaceTrainAt(*station);
  for (int i = 0; i < 30; ++i) FrameMs();
  std::vector<double> kept, direct, anew, painting, chunks;
  for (long round = 0; round < rounds; ++round) {
    std::vector<double> k, d, a, p, c;
    gl::UseChunkCache(backend, true);
    game.darkness = 0;
    for (int i = 0; i < 20; ++i) FrameMs();
    for (int i = 0; i < 40; ++i) k.push_back(FrameMs());
    for (int i = 0; i < 20; ++i) {
      game.darkness = i % 10;
      a.push_back(FrameMs());
      const gl::ChunkStats stats = gl::ChunkCacheStats(backend);
      p.push_back(stats.lastPaintMs);
      c.push_back(static_cast<double>(stats.lastPainted));
    }
    gl::UseChunkCache(backend, false);
    game.darkness = 0;
    for (int i = 0; i < 40; ++i) d.push_back(FrameMs());
    kept.push_back(Quantile(k, 0.5));
    direct.push_back(Quantile(d, 0.5));
    anew.push_back(Quantile(a, 0.5));
    painting.push_back(Quantile(p, 0.5));
    chunks.push_back(Quantile(c, 0.5));
  }
  std::fprintf(out, "the densest station (%zu items in view), medians of %ld rounds:\n", items, rounds);
  Print("frame from chunks", kept, "ms");
  Print("frame drawn directly", direct, "ms");
  Print("frame rendering every chunk in view anew", anew, "ms");
  Print("  of which rendering the chunks", painting, "ms");
  Print("  chunks rendered", chunks, "");
}

std::vector<EmbeddedPicture> Pictures() {
  std::vector<EmbeddedPicture> pictures;
  for (const EmbeddedAsset& asset : EmbeddedPictures())
    pictures.push_back({asset.name, asset.data, asset.size});
  return pictures;
}

// Starts the game with the real backend on a clock of its own.
platform::Backend& StartGame(std::int32_t& now) {
  platform::Install(gl::CreateBackend());
  platform::Backend& backend = platform::CurrentBackend();
  gl::SetClock(backend, [&now] { return now; });
  StartUp(Pictures());
  return backend;
}

long ChildPeak(bool kept, long every) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return -1;
  self[length] = '\0';
  const std::string command = std::string(self) + " --child " + (kept ? "on" : "off") +
                              " --every " + std::to_string(every);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char line[256];
  long peak = -1;
  while (std::fgets(line, sizeof line, pipe))
    if (std::strncmp(line, "maxrss_kib ", 11) == 0) peak = std::atol(line + 11);
  pclose(pipe);
  return peak;
}

}  // namespace

int main(int argc, char** argv) {
  long every = 5, rounds = 3;
  const char* child = nullptr;
  const char* only = nullptr;  // "on" or "off": journeys of that setting alone
  bool views = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--every") == 0) every = std::max(1L, std::atol(argv[i + 1]));
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1L, std::atol(argv[i + 1]));
    if (std::strcmp(argv[i], "--child") == 0) child = argv[i + 1];
    if (std::strcmp(argv[i], "--only") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--views") == 0) views = std::strcmp(argv[i + 1], "on") == 0;
  }
  if (!bench_support::EnterGameFolder()) {
    std::fprintf(stderr, "no game folder with a rail line\n");
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  test_x11::XvfbServer xvfb;
  if (!child && !std::getenv("DISPLAY") && !xvfb.Start()) {
    std::fprintf(stderr, "no display, and Xvfb did not start\n");
    return 2;
  }
  // The game's debug lines go where they cannot drown the figures.
  out = fdopen(dup(1), "w");
  if (!out || !freopen("/dev/null", "w", stdout)) return 2;

  std::int32_t now = 1;
  platform::Backend& backend = StartGame(now);
  if (child) {
    // A fresh process: one journey, then its peak memory.
    Drive(backend, every, std::strcmp(child, "on") == 0, now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(out, "maxrss_kib %ld\n", usage.ru_maxrss);
    platform::Install(nullptr);
    return 0;
  }
  if (views) {
    MeasureView(backend, rounds);
    platform::Install(nullptr);
    return 0;
  }
  std::vector<Journey> on, off;
  for (long round = 0; round < rounds; ++round) {
    if (!only || std::strcmp(only, "on") == 0) on.push_back(Drive(backend, every, true, now));
    if (!only || std::strcmp(only, "off") == 0) off.push_back(Drive(backend, every, false, now));
  }
  platform::Install(nullptr);

  std::fprintf(out, "whole journeys with ENTER held, a frame every %ld ticks of 10 ms\n", every);
  if (!on.empty()) Report("on", on);
  if (!off.empty()) Report("off", off);
  if (only) return 0;
  std::fprintf(out,
               "  peak resident memory of a whole journey (a fresh process each): chunks on %ld "
               "KiB, off %ld KiB\n",
               ChildPeak(true, every), ChildPeak(false, every));
  return 0;
}
