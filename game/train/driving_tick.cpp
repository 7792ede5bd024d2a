#include "game/train/driving_tick.h"

#include "game/game_state.h"
#include "game/hud/label.h"
#include "game/train/driving.h"
#include "game/train/player.h"
#include "game/train/tunnel_sound.h"
#include "platform/platform.h"

void DrivingTick() {
  // Keys are polled as held: ENTER drives on every tick it is down.
  if (platform::KeyDown(platform::KEY_ENTER))
    DriveStep();
  else if (platform::KeyDown(platform::KEY_ESCAPE))
    platform::End();
  else
    game.enterHeld = 0;

  if (game.leadCar) game.leadCar->Update();
  TPlayer::UpdateCars();
  TLabel::UpdateItems();  // the labels rise after the cars, before the fade
  UpdateTunnelFade();
  UpdateRunningSounds();
}
