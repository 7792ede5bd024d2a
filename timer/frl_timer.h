// A fixed-rate logic timer: turns the millisecond clock into logic ticks of a
// fixed length, smoothing frame-time spikes over a ring of recent frame times.
// It knows nothing of the game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TFRLTimer {
 public:
  float newTime = 0.0f;      // clock reading of the latest measurement, ms
  float oldTime = 0.0f;      // clock reading the next frame time is measured from, ms
  float delta = 0.0f;        // seconds added by the latest measurement
  std::int32_t dssOn = 0;    // 1: the delta spike suppressor (ring) is on
  std::int32_t dssIndex = 0;
  std::vector<float> dssArray;  // recent frame times in seconds, as measured
  std::int32_t dssLenArray = 0;
  float logicFPS = 0.0f;     // the length of one logic step in seconds
  float accumulator = 0.0f;  // measured seconds not yet consumed by ticks
  float tween = 0.0f;
  float fpsAccumulator = 0.0f;
  std::int32_t updateCount = 0;
  std::int32_t renderCount = 0;
  std::int32_t updatesPerSecond = 0;
  std::int32_t rendersPerSecond = 0;

  // Reads the clock twice: into newTime, then into oldTime.
  TFRLTimer();

  // A timer of `rate` ticks a second with a ring of `ringLength` frame times
  // (0: no ring). A rate of 0 or less, or a negative ring length, is refused
  // with nullptr.
  static std::shared_ptr<TFRLTimer> CreateFRL(float rate, std::int32_t ringLength);

  float ProcessTime();
  std::int32_t LogicUpdateRequired();
  float GetLogicFPS() const { return logicFPS; }
  float GetTween();
  std::int32_t ShowFPS(std::int32_t x, std::int32_t y, std::int32_t showLogic,
                       std::int32_t showRender) const;
  std::int32_t ShowSpikeSuppression(std::int32_t x, std::int32_t y) const;
};

// Runs once: the timer unit's start-up. Later calls return at once.
void InitTimerSource();
