/*
 * Runs one map-item input through the game. It writes the input over one of the target's files,
 * fills every picture slot, then starts and drives a journey. It then draws a frame at the first
 * segment, area and object when there are any. Last, it empties the file again.
 */
#include "fuzz/map_items.h"

#include "fuzz/fuzz_support.h"
#include "game/game_state.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"

namespace fuzz {
namespace {

// Every picture slot holds a picture, and the slots spread over the three
// layers, so that each object the file names is drawn in some pass.
void FillPictureSlots() {
  // Slot 0 stays empty. The layer slot % 3 - 1 cycles 0, 1, -1 from slot 1 on, and sizes vary by
  // slot.
  for (std::int32_t slot = 1; slot < GameState::imageCount; ++slot) {
    auto picture = std::make_shared<platform::headless::HeadlessPicture>();
    picture->width = 8 + slot;
    picture->height = 6 + slot % 5;
    picture->handleX = picture->width / 2.0f;
    picture->handleY = picture->height / 2.0f;
    game.images[static_cast<std::size_t>(slot)] = picture;
    game.imageLayers[static_cast<std::size_t>(slot)] = slot % 3 - 1;
  }
}

template <class List, class Position>
void DrawAtFirst(const List& list, Position position) {
  if (list.begin() == list.end()) return;
  float x = 0.0f, y = 0.0f;
  position(**list.begin(), x, y);
  // Puts the item 400 to the right and 300 down from the window's top-left corner.
  DrawFrameAt(x - 400.0f, y - 300.0f);
}

}  // namespace

void RunMapItems(const std::vector<const char*>& files, const std::uint8_t* data,
                 std::size_t size) {
  const GameRun run;
  // The file is picked by the input length: with three files, a length of 10 picks the second.
  const char* file = files[size % files.size()];
  WriteFile(file, data, size);
  FillPictureSlots();
  if (StartJourney()) {
    Drive(run.backend, 20);
    DrawAtFirst(TSegment::list, [](const TSegment& s, float& x, float& y) {
      x = s.coord1->x, y = s.coord1->y;
    });
    DrawAtFirst(TPolygon::list, [](const TPolygon& p, float& x, float& y) {
      x = static_cast<float>(p.x), y = static_cast<float>(p.y);
    });
    DrawAtFirst(TObject::list, [](const TObject& o, float& x, float& y) {
      // An object without a position keeps (0, 0), so its frame is drawn at (-400, -300).
      if (o.coord) x = o.coord->x, y = o.coord->y;
    });
  }
  // Emptied so the next input starts with this file empty, as the game folder began.
  WriteFile(file, "");
}

}  // namespace fuzz
