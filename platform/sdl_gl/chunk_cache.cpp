#include "platform/sdl_gl/chunk_cache.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::sdl_gl {
namespace {

constexpr int kSlotsPerRow = ChunkCache::kTargetSide / ChunkCache::kChunk;
constexpr int kSlots = kSlotsPerRow * kSlotsPerRow;

// Chunks this near the window, in world units, are rendered ahead at the
// darkness in force, and these near it at the darkness the fade steps to
// next; a fade's step comes at least 214 ms after the one before.
constexpr int kAheadMargin = 128;
constexpr int kNextMargin = 64;
// A chunk kept for another darkness is worth less than any wanted one.
constexpr double kStale = 1e12;
// Frames until a chunk is due count the camera as moving at least this fast
// (units a frame), so a standing camera still gets its ring in time.
constexpr double kSlowest = 0.05;

// Chunks are rendered a block at a time, in one drawing of the static part
// for a camera at the block's corner: a block fits in the window, so every
// tile that can reach it is drawn. Chunks in view that are missing are all
// rendered in the frame that shows them. Ahead of need, a frame renders at
// least kQuietChunks chunks, and as many more as keep every wanted chunk
// ahead of the frame it may be needed in (from the camera's pace and the
// frames left until the fade's next step), while the frame has made at most
// kCallsBeforeAhead draw calls.
constexpr int kBlockColumns = 6;
constexpr int kBlockRows = 4;
constexpr int kQuietChunks = 2;
constexpr std::size_t kCallsBeforeAhead = 12;

// Cameras this far inside the 32-bit range keep every chunk origin in range.
constexpr std::int64_t kCameraLimit = std::numeric_limits<std::int32_t>::max() - 4096;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

bool HasRenderTargets() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::atoi(version) >= 3) return true;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

}  // namespace

ChunkCache::ChunkCache(Renderer& renderer) : renderer_(renderer), slots_(kSlots) {}

ChunkCache::~ChunkCache() = default;

void ChunkCache::SetEnabled(bool on) { enabled_ = on; }

void ChunkCache::Forget() {
  for (Slot& slot : slots_) slot.filled = false;
  where_.clear();
}

void ChunkCache::Release() {
  if (framebuffer_ != 0 && renderer_.Active()) {
    const GLuint name = framebuffer_;
    glDeleteFramebuffers(1, &name);
  }
  framebuffer_ = 0;
  madeFor_ = 0;
  target_.reset();
  scratch_.reset();
  support_ = -1;
  haveGeneration_ = false;
  Forget();
}

bool ChunkCache::Ready() {
  if (!renderer_.Active()) return false;
  if (support_ < 0) support_ = HasRenderTargets() ? 1 : 0;
  if (support_ == 0) return false;
  if (!target_) {
    target_ = std::make_unique<Texture>(kTargetSide, kTargetSide);
    scratch_ = std::make_unique<Texture>(kBlockColumns * kChunk, kBlockRows * kChunk);
  }
  const unsigned targetName = renderer_.Prepare(*target_);
  const unsigned scratchName = renderer_.Prepare(*scratch_);
  if (scratchName == madeFor_ && framebuffer_ != 0) return true;

  // New textures (or a new context): a new framebuffer around the scratch.
  Forget();
  glBindTexture(GL_TEXTURE_2D, targetName);
  // Chunks are composed pixel for pixel.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (framebuffer_ == 0) {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    framebuffer_ = name;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scratchName, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  renderer_.ForgetState();  // the binding and the framebuffer are the renderer's again
  if (!complete) {
    support_ = 0;
    return false;
  }
  madeFor_ = scratchName;
  WarmUp();
  return true;
}

void ChunkCache::WarmUp() {
  // The GPU makes its code for drawing into a framebuffer of this kind at
  // the first draw there: a translucent quad now, in the frame the
  // framebuffer is made, not in the one that first renders chunks.
  renderer_.DrawInto(RenderTarget{framebuffer_, kChunk, kChunk, 0.0f, 0.0f});
  renderer_.Clear();
  Vertex* v = renderer_.ReservePlain(Primitive::Triangles, BlendMode::Alpha, 6, Rgba{0, 0, 0, 0});
  const float xs[6] = {0, kChunk, kChunk, 0, kChunk, 0}, ys[6] = {0, 0, kChunk, 0, kChunk, kChunk};
  for (int i = 0; i < 6; ++i) v[i].x = xs[i], v[i].y = ys[i];
  renderer_.Flush();
  renderer_.DrawIntoWindow();
}

bool ChunkCache::SameGeneration(const StaticKey& key, const DrawState& entry) {
  // The rotation is 0 here; the font draws nothing in the static part.
  const bool same = haveGeneration_ && journey_ == key.journey && entry_.red == entry.red &&
                    entry_.green == entry.green && entry_.blue == entry.blue &&
                    entry_.alpha == entry.alpha && entry_.blend == entry.blend;
  haveGeneration_ = true;
  journey_ = key.journey;
  entry_ = entry;
  return same;
}

ChunkCache::Range ChunkCache::Around(const StaticView& view, int margin) const {
  const std::int64_t left = std::int64_t{view.cameraX} - margin;
  const std::int64_t top = std::int64_t{view.cameraY} - margin;
  const std::int64_t right = std::int64_t{view.cameraX} + renderer_.Width() - 1 + margin;
  const std::int64_t bottom = std::int64_t{view.cameraY} + renderer_.Height() - 1 + margin;
  return {FloorDiv(left, kChunk), FloorDiv(top, kChunk), FloorDiv(right, kChunk),
          FloorDiv(bottom, kChunk)};
}

int ChunkCache::Find(std::int64_t cx, std::int64_t cy, std::int32_t darkness) const {
  const auto it = where_.find({cx, cy, darkness});
  return it == where_.end() ? -1 : it->second;
}

double ChunkCache::Due(const Slot& slot) const {
  const bool current = slot.darkness == view_.darkness;
  if (!current && slot.darkness != nextDarkness_) return kStale + static_cast<double>(frame_ - slot.used);
  // How far the chunk lies from the window, on the farther axis, and so in
  // how many frames the camera at its pace can bring it into view.
  const std::int64_t left = slot.cx * kChunk, top = slot.cy * kChunk;
  const std::int64_t gapX = std::max<std::int64_t>(
      {0, left - (std::int64_t{view_.cameraX} + renderer_.Width()), view_.cameraX - (left + kChunk)});
  const std::int64_t gapY = std::max<std::int64_t>(
      {0, top - (std::int64_t{view_.cameraY} + renderer_.Height()), view_.cameraY - (top + kChunk)});
  const double frames = static_cast<double>(std::max(gapX, gapY)) / std::max(speed_, kSlowest);
  return current ? frames : framesToStep_ + frames;
}

int ChunkCache::SlotFor(double due) {
  int worst = -1;
  double worstDue = due;
  for (int i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot.filled) return i;
    const double d = Due(slot);
    if (d > worstDue) {
      worst = i;
      worstDue = d;
    }
  }
  return worst;
}

bool ChunkCache::AllIn(const Range& range, std::int32_t darkness) const {
  for (std::int64_t cy = range.y0; cy <= range.y1; ++cy)
    for (std::int64_t cx = range.x0; cx <= range.x1; ++cx)
      if (Find(cx, cy, darkness) < 0) return false;
  return true;
}

bool ChunkCache::Wants(const Wanted& chunk, std::int64_t x0, std::int64_t y0, int columns,
                       int rows) const {
  return chunk.cx >= x0 && chunk.cx < x0 + columns && chunk.cy >= y0 && chunk.cy < y0 + rows;
}

void ChunkCache::PaintBlockAround(std::size_t first, int mostChunks, const StaticPainter& paint) {
  // The block, of any size up to the largest, that holds the most of the
  // wanted chunks at the first one's darkness, the first one among them.
  const Wanted& seed = wanted_[first];
  std::int64_t bestX = seed.cx, bestY = seed.cy;
  int bestColumns = 1, bestRows = 1, bestCount = 0;
  for (int rows = 1; rows <= kBlockRows; ++rows) {
    for (int columns = 1; columns <= kBlockColumns; ++columns) {
      if (columns * rows > mostChunks) continue;
      for (std::int64_t y0 = seed.cy - rows + 1; y0 <= seed.cy; ++y0) {
        for (std::int64_t x0 = seed.cx - columns + 1; x0 <= seed.cx; ++x0) {
          int count = 0;
          for (std::size_t i = first; i < wanted_.size(); ++i)
            count += !wanted_[i].done && wanted_[i].darkness == seed.darkness &&
                     Wants(wanted_[i], x0, y0, columns, rows);
          if (count > bestCount || (count == bestCount && columns * rows < bestColumns * bestRows)) {
            bestX = x0, bestY = y0, bestColumns = columns, bestRows = rows, bestCount = count;
          }
        }
      }
    }
  }

  // Seen from the block's corner, the block is the top-left of the window.
  PaintBlock({bestX, bestY, bestColumns, bestRows, seed.darkness}, bestX * kChunk, bestY * kChunk,
             first, paint);
}

void ChunkCache::PaintBlock(const Block& block, std::int64_t cameraX, std::int64_t cameraY,
                            std::size_t first, const StaticPainter& paint) {
  const auto start = std::chrono::steady_clock::now();
  const int width = block.columns * kChunk, height = block.rows * kChunk;
  renderer_.DrawInto(RenderTarget{framebuffer_, width, height,
                                  static_cast<float>(block.x0 * kChunk - cameraX),
                                  static_cast<float>(block.y0 * kChunk - cameraY)});
  renderer_.Clear();
  paint({static_cast<std::int32_t>(cameraX), static_cast<std::int32_t>(cameraY), block.darkness,
         static_cast<std::int32_t>(block.x0 * kChunk - cameraX),
         static_cast<std::int32_t>(block.y0 * kChunk - cameraY), width, height});
  renderer_.Flush();
  // Each wanted chunk of the block into its slot. The block's rows run up
  // from its GL corner, as the window's do.
  glBindTexture(GL_TEXTURE_2D, renderer_.Prepare(*target_));
  for (std::size_t i = first; i < wanted_.size(); ++i) {
    Wanted& chunk = wanted_[i];
    if (chunk.done || chunk.darkness != block.darkness ||
        !Wants(chunk, block.x0, block.y0, block.columns, block.rows))
      continue;
    chunk.done = true;
    int index = Find(chunk.cx, chunk.cy, chunk.darkness);  // rendered again from elsewhere
    if (index < 0) index = SlotFor(chunk.due);
    if (index < 0) continue;
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.filled) where_.erase({slot.cx, slot.cy, slot.darkness});
    slot = {chunk.cx, chunk.cy, chunk.darkness, true, frame_, cameraX, cameraY};
    where_[{chunk.cx, chunk.cy, chunk.darkness}] = index;
    const int column = static_cast<int>(chunk.cx - block.x0);
    const int row = static_cast<int>(chunk.cy - block.y0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, (index % kSlotsPerRow) * kChunk,
                        (index / kSlotsPerRow) * kChunk, column * kChunk,
                        height - (row + 1) * kChunk, kChunk, kChunk);
    ++stats_.painted;
    ++stats_.lastPainted;
  }
  renderer_.ForgetState();  // the texture bound behind the renderer's back
  renderer_.DrawIntoWindow();
  stats_.lastPaintMs +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool ChunkCache::SeenAsFrom(const Slot& slot, const StaticView& view) const {
  // The part of the chunk in the window.
  const float left = static_cast<float>(std::max(slot.cx * kChunk, std::int64_t{view.cameraX}));
  const float top = static_cast<float>(std::max(slot.cy * kChunk, std::int64_t{view.cameraY}));
  const float right = static_cast<float>(
      std::min((slot.cx + 1) * kChunk, std::int64_t{view.cameraX} + renderer_.Width()));
  const float bottom = static_cast<float>(
      std::min((slot.cy + 1) * kChunk, std::int64_t{view.cameraY} + renderer_.Height()));
  auto from = [](const CameraBoundSpot& s, std::int64_t x, std::int64_t y) {
    return x >= s.fromLeft && x <= s.fromRight && y >= s.fromTop && y <= s.fromBottom;
  };
  for (const CameraBoundSpot* spot : bound_) {
    if (spot->right < left || spot->left > right || spot->bottom < top || spot->top > bottom)
      continue;
    if (from(*spot, view.cameraX, view.cameraY) != from(*spot, slot.cameraX, slot.cameraY))
      return false;
  }
  return true;
}

bool ChunkCache::MatchCameraBound(const Range& visible, const StaticView& view,
                                  const StaticPainter& paint) {
  for (std::int64_t cy = visible.y0; cy <= visible.y1; ++cy) {
    for (std::int64_t cx = visible.x0; cx <= visible.x1; ++cx) {
      const Slot& slot = slots_[static_cast<std::size_t>(Find(cx, cy, view.darkness))];
      if (bound_.empty() || SeenAsFrom(slot, view)) continue;
      // Rendered again from the camera nearest this one that holds the chunk
      // in its window; if even that one sees the spots otherwise, the frame
      // is drawn as it comes.
      const std::int64_t x = std::clamp<std::int64_t>(view.cameraX, cx * kChunk + kChunk - renderer_.Width(), cx * kChunk);
      const std::int64_t y = std::clamp<std::int64_t>(view.cameraY, cy * kChunk + kChunk - renderer_.Height(), cy * kChunk);
      Slot probe = slot;
      probe.cameraX = x;
      probe.cameraY = y;
      if (!SeenAsFrom(probe, view)) return false;
      wanted_.clear();
      wanted_.push_back({cx, cy, view.darkness, 0, false});
      PaintBlock({cx, cy, 1, 1, view.darkness}, x, y, 0, paint);
    }
  }
  return true;
}

void ChunkCache::Compose(const StaticView& view, const Range& visible) {
  const std::size_t count =
      static_cast<std::size_t>((visible.x1 - visible.x0 + 1) * (visible.y1 - visible.y0 + 1));
  Vertex* v = renderer_.Reserve(target_.get(), Primitive::Triangles, BlendMode::Solid, 6 * count);
  for (std::int64_t cy = visible.y0; cy <= visible.y1; ++cy) {
    for (std::int64_t cx = visible.x0; cx <= visible.x1; ++cx) {
      const int index = Find(cx, cy, view.darkness);
      Slot& slot = slots_[static_cast<std::size_t>(index)];
      slot.used = frame_;
      const float left = static_cast<float>(cx * kChunk - view.cameraX);
      const float top = static_cast<float>(cy * kChunk - view.cameraY);
      const float right = left + kChunk, bottom = top + kChunk;
      // In texels. The slot's rows run up from its GL corner: its top row is its last.
      const float u0 = static_cast<float>((index % kSlotsPerRow) * kChunk);
      const float v1 = static_cast<float>((index / kSlotsPerRow) * kChunk);
      const float u1 = u0 + kChunk, v0 = v1 + kChunk;
      const Vertex corners[4] = {{left, top, u0, v0, 255, 255, 255, 255},
                                 {right, top, u1, v0, 255, 255, 255, 255},
                                 {right, bottom, u1, v1, 255, 255, 255, 255},
                                 {left, bottom, u0, v1, 255, 255, 255, 255}};
      for (int k : {0, 1, 2, 0, 2, 3}) *v++ = corners[k];
    }
  }
}

bool ChunkCache::Show(const StaticKey& key, const DrawState& entry, const StaticPainter& paint,
                      bool windowBlank) {
  stats_.lastFromChunks = false;
  stats_.lastPainted = 0;
  stats_.lastCaughtUp = 0;
  stats_.lastPaintMs = 0.0;
  const StaticView& view = key.view;
  // Turned lines and polygons turn about the window's corner, and a frame
  // drawn into before would show through a translucent background.
  // Made ready in the first frame of the driving screen, whether it can be
  // kept yet or not.
  if (!enabled_ || !Ready() || !windowBlank || !key.keepable || entry.rotation != 0.0f ||
      std::llabs(view.cameraX) > kCameraLimit || std::llabs(view.cameraY) > kCameraLimit) {
    ++stats_.framesDirect;
    return false;
  }
  if (!SameGeneration(key, entry)) {
    Forget();
    ++stats_.renewals;
  }
  ++frame_;
  view_ = view;
  nextDarkness_ = key.nextDarkness;
  // The frame period on the game's clock and the camera's pace, smoothed, for
  // when chunks will be due.
  const std::int32_t step = static_cast<std::int32_t>(static_cast<std::uint32_t>(key.now) -
                                                      static_cast<std::uint32_t>(lastNow_));
  if (step > 0 && step < 1000) period_ += (step - period_) * 0.2;
  lastNow_ = key.now;
  const double moved = static_cast<double>(std::max(std::llabs(std::int64_t{view.cameraX} - lastCameraX_),
                                                    std::llabs(std::int64_t{view.cameraY} - lastCameraY_)));
  if (moved < kChunk) speed_ += (moved - speed_) * 0.2;
  lastCameraX_ = view.cameraX;
  lastCameraY_ = view.cameraY;
  const double toStep = static_cast<std::int32_t>(static_cast<std::uint32_t>(key.nextDarknessAt) -
                                                  static_cast<std::uint32_t>(key.now));
  framesToStep_ = std::max(0.0, toStep / std::max(period_, 1.0));
  // The camera-bound spots that reach into the chunks in view.
  bound_.clear();
  if (key.cameraBound) {
    const float left = static_cast<float>(FloorDiv(view.cameraX, kChunk) * kChunk);
    const float top = static_cast<float>(FloorDiv(view.cameraY, kChunk) * kChunk);
    const float right = static_cast<float>(view.cameraX) + renderer_.Width() + kChunk;
    const float bottom = static_cast<float>(view.cameraY) + renderer_.Height() + kChunk;
    for (const CameraBoundSpot& spot : *key.cameraBound)
      if (spot.right >= left && spot.left <= right && spot.bottom >= top && spot.top <= bottom)
        bound_.push_back(&spot);
  }

  // Whatever is missing in view, now.
  const Range visible = Around(view, 0);
  wanted_.clear();
  Want(visible, view.darkness);
  for (std::size_t i = 0; i < wanted_.size(); ++i)
    if (!wanted_[i].done) PaintBlockAround(i, kBlockColumns * kBlockRows, paint);
  stats_.lastCaughtUp = stats_.lastPainted;
  if (!AllIn(visible, view.darkness) || !MatchCameraBound(visible, view, paint)) {
    ++stats_.framesDirect;  // no slot was free for them, or they show otherwise from here
    return false;
  }

  // Ahead, when nothing in view had to be rendered: the ring around the
  // window, and the window at the darkness the fade steps to next, soonest
  // due first, as many a frame as keeps each one ahead of its time.
  if (stats_.lastPainted == 0 && renderer_.DrawCallsThisFrame() <= kCallsBeforeAhead) {
    wanted_.clear();
    Want(Around(view, kAheadMargin), view.darkness);
    if (key.nextDarkness != view.darkness) Want(Around(view, kNextMargin), key.nextDarkness);
    std::sort(wanted_.begin(), wanted_.end(),
              [](const Wanted& a, const Wanted& b) { return a.due < b.due; });
    double rate = kQuietChunks;
    for (std::size_t i = 0; i < wanted_.size(); ++i)
      rate = std::max(rate, static_cast<double>(i + 1) / std::max(1.0, wanted_[i].due));
    const std::size_t chunks = std::min(static_cast<std::size_t>(std::ceil(rate)), wanted_.size());
    // The soonest may lie apart (new chunks on two sides): a block for each.
    for (std::size_t i = 0; i < wanted_.size() && stats_.lastPainted < chunks; ++i) {
      if (wanted_[i].done) continue;
      if (SlotFor(wanted_[i].due) < 0) break;
      PaintBlockAround(i, static_cast<int>(chunks - stats_.lastPainted), paint);
    }
  }

  Compose(view, visible);
  stats_.lastFromChunks = true;
  ++stats_.framesFromChunks;
  return true;
}

void ChunkCache::Want(const Range& range, std::int32_t darkness) {
  for (std::int64_t cy = range.y0; cy <= range.y1; ++cy) {
    for (std::int64_t cx = range.x0; cx <= range.x1; ++cx) {
      if (Find(cx, cy, darkness) >= 0) continue;
      Slot probe;
      probe.cx = cx;
      probe.cy = cy;
      probe.darkness = darkness;
      wanted_.push_back({cx, cy, darkness, Due(probe), false});
    }
  }
}

}  // namespace platform::sdl_gl
