// The driving frame side by side with its floor and its peer, in one process
// and one window: the floor frame (clear, the grass tiled over the window,
// present), the game's frame at the densest station and at the costliest
// view of a journey, the recorded densest frame replayed through our backend
// and through a plain SDL_Renderer, and a whole journey with ENTER held.
// Start-up to the first frame and the peak memory of a whole journey are
// measured in fresh processes of this same program.
#include <SDL2/SDL.h>
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "bench/failing.h"
#include "bench/fresh_process.h"
#include "bench/game_folder.h"
#include "bench/journey_frames.h"
#include "bench/measures.h"
#include "bench/options.h"
#include "bench/real_window.h"
#include "bench/recorded_frame.h"
#include "bench/sdl_renderer_replay.h"
#include "bench/view.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "game/title.h"
#include "platform/headless/headless.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/densest_station.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace bench_support;

// Where the figures go: the game's debug lines take standard output.
FILE* out = stdout;

void PrintSpread(const char* what, const Spread& s, const char* unit) {
  std::fprintf(out, "  %-46s %9.2f %9.2f %9.2f %s\n", what, s.min, s.median, s.max, unit);
}

// A fresh process: start-up to the first frame, and with "journey" a whole
// journey after it, then the peak memory.
int RunFreshProcess(const std::string& mode, long every, bool chunks) {
  const auto start = Clock::now();
  platform::Backend& backend = StartGameInWindow();
  platform::sdl_gl::UseChunkCache(backend, chunks);
  GameFrame();
  std::fprintf(out, "startup_ms %.3f\n", MsSince(start));
  std::fprintf(out, "title_uploads %zu\n", platform::sdl_gl::TextureUploads(backend));
  std::fprintf(out, "title_upload_bytes %zu\n", platform::sdl_gl::TextureBytesUploaded(backend));
  if (mode == "journey") {
    StartMeasuredJourney();
    WindowControls controls(backend);
    const long ticks = DriveJourney(controls, every, [](long) { GameFrame(); });
    std::fprintf(out, "journey_ticks %ld\n", ticks);
    std::fprintf(out, "maxrss_kib %ld\n", PeakMemoryKib());
  }
  return 0;
}

// The frames side by side, in rounds: frames a second of each, and their
// ratios within a round.
void SideBySide(platform::Backend& real, const View& densest, const View& costliest,
                const PlatformReplay& ours, SdlRendererReplay& peer, std::size_t recordedDraws,
                int reps, double seconds) {
  enum { kFloor, kDensest, kCostliest, kOurReplay, kPeer, kKinds };
  const char* names[kKinds] = {"floor frame", "game frame, densest station",
                               "game frame, costliest view", "recorded frame, our backend",
                               "recorded frame, SDL_Renderer"};
  std::vector<double> fps[kKinds];
  std::size_t calls[kKinds] = {}, culled[kKinds] = {};
  auto measure = [&](int kind) {
    auto draw = [&] {
      switch (kind) {
        case kFloor: FloorFrame(); break;
        case kDensest:
        case kCostliest: GameFrame(); break;
        case kOurReplay: ours.Draw(); break;
        case kPeer: peer.Draw(); break;
      }
    };
    if (kind == kDensest) ApplyView(densest);
    if (kind == kCostliest) ApplyView(costliest);
    draw();  // settles uploads and glyphs
    const std::size_t culledBefore = platform::sdl_gl::DrawsCulled(real);
    draw();
    culled[kind] = platform::sdl_gl::DrawsCulled(real) - culledBefore;
    if (kind != kPeer) calls[kind] = platform::sdl_gl::DrawCallsLastFrame(real);
    long frames = 0;
    const auto from = Clock::now();
    while (MsSince(from) < seconds * 1000.0) {
      draw();
      ++frames;
    }
    fps[kind].push_back(static_cast<double>(frames) / (MsSince(from) / 1000.0));
  };
  for (int round = 0; round < reps; ++round)
    for (int kind = 0; kind < kKinds; ++kind) measure(kind);

  // A frame's cost against the floor's: the floor's frames a second over its own.
  std::vector<double> toFloorDensest, toFloorCostliest, oursToPeer, gameToPeer;
  for (int r = 0; r < reps; ++r) {
    toFloorDensest.push_back(fps[kFloor][r] / fps[kDensest][r]);
    toFloorCostliest.push_back(fps[kFloor][r] / fps[kCostliest][r]);
    oursToPeer.push_back(fps[kOurReplay][r] / fps[kPeer][r]);
    gameToPeer.push_back(fps[kDensest][r] / fps[kPeer][r]);
  }
  std::fprintf(out, "\nframes a second, %d rounds of %.1f s each        min    median       max\n",
               reps, seconds);
  for (int kind = 0; kind < kKinds; ++kind) PrintSpread(names[kind], SpreadOf(fps[kind]), "fps");
  std::fprintf(out, "ratios within a round\n");
  PrintSpread("densest station frame / floor frame (time)", SpreadOf(toFloorDensest), "");
  PrintSpread("costliest view frame / floor frame (time)", SpreadOf(toFloorCostliest), "");
  PrintSpread("recorded frame: ours / SDL_Renderer (fps)", SpreadOf(oursToPeer), "");
  PrintSpread("densest game frame / SDL_Renderer replay (fps)", SpreadOf(gameToPeer), "");
  std::fprintf(out, "OpenGL draw calls a frame: floor %zu, densest %zu, costliest %zu, replay %zu\n",
               calls[kFloor], calls[kDensest], calls[kCostliest], calls[kOurReplay]);
  std::fprintf(out, "draws dropped outside the window a frame: densest %zu of %zu, costliest %zu\n",
               culled[kDensest], recordedDraws, culled[kCostliest]);
}

// Start-up to the first frame, run after run, and the peak memory of a
// whole journey, each in a process of its own, on this run's game folder.
void FreshProcesses(int startups, long every, bool chunks) {
  auto args = [&](const char* only) {
    return std::vector<std::string>{"--only", only, "--every", std::to_string(every), "--chunks",
                                    chunks ? "on" : "off"};
  };
  const std::vector<std::string> env{"KESTRUNE_GAME_DIR=" + GameFolder().string()};
  std::vector<double> startMs;
  double titleUploads = 0, titleBytes = 0;
  for (int i = 0; i < startups; ++i) {
    const std::vector<double> v =
        FreshProcessValues(args("startup"), {"startup_ms", "title_uploads", "title_upload_bytes"},
                           env, std::chrono::minutes(2));
    startMs.push_back(v[0]);
    titleUploads = v[1];
    titleBytes = v[2];
  }
  const std::vector<double> journey =
      FreshProcessValues(args("journey"), {"maxrss_kib"}, env, std::chrono::minutes(30));
  std::fprintf(out, "\nfresh processes\n");
  if (!startMs.empty()) {
    std::fprintf(out, "                                                      min    median       max\n");
    PrintSpread("start-up to the first frame shown", SpreadOf(startMs), "ms");
    std::fprintf(out, "  texture uploads by the first title frame: %.0f (%.2f MB)\n", titleUploads,
                 titleBytes / 1e6);
  }
  std::fprintf(out, "  peak resident memory of start-up and a whole journey: %.1f MB (%.0f KiB)\n",
               journey[0] / 1024.0, journey[0]);
}

// The side by side and the journey in this process.
void RunMeasures(int reps, double seconds, long every, bool chunks, const std::string& shots) {
  // The views, chosen over the headless backend; the densest frame recorded there.
  const View costliest = CostliestView();
  auto& headless = StartHeadlessGame(EmbeddedPictures());
  headless.recordDraws = true;  // the densest frame is recorded
  StartMeasuredJourney();
  std::size_t items = 0;
  const auto station = test_map::DensestStation(items);
  if (!station) Fail("no station on the line");
  test_map::PlaceTrainAt(*station);
  const View densest = CaptureView();
  const std::string densestName = TNode::GetStationName(station.get());
  const RecordedFrame recorded = RecordGameFrame(headless);

  platform::Backend& real = StartGameInWindow();
  platform::sdl_gl::UseChunkCache(real, chunks);
  GameFrame();
  StartMeasuredJourney();
  PlatformReplay ours(recorded);
  SdlRendererReplay peer(recorded, SDL_GL_GetCurrentWindow());
  std::fprintf(out, "OpenGL: %s; peer: SDL_Renderer \"%s\"\n",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), peer.Name().c_str());
  std::fprintf(out, "densest station: %s (%zu items in view); recorded frame: %zu draws\n",
               densestName.c_str(), items, recorded.calls.size());
  std::fprintf(out, "costliest view: %s\n", Describe(costliest).c_str());
  std::fprintf(out, "static part of the driving screen: %s\n",
               chunks ? "kept in chunks" : "drawn every frame");
  if (!shots.empty()) {
    ours.Draw(false);
    WriteFrame(shots + "/replay_ours.rgba", platform::sdl_gl::ReadPixels(real));
    platform::Flip();
    WriteFrame(shots + "/replay_peer.rgba", peer.DrawAndRead());
  }
  SideBySide(real, densest, costliest, ours, peer, recorded.calls.size(), reps, seconds);
  PrintJourney(out, MeasureJourney(real, every));
}

}  // namespace

int main(int argc, char** argv) {
  Options options("[options]",
                  "The driving frame against its floor and a plain SDL_Renderer, a whole journey "
                  "with ENTER held, start-up and peak memory, in one window.");
  options.Value("--reps", "N", "5", "rounds of the side-by-side frames")
      .Value("--seconds", "S", "1", "time each frame is repeated for, per round")
      .Value("--every", "K", "5", "the journey draws a frame every K ticks")
      .Value("--startups", "N", "5", "fresh processes timed from start to the first frame")
      .Value("--chunks", "on|off", "on",
             "off: the static part of the driving screen drawn every frame, not kept in chunks")
      .Value("--shots", "DIR", "",
             "also writes the recorded frame as drawn by our backend and by the peer "
             "(800 x 600 RGBA files) into the folder DIR")
      .Value("--only", "startup|journey", "",
             "only what a fresh process measures: start-up to the first frame, or start-up and a "
             "whole journey, as \"key value\" lines");
  options.Parse(argc, argv);
  if (!options.Words().empty()) options.Refuse("unexpected " + options.Words().front());
  const int reps = static_cast<int>(options.Whole("--reps", 1, 1000));
  const double seconds = options.Real("--seconds", 0.05, 3600);
  const long every = options.Whole("--every", 1, 100000);
  const int startups = static_cast<int>(options.Whole("--startups", 0, 1000));
  const bool chunks = options.On("--chunks");
  const std::string only = options.Text("--only");
  if (!only.empty() && only != "startup" && only != "journey")
    options.Refuse("--only takes startup or journey, not " + only);
  std::string shots = options.Text("--shots");
  if (!shots.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(shots, error)) options.Refuse("--shots: no folder " + shots);
    shots = std::filesystem::absolute(shots).string();
  }

  return Guarded([&] {
    out = FiguresOut();
    OpenDisplay();
    EnterGameFolder();
    if (!only.empty()) return RunFreshProcess(only, every, chunks);
    RunMeasures(reps, seconds, every, chunks, shots);
    platform::Install(nullptr);  // the window closed before the fresh processes open theirs
    FreshProcesses(startups, every, chunks);
    return 0;
  });
}
