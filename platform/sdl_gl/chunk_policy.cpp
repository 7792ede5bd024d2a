/*
 * Plans, frame by frame, which world chunks are rendered into which of the fixed slots, and
 * whether the frame can be composed from them. Plan stores the frame's views in view_ and next_,
 * lists missing chunks with Want, and RenderBlocks cuts them into window-sized blocks through
 * RenderBlockFrom. Each chunk's slot comes from SlotFor, ranked by NeedOf and Gap, and Keep
 * updates slots_ and the where_ index together. Forget must be called whenever kept chunks no
 * longer match the drawing, and it makes the next Plan handle a camera jump specially.
 */
#include "platform/sdl_gl/chunk_policy.h"

#include <algorithm>
#include <limits>

namespace platform::sdl_gl {
namespace {

// Rounds toward negative infinity, so negative coordinates land in the chunk to their left:
// FloorDiv(-1, 128) gives q = 0 with remainder -1, so -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

// A block is at least one chunk each way, even for a window smaller than a chunk; a 1024 by 768
// window gives blocks of 8 by 6.
ChunkPolicy::ChunkPolicy(int windowWidth, int windowHeight)
    : width_(windowWidth),
      height_(windowHeight),
      blockColumns_(std::max(1, windowWidth / kChunk)),
      blockRows_(std::max(1, windowHeight / kChunk)),
      slots_(kSlots) {}

// Slots keep their old coordinates; only filled and where_ say what is held, so both are cleared.
void ChunkPolicy::Forget() {
  for (Slot& slot : slots_) slot.filled = false;
  where_.clear();
  fresh_ = true;
}

int ChunkPolicy::SlotOf(std::int64_t cx, std::int64_t cy, std::int32_t darkness) const {
  const auto it = where_.find({cx, cy, darkness});
  return it == where_.end() ? -1 : it->second;
}

// The window's last pixel is included: camera x 0 and width 1024 give chunks 0 to 7, and a margin
// of 128 gives -1 to 8.
ChunkRange ChunkPolicy::Around(std::int64_t cameraX, std::int64_t cameraY, int margin) const {
  return {FloorDiv(cameraX - margin, kChunk), FloorDiv(cameraY - margin, kChunk),
          FloorDiv(cameraX + width_ - 1 + margin, kChunk),
          FloorDiv(cameraY + height_ - 1 + margin, kChunk)};
}

std::int64_t ChunkPolicy::Gap(std::int64_t cx, std::int64_t cy) const {
  // From the chunk's nearest pixel to the window's, on the farther axis.
  const std::int64_t left = cx * kChunk, top = cy * kChunk;
  const std::int64_t x = view_.cameraX, y = view_.cameraY;
  // Zero when the chunk overlaps the window on that axis, otherwise the pixels between the nearer
  // edges.
  const std::int64_t gapX = std::max<std::int64_t>({0, left - (x + width_ - 1), x - (left + kChunk - 1)});
  const std::int64_t gapY = std::max<std::int64_t>({0, top - (y + height_ - 1), y - (top + kChunk - 1)});
  return std::max(gapX, gapY);
}

ChunkPolicy::Need ChunkPolicy::NeedOf(const Slot& slot) const {
  // Tuples compare element by element, so any stale slot ranks above every slot of a darkness in
  // use, and among stale ones the older shown frame ranks higher.
  if (slot.darkness != view_.darkness && slot.darkness != next_.darkness)
    return {1, -static_cast<std::int64_t>(slot.shown)};  // stale: the longest unshown first
  return {0, Gap(slot.cx, slot.cy)};
}

void ChunkPolicy::Want(const ChunkRange& range, std::int32_t darkness,
                       std::vector<Wanted>& wanted) const {
  for (std::int64_t cy = range.y0; cy <= range.y1; ++cy)
    for (std::int64_t cx = range.x0; cx <= range.x1; ++cx)
      if (SlotOf(cx, cy, darkness) < 0) wanted.push_back({cx, cy, darkness, Gap(cx, cy)});
}

int ChunkPolicy::SlotFor(const Wanted& chunk) const {
  int worst = -1;
  // Starting from the chunk's own need, ties never give way: a slot as far from the window as the
  // chunk stays.
  Need worstNeed{0, chunk.gap};  // only a chunk needed less gives way
  for (int i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot.filled) return i;
    const Need need = NeedOf(slot);
    if (need > worstNeed) {
      worst = i;
      worstNeed = need;
    }
  }
  return worst;
}

void ChunkPolicy::Keep(const Wanted& chunk, int index) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  // The old chunk's entry goes first, so where_ never points at a slot now holding another chunk.
  if (slot.filled) where_.erase({slot.cx, slot.cy, slot.darkness});
  slot = {chunk.cx, chunk.cy, chunk.darkness, true, frame_};
  where_[{chunk.cx, chunk.cy, chunk.darkness}] = index;
}

bool ChunkPolicy::RenderBlockFrom(std::vector<Wanted>& wanted, std::size_t first, ChunkPlan& plan) {
  const Wanted seed = wanted[first];
  ChunkBlock block;
  block.x0 = seed.cx;
  block.y0 = seed.cy;
  block.darkness = seed.darkness;
  for (std::size_t i = first; i < wanted.size(); ++i) {
    Wanted& chunk = wanted[i];
    // Chunks outside the blockColumns_ by blockRows_ rectangle from the seed wait for a later
    // block.
    if (chunk.done || chunk.darkness != seed.darkness || chunk.cx < seed.cx ||
        chunk.cx >= seed.cx + blockColumns_ || chunk.cy < seed.cy || chunk.cy >= seed.cy + blockRows_)
      continue;
    // The chunks come nearest the window first, so none takes the slot of
    // one planned before it.
    const int slot = SlotFor(chunk);
    if (slot < 0) {
      // A seed without a slot adds no block; a later chunk without one is just left undone.
      if (i == first) return false;
      continue;
    }
    Keep(chunk, slot);
    chunk.done = true;
    block.copies.push_back({chunk.cx, chunk.cy, slot});
    // The block grows only as far as its chunks reach, so Render draws no wider than needed.
    block.columns = std::max(block.columns, static_cast<int>(chunk.cx - seed.cx) + 1);
    block.rows = std::max(block.rows, static_cast<int>(chunk.cy - seed.cy) + 1);
  }
  plan.blocks.push_back(std::move(block));
  return true;
}

std::size_t ChunkPolicy::RenderBlocks(std::vector<Wanted>& wanted, std::size_t blocks,
                                      ChunkPlan& plan) {
  std::size_t planned = 0;
  for (std::size_t i = 0; i < wanted.size() && blocks > 0; ++i) {
    if (wanted[i].done) continue;
    if (!RenderBlockFrom(wanted, i, plan)) break;
    planned += plan.blocks.back().copies.size();
    --blocks;
  }
  return planned;
}

ChunkPlan ChunkPolicy::Plan(const StaticView& view, const StaticView& next) {
  ++frame_;
  ChunkPlan plan;
  view_ = view;
  next_ = next;
  // Only the first plan after Forget can jump; later camera moves are handled chunk by chunk.
  const bool jump = fresh_ && (next.cameraX != view.cameraX || next.cameraY != view.cameraY);
  fresh_ = false;
  constexpr std::size_t kEvery = std::numeric_limits<std::size_t>::max();

  if (jump) {
    // The view is about to be left: the train's window is what the coming
    // frames show, so its chunks are judged and rendered from there.
    view_.cameraX = next.cameraX;
    view_.cameraY = next.cameraY;
    std::vector<Wanted> wanted;
    Want(Around(next.cameraX, next.cameraY), view.darkness, wanted);
    RenderBlocks(wanted, kEvery, plan);
    return plan;
  }

  const ChunkRange visible = Around(view.cameraX, view.cameraY);
  std::vector<Wanted> wanted;
  Want(visible, view.darkness, wanted);
  if (!wanted.empty()) {
    plan.missingInView = RenderBlocks(wanted, kEvery, plan);
    // Some chunk in view got no slot, so compose stays false.
    if (plan.missingInView < wanted.size()) return plan;  // no slot for some: drawn directly
  } else {
    // The window and the ring around it, at the darkness the fade steps to
    // next and at this one: nearest the window first, and at the same
    // distance the next darkness first.
    const ChunkRange around = Around(view.cameraX, view.cameraY, kAheadMargin);
    // Added first so the stable sort keeps the next darkness ahead at equal gap.
    if (next.darkness != view.darkness) Want(around, next.darkness, wanted);
    Want(around, view.darkness, wanted);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const Wanted& a, const Wanted& b) { return a.gap < b.gap; });
    RenderBlocks(wanted, kAheadBlocks, plan);
  }

  // Every visible chunk has a slot here, as the return above leaves otherwise; shown feeds
  // NeedOf's stale order.
  for (std::int64_t cy = visible.y0; cy <= visible.y1; ++cy)
    for (std::int64_t cx = visible.x0; cx <= visible.x1; ++cx)
      slots_[static_cast<std::size_t>(SlotOf(cx, cy, view.darkness))].shown = frame_;
  plan.compose = true;
  return plan;
}

}  // namespace platform::sdl_gl
