#include "game/train/driving.h"

#include <memory>

#include "game/game_state.h"
#include "game/train/numbers.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "platform/platform.h"

namespace {

constexpr std::int32_t kDoorTime = 3000;  // ms the doors take to open, and to close

void AccelerateStep() { TPlayer::UpdateSpeed(0.00033f); }
void BrakeStep() { TPlayer::UpdateSpeed(-0.0005f); }

// Strictly later than `mark` + `wait`, on absolute clock readings.
bool ClockPast(std::int32_t mark, std::int32_t wait) {
  return platform::Millisecs() > train::WrapAdd(mark, wait);
}

float DistanceTo(const TPlayer& car, const TNode& node) {
  return distance(car.coord->x, node.coord->x, car.coord->y, node.coord->y);
}

// At rest short of the stop point, `d` units before it.
void UndershootStop(TNode& stopPoint, float d) {
  const std::int32_t n = train::TruncToInt(d);
  stopPoint.special = kServedStop;
  game.trainState = 4;
  const std::int32_t points = n <= 2 ? 50 : n <= 10 ? 50 - n : (50 - n) / 2;
  game.score = train::WrapAdd(game.score, points);
  game.stopMessage = (n == 0 ? String("PERFECT STOP!")
                             : platform::IntToText(n) + "m undershoot, ") +
                     " " + platform::IntToText(points) + " points!";
  game.nextStation = TNode::GetStationName(&stopPoint);
  game.overshootMessage.clear();
}

// At rest past the stop point, `d` units beyond it.
void OvershootStop(TPlayer& lead, float d) {
  const std::int32_t n = train::TruncToInt(d);
  lead.overshootNode->special = kServedStop;
  lead.overshoot = 0;
  game.trainState = 4;
  const std::int32_t points = n <= 2 ? 50 : (50 - n) / 3;
  game.score = train::WrapAdd(game.score, points);
  game.stopMessage = (n == 0 ? String("PERFECT STOP!")
                             : platform::IntToText(n) + "m overshoot,") +
                     " " + platform::IntToText(points) + " points!";
  game.overshootMessage.clear();
  game.nextStation = TNode::GetStationName(lead.nextNode.get());
}

// Ran on too far past the stop point without a scored stop.
void OvershootPenalty(TPlayer& lead) {
  lead.overshoot = 0;
  game.score = train::WrapAdd(game.score, -100);
  lead.overshootNode->special = kOvershotStop;
  game.trainState = 0;
  game.overshootMessage = game.nextStation + " station overshot, -100 points";
  game.nextStation = TNode::GetStationName(lead.nextNode.get());
}

}  // namespace

void DriveStep() {
  switch (game.trainState) {
    case 0:  // accelerate mode
      AccelerateStep();
      game.enterHeld = 1;
      break;
    case 1:  // brake mode: ENTER held on from accelerating still accelerates
      if (game.enterHeld == 1)
        AccelerateStep();
      else
        BrakeStep();
      break;
    case 2:  // doors opening
      if (ClockPast(game.doorTimer, kDoorTime)) {
        game.trainState = 3;
        game.doorTimer = platform::Millisecs();
      }
      break;
    case 3:  // doors closing; the tick that ends it does not accelerate yet
      if (ClockPast(game.doorTimer, kDoorTime)) game.trainState = 0;
      break;
    case 4:  // standing at the station: ENTER must have been let go first
      if (game.enterHeld == 0) {
        game.trainState = 2;
        game.doorTimer = platform::Millisecs();
      }
      break;
    case 5:  // at rest in brake mode
      game.trainState = 1;
      game.enterHeld = 1;
      AccelerateStep();
      break;
    default:
      break;
  }
}

void StopChecks(TPlayer& lead, float entrySpeed) {
  if (entrySpeed <= 0.0001f) {
    if (game.trainState == 1) game.trainState = 5;
    if (lead.nextNode) {
      const float d = DistanceTo(lead, *lead.nextNode);
      if (d < 50.0f && lead.nextNode->special == kStopPoint) UndershootStop(*lead.nextNode, d);
    }
  } else if (lead.oldNode && lead.oldNode->special == kStopPoint && game.enterHeld == 0) {
    // Ran on past an unserved stop point without holding ENTER.
    game.trainState = 1;
  }

  if (!lead.oldNode) return;
  if (lead.overshoot == 1 && lead.overshootNode) {
    const float d = DistanceTo(lead, *lead.overshootNode);
    // Still short of the node after the stop point: a stop there is scored.
    if (lead.speed == 0.0f && d < 50.0f && lead.oldNode->special == kStopPoint)
      OvershootStop(lead, d);
    else if (d > 25.0f)
      OvershootPenalty(lead);
  }
  if (lead.oldNode->special == kEndOfLine) game.showTitle = 1;
}
