// The picture index (Images/imageIndex.txt): its pictures are loaded from a
// folder that holds one small picture under each name the shipped index
// uses, then a journey draws an object of every slot.
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/game_state.h"
#include "game/world/object.h"
#include "tools/common/picture_slots.h"

namespace {

void WriteOnce() {
  static bool written = false;
  if (written) return;
  written = true;
  for (int slot = 1; slot < gen::kSlotCount; ++slot) {
    const std::vector<std::uint8_t> png = platform::headless::FakePng(6 + slot, 4 + slot % 7);
    fuzz::WriteFile(std::string("Images/") + gen::kSlots[slot].file, png.data(), png.size());
  }
  // One object of each slot along the start of the line, all in view.
  std::string objects = "x\ty\tpicture\trotation\n";
  for (int slot = 0; slot <= GameState::imageCount; ++slot)
    objects += std::to_string(100100 + 12 * slot) + "\t" + std::to_string(100010 - slot % 4 * 9) +
               "\t" + std::to_string(slot) + "\t" + std::to_string(slot * 37 % 360) + "\n";
  fuzz::WriteFile("objects.txt", objects);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::GameRun run;
  WriteOnce();
  fuzz::WriteFile("Images/imageIndex.txt", data, size);
  platform::SetHandleCentring(true);
  try {
    LoadPictureIndex("Images/imageIndex.txt", "", 0);
  } catch (const platform::ProgramEnd&) {
    return 0;
  }
  FUZZ_CHECK(game.images.size() == static_cast<std::size_t>(GameState::imageCount));
  if (fuzz::StartJourney()) fuzz::Drive(run.backend, 100);
  return 0;
}
