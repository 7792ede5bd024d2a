// The static part of the driving screen kept between frames: the world cut
// into chunks of 128 by 128 units, each rendered for one darkness into a slot
// of one large texture, and the chunks in view composed from there in one
// draw. Chunks are rendered in blocks ahead of need: as they come near the
// window, and before the tunnel fade's next step at the darkness it steps to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_gl/renderer.h"

namespace platform::sdl_gl {

struct ChunkStats {
  bool lastFromChunks = false;     // the last static part was composed from chunks
  std::size_t lastPainted = 0;     // chunks rendered during the last static part
  std::size_t lastCaughtUp = 0;    // of them, chunks in view that were missing
  std::size_t painted = 0;         // chunks rendered in all
  std::size_t framesFromChunks = 0;
  std::size_t framesDirect = 0;
  std::size_t renewals = 0;  // times every chunk was let go (a new journey or drawing state)
  double lastPaintMs = 0.0;  // spent rendering chunks during the last static part
};

class ChunkCache {
 public:
  static constexpr int kChunk = 128;       // world units, and pixels, a side
  static constexpr int kTargetSide = 2048;  // the texture of the slots: 16 by 16 of them

  explicit ChunkCache(Renderer& renderer);
  ~ChunkCache();
  ChunkCache(const ChunkCache&) = delete;
  ChunkCache& operator=(const ChunkCache&) = delete;

  // Draws the static part for key.view from chunks (rendering any in view
  // that are missing, then a share of those due soon); false when the frame
  // must draw it itself. `windowBlank`: nothing was drawn since the window
  // was cleared.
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
    std::int64_t cameraX = 0, cameraY = 0;  // the camera it was drawn as seen from
  };
  struct Block {
    std::int64_t x0, y0;  // the top-left chunk
    int columns, rows;
    std::int32_t darkness;
  };
  struct Wanted {
    std::int64_t cx, cy;
    std::int32_t darkness;
    double due;          // frames until it may be needed in view
    bool done;           // rendered this frame (or no slot would take it)
  };
  // The chunk range a rectangle of the world overlaps.
  struct Range {
    std::int64_t x0, y0, x1, y1;
  };

  bool Ready();
  void WarmUp();
  bool SameGeneration(const StaticKey& key, const DrawState& entry);
  Range Around(const StaticView& view, int margin) const;
  int Find(std::int64_t cx, std::int64_t cy, std::int32_t darkness) const;
  bool AllIn(const Range& range, std::int32_t darkness) const;
  // Frames until the chunk may be needed in view (chunks of another darkness
  // than this one's and the next are due never, the oldest last).
  double Due(const Slot& slot) const;
  // A slot for a chunk due then, or -1 when every slot is due sooner.
  int SlotFor(double due);
  // Adds the chunks of the range missing at that darkness to `wanted_`.
  void Want(const Range& range, std::int32_t darkness);
  bool Wants(const Wanted& chunk, std::int64_t x0, std::int64_t y0, int columns, int rows) const;
  // Renders a block of at most `mostChunks` chunks holding wanted_[first]
  // and as many of the wanted chunks after it as it can, into their slots.
  void PaintBlockAround(std::size_t first, int mostChunks, const StaticPainter& paint);
  // Renders the block as seen from the camera (whose window must hold it)
  // and copies its chunks wanted from wanted_[first] on into their slots.
  void PaintBlock(const Block& block, std::int64_t cameraX, std::int64_t cameraY,
                  std::size_t first, const StaticPainter& paint);
  // Whether the chunk shows in this view what the view would show: each
  // camera-bound spot in it shows from both cameras or from neither.
  bool SeenAsFrom(const Slot& slot, const StaticView& view) const;
  // Renders again the chunks in view that show the spots otherwise; false
  // when some chunk cannot be drawn so.
  bool MatchCameraBound(const Range& visible, const StaticView& view, const StaticPainter& paint);
  void Compose(const StaticView& view, const Range& visible);
  void Forget();

  Renderer& renderer_;
  std::unique_ptr<Texture> target_;   // every slot
  std::unique_ptr<Texture> scratch_;  // one block of chunks, drawn into
  unsigned framebuffer_ = 0;          // around `scratch_`
  unsigned madeFor_ = 0;              // the scratch texture the framebuffer was made for
  int support_ = -1;         // -1 not yet known, 0 no render targets, 1 fine
  bool enabled_ = true;
  std::vector<Slot> slots_;
  std::map<std::tuple<std::int64_t, std::int64_t, std::int32_t>, int> where_;  // filled slots
  std::uint64_t frame_ = 0;

  // What every kept chunk was drawn under.
  bool haveGeneration_ = false;
  std::uint32_t journey_ = 0;
  DrawState entry_;

  // This frame's view and pace, for when chunks are due.
  StaticView view_;
  std::int32_t nextDarkness_ = 0;
  std::int32_t lastNow_ = 0;  // the clock at the last frame
  double period_ = 16.0;      // ms from frame to frame on the game's clock
  std::int32_t lastCameraX_ = 0, lastCameraY_ = 0;
  double speed_ = 0.0;         // units a frame the camera moves
  double framesToStep_ = 0.0;  // until the fade's next step
  std::vector<Wanted> wanted_;
  std::vector<const CameraBoundSpot*> bound_;  // this frame's, near the window
  ChunkStats stats_;
};

}  // namespace platform::sdl_gl
