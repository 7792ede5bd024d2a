#include "game/train/player.h"

#include <cmath>
#include <numbers>

#include "game/game_state.h"
#include "game/train/driving.h"
#include "game/train/numbers.h"
#include "game/world/node.h"
#include "platform/platform.h"

namespace {

// Degrees to radians, in double precision.
double Radians(float degrees) { return static_cast<double>(degrees) * std::numbers::pi / 180.0; }

bool IsLeadCar(const TPlayer* car) { return car == game.leadCar.get(); }

// What the lead car's arrival at a node sets off, by the node's code.
void NodeEvent(TPlayer& lead, const std::shared_ptr<TNode>& node) {
  switch (node->special) {
    case kYellowSignal:
      game.trainState = 1;  // brake mode
      break;
    case kStopPoint:
      lead.overshootNode = node;
      lead.overshoot = 1;
      break;
    case kTunnelEntrance:
      game.tunnelFade = 1;
      break;
    case kTunnelExit:
      game.tunnelFade = -1;
      break;
    default:
      break;
  }
}

}  // namespace

void TPlayer::Update() {
  const bool lead = IsLeadCar(this);

  // Decay, then the rest clamp: a brake step never leaves a car running backwards.
  const float entrySpeed = speed;
  speed = entrySpeed - 0.0001f;
  if (entrySpeed < 0.0001f) speed = 0.0f;

  // The lead car checks the stop point and the end of the line before it moves.
  if (lead) StopChecks(*this, entrySpeed);

  if (speed > 0.67f) speed = 0.67f;
  if (!nextNode) return;  // past the last node: the car stays where it is

  const TCoordinate& target = *nextNode->coord;
  const float d = distance(coord->x, target.x, coord->y, target.y);
  if (d > 0.0f) {
    const float dx = target.x - coord->x;
    const float dy = target.y - coord->y;
    coord->x = coord->x + (dx / d) * speed;
    coord->y = coord->y + (dy / d) * speed;
  }

  // Arrived when close, or when the node has been passed since the last tick.
  const bool arrived = d < 1.0f || (oldDist > 0.0f && d > oldDist);
  if (arrived) {
    const std::shared_ptr<TNode> reached = nextNode;
    coord->angle = reached->coord->angle;
    oldNode = reached;
    nodeCounter = train::WrapAdd(nodeCounter, 1);
    nextNode = TNode::GetNode(nodeCounter);
    if (lead && nextNode) NodeEvent(*this, reached);
    oldDist = 0.0f;
  } else {
    oldDist = d;
  }

  if (lead) CameraOn(game.cameraX, game.cameraY);
}

void TPlayer::CameraOn(std::int32_t& x, std::int32_t& y) const {
  CameraOn(coord->x, coord->y, x, y);
}

void TPlayer::CameraOn(float x, float y, std::int32_t& cameraX, std::int32_t& cameraY) {
  cameraX = train::TruncToInt(x - 400.0f);
  cameraY = train::TruncToInt(y - 300.0f);
}

void TPlayer::Draw() {
  platform::SetRotation(coord->angle);
  const int grey = 245 - 20 * game.darkness;
  platform::SetColor(grey, grey, grey);

  const float screenX = coord->x - static_cast<float>(game.cameraX);
  const float screenY = coord->y - static_cast<float>(game.cameraY);
  // The picture's handle is its top-left corner: start 25 units behind the car.
  const double h = Radians(coord->angle);
  const float backX = static_cast<float>(25.0 * std::cos(h));
  const float backY = static_cast<float>(25.0 * std::sin(h));
  if (trainImg >= 0 && trainImg < static_cast<std::int32_t>(game.cabImages.size()))
    platform::DrawImage(game.cabImages[static_cast<std::size_t>(trainImg)], screenX - backX,
                        screenY - backY);

  if (game.darkness > 0 && IsLeadCar(this)) {
    platform::SetColor(255, 255, 255);
    platform::DrawImage(game.headlight, screenX, screenY);
    platform::SetColor(grey, grey, grey);
  }
  platform::SetRotation(0.0f);

  if (game.debugMode == 1) {
    platform::DrawText("Trainstate:" + platform::IntToText(game.trainState) + " " +
                           platform::IntToText(game.enterHeld),
                       620.0f, 560.0f);
    const TPlayer* leadCar = game.leadCar.get();
    if (leadCar && leadCar->nextNode) {
      const TCoordinate& at = *leadCar->nextNode->coord;
      platform::DrawText(platform::IntToText(leadCar->nodeCounter),
                         at.x - static_cast<float>(game.cameraX),
                         at.y - static_cast<float>(game.cameraY));
    }
  }
}

bool TPlayer::AssignInitialNodes() {
  // Everything is checked before anything is placed: a line too short for
  // the start node leaves the cars as they were.
  TPlayer* lead = game.leadCar.get();
  if (!lead || !lead->coord) return false;
  for (const auto& car : game.cars)
    if (!car || !car->coord) return false;
  const std::shared_ptr<TNode> start = TNode::GetNode(lead->initialNode);
  if (!start) return false;

  const std::int32_t nextIndex = train::WrapAdd(lead->initialNode, 1);
  const TCoordinate& at = *start->coord;
  lead->oldNode = start;
  lead->coord->x = at.x;
  lead->coord->y = at.y;
  lead->coord->angle = at.angle;
  game.nextStation = TNode::GetStationName(start.get());
  lead->nextNode = TNode::GetNode(nextIndex);

  // The five cars stand 24 units apart behind the lead car, against its heading.
  for (std::size_t slot = 0; slot < game.cars.size(); ++slot) {
    TPlayer& car = *game.cars[slot];
    car.oldNode = TNode::GetNode(lead->initialNode);
    car.coord->angle = car.oldNode->coord->angle;
    const double h = Radians(car.coord->angle);
    const double back = 24.0 * static_cast<double>(slot + 1);
    car.coord->x = at.x - static_cast<float>(std::cos(h) * back);
    car.coord->y = at.y - static_cast<float>(std::sin(h) * back);
    car.nextNode = TNode::GetNode(nextIndex);
  }
  return true;
}

void TPlayer::UpdateCars() {
  for (const auto& car : game.cars)
    if (car) car->Update();
}

void TPlayer::DrawCars() {
  for (const auto& car : game.cars)
    if (car) car->Draw();
}

void TPlayer::UpdateSpeed(float step) {
  TPlayer* lead = game.leadCar.get();
  if (!lead) return;
  // One acceleration factor, the lead car's, scales the step for the whole train.
  const float factor = lead->acceleration + step;
  if (factor > 1.0f) {
    lead->acceleration = 1.0f;
  } else if (factor < 0.1f) {
    lead->acceleration = 0.5f;
    step = step * 0.5f;
  } else {
    lead->acceleration = factor;
    step = step * factor;
  }
  lead->speed = lead->speed + step;
  for (const auto& car : game.cars)
    if (car) car->speed = car->speed + step;
}
