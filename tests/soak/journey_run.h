// Whole journeys on the shipped map, run the way the game runs them: one logic
// tick of the current screen every 10 ms of the clock, a frame drawn every few
// ticks, the keys set before each tick by a driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace soak {

enum class Driver {
  Autopilot,  // stops at every station
  EnterHeld,  // ENTER down from the title to the end of the line
};

// A tick that changed the score.
struct ScoreChange {
  std::string station;  // the next station the dashboard showed before the tick
  std::string message;  // the stop text of a scored stop, else the penalty text
  std::int32_t points;  // what the tick added to the score
  bool scoredStop;      // the train came to stand at the station in this tick
};

struct Journey {
  std::vector<ScoreChange> changes;
  std::int32_t scoreBefore = 0, scoreAfter = 0;
  long ticks = 0;
  long frames = 0;
  std::size_t draws = 0;  // pictures, lines, shapes and texts drawn in all the frames
  bool reachedEndOfLine = false;  // the lead car's last node was the end of the line
  bool backAtTitle = false;       // the title screen ran afterwards
  std::size_t soundsPlayed = 0;
  std::size_t heapAfter = 0;  // bytes in use a second after the title came back
};

// Start-up of the game in the current folder, with the embedded pictures.
void StartGame(platform::headless::HeadlessBackend& backend);

// From the title screen, one journey to the end of the line and back to the
// title screen, a frame drawn every `ticksPerFrame` ticks; gives up after
// `maxTicks`.
Journey RunJourney(platform::headless::HeadlessBackend& backend, Driver driver, int ticksPerFrame, long maxTicks);

// The points a stop text announces, or -1 when the text is not a stop text.
std::int32_t AnnouncedPoints(const std::string& stopMessage);

}  // namespace soak
