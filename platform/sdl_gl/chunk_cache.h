// The static part of the driving screen kept between frames: the world cut
// into chunks of 256 by 256 units, each rendered for one darkness into a slot
// of one large render target, and the chunks in view composed from there in
// one draw. Chunks are rendered a few a frame as they come near the window,
// and ahead of the tunnel fade's next step at the darkness it steps to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct ChunkStats {
  bool lastFromChunks = false;     // the last static part was composed from chunks
  std::size_t lastPainted = 0;     // chunks rendered during the last static part
  std::size_t painted = 0;         // chunks rendered in all
  std::size_t framesFromChunks = 0;
  std::size_t framesDirect = 0;
};

class ChunkCache {
 public:
  static constexpr int kChunk = 256;       // world units, and pixels, a side
  static constexpr int kTargetSide = 2048;  // the render target: 8 by 8 slots

  explicit ChunkCache(Renderer& renderer);
  ~ChunkCache();
  ChunkCache(const ChunkCache&) = delete;
  ChunkCache& operator=(const ChunkCache&) = delete;

  // Draws the static part for key.view from chunks when every chunk in view
  // can be had this frame, rendering within the frame's share those missing
  // and those needed soon; false when the frame must draw it itself.
  // `windowBlank`: nothing was drawn since the window was cleared.
  bool Show(const StaticKey& key, const DrawState& entry, const StaticPainter& paint,
            bool windowBlank);
  // Lets go of the GL objects while the context still exists.
  void Release();
  void SetEnabled(bool on);
  const ChunkStats& Stats() const { return stats_; }

 private:
  struct Slot {
    std::int64_t cx = 0, cy = 0;  // chunk indices: world position / kChunk
    std::int32_t darkness = 0;
    bool filled = false;
    std::uint64_t used = 0;  // the frame it was last composed in
  };
  struct Wanted {
    std::int64_t cx, cy;
    std::int32_t darkness;
    std::int64_t score;  // lower is wanted sooner
  };
  // The chunk range a rectangle of the world overlaps.
  struct Range {
    std::int64_t x0, y0, x1, y1;
  };

  bool Ready();
  bool SameGeneration(const StaticKey& key, const DrawState& entry);
  Range Around(const StaticView& view, int margin) const;
  int Find(std::int64_t cx, std::int64_t cy, std::int32_t darkness) const;
  bool AllIn(const Range& range, std::int32_t darkness) const;
  std::int64_t Score(const Slot& slot) const;
  // A slot for a chunk of this score, or -1 when every slot is worth more.
  int SlotFor(std::int64_t score);
  void Paint(int slot, const Wanted& chunk, const StaticPainter& paint);
  void Compose(const StaticView& view, const Range& visible);
  void Forget();

  Renderer& renderer_;
  std::unique_ptr<Texture> target_;   // every slot
  std::unique_ptr<Texture> scratch_;  // one chunk, drawn into
  unsigned framebuffer_ = 0;          // around `scratch_`
  unsigned madeFor_ = 0;              // the scratch texture the framebuffer was made for
  int support_ = -1;         // -1 not yet known, 0 no render targets, 1 fine
  bool enabled_ = true;
  std::vector<Slot> slots_;
  std::uint64_t frame_ = 0;

  // What every kept chunk was drawn under.
  bool haveGeneration_ = false;
  std::uint32_t journey_ = 0;
  DrawState entry_;

  // This frame's view, for scoring slots.
  StaticView view_;
  std::int32_t nextDarkness_ = 0;
  std::vector<Wanted> wanted_;
  ChunkStats stats_;
};

}  // namespace platform::sdl_gl
