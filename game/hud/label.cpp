/*
 * Keeps every live label in one class list: New appends, Destroy removes the label by identity,
 * and the class functions walk the list oldest first. Each update lifts the label's point by 0.1
 * units and counts its timer, and the 600th update removes it. Drawing subtracts the camera, puts
 * a black copy one unit up and left behind the text, and fades the blue with the timer.
 */
#include "game/hud/label.h"

#include "game/game_state.h"

InstanceList<TLabel> TLabel::list;

std::shared_ptr<TLabel> TLabel::New() {
  auto label = std::make_shared<TLabel>();
  list.Append(label);
  return label;
}

std::shared_ptr<TLabel> TLabel::NewLabel(const std::shared_ptr<TCoordinate>& coord,
                                         const platform::String& text) {
  auto label = New();
  label->coord = coord;
  label->txt = text;
  return label;
}

void TLabel::Destroy() { list.Remove(this); }

void TLabel::Update() {
  if (coord) coord->y = coord->y - 0.1f;
  ++timer;
  // The test is for equality, so removal happens on exactly the 600th update. Destroy inside
  // UpdateItems' walk is allowed because ForEach keeps the label alive until its visit returns.
  if (timer == 600) Destroy();
}

void TLabel::Draw() const {
  if (!coord) return;  // a label without a point has no place to be drawn
  const float x = coord->x - static_cast<float>(game.cameraX);
  const float y = coord->y - static_cast<float>(game.cameraY);
  platform::SetColor(0, 0, 0);
  platform::DrawText(txt, x - 1.0f, y - 1.0f);
  // The blue falls below 0 after 255 updates; the colour clamp holds it there.
  platform::SetColor(255, 255, 255 - timer);
  platform::DrawText(txt, x, y);
  platform::SetColor(255, 255, 255);
}

void TLabel::UpdateItems() {
  list.ForEach([](const std::shared_ptr<TLabel>& label) { label->Update(); });
}

void TLabel::DrawItems() {
  list.ForEach([](const std::shared_ptr<TLabel>& label) { label->Draw(); });
}

void TLabel::ClearItems() {
  list.ForEach([](const std::shared_ptr<TLabel>& label) { label->Destroy(); });
}
