/*
 * Each frame clears the screen, lets the timer take in the elapsed time, runs every due logic
 * tick, then draws once and flips. The value of showTitle picks both the tick and the drawing; any
 * value other than 0 or 1 runs no tick and draws only the rate display. ESC and a window close are
 * checked only at the top of a frame.
 */
#include "game/loop.h"

#include "game/draw_world.h"
#include "game/game_state.h"
#include "game/hud/dashboard.h"
#include "game/hud/label.h"
#include "game/title.h"
#include "game/train/driving.h"
#include "game/train/driving_tick.h"
#include "timer/frl_timer.h"

void MainLoop() {
  for (;;) {
    if (platform::KeyDown(platform::KEY_ESCAPE)) break;
    if (platform::AppTerminate()) break;
    platform::Cls();
    game.frlTimer->ProcessTime();
    // Every due tick runs before the frame is drawn, however many there are.
    while (game.frlTimer->LogicUpdateRequired()) {
      game.frlTimer->GetLogicFPS();
      UpdateGame();
    }
    // The drawing never interpolates; the call counts the frame.
    game.frlTimer->GetTween();
    DrawGame();
    platform::Flip();
  }
}

void UpdateGame() {
  // showTitle is read again on every tick, so once StartJourney sets it to 0, the remaining due
  // ticks of that frame run the driving tick.
  if (game.showTitle == 0) {
    DrivingTick();
  } else if (game.showTitle == 1) {
    TitleTick();
  }
}

void DrawGame() {
  if (game.showTitle == 0) {
    DrawWorld();
    DrawDashboard();
    DrawDoors();
    TLabel::DrawItems();
  } else if (game.showTitle == 1) {
    DrawTitle();
  }
  if (game.debugMode == 1) game.frlTimer->ShowFPS(0, 0, 1, 1);
}

void DrivingKeys() {
  if (platform::KeyDown(platform::KEY_ENTER)) {
    DriveStep();
  } else if (platform::KeyDown(platform::KEY_ESCAPE)) {
    platform::End();
  } else {
    // Letting go of ENTER clears enterHeld, which brake mode and the station wait both read.
    game.enterHeld = 0;
  }
}

void DrivingKeysWhileDriving() {
  if (game.showTitle != 0) return;
  DrivingKeys();
}
