#include "game/startup.h"

#include "game/game_state.h"
#include "game/loop.h"
#include "game/world/object.h"
#include "timer/frl_timer.h"

// The classes of the game (TPlayer, TNode, TCoordinate, TLabel, TObject,
// TSegment, TPolygon, TTile, TTrackSegment, TCutScene, TRailway) are plain C++
// classes: there is no object system to register them with, and nothing in
// the game looks a class up by name. Their class lists are static members,
// empty from the program's start, so start-up has nothing to create for them.

void StartUp(const std::vector<EmbeddedPicture>& pictures) {
  for (const EmbeddedPicture& picture : pictures)
    platform::RegisterEmbedded(picture.name, picture.data, picture.size);

  InitTimerSource();

  // No load below is tested: a missing font leaves the built-in one, a
  // missing picture or sound draws or plays nothing.
  game.font16 = platform::LoadImageFont("Titillium-Bold.ttf", 16);
  game.font32 = platform::LoadImageFont("Titillium-Bold.ttf", 32);

  game.grass = platform::LoadImage("Images/grass_2.png");
  game.cabImages[0] = platform::LoadImage("Images/cab_1.png");
  game.cabImages[1] = platform::LoadImage("Images/cab_2.png");
  game.headlight = platform::LoadImage("Images/headlight.png");
  game.doorLeft = platform::LoadImage("incbin::Inc/door_left.png");
  game.doorRight = platform::LoadImage("incbin::Inc/door_right.png");
  game.speedPanel = platform::LoadImage("incbin::Inc/speed_panel.png");
  game.signalImages[0] = platform::LoadImage("Incbin::Inc/signal_redRed.png");
  game.signalImages[1] = platform::LoadImage("Incbin::Inc/signal_redYellow.png");
  game.signalImages[2] = platform::LoadImage("Incbin::Inc/signal_greenRed.png");

  game.images.assign(GameState::imageCount, nullptr);
  game.imageLayers.assign(GameState::imageCount, 0);

  game.titleImage = platform::LoadImage("incbin::Inc/title_display.png");
  game.sound1 = platform::LoadSound("Sound/sound1.ogg");
  game.sound2 = platform::LoadSound("Sound/sound2.ogg");

  game.minX = 0;
  game.minY = 0;

  platform::SetAppTitle("Kestrune");
  platform::Graphics(800, 600);
  platform::SetBlend(platform::BlendMode::Alpha);
  // Only the pictures of the picture index, loaded below, get centred handles.
  platform::SetHandleCentring(true);

  // Made after the window opens and before the picture index is read: the
  // ring spreads the reading time over the first frames.
  game.frlTimer = TFRLTimer::CreateFRL(100.0f, 20);

  game.leadCar.reset();
  for (auto& car : game.cars) car.reset();

  platform::SetImageFont(game.font16);

  LoadPictureIndex("Images/imageIndex.txt", "", 0);
}

void RunGame(const std::vector<EmbeddedPicture>& pictures) {
  StartUp(pictures);
  MainLoop();
}
