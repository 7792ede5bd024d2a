// The program-wide variables of the game, with their initial values.
// Tests call ResetGameState() to start from a fresh program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

class TFRLTimer;
class TPlayer;

using String = platform::String;

struct GameState {
  std::shared_ptr<TFRLTimer> frlTimer;
  std::int32_t showTitle = 1;  // 1 title screen, 0 driving screen

  std::shared_ptr<TPlayer> leadCar;
  std::array<std::shared_ptr<TPlayer>, 5> cars;  // slot 0 nearest the lead car

  std::int32_t trainState = 0;  // driving state 0 to 5
  std::int32_t enterHeld = 1;   // ENTER held without a break since the last accelerate step
  std::int32_t score = 0;
  String stopMessage;
  String overshootMessage;
  String nextStation;
  std::int32_t doorTimer = 0;  // clock time the doors began to open or close

  std::int32_t darkness = 0;      // 0 daylight .. 9 deep in a tunnel
  std::int32_t tunnelFade = 0;    // +1 darkening, -1 lightening, 0 idle
  std::int32_t fadeStepTime = 0;  // clock time of the last fade step; 0 none yet
  std::int32_t nextSound1 = 0;
  std::int32_t nextSound2 = 0;

  std::int32_t menuSelection = 0;  // 0 start a journey, 1 exit
  std::int32_t menuKeyTime = 0;
  // 1 after a refused journey: the menu takes ENTER again only once it has
  // been seen up, so the ENTER that closed the message box does not refuse
  // the same journey again at once.
  std::int32_t menuEnterLocked = 0;

  std::int32_t minX = 0;  // map origin subtracted from every map coordinate
  std::int32_t minY = 0;
  std::int32_t cameraX = 0;  // world position of the window's top-left corner
  std::int32_t cameraY = 0;
  std::int32_t debugMode = 0;

  static constexpr std::int32_t imageCount = 38;
  std::vector<platform::PictureRef> images = std::vector<platform::PictureRef>(imageCount);
  std::vector<std::int32_t> imageLayers = std::vector<std::int32_t>(imageCount, 0);

  platform::PictureRef grass;
  std::array<platform::PictureRef, 2> cabImages;
  platform::PictureRef headlight;
  platform::PictureRef doorLeft;
  platform::PictureRef doorRight;
  platform::PictureRef speedPanel;
  std::array<platform::PictureRef, 3> signalImages;  // red/red, red/yellow, green/red
  platform::PictureRef titleImage;
  platform::FontRef font16;
  platform::FontRef font32;
  platform::SoundRef sound1;
  platform::SoundRef sound2;
};

extern GameState game;

// Restores every variable to its initial value and empties the class lists.
void ResetGameState();
