// The kept static part of the driving screen against the same frames drawn
// directly, in the real window: on the shipped map a grid of cameras at every
// darkness and a drive along the line through new chunks and tunnel fades; a
// journey on a second map after chunks of the shipped one; and daylight
// entered with other drawing states than the chunks were rendered under.
//
// Filtered pictures come out a level or two apart here and there when the
// same picture is drawn at another place of a framebuffer: the rasteriser's
// interpolation rounds by the distance from the framebuffer's corner. The
// direct path shows it between two cameras one unit apart, and so does a
// chunk drawn once and shown at many places. Nothing else may differ.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "game/draw_world.h"
#include "game/game_state.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/player.h"
#include "game/train/tunnel_sound.h"
#include "game/world/node.h"
#include "game/world/tile.h"
#include "platform/sdl_gl/sdl_gl.h"
#include "platform/sdl_gl/test_hooks.h"
#include "tests/support/densest_station.h"

namespace {

using platform::sdl_gl::ChunkCacheStats;
using platform::sdl_gl::UseChunkCache;
using Pixels = std::vector<std::uint8_t>;

// What chunk frames differ from direct ones by, at most: measured, the same
// in every run of the normal and the sanitizer build, 386 pixels (0.08 %) by
// 2 levels at the busiest station in daylight, rounded up to 400 pixels. A
// missing item differs over all of its pixels by its contrast with what lies
// under it: rails left out at darkness by 84 levels and more, rails shaded a
// darkness step off (2 levels) over some 3 300 pixels of the busiest station.
constexpr std::size_t kMostPixelsDiffering = 400;
constexpr int kMostLevels = 2;
constexpr int kWidth = 800, kHeight = 600;

// The drawing state a frame's world pass is entered with; by default the one
// the passes after it leave, under the blend start-up sets.
struct Entry {
  int red = 255, green = 255, blue = 255;
  float alpha = 1.0f;
  platform::BlendMode blend = platform::BlendMode::Alpha;
};

struct Difference {
  std::size_t pixels = 0;
  int levels = 0;
};

// The pixels of two frames that differ, and by how many levels at most in
// any channel.
Difference Compare(const Pixels& a, const Pixels& b) {
  Difference d;
  for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
    d.pixels += worst > 0;
    d.levels = std::max(d.levels, worst);
  }
  return d;
}

// The whole of every frame compared; the worst seen, for the closing note.
struct Tally {
  std::size_t frames = 0, framesDiffering = 0;
  Difference worst;
  void Add(const Difference& d) {
    ++frames;
    framesDiffering += d.pixels > 0;
    worst.pixels = std::max(worst.pixels, d.pixels);
    worst.levels = std::max(worst.levels, d.levels);
  }
};

class StaticPartOnTheShippedMap : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(chdir(KESTRUNE_GAME_DIR), 0);
    platform::Install(platform::sdl_gl::CreateBackend());
    StartUp(EmbeddedPictures());
    StartJourney();
    ASSERT_EQ(game.showTitle, 0) << "the shipped map starts a journey";
  }
  static void TearDownTestSuite() {
    platform::Install(nullptr);
    platform::ClearEmbedded();
  }

  void SetUp() override {
    game.tunnelFade = 0;
    game.fadeStepTime = 0;
  }

  static platform::Backend& Real() { return platform::CurrentBackend(); }

  // The world pass of a frame (what follows it never touches the chunks).
  static Pixels Frame(bool kept, const Entry& entry = {}) {
    UseChunkCache(Real(), kept);
    platform::Cls();
    platform::SetColor(entry.red, entry.green, entry.blue);
    platform::SetAlpha(entry.alpha);
    platform::SetBlend(entry.blend);
    DrawWorld();
    Pixels pixels = platform::sdl_gl::ReadPixels(Real());
    platform::Flip();
    return pixels;
  }

  // A frame with the chunks on, once the chunks in view are rendered (when
  // the view can be kept at all).
  static Pixels KeptFrame(bool& fromChunks, const Entry& entry = {}) {
    Pixels pixels;
    for (int i = 0; i < 20; ++i) {
      pixels = Frame(true, entry);
      fromChunks = ChunkCacheStats(Real()).lastFromChunks;
      if (fromChunks) break;
    }
    return pixels;
  }

  static void Check(const Pixels& kept, const Pixels& direct, Tally& tally, const std::string& what) {
    ASSERT_EQ(kept.size(), direct.size());
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    const Difference d = Compare(kept, direct);
    tally.Add(d);
    EXPECT_LE(d.levels, kMostLevels) << what << ": " << d.pixels << " pixels differ";
    EXPECT_LE(d.pixels, kMostPixelsDiffering) << what << ": by up to " << d.levels << " levels";
  }

  // The kept frame at this view against the direct one, both entered with
  // `entry`; the direct one.
  static Pixels CheckView(Tally& tally, const std::string& what, const Entry& entry = {}) {
    bool fromChunks = false;
    const Pixels kept = KeptFrame(fromChunks, entry);
    EXPECT_TRUE(fromChunks) << what;
    Pixels direct = Frame(false, entry);
    Check(kept, direct, tally, what);
    return direct;
  }

  static void Report(const char* name, const Tally& tally) {
    std::printf("%s: %zu frames compared, %zu with any difference; worst %zu pixels (%.3f %%), %d "
                "levels\n",
                name, tally.frames, tally.framesDiffering, tally.worst.pixels,
                100.0 * static_cast<double>(tally.worst.pixels) / (kWidth * kHeight),
                tally.worst.levels);
  }

  // A journey on the map whose files are in `folder`.
  static void StartJourneyIn(const char* folder) {
    ASSERT_EQ(chdir(folder), 0) << folder;
    game.showTitle = 1;
    StartJourney();
    ASSERT_EQ(chdir(KESTRUNE_GAME_DIR), 0);
    ASSERT_EQ(game.showTitle, 0) << "the map in " << folder << " starts a journey";
  }

  // The station whose view holds the most map items.
  static const TNode* Busiest() {
    std::size_t items = 0;
    return test_map::DensestStation(items).get();
  }

  static void LookAt(float x, float y) { TPlayer::CameraOn(x, y, game.cameraX, game.cameraY); }
};

TEST_F(StaticPartOnTheShippedMap, EveryDarknessOverAGridOfCameras) {
  const TNode* busiest = Busiest();
  ASSERT_NE(busiest, nullptr);
  const float bx = busiest->coord->x, by = busiest->coord->y;
  // A tile corner below the station, and cameras just either side of it.
  const std::int32_t tx = (static_cast<std::int32_t>(bx) + 500) / 1000 * 1000;
  const std::int32_t ty = (static_cast<std::int32_t>(by) / 1000 + 1) * 1000;
  struct Camera {
    std::int32_t x, y;
    const char* what;
  };
  // The camera with the lead car at a world point.
  auto on = [](float x, float y, const char* what) {
    Camera camera{0, 0, what};
    TPlayer::CameraOn(x, y, camera.x, camera.y);
    return camera;
  };
  const Camera cameras[] = {
      on(bx, by, "the busiest station"),
      on(static_cast<float>(tx), static_cast<float>(ty), "a tile corner mid-window"),
      {tx, ty, "a tile corner at the window's corner"},
      {tx - 1, ty + 1, "a unit off a tile corner"},
      {tx - 800, ty - 600, "a tile corner at the far corner"},
      {-1337, -911, "negative, beyond the map's corner"},
      {-600, -500, "negative, over the map's top and left edges"},
      {500, -900, "over the map's top edge"},
      {-250001, 70003, "far off the map"},
      {9000017, -8000011, "very far off"},
  };
  Tally tally;
  for (const auto& camera : cameras) {
    for (int darkness = 0; darkness <= 9; ++darkness) {
      game.cameraX = camera.x;
      game.cameraY = camera.y;
      game.darkness = darkness;
      CheckView(tally, std::string(camera.what) + ", darkness " + std::to_string(darkness));
    }
  }
  game.darkness = 0;
  Report("grid", tally);
}

// Drives the camera along the rail line at 7 units a frame (what a frame
// every tenth tick sees at top speed) on a clock of 10 ms a frame, through a
// tunnel fade into the dark and back out, as the fade steps it; every frame
// is compared.
TEST_F(StaticPartOnTheShippedMap, DrivingThroughNewChunksAndTunnelFades) {
  std::vector<const TNode*> line;
  for (const auto& node : TNode::list) line.push_back(node.get());
  ASSERT_GT(line.size(), 40u);
  std::int32_t now = 1;
  platform::sdl_gl::SetClock(Real(), [&now] { return now; });

  Tally tally;
  std::size_t frames = 0, caughtUp = 0, fadeSteps = 0, direct = 0;
  // From the busiest station on, where the map is densest.
  std::size_t node = static_cast<std::size_t>(
      std::find(line.begin(), line.end(), Busiest()) - line.begin());
  float along = 0.0f;
  game.darkness = 0;
  // The journey's map judged and the first view rendered, as at its start.
  LookAt(line[node]->coord->x, line[node]->coord->y);
  bool ready = false;
  KeptFrame(ready);
  ASSERT_TRUE(ready);
  while (frames < 420 && node + 1 < line.size()) {
    const TNode& a = *line[node];
    const TNode& b = *line[node + 1];
    const float length = std::hypot(b.coord->x - a.coord->x, b.coord->y - a.coord->y);
    if (along >= length) {
      along -= length;
      ++node;
      continue;
    }
    const float t = length > 0 ? along / length : 0.0f;
    LookAt(a.coord->x + t * (b.coord->x - a.coord->x), a.coord->y + t * (b.coord->y - a.coord->y));
    along += 7.0f;

    now += 10;
    if (frames == 0) game.tunnelFade = 1;
    if (frames == 210) game.tunnelFade = -1;
    const int before = game.darkness;
    UpdateTunnelFade();
    fadeSteps += game.darkness != before;

    const Pixels kept = Frame(true);
    const platform::sdl_gl::ChunkStats stats = ChunkCacheStats(Real());
    const Pixels plain = Frame(false);
    Check(kept, plain, tally, "frame " + std::to_string(frames));
    direct += !stats.lastFromChunks;
    caughtUp += stats.lastCaughtUp > 0;
    ++frames;
  }
  platform::sdl_gl::SetClock(Real(), nullptr);
  Report("drive", tally);
  std::printf("drive: %zu frames, %zu drawn directly, %zu rendering chunks in view that were "
              "missing; %zu darkness steps\n",
              frames, direct, caughtUp, fadeSteps);
  EXPECT_EQ(direct, 0u) << "every frame comes from chunks";
  // Chunks coming into view and those of the next darkness are rendered
  // ahead; now and then one or two are left to the frame that shows them.
  EXPECT_LE(caughtUp, frames / 100) << "frames rendering chunks in view that were missing";
  EXPECT_EQ(fadeSteps, 18u);
}

// Chunks of the shipped map at a camera, then a journey on the small map of
// tests/fixtures/small_map, whose platform, lake, road, rails and two
// pictures that camera shows.
TEST_F(StaticPartOnTheShippedMap, ANewJourneyShowsItsOwnMap) {
  game.cameraX = 100;
  game.cameraY = 100;
  game.darkness = 0;
  Tally tally;
  const Pixels shipped = CheckView(tally, "the shipped map");
  ASSERT_NO_FATAL_FAILURE(StartJourneyIn(KESTRUNE_FIXTURES "/small_map"));
  const Pixels small = CheckView(tally, "the small map");
  ASSERT_NO_FATAL_FAILURE(StartJourneyIn(KESTRUNE_GAME_DIR));
  Report("new journey", tally);
  EXPECT_GT(Compare(shipped, small).pixels, kWidth * kHeight / 5u)
      << "the two maps differ over a fifth of the window";
}

// Daylight, where the static part sets no colour before the background, at
// the busiest station: rendered under one drawing state, then entered with
// another that differs in one respect, each frame as it is drawn directly.
TEST_F(StaticPartOnTheShippedMap, DaylightShowsTheStateItIsEnteredWith) {
  using platform::BlendMode;
  struct Case {
    const char* what;
    Entry first, then;
  };
  // With blending off a picture covers what lies under it whatever the
  // alpha. Each case starts from a state that differs from the one before it
  // in another respect than the one it turns: even chunks kept regardless of
  // that one are rendered afresh for it.
  const Case cases[] = {
      {"another blend", {255, 255, 255, 0.5f, BlendMode::Solid}, {255, 255, 255, 0.5f}},
      {"another colour", {255, 255, 255, 1.0f}, {255, 160, 96, 1.0f}},
      {"another alpha", {255, 255, 255, 1.0f}, {255, 255, 255, 0.5f}},
  };
  LookAt(Busiest()->coord->x, Busiest()->coord->y);
  game.darkness = 0;
  Tally tally;
  for (const Case& c : cases) {
    const Pixels first = CheckView(tally, std::string(c.what) + ", first", c.first);
    const Pixels then = CheckView(tally, std::string(c.what) + ", then", c.then);
    EXPECT_GT(Compare(first, then).pixels, kWidth * kHeight / 2u)
        << c.what << ": the two states differ over half the window";
  }
  Report("drawing states", tally);
}

}  // namespace
