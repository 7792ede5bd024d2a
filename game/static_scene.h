// What the static part of the driving screen (the background and the bottom
// map layer) is keyed by, so that the backend may keep its picture between
// frames: the journey, the view, and where the coming ticks take the view.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// How a journey's map stands to its tiles. Every item drawn within its
// tile's widened square shows wherever it is on the screen, so the static
// part is the same picture from every camera; an item beyond it, or drawn
// without regard to the camera, shows from some cameras only.
struct StaticMapJudgement {
  std::size_t items = 0;        // the items of every tile
  std::size_t beyondReach = 0;  // of them, those that may show beyond their tile's widened square
  bool Keepable() const { return beyondReach == 0; }
};
StaticMapJudgement JudgeStaticMap();

// A journey's map has just been read: judges it and starts a new journey of
// the key.
void NewStaticMap();

// The key of this frame's static part.
platform::StaticKey StaticKeyNow();
