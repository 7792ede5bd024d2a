#include "platform/sdl_gl/chunk_cache.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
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
// Chunks wanted at the next darkness count as this much farther away.
constexpr std::int64_t kNextBias = 64;
// A chunk kept for another darkness is worth less than any wanted one.
constexpr std::int64_t kStale = std::int64_t{1} << 40;

// Chunks rendered ahead in one frame, and the draw calls the frame may have
// made before one more is begun.
constexpr std::size_t kPaintsPerFrame = 2;
constexpr std::size_t kCallsBeforeAhead = 12;
// Chunks in view that may be missing and still be rendered in the frame that
// shows them; with more missing the frame draws the static part itself.
constexpr std::size_t kCatchUp = 2;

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
    scratch_ = std::make_unique<Texture>(kChunk, kChunk);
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
  return true;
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
  for (int i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.filled && slot.cx == cx && slot.cy == cy && slot.darkness == darkness) return i;
  }
  return -1;
}

std::int64_t ChunkCache::Score(const Slot& slot) const {
  const bool current = slot.darkness == view_.darkness;
  if (!current && slot.darkness != nextDarkness_) return kStale + static_cast<std::int64_t>(frame_ - slot.used);
  // How far the chunk lies from the window, on the farther axis.
  const std::int64_t left = slot.cx * kChunk, top = slot.cy * kChunk;
  const std::int64_t gapX = std::max<std::int64_t>(
      {0, left - (std::int64_t{view_.cameraX} + renderer_.Width()), view_.cameraX - (left + kChunk)});
  const std::int64_t gapY = std::max<std::int64_t>(
      {0, top - (std::int64_t{view_.cameraY} + renderer_.Height()), view_.cameraY - (top + kChunk)});
  return std::max(gapX, gapY) + (current ? 0 : kNextBias);
}

int ChunkCache::SlotFor(std::int64_t score) {
  int worst = -1;
  std::int64_t worstScore = score;
  for (int i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (!slot.filled) return i;
    const std::int64_t s = Score(slot);
    if (s > worstScore) {
      worst = i;
      worstScore = s;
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

void ChunkCache::Paint(int index, const Wanted& chunk, const StaticPainter& paint) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.cx = chunk.cx;
  slot.cy = chunk.cy;
  slot.darkness = chunk.darkness;
  slot.filled = true;
  slot.used = frame_;
  // Drawn at the corner of a framebuffer of its own, as the window is: the
  // GPU's interpolation rounds by the distance from that corner, so a chunk
  // drawn far into the big texture would come out a level off here and there.
  renderer_.DrawInto(RenderTarget{framebuffer_, kChunk, kChunk, 0.0f, 0.0f});
  renderer_.Clear();
  // Seen from the chunk's corner, the chunk is the top-left of the window.
  paint({static_cast<std::int32_t>(chunk.cx * kChunk), static_cast<std::int32_t>(chunk.cy * kChunk),
         chunk.darkness});
  renderer_.Flush();
  glBindTexture(GL_TEXTURE_2D, renderer_.Prepare(*target_));
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, (index % kSlotsPerRow) * kChunk,
                      (index / kSlotsPerRow) * kChunk, 0, 0, kChunk, kChunk);
  renderer_.ForgetState();
  renderer_.DrawIntoWindow();
  ++stats_.painted;
  ++stats_.lastPainted;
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
  const StaticView& view = key.view;
  // Turned lines and polygons turn about the window's corner, and a frame
  // drawn into before would show through a translucent background.
  if (!enabled_ || !windowBlank || !key.sameFromEveryCamera || entry.rotation != 0.0f ||
      std::llabs(view.cameraX) > kCameraLimit || std::llabs(view.cameraY) > kCameraLimit ||
      !Ready()) {
    ++stats_.framesDirect;
    return false;
  }
  if (!SameGeneration(key, entry)) Forget();
  ++frame_;
  view_ = view;
  nextDarkness_ = key.nextDarkness;

  const Range visible = Around(view, 0);
  wanted_.clear();
  for (std::int64_t cy = visible.y0; cy <= visible.y1; ++cy)
    for (std::int64_t cx = visible.x0; cx <= visible.x1; ++cx)
      if (Find(cx, cy, view.darkness) < 0) wanted_.push_back({cx, cy, view.darkness, 0});

  const bool catchUp = wanted_.size() <= kCatchUp;
  std::size_t paints = 0;
  for (const Wanted& chunk : wanted_) {
    if (!catchUp && paints == kPaintsPerFrame) break;
    const int slot = SlotFor(chunk.score);
    if (slot < 0) break;
    Paint(slot, chunk, paint);
    ++paints;
  }
  if (!catchUp || !AllIn(visible, view.darkness)) {
    ++stats_.framesDirect;
    return false;
  }

  // Ahead: the ring around the window, and the window at the next darkness.
  wanted_.clear();
  auto want = [&](const Range& range, std::int32_t darkness) {
    for (std::int64_t cy = range.y0; cy <= range.y1; ++cy)
      for (std::int64_t cx = range.x0; cx <= range.x1; ++cx) {
        if (Find(cx, cy, darkness) >= 0) continue;
        Slot probe;
        probe.cx = cx;
        probe.cy = cy;
        probe.darkness = darkness;
        wanted_.push_back({cx, cy, darkness, Score(probe)});
      }
  };
  want(Around(view, kAheadMargin), view.darkness);
  if (key.nextDarkness != view.darkness) want(Around(view, kNextMargin), key.nextDarkness);
  std::sort(wanted_.begin(), wanted_.end(),
            [](const Wanted& a, const Wanted& b) { return a.score < b.score; });
  for (const Wanted& chunk : wanted_) {
    if (paints >= kPaintsPerFrame || renderer_.DrawCallsThisFrame() > kCallsBeforeAhead) break;
    const int slot = SlotFor(chunk.score);
    if (slot < 0) break;
    Paint(slot, chunk, paint);
    ++paints;
  }

  Compose(view, visible);
  stats_.lastFromChunks = true;
  ++stats_.framesFromChunks;
  return true;
}

}  // namespace platform::sdl_gl
