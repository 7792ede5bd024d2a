/*
 * Measures frame time from the platform millisecond clock and turns it into fixed-length logic
 * steps. ProcessTime reads the clock, converts the elapsed time to seconds and optionally replaces
 * it with the mean of a ring of recent values. It adds the result to the accumulator. The caller
 * then calls LogicUpdateRequired until it returns 0, each call consuming one step, and calls
 * GetTween when rendering. Update and render counts are turned into per-second figures whenever
 * the summed deltas pass one second, and the two Show methods draw these figures as text.
 */
#include "timer/frl_timer.h"

#include "platform/platform.h"

namespace {

float ClockNow() { return static_cast<float>(platform::Millisecs()); }

}  // namespace

TFRLTimer::TFRLTimer() {
  newTime = ClockNow();
  oldTime = ClockNow();
}

std::shared_ptr<TFRLTimer> TFRLTimer::CreateFRL(float rate, std::int32_t ringLength) {
  // Written as a negated comparison so that a NaN rate is refused along with zero and negative
  // rates.
  if (!(rate > 0.0f) || ringLength < 0) return nullptr;
  auto timer = std::make_shared<TFRLTimer>();
  // Despite the name, this holds the step length in seconds, not a rate: a rate of 60 gives about
  // 0.01667.
  timer->logicFPS = 1.0f / rate;
  if (ringLength != 0) {
    timer->dssOn = 1;
    // The ring starts zeroed, so the first frames are averaged with zeros: with a ring of 4 and a
    // first delta of 0.016, the smoothed delta is 0.004.
    timer->dssArray.assign(static_cast<std::size_t>(ringLength), 0.0f);
    timer->dssLenArray = ringLength;
  }
  return timer;
}

float TFRLTimer::ProcessTime() {
  const float t = ClockNow();
  newTime = t;
  delta = (t - oldTime) * 0.001f;
  // A clock that runs backwards (it wraps after weeks of uptime) measures no time.
  if (delta < 0.0f) delta = 0.0f;
  oldTime = t;
  if (dssOn == 1) {
    // The newest delta overwrites the oldest slot, and the whole ring is then averaged, so one 0.2
    // s spike in a ring of 10 adds only 0.02 s.
    dssArray[static_cast<std::size_t>(dssIndex)] = delta;
    float sum = 0.0f;
    for (float entry : dssArray) sum += entry;
    ++dssIndex;
    if (dssIndex == dssLenArray) dssIndex = 0;
    delta = sum / static_cast<float>(dssLenArray);
  }
  accumulator += delta;
  const float f = fpsAccumulator + delta;
  // About once a second the counts become the per-second figures. The overshoot is kept, so 1.02
  // carries 0.02 into the next second.
  if (f > 1.0f) {
    fpsAccumulator = f - 1.0f;
    updatesPerSecond = updateCount;
    rendersPerSecond = renderCount;
    updateCount = 0;
    renderCount = 0;
  } else {
    fpsAccumulator = f;
  }
  return delta;
}

std::int32_t TFRLTimer::LogicUpdateRequired() {
  // Strictly greater: an accumulator exactly one step long does not yet give a tick.
  if (accumulator > logicFPS) {
    accumulator -= logicFPS;
    ++updateCount;
    return 1;
  }
  return 0;
}

float TFRLTimer::GetTween() {
  ++renderCount;
  // Counts a rendered frame and returns the unconsumed time as a fraction of a step, for
  // interpolating between logic states.
  return accumulator / logicFPS;
}

std::int32_t TFRLTimer::ShowFPS(std::int32_t x, std::int32_t y, std::int32_t showLogic,
                                std::int32_t showRender) const {
  if (showLogic != 0) {
    platform::DrawText("Logic FPS: " + platform::IntToText(updatesPerSecond),
                       static_cast<float>(x), static_cast<float>(y));
    y += 20;
  }
  if (showRender != 0) {
    platform::DrawText("Render FPS: " + platform::IntToText(rendersPerSecond),
                       static_cast<float>(x), static_cast<float>(y));
  }
  return 0;
}

std::int32_t TFRLTimer::ShowSpikeSuppression(std::int32_t x, std::int32_t y) const {
  const float fx = static_cast<float>(x);
  platform::DrawText("Delta Spike Suppressor:", fx, static_cast<float>(y));
  // Draws one line per ring slot, 20 pixels apart, with the final delta on the line after the last
  // slot.
  for (std::int32_t i = 0; i < dssLenArray; ++i) {
    platform::DrawText(platform::FloatToText(dssArray[static_cast<std::size_t>(i)]), fx,
                       static_cast<float>(y + 20 * (i + 1)));
  }
  platform::DrawText("Final Delta: " + platform::FloatToText(delta), fx,
                     static_cast<float>(y + 20 * (dssLenArray + 1)));
  return 0;
}

void InitTimerSource() {
  // The static flag makes every call after the first return at once.
  static bool done = false;
  if (done) return;
  done = true;
  // The timer needs only the clock and text drawing, which the platform
  // provides once a backend is installed; there is no object system to join.
}
