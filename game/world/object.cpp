#include "game/world/object.h"

#include "game/game_state.h"
#include "game/world/map_file.h"
#include "game/world/tile.h"

InstanceList<TObject> TObject::list;

std::shared_ptr<TObject> TObject::New() {
  auto object = std::make_shared<TObject>();
  list.Append(object);
  return object;
}

void TObject::Destroy() { list.Remove(this); }

void TObject::Draw() const {
  // The rotation is set even when there is nothing to draw: the passes rely
  // on the state each object leaves.
  platform::SetRotation(static_cast<float>(objRotation));
  if (status < 1 || status >= GameState::imageCount || !coord) return;
  // A slot whose picture failed to load, or was never named, holds none:
  // the object is simply not seen.
  const platform::PictureRef& picture = game.images[static_cast<std::size_t>(status)];
  if (!picture) return;
  platform::DrawImage(picture, coord->x - static_cast<float>(game.cameraX),
                      coord->y - static_cast<float>(game.cameraY));
}

void TObject::CreateObject(std::int32_t pictureSlot, const std::shared_ptr<TCoordinate>& coord) {
  auto object = New();
  object->status = pictureSlot;
  object->coord = coord;  // shared: moving the point moves the object
  object->active = 1;
}

void TObject::DrawItems() {
  list.ForEach([](const std::shared_ptr<TObject>& object) { object->Draw(); });
}

void TObject::UpdateItems() {
  list.ForEach([](const std::shared_ptr<TObject>& object) { object->Update(); });
}

void TObject::ClearItems() {
  list.ForEach([](const std::shared_ptr<TObject>& object) { object->Destroy(); });
}

void TObject::LoadFromFile(const platform::String& fileName, const platform::String& folder) {
  auto stream = OpenMapFile(fileName, folder);
  while (!stream->Eof()) {
    const String text = stream->ReadLine();
    std::string_view line = text;
    if (line.find('\t') == std::string_view::npos) continue;
    const std::int32_t x = nextFieldInt(line, '\t');
    const std::int32_t y = nextFieldInt(line, '\t');
    const std::int32_t slot = nextFieldInt(line, '\t');
    const std::int32_t rotation = nextFieldInt(line, '\t');
    // No object stands at a raw 0: it marks headings and broken lines.
    if (x == 0 || y == 0) continue;
    auto object = New();
    object->coord = TCoordinate::Create(MapX(x), MapY(y), 0.0f);
    object->status = slot;
    object->objRotation = rotation;
    TTile::AddObjectToTile(object, object->status);
  }
}
