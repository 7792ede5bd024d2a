// Which chunks of the static part of the driving screen are kept, which are
// rendered in a frame, and which slot gives way: plain bookkeeping over chunk
// indices, with no GL in it (the chunk cache renders and composes what it
// plans).
//
// The world is cut into chunks of kChunk units a side, each kept for one
// darkness in one of kSlots slots. A frame's plan:
// - In the first frame after the chunks were let go (a journey's first),
//   when the camera is about to jump to the train, the view is drawn directly
//   and the chunks rendered are those of the train's window instead.
// - Otherwise every chunk in view that is missing is rendered in this frame,
//   and the frame is composed from the chunks.
// - A frame that found every chunk in view renders one block more ahead of
//   need, from the wanted chunk nearest the window, among the window and the
//   ring of chunks around it at the darkness in force and at the one the
//   tunnel fade steps to next: so the window at the next darkness comes
//   first (a step may come within a fifth of a second).
// Chunks are rendered in blocks, each from one drawing of the static part: a
// block starts at the first chunk still wanted (in rows, top to bottom) and
// takes the wanted chunks of that darkness within the largest block that
// fits in the window from there. A window's chunks take four blocks.
// A slot gives way in this order: a free one; one kept for a darkness that
// is neither in force nor next, the longest unshown first; the one farthest
// from the window. None gives way to a chunk that is needed less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/platform.h"

namespace platform::sdl_gl {

// Chunks from (x0, y0) to (x1, y1), both included.
struct ChunkRange {
  std::int64_t x0, y0, x1, y1;
};

// Chunks rendered from one drawing of the static part, as seen from a
// camera at the block's top-left corner: the block fits in the window, so
// every tile that can reach it is drawn.
struct ChunkBlock {
  std::int64_t x0 = 0, y0 = 0;  // its top-left chunk
  int columns = 0, rows = 0;
  std::int32_t darkness = 0;
  struct Copy {
    std::int64_t cx, cy;
    int slot;
  };
  std::vector<Copy> copies;  // every chunk of the block, into its slot
};

struct ChunkPlan {
  std::vector<ChunkBlock> blocks;  // rendered, in order, before the frame is composed
  std::size_t missingInView = 0;   // chunks of the blocks that the view shows
  bool compose = false;            // false: the frame draws the static part directly
};

class ChunkPolicy {
 public:
  // 128 units: a window composes at most 8 by 6 chunks, and a chunk column
  // coming into view takes the camera at the train's top speed (0.67 units a
  // tick) two seconds to cross.
  static constexpr int kChunk = 128;
  // A 2048 by 2048 texture: room for the window and its ring at two
  // darknesses (2 x 10 x 8 chunks) with more than a third to spare.
  static constexpr int kSlots = 256;
  // Ahead of need a frame renders one block: the window at the next
  // darkness takes four, within the four frames between two steps of the
  // fade even at 20 frames a second. The ring around the window is one chunk
  // wide: two seconds of the camera at the train's top speed.
  static constexpr int kAheadBlocks = 1;
  static constexpr int kAheadMargin = kChunk;

  ChunkPolicy(int windowWidth, int windowHeight);

  // The plan for a frame showing `view`, whose coming ticks take it to `next`
  // (the camera on the train, the darkness the fade steps to next). Slots are
  // assigned as planned: the caller renders every block of the plan.
  ChunkPlan Plan(const StaticView& view, const StaticView& next);
  // Lets every chunk go (a new journey, or another drawing state).
  void Forget();

  // The slot holding the chunk at that darkness, or -1.
  int SlotOf(std::int64_t cx, std::int64_t cy, std::int32_t darkness) const;
  // The chunks the window shows from the camera, and those `margin` units around it.
  ChunkRange Around(std::int64_t cameraX, std::int64_t cameraY, int margin = 0) const;
  // How many slots hold a chunk.
  std::size_t Kept() const { return where_.size(); }

 private:
  struct Slot {
    std::int64_t cx = 0, cy = 0;
    std::int32_t darkness = 0;
    bool filled = false;
    std::uint64_t shown = 0;  // the frame that last planned it in view
  };
  struct Wanted {
    std::int64_t cx, cy;
    std::int32_t darkness;
    std::int64_t gap;   // units from the window
    bool done = false;  // rendered in this frame's plan
  };
  // How little a chunk is needed this frame: lower is needed more.
  using Need = std::tuple<int, std::int64_t>;

  std::int64_t Gap(std::int64_t cx, std::int64_t cy) const;
  Need NeedOf(const Slot& slot) const;
  // Adds the chunks of the range missing at that darkness.
  void Want(const ChunkRange& range, std::int32_t darkness, std::vector<Wanted>& wanted) const;
  // A slot for the chunk, or -1 when every slot holds one needed as much.
  int SlotFor(const Wanted& chunk) const;
  void Keep(const Wanted& chunk, int slot);
  // Adds the block that starts at wanted[first]; false when no slot would
  // take that chunk.
  bool RenderBlockFrom(std::vector<Wanted>& wanted, std::size_t first, ChunkPlan& plan);
  // Adds blocks until every wanted chunk is planned, or at most `blocks`;
  // the chunks planned.
  std::size_t RenderBlocks(std::vector<Wanted>& wanted, std::size_t blocks, ChunkPlan& plan);

  int width_, height_;
  int blockColumns_, blockRows_;  // the largest block that fits in the window
  std::vector<Slot> slots_;
  std::map<std::tuple<std::int64_t, std::int64_t, std::int32_t>, int> where_;  // filled slots
  std::uint64_t frame_ = 0;
  bool fresh_ = true;  // nothing planned since the chunks were let go
  // This frame's, while planning.
  StaticView view_, next_;
};

}  // namespace platform::sdl_gl
