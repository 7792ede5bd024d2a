// The driving frame side by side with its floor and its peer, in one process
// and one window (a private Xvfb unless DISPLAY is set): the floor frame
// (clear, the grass tiled over the window, present), the game's frame at the
// densest station and at the costliest view of a journey, the recorded
// densest frame replayed through our backend and through a plain
// SDL_Renderer, and a whole journey with ENTER held. Start-up to the first
// frame and the peak memory of a whole journey are measured in fresh
// processes of this same program.
//
// Usage: frame_side_by_side [--reps N] [--seconds S] [--every K] [--startups N] [--chunks on|off]
//   --reps N      rounds of the side-by-side frames (5)
//   --seconds S   time each frame is repeated for, per round (1)
//   --every K     the journey draws a frame every K ticks (5)
//   --startups N  fresh processes timed from start to the first frame (5)
//   --chunks off  the static part of the driving screen drawn every frame, as
//                 before it was kept in chunks (on)
//   --shots DIR   also writes the recorded frame as drawn by our backend and by
//                 the peer (800 x 600 RGBA files), to look at
#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "bench/densest_station.h"
#include "bench/game_folder.h"
#include "bench/measures.h"
#include "bench/recorded_frame.h"
#include "bench/sdl_renderer_replay.h"
#include "bench/view.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/driving_tick.h"
#include "platform/headless/headless.h"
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

// The real backend with ENTER held on demand and a clock that runs 10 ms a
// tick, so a journey runs the same ticks as it does at 100 ticks a second.
// The debug lines the game prints are counted, not printed.
class JourneyBackend final : public platform::Backend {
 public:
  explicit JourneyBackend(std::unique_ptr<platform::Backend> real) : real_(std::move(real)) {}
  platform::Backend& Real() { return *real_; }
  bool holdEnter = false;
  bool ownClock = false;
  std::int32_t now = 0;

  void OpenWindow(int w, int h, const platform::String& t) override { real_->OpenWindow(w, h, t); }
  void CloseWindow() override { real_->CloseWindow(); }
  void Clear() override { real_->Clear(); }
  void Present() override { real_->Present(); }
  platform::PictureRef DecodePicture(const std::vector<std::uint8_t>& d, bool c) override {
    return real_->DecodePicture(d, c);
  }
  platform::FontRef DecodeFont(const std::vector<std::uint8_t>& d, int s) override {
    return real_->DecodeFont(d, s);
  }
  platform::SoundRef DecodeSound(const std::vector<std::uint8_t>& d) override {
    return real_->DecodeSound(d);
  }
  void DrawPicture(const platform::Picture& p, float x, float y,
                   const platform::DrawState& s) override {
    real_->DrawPicture(p, x, y, s);
  }
  void TilePicture(const platform::Picture& p, float x, float y,
                   const platform::DrawState& s) override {
    real_->TilePicture(p, x, y, s);
  }
  void DrawLine(float x1, float y1, float x2, float y2, bool e,
                const platform::DrawState& s) override {
    real_->DrawLine(x1, y1, x2, y2, e, s);
  }
  void DrawOval(float x, float y, float w, float h, const platform::DrawState& s) override {
    real_->DrawOval(x, y, w, h, s);
  }
  void DrawPolygon(const float* xy, std::size_t n, const platform::DrawState& s) override {
    real_->DrawPolygon(xy, n, s);
  }
  void DrawText(const platform::String& t, float x, float y,
                const platform::DrawState& s) override {
    real_->DrawText(t, x, y, s);
  }
  int TextWidth(const platform::String& t, const platform::Font* f) override {
    return real_->TextWidth(t, f);
  }
  bool KeyDown(int key) override {
    return (holdEnter && key == platform::KEY_ENTER) || real_->KeyDown(key);
  }
  bool TakeCloseRequest() override { return real_->TakeCloseRequest(); }
  std::int32_t Millisecs() override { return ownClock ? now : real_->Millisecs(); }
  void PlaySound(const platform::Sound& s) override { real_->PlaySound(s); }
  void MessageBox(const platform::String& c, const platform::String& t) override {
    real_->MessageBox(c, t);
  }
  void PrintLine(const platform::String&) override { ++printed; }
  long printed = 0;
  // The kept static part of the driving screen is the real backend's.
  bool BeginStatic(const platform::StaticKey& k, const platform::DrawState& e,
                   const platform::StaticPainter& p) override {
    return real_->BeginStatic(k, e, p);
  }
  void EndStatic() override { real_->EndStatic(); }

 private:
  std::unique_ptr<platform::Backend> real_;
};

std::vector<EmbeddedPicture> Pictures() {
  std::vector<EmbeddedPicture> pictures;
  for (const EmbeddedAsset& asset : EmbeddedPictures())
    pictures.push_back({asset.name, asset.data, asset.size});
  return pictures;
}

JourneyBackend& InstallJourneyBackend() {
  auto backend = std::make_unique<JourneyBackend>(platform::sdl_gl::CreateBackend());
  JourneyBackend& installed = *backend;
  platform::Install(std::move(backend));
  return installed;
}

void GameFrame() {
  platform::Cls();
  DrawGame();
  platform::Flip();
}

// Drives the started journey with ENTER held to its end, drawing a frame
// every `every` ticks; `onFrame` gets the tick. Returns the ticks run.
template <typename OnFrame>
long DriveJourney(JourneyBackend& backend, long every, OnFrame onFrame) {
  backend.holdEnter = true;
  backend.ownClock = true;
  long tick = 0;
  while (game.showTitle == 0 && tick < 1'000'000) {
    backend.now += 10;
    DrivingTick();
    if (++tick % every == 0 && game.showTitle == 0) onFrame(tick);
  }
  backend.holdEnter = false;
  backend.ownClock = false;
  return tick;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

// ---- The fresh processes ----

int RunChild(const std::string& mode, long every, bool chunks) {
  const auto start = Clock::now();
  JourneyBackend& backend = InstallJourneyBackend();
  platform::sdl_gl::UseChunkCache(backend.Real(), chunks);
  try {
    StartUp(Pictures());
    GameFrame();
    std::printf("startup_ms %.3f\n", MsSince(start));
    std::printf("title_uploads %zu\n", platform::sdl_gl::TextureUploads(backend.Real()));
    std::printf("title_upload_bytes %zu\n", platform::sdl_gl::TextureBytesUploaded(backend.Real()));
    if (mode == "journey") {
      StartJourney();
      const long ticks = DriveJourney(backend, every, [](long) { GameFrame(); });
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::printf("journey_ticks %ld\n", ticks);
      std::printf("maxrss_kib %ld\n", usage.ru_maxrss);
    }
  } catch (const platform::ProgramEnd&) {
    std::fprintf(stderr, "the program ended early\n");
    return 1;
  }
  platform::Install(nullptr);
  return 0;
}

// Runs this program again with `args` and returns the value printed after `key`.
std::vector<double> ChildValues(const std::string& args, const std::vector<std::string>& keys) {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::vector<double> values(keys.size(), -1.0);
  if (n <= 0) return values;
  const std::string command = std::string("'") + self + "' " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return values;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string& key = keys[k];
      if (std::strncmp(line, key.c_str(), key.size()) == 0 && line[key.size()] == ' ')
        values[k] = std::atof(line + key.size() + 1);
    }
  }
  pclose(pipe);
  return values;
}

// Where a view of the journey was: its nearest station, camera and tick.
std::string Near(const bench_support::View& view) {
  char text[160];
  std::snprintf(text, sizeof text, "camera (%d, %d), darkness %d, tick %ld", view.cameraX,
                view.cameraY, view.darkness, view.tick);
  return text;
}

void PrintSpread(const char* what, const Spread& s, const char* unit) {
  std::printf("  %-46s %9.2f %9.2f %9.2f %s\n", what, s.min, s.median, s.max, unit);
}

}  // namespace

int main(int argc, char** argv) {
  int reps = 5, startups = 5;
  double seconds = 1.0;
  long every = 5;
  bool chunks = true;
  std::string child, shots;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--reps") reps = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--seconds") seconds = std::max(0.05, std::atof(argv[i + 1]));
    else if (option == "--every") every = std::max(1L, std::atol(argv[i + 1]));
    else if (option == "--startups") startups = std::max(0, std::atoi(argv[i + 1]));
    else if (option == "--child") child = argv[i + 1];
    else if (option == "--shots") shots = argv[i + 1];
    else if (option == "--chunks") chunks = std::strcmp(argv[i + 1], "off") != 0;
  }
  test_x11::XvfbServer server;
  if (!std::getenv("DISPLAY") && !server.Start()) {
    std::fprintf(stderr, "no display and no Xvfb\n");
    return 1;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!shots.empty()) shots = std::filesystem::absolute(shots).string();
  if (!bench_support::EnterGameFolder()) {
    std::fprintf(stderr, "no game folder: build the game, or set KESTRUNE_GAME_DIR\n");
    return 1;
  }
  if (!child.empty()) return RunChild(child, every, chunks);

  // The views, chosen over the headless backend; the densest frame recorded there.
  const bench_support::View costliest = bench_support::CostliestView();
  auto* headless = dynamic_cast<platform::headless::HeadlessBackend*>(&platform::CurrentBackend());
  ResetGameState();
  StartUp(Pictures());
  StartJourney();
  std::size_t items = 0;
  const auto station = bench_support::DensestStation(items);
  if (!headless || !station) {
    std::fprintf(stderr, "no station on the line\n");
    return 1;
  }
  bench_support::PlaceTrainAt(*station);
  const bench_support::View densest = bench_support::CaptureView();
  const std::string densestName = TNode::GetStationName(station.get());
  const bench_support::RecordedFrame recorded = bench_support::RecordGameFrame(*headless);

  JourneyBackend& backend = InstallJourneyBackend();
  platform::Backend& real = backend.Real();
  platform::sdl_gl::UseChunkCache(real, chunks);
  try {
    ResetGameState();
    StartUp(Pictures());
    GameFrame();
    StartJourney();
    bench_support::PlatformReplay ours(recorded);
    bench_support::SdlRendererReplay peer(recorded, SDL_GL_GetCurrentWindow());
    std::printf("OpenGL: %s; peer: SDL_Renderer \"%s\"\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), peer.Name().c_str());
    std::printf("densest station: %s (%zu items in view); recorded frame: %zu draws\n",
                densestName.c_str(), items, recorded.calls.size());
    std::printf("costliest view: %s\n", bench_support::Describe(costliest).c_str());
    std::printf("static part of the driving screen: %s\n",
                chunks ? "kept in chunks" : "drawn every frame");
    if (!shots.empty()) {
      ours.Draw(false);
      WriteFile(shots + "/replay_ours.rgba", platform::sdl_gl::ReadPixels(real));
      platform::Flip();
      WriteFile(shots + "/replay_peer.rgba", peer.DrawAndRead());
    }

    // ---- Side by side, in rounds ----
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
      if (kind == kDensest) bench_support::ApplyView(densest);
      if (kind == kCostliest) bench_support::ApplyView(costliest);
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
    std::printf("\nframes a second, %d rounds of %.1f s each        min    median       max\n",
                reps, seconds);
    for (int kind = 0; kind < kKinds; ++kind) PrintSpread(names[kind], SpreadOf(fps[kind]), "fps");
    std::printf("ratios within a round\n");
    PrintSpread("densest station frame / floor frame (time)", SpreadOf(toFloorDensest), "");
    PrintSpread("costliest view frame / floor frame (time)", SpreadOf(toFloorCostliest), "");
    PrintSpread("recorded frame: ours / SDL_Renderer (fps)", SpreadOf(oursToPeer), "");
    PrintSpread("densest game frame / SDL_Renderer replay (fps)", SpreadOf(gameToPeer), "");
    std::printf("OpenGL draw calls a frame: floor %zu, densest %zu, costliest %zu, replay %zu\n",
                calls[kFloor], calls[kDensest], calls[kCostliest], calls[kOurReplay]);
    std::printf("draws dropped outside the window a frame: densest %zu of %zu, costliest %zu\n",
                culled[kDensest], recorded.calls.size(), culled[kCostliest]);

    // ---- A whole journey with ENTER held ----
    // The game draws a journey's first frame in the turn of its loop that read
    // the map, so that frame is timed with the start, not among the journey's.
    const auto startFrom = Clock::now();
    StartJourney();
    const double startMs = MsSince(startFrom);
    const auto firstFrom = Clock::now();
    GameFrame();
    const double firstMs = MsSince(firstFrom);
    std::vector<double> frameMs, floorMs;
    std::size_t maxCalls = 0;
    bench_support::View worstView, mostCallsView;
    double worst = 0, worstLater = 0;
    // The camera follows the lead car from its first update, so the first
    // frame after the map is read jumps to a view none of whose chunks the
    // start could know; the worst of the later frames is shown beside it.
    constexpr long kCameraSettled = 100;
    const long ticks = DriveJourney(backend, every, [&](long tick) {
      const auto from = Clock::now();
      GameFrame();
      const double ms = MsSince(from);
      frameMs.push_back(ms);
      if (tick > kCameraSettled) worstLater = std::max(worstLater, ms);
      if (ms > worst) {
        worst = ms;
        worstView = bench_support::CaptureView();
        worstView.tick = tick;
      }
      if (const std::size_t n = platform::sdl_gl::DrawCallsLastFrame(real); n > maxCalls) {
        maxCalls = n;
        mostCallsView = bench_support::CaptureView();
        mostCallsView.tick = tick;
      }
      if (frameMs.size() % 100 == 1) {
        // The floor sampled all along the journey, for its ratios.
        for (int i = 0; i < 5; ++i) {
          const auto floorFrom = Clock::now();
          FloorFrame();
          floorMs.push_back(MsSince(floorFrom));
        }
      }
    });
    const double floorMedian = Quantile(floorMs, 0.5);
    const double median = Quantile(frameMs, 0.5), p99 = Quantile(frameMs, 0.99);
    std::printf("\nwhole journey, ENTER held: %ld ticks, a frame every %ld ticks (%zu frames)\n",
                ticks, every, frameMs.size());
    std::printf("  floor frame along the journey: median %.2f ms\n", floorMedian);
    std::printf("  the journey's start: reading the map %.1f ms, then its first frame %.2f ms\n",
                startMs, firstMs);
    std::printf("  frame median %.2f ms (%.2f x floor), 99th percentile %.2f ms (%.2f x floor), "
                "worst %.2f ms (%.2f x floor)\n",
                median, median / floorMedian, p99, p99 / floorMedian, worst, worst / floorMedian);
    std::printf("  worst frame / the journey's median: %.2f\n", worst / median);
    std::printf("  after the journey's first second: worst %.2f ms (%.2f x floor, %.2f x median)\n",
                worstLater, worstLater / floorMedian, worstLater / median);
    std::printf("  the worst frame: %s\n", Near(worstView).c_str());
    std::printf("  OpenGL draw calls in any frame: at most %zu, %s\n", maxCalls,
                Near(mostCallsView).c_str());
  } catch (const platform::ProgramEnd&) {
    std::fprintf(stderr, "the program ended early\n");
    return 1;
  }
  platform::Install(nullptr);

  // ---- Fresh processes: start-up, and the peak memory of a whole journey ----
  const std::string everyArg =
      " --every " + std::to_string(every) + " --chunks " + (chunks ? "on" : "off");
  std::vector<double> startMs;
  double titleUploads = -1, titleBytes = -1;
  for (int i = 0; i < startups; ++i) {
    const std::vector<double> v =
        ChildValues("--child startup" + everyArg, {"startup_ms", "title_uploads", "title_upload_bytes"});
    startMs.push_back(v[0]);
    titleUploads = v[1];
    titleBytes = v[2];
  }
  const std::vector<double> journey =
      ChildValues("--child journey" + everyArg, {"startup_ms", "maxrss_kib"});
  std::printf("\nfresh processes\n");
  if (!startMs.empty()) {
    std::printf("                                                      min    median       max\n");
    PrintSpread("start-up to the first frame shown", SpreadOf(startMs), "ms");
    std::printf("  texture uploads by the first title frame: %.0f (%.2f MB)\n", titleUploads,
                titleBytes / 1e6);
  }
  std::printf("  peak resident memory of start-up and a whole journey: %.1f MB (%.0f KiB)\n",
              journey[1] / 1024.0, journey[1]);
  return 0;
}
