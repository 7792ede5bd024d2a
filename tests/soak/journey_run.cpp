/*
 * Runs whole journeys headless. A Clockwork advances the backend's clock by 10 ms, sets ENTER,
 * runs one game update and draws a frame every few ticks. RunJourney holds ENTER on the title,
 * then asks the chosen driver on every tick until the title returns, and records each tick that
 * changed the score. It then lets the title run for a second and collects frames, draws, sounds
 * and heap. StartGame must be called first, and all of this reads and changes the global game
 * state.
 */
#include "tests/soak/journey_run.h"

#include <regex>

#include "assets/embedded_assets.h"
#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "tests/soak/autopilot.h"
#include "tests/soak/heap_in_use.h"

namespace soak {
namespace {

using platform::headless::HeadlessBackend;

constexpr long kTitleTicks = 100;  // the title screen shown for a second
constexpr std::int32_t kTickMs = 10;

class Clockwork {
 public:
  Clockwork(HeadlessBackend& backend, int ticksPerFrame) : backend_(backend), ticksPerFrame_(ticksPerFrame) {}
  // One logic tick with ENTER as given, and a frame when one is due.
  void Tick(bool enter) {
    // The clock moves before UpdateGame, so the game sees 10 ms pass on every tick.
    backend_.now += kTickMs;
    backend_.keys[platform::KEY_ENTER] = enter;
    UpdateGame();
    // With ticksPerFrame 3, frames are drawn after ticks 3, 6, 9 and so on.
    if (++ticks_ % ticksPerFrame_ == 0) {
      platform::Cls();
      DrawGame();
      platform::Flip();
      ++frames_;
    }
  }
  long Ticks() const { return ticks_; }
  long Frames() const { return frames_; }

 private:
  HeadlessBackend& backend_;
  const int ticksPerFrame_;
  long ticks_ = 0, frames_ = 0;
};

}  // namespace

void StartGame(HeadlessBackend& backend) {
  backend.recordDraws = false;
  backend.now = 1000;
  StartUp(EmbeddedPictures());
}

Journey RunJourney(HeadlessBackend& backend, Driver driver, int ticksPerFrame, long maxTicks) {
  Journey journey;
  journey.scoreBefore = game.score;
  const std::size_t drawsBefore = backend.drawCount;
  Clockwork clock(backend, ticksPerFrame);
  Autopilot autopilot;

  // ENTER on the title screen starts the journey within the tick.
  while (game.showTitle == 1 && clock.Ticks() < maxTicks) clock.Tick(true);
  while (game.showTitle == 0 && clock.Ticks() < maxTicks) {
    // Score, state and station are taken before the tick, so that a change can be attributed to
    // the station the train was heading for.
    const std::int32_t score = game.score, state = game.trainState;
    const std::string station = game.nextStation;
    clock.Tick(driver == Driver::EnterHeld || autopilot.Enter());
    if (game.score != score) {
      // Only a tick that moved trainState into 4 counts as a scored stop; any other score change
      // is taken as an overshoot.
      const bool scored = game.trainState == 4 && state != 4;
      journey.changes.push_back(
          {station, scored ? game.stopMessage : game.overshootMessage, game.score - score, scored});
    }
  }
  journey.ticks = clock.Ticks();
  journey.scoreAfter = game.score;
  journey.reachedEndOfLine = game.showTitle == 1 && game.leadCar->oldNode &&
                             game.leadCar->oldNode->special == kEndOfLine;

  for (long i = 0; i < kTitleTicks && game.showTitle == 1; ++i) clock.Tick(false);
  journey.backAtTitle = game.showTitle == 1;
  journey.frames = clock.Frames();
  journey.draws = backend.drawCount - drawsBefore;

  // What the backend keeps of the run is the test's, not the game's.
  journey.soundsPlayed = backend.soundsPlayed.size();
  // Cleared so that the next journey counts only its own sounds.
  backend.soundsPlayed = {};
  backend.printed = {};
  journey.heapAfter = HeapInUse();
  return journey;
}

std::int32_t AnnouncedPoints(const std::string& stopMessage) {
  // The whole text must match, and group 1 holds the points: "PERFECT STOP! 50 points!" gives 50,
  // and "3m undershoot,  45 points!" gives 45.
  static const std::regex kStopText(R"((?:PERFECT STOP!|\d+m undershoot, |\d+m overshoot,) (\d+) points!)");
  std::smatch match;
  if (!std::regex_match(stopMessage, match, kStopText)) return -1;
  return std::stoi(match[1].str());
}

}  // namespace soak
