// The picture index: line n names the picture of slot n and, after a TAB,
// its layer code (1 top object, -1 tunnel object, else ordinary).
#include <cstddef>

#include "game/game_state.h"
#include "game/world/map_file.h"
#include "game/world/object.h"

void LoadPictureIndex(const platform::String& fileName, const platform::String& folder,
                      std::int32_t mode) {
  std::unique_ptr<platform::TextStream> stream;
  if (mode == 0) {
    stream = OpenMapFile(fileName, folder);
  } else if (mode == 1) {
    stream = platform::OpenStream("incbin::" + fileName);
    if (!stream) LoadFailure(fileName);
  } else {
    LoadFailure(fileName);
  }
  std::int32_t slot = 1;
  while (!stream->Eof()) {
    const String text = stream->ReadLine();
    // Lines past the last slot are read through and ignored.
    if (slot >= GameState::imageCount) continue;
    std::string_view line = text;
    const String path(nextField(line, '\t'));
    const auto at = static_cast<std::size_t>(slot);
    // A picture that cannot be loaded leaves the slot empty; the index reads on.
    game.images[at] = platform::LoadImage(path);
    // Without a TAB, or with nothing after it, the layer code keeps its value.
    if (!line.empty()) game.imageLayers[at] = nextFieldInt(line, '\t');
    ++slot;
  }
}
