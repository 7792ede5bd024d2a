// The static part of the driving screen kept between frames: chunks of the
// world rendered into the slots of one large texture, as ChunkPolicy plans
// them, and the chunks in view composed from there in one draw.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/platform.h"
#include "platform/sdl_gl/chunk_policy.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

// What the last static part took, for tests and measuring runs.
struct ChunkStats {
  bool lastFromChunks = false;  // it was composed from chunks
  std::size_t lastPainted = 0;  // chunks rendered while it was drawn
  std::size_t lastCaughtUp = 0;  // of them, chunks in view that were missing
  double lastPaintMs = 0.0;     // spent rendering them
};

class ChunkCache {
 public:
  static constexpr int kChunk = ChunkPolicy::kChunk;

  explicit ChunkCache(Renderer& renderer);
  ~ChunkCache();
  ChunkCache(const ChunkCache&) = delete;
  ChunkCache& operator=(const ChunkCache&) = delete;

  // Draws the static part for key.view from chunks, rendering what the
  // policy plans; false when the frame must draw it itself. `windowBlank`:
  // nothing was drawn since the window was cleared.
  bool Show(const StaticKey& key, const DrawState& entry, const StaticPainter& paint,
            bool windowBlank);
  // Lets go of the GL objects while the context still exists.
  void Release();
  void SetEnabled(bool on) { enabled_ = on; }
  const ChunkStats& Stats() const { return stats_; }

 private:
  bool Ready();
  void WarmUp();
  bool SameGeneration(const StaticKey& key, const DrawState& entry);
  // Renders the block as seen from a camera at its top-left corner and
  // copies its chunks into their slots.
  void Render(const ChunkBlock& block, const StaticPainter& paint);
  void Compose(const StaticView& view);

  Renderer& renderer_;
  std::unique_ptr<ChunkPolicy> policy_;  // made for the window's size
  std::unique_ptr<Texture> target_;      // every slot
  std::unique_ptr<Texture> scratch_;     // one block of chunks, drawn into
  unsigned framebuffer_ = 0;             // around `scratch_`
  unsigned madeFor_ = 0;                 // the scratch texture the framebuffer was made for
  int support_ = -1;                     // -1 not yet known, 0 no render targets, 1 fine
  bool enabled_ = true;

  // What every kept chunk was drawn under.
  bool haveGeneration_ = false;
  std::uint32_t journey_ = 0;
  DrawState entry_;
  ChunkStats stats_;
};

}  // namespace platform::sdl_gl
