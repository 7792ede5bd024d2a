#include "game/title.h"

#include <cstdint>

#include "game/game_state.h"
#include "game/static_scene.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

namespace {

struct InstructionLine {
  float y;
  const char* text;
};

constexpr InstructionLine kInstructions[] = {
    {320, "Use the ENTER key to drive the train between"},
    {336, "  stations. Green signals will let you accelerate"},
    {352, "  while yellow signals will cause you to brake."},
    {368, "Stop the train exactly at the red signals or"},
    {384, "  else you will lose points!"},
    {400, "You will keep accelerating after a yellow signal"},
    {416, "  until you release the ENTER key, so time it right!"},
    {432, "If you stop far too early, you can accelerate again"},
    {448, "  the next time you hold down ENTER."},
    {464, "ENTER also opens and closes the doors at each station."},
    {490, "Enjoy your trip to Tavisk!"},
};

// The map data and pictures are made by the game's own generators. In the
// 16-pixel font the line is 779 pixels wide: it fits from x 5.
constexpr const char* kCredits =
    "2026 Kestrune developers. Map data and pictures from the game's own tools, "
    "under Creative Commons BY 4.0.";

// Moves the menu selection by `step` when more than 200 ms have passed since
// the last move.
void MoveSelection(std::int32_t step) {
  // Widened so that a clock reading near the top of its range cannot overflow.
  if (!(platform::Millisecs() > std::int64_t{game.menuKeyTime} + 200)) return;
  game.menuSelection += step;
  game.menuKeyTime = platform::Millisecs();
  if (game.menuSelection > 1) game.menuSelection = 0;
  if (game.menuSelection < 0) game.menuSelection = 1;
}

}  // namespace

void TitleTick() {
  bool enter = platform::KeyDown(platform::KEY_ENTER);
  if (game.menuEnterLocked) {
    if (!enter) game.menuEnterLocked = 0;
    enter = false;
  }
  if (enter) {
    if (game.menuSelection == 0) {
      StartJourney();
    } else if (game.menuSelection == 1) {
      platform::End();
    }
  } else if (platform::KeyDown(platform::KEY_DOWN)) {
    MoveSelection(+1);
  } else if (platform::KeyDown(platform::KEY_UP)) {
    MoveSelection(-1);
  } else if (platform::KeyDown(platform::KEY_ESCAPE)) {
    platform::End();
  }
}

void DrawTitle() {
  platform::DrawImage(game.titleImage, 10.0f, 10.0f);

  platform::SetImageFont(game.font32);
  platform::DrawText("Start Your Journey", 500.0f, 240.0f);
  platform::DrawText("Exit", 500.0f, 280.0f);

  if (game.menuSelection == 0) platform::DrawImage(game.cabImages[0], 470.0f, 250.0f);
  if (game.menuSelection == 1) platform::DrawImage(game.cabImages[0], 470.0f, 290.0f);

  platform::SetImageFont(game.font16);
  for (const auto& line : kInstructions) platform::DrawText(line.text, 10.0f, line.y);

  platform::DrawText(kCredits, 5.0f, 574.0f);
}

// The map files of a journey, in the order they are read. The rail line comes
// first: it sets the map origin every later file is shifted by.
void LoadJourneyMap() {
  TNode::LoadFromFile("tavisk_up.txt", "");
  TObject::LoadFromFile("houses_2.csv", "");
  TObject::LoadFromFile("objects.txt", "");
  TSegment::LoadFromFile("tavisk_roads_2.csv", "", 1);
  TSegment::LoadFromFile("brantholm_rail.csv", "", 2);
  TSegment::LoadFromFile("brantholm_rivers.csv", "", 3);
  TPolygon::LoadFromFile("brantholm_platforms_2.csv", "", 4);
  TPolygon::LoadFromFile("brantholm_platforms_underground.csv", "", 5);
  TPolygon::LoadFromFile("brantholm_rivers_polygons.csv", "", 3);
}

void StartJourney() {
  game.leadCar = std::make_shared<TPlayer>();
  game.leadCar->coord = TCoordinate::New();
  for (std::int32_t i = 0; i < 5; ++i) {
    auto car = std::make_shared<TPlayer>();
    car->coord = TCoordinate::New();
    car->trainImg = (i + 1) / 3;
    game.cars[static_cast<std::size_t>(i)] = car;
  }

  TNode::ClearItems();
  TNode::specialNodes.Clear();
  TObject::ClearItems();
  TSegment::ClearItems();
  TPolygon::ClearItems();
  TTile::ClearItems();

  LoadJourneyMap();
  NewStaticMap();

  TNode::AssignAngles();
  TNode::CreateSegments();

  if (!TPlayer::AssignInitialNodes()) {
    // Too few nodes for the start node: no train can be placed.
    platform::Notify("The rail line in tavisk_up.txt is too short to start a journey.");
    game.menuEnterLocked = 1;
    return;
  }

  game.showTitle = 0;
}
