// Which chunks of the static part are kept and rendered, frame by frame, for
// camera paths and darkness changes; no window is needed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "platform/sdl_gl/chunk_policy.h"

using platform::StaticView;
using platform::sdl_gl::ChunkPlan;
using platform::sdl_gl::ChunkPolicy;
using platform::sdl_gl::ChunkRange;

namespace {

constexpr int kChunk = ChunkPolicy::kChunk;

// A policy for the 800 by 600 window, with what every plan must hold checked
// as it comes.
struct Planner {
  ChunkPolicy policy{800, 600};

  ChunkPlan Frame(const StaticView& view, const StaticView& next) {
    const ChunkPlan plan = policy.Plan(view, next);
    std::set<int> slots;
    for (const auto& block : plan.blocks) {
      // A block is drawn from a camera at its corner: it must fit the window.
      EXPECT_GE(block.columns, 1);
      EXPECT_LE(block.columns, 800 / kChunk);
      EXPECT_GE(block.rows, 1);
      EXPECT_LE(block.rows, 600 / kChunk);
      for (const auto& copy : block.copies) {
        EXPECT_GE(copy.cx, block.x0);
        EXPECT_LT(copy.cx, block.x0 + block.columns);
        EXPECT_GE(copy.cy, block.y0);
        EXPECT_LT(copy.cy, block.y0 + block.rows);
        EXPECT_TRUE(slots.insert(copy.slot).second) << "a slot planned twice in a frame";
        EXPECT_EQ(policy.SlotOf(copy.cx, copy.cy, block.darkness), copy.slot);
      }
    }
    if (plan.compose) {
      EXPECT_TRUE(AllKept(view)) << "composed with chunks missing";
    }
    return plan;
  }
  ChunkPlan Frame(const StaticView& view) { return Frame(view, view); }

  bool AllKept(const StaticView& view, int margin = 0) const {
    const ChunkRange r = policy.Around(view.cameraX, view.cameraY, margin);
    for (std::int64_t cy = r.y0; cy <= r.y1; ++cy)
      for (std::int64_t cx = r.x0; cx <= r.x1; ++cx)
        if (policy.SlotOf(cx, cy, view.darkness) < 0) return false;
    return true;
  }
};

std::size_t Rendered(const ChunkPlan& plan) {
  std::size_t n = 0;
  for (const auto& block : plan.blocks) n += block.copies.size();
  return n;
}

StaticView At(std::int32_t x, std::int32_t y, std::int32_t darkness = 0) { return {x, y, darkness}; }

}  // namespace

TEST(ChunkPolicy, AStillCameraRendersItsWindowAtOnceAndItsRingAhead) {
  Planner p;
  // 0..799 by 0..599: 7 by 5 chunks, in four blocks of the window's size at most.
  const ChunkPlan first = p.Frame(At(0, 0));
  EXPECT_TRUE(first.compose);
  EXPECT_EQ(first.missingInView, 35u);
  EXPECT_EQ(Rendered(first), 35u);
  EXPECT_EQ(first.blocks.size(), 4u);

  // Then a block a frame around it, until the ring is kept; then nothing.
  std::size_t frames = 0;
  while (!p.AllKept(At(0, 0), ChunkPolicy::kAheadMargin) && frames < 20) {
    const ChunkPlan plan = p.Frame(At(0, 0));
    EXPECT_TRUE(plan.compose);
    EXPECT_EQ(plan.missingInView, 0u);
    EXPECT_EQ(plan.blocks.size(), 1u);
    ++frames;
  }
  EXPECT_LE(frames, 6u);
  EXPECT_EQ(p.policy.Kept(), 9u * 7u);
  const ChunkPlan quiet = p.Frame(At(0, 0));
  EXPECT_TRUE(quiet.compose);
  EXPECT_TRUE(quiet.blocks.empty());
}

// The journey's first frame shows the camera where the title left it; the
// train's window is what the frames after it show.
TEST(ChunkPolicy, TheJourneysFirstFrameRendersTheTrainsWindow) {
  Planner p;
  const StaticView title = At(0, 0), train = At(-239, -300);
  const ChunkPlan first = p.Frame(title, train);
  EXPECT_FALSE(first.compose) << "the title's view is drawn directly";
  EXPECT_EQ(first.missingInView, 0u);
  EXPECT_EQ(Rendered(first), 7u * 6u);
  EXPECT_TRUE(p.AllKept(train));
  const ChunkPlan second = p.Frame(train);
  EXPECT_TRUE(second.compose);
  EXPECT_EQ(second.missingInView, 0u);

  // Only a fresh start jumps: later, a view away from the train is shown as it is.
  const ChunkPlan away = p.Frame(title, train);
  EXPECT_TRUE(away.compose);
  EXPECT_GT(away.missingInView, 0u);
  p.policy.Forget();
  EXPECT_FALSE(p.Frame(title, train).compose);
  EXPECT_TRUE(p.Frame(train, train).compose) << "with the camera on the train, nothing jumps";
}

// However the camera runs (up to 7 units a frame, a frame every tenth tick
// at the train's top speed), the chunks coming into view have been rendered
// ahead.
TEST(ChunkPolicy, AMovingCameraFindsItsChunksRenderedAhead) {
  const struct {
    int dx, dy;
    const char* what;
  } paths[] = {
      {7, 0, "right"}, {-7, 0, "left"}, {0, 7, "down"}, {0, -7, "up"},
      {5, -5, "up and right"}, {-1, 1, "slowly down and left"},
  };
  for (const auto& path : paths) {
    Planner p;
    std::int32_t x = 1000, y = -2000;
    p.Frame(At(x, y));
    for (int frame = 0; frame < 600; ++frame) {
      x += path.dx, y += path.dy;
      const ChunkPlan plan = p.Frame(At(x, y));
      ASSERT_TRUE(plan.compose) << path.what << ", frame " << frame;
      ASSERT_EQ(plan.missingInView, 0u) << path.what << ", frame " << frame;
      EXPECT_LE(plan.blocks.size(), 1u);
    }
  }
}

// The fade steps at most every 214 ms: four frames at 20 frames a second.
// The window at the darkness it steps to is ready by then, also while the
// camera moves; chunks of darknesses left behind give way first.
TEST(ChunkPolicy, ATunnelFadeFindsEachDarknessRenderedAhead) {
  const struct {
    int framesPerStep, dx;
  } fades[] = {{4, 0}, {4, 3}, {22, 7}, {100, 1}};
  for (const auto& fade : fades) {
    Planner p;
    std::int32_t x = 0;
    p.Frame(At(x, 0));
    std::size_t missing = 0;
    for (int darkness = 0; darkness < 9; ++darkness) {
      for (int frame = 0; frame < fade.framesPerStep; ++frame) {
        x += fade.dx;
        const ChunkPlan plan = p.Frame(At(x, 0, darkness), At(x, 0, darkness + 1));
        ASSERT_TRUE(plan.compose);
        missing += plan.missingInView;
      }
    }
    // Down again, and back into the dark.
    for (int darkness = 9; darkness > 0; --darkness) {
      for (int frame = 0; frame < fade.framesPerStep; ++frame) {
        x += fade.dx;
        missing += p.Frame(At(x, 0, darkness), At(x, 0, darkness - 1)).missingInView;
      }
    }
    // A chunk column coming into view as the darkness steps may be left to
    // the frame that shows it.
    EXPECT_LE(missing, 18u * 6u) << fade.framesPerStep << " frames a step, " << fade.dx << " units a frame";
    if (fade.dx == 0) {
      EXPECT_EQ(missing, 0u);
    }
  }
}

TEST(ChunkPolicy, StaleDarknessGivesWayFirstAndTheViewNever) {
  Planner p;
  // The window and its ring at darkness 0, then at 1 .. 4 with a standing
  // camera: more than the slots hold.
  for (int darkness = 0; darkness <= 4; ++darkness)
    for (int frame = 0; frame < 10; ++frame) p.Frame(At(0, 0, darkness));
  EXPECT_EQ(p.policy.Kept(), static_cast<std::size_t>(ChunkPolicy::kSlots));
  EXPECT_TRUE(p.AllKept(At(0, 0, 4), ChunkPolicy::kAheadMargin));
  // The darkness shown longest ago went first.
  EXPECT_FALSE(p.AllKept(At(0, 0, 0)));
  EXPECT_TRUE(p.AllKept(At(0, 0, 3), ChunkPolicy::kAheadMargin));

  // Far away at darkness 4, the stale darknesses make room for the new
  // window and its ring.
  for (int frame = 0; frame < 40; ++frame) {
    const ChunkPlan plan = p.Frame(At(50000, 0, 4));
    ASSERT_TRUE(plan.compose);
  }
  EXPECT_TRUE(p.AllKept(At(50000, 0, 4), ChunkPolicy::kAheadMargin));
}
