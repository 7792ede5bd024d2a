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

constexpr int kTargetSide = 2048;  // the slots' texture, 16 by 16 chunks
constexpr int kSlotsPerRow = kTargetSide / ChunkCache::kChunk;
static_assert(kSlotsPerRow * kSlotsPerRow == ChunkPolicy::kSlots);

// Cameras this far inside the 32-bit range keep every chunk origin in range.
constexpr std::int64_t kCameraLimit = std::numeric_limits<std::int32_t>::max() - 4096;

bool HasRenderTargets() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::atoi(version) >= 3) return true;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

}  // namespace

ChunkCache::ChunkCache(Renderer& renderer) : renderer_(renderer) {}

ChunkCache::~ChunkCache() = default;

void ChunkCache::Release() {
  if (framebuffer_ != 0 && renderer_.Active()) {
    const GLuint name = framebuffer_;
    glDeleteFramebuffers(1, &name);
  }
  framebuffer_ = 0;
  madeFor_ = 0;
  target_.reset();
  scratch_.reset();
  policy_.reset();
  support_ = -1;
  haveGeneration_ = false;
}

bool ChunkCache::Ready() {
  if (!renderer_.Active()) return false;
  if (support_ < 0) support_ = HasRenderTargets() ? 1 : 0;
  if (support_ == 0) return false;
  if (!target_) {
    policy_ = std::make_unique<ChunkPolicy>(renderer_.Width(), renderer_.Height());
    target_ = std::make_unique<Texture>(kTargetSide, kTargetSide);
    // The largest block that fits in the window.
    scratch_ = std::make_unique<Texture>(renderer_.Width() / kChunk * kChunk,
                                         renderer_.Height() / kChunk * kChunk);
  }
  const unsigned targetName = renderer_.Prepare(*target_);
  const unsigned scratchName = renderer_.Prepare(*scratch_);
  if (scratchName == madeFor_ && framebuffer_ != 0) return true;

  // New textures (or a new context): a new framebuffer around the scratch.
  policy_->Forget();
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

void ChunkCache::Render(const ChunkBlock& block, const StaticPainter& paint) {
  const auto start = std::chrono::steady_clock::now();
  const int width = block.columns * kChunk, height = block.rows * kChunk;
  renderer_.DrawInto(RenderTarget{framebuffer_, width, height, 0.0f, 0.0f});
  renderer_.Clear();
  // Seen from the block's corner, the block is the top-left of the window.
  paint({static_cast<std::int32_t>(block.x0 * kChunk), static_cast<std::int32_t>(block.y0 * kChunk),
         block.darkness, 0, 0, width, height});
  renderer_.Flush();
  // The block's rows run up from its GL corner, as the window's do.
  glBindTexture(GL_TEXTURE_2D, renderer_.Prepare(*target_));
  for (const ChunkBlock::Copy& copy : block.copies) {
    const int column = static_cast<int>(copy.cx - block.x0);
    const int row = static_cast<int>(copy.cy - block.y0);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, (copy.slot % kSlotsPerRow) * kChunk,
                        (copy.slot / kSlotsPerRow) * kChunk, column * kChunk,
                        height - (row + 1) * kChunk, kChunk, kChunk);
  }
  renderer_.ForgetState();  // the texture bound behind the renderer's back
  renderer_.DrawIntoWindow();
  stats_.lastPainted += block.copies.size();
  stats_.lastPaintMs +=
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ChunkCache::Compose(const StaticView& view) {
  const ChunkRange visible = policy_->Around(view.cameraX, view.cameraY);
  const std::size_t count =
      static_cast<std::size_t>((visible.x1 - visible.x0 + 1) * (visible.y1 - visible.y0 + 1));
  Vertex* v = renderer_.Reserve(target_.get(), Primitive::Triangles, BlendMode::Solid, 6 * count);
  for (std::int64_t cy = visible.y0; cy <= visible.y1; ++cy) {
    for (std::int64_t cx = visible.x0; cx <= visible.x1; ++cx) {
      const int index = policy_->SlotOf(cx, cy, view.darkness);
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
  auto inRange = [](const StaticView& v) {
    return std::llabs(v.cameraX) <= kCameraLimit && std::llabs(v.cameraY) <= kCameraLimit;
  };
  // Turned lines and polygons turn about the window's corner, and a frame
  // drawn into before would show through a translucent background.
  // Made ready in the first frame of the driving screen, whether it can be
  // kept yet or not.
  if (!enabled_ || !Ready() || !windowBlank || !key.keepable || entry.rotation != 0.0f ||
      !inRange(view) || !inRange(key.next))
    return false;
  if (!SameGeneration(key, entry)) policy_->Forget();
  const ChunkPlan plan = policy_->Plan(view, key.next);
  for (const ChunkBlock& block : plan.blocks) Render(block, paint);
  stats_.lastCaughtUp = plan.missingInView;
  if (!plan.compose) return false;
  Compose(view);
  stats_.lastFromChunks = true;
  return true;
}

}  // namespace platform::sdl_gl
