#include "tests/soak/autopilot.h"

#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/node.h"

namespace soak {
namespace {

// The train as the driver pictures it: one tick of the speed step of the
// pedal, the decay, the rest clamp and the cap. Close enough to plan by; the
// driver looks again on every tick.
enum class Pedal { Coast, Accelerate, Brake };

struct Motion {
  float speed;
  float factor;
};

float Run(Motion& m, Pedal pedal) {
  if (pedal != Pedal::Coast) {
    float step = pedal == Pedal::Accelerate ? 0.00033f : -0.0005f;
    const float factor = m.factor + step;
    if (factor > 1.0f) {
      m.factor = 1.0f;
    } else if (factor < 0.1f) {
      m.factor = 0.5f;
      step *= 0.5f;
    } else {
      m.factor = factor;
      step *= factor;
    }
    m.speed += step;
  }
  m.speed = m.speed < 0.0001f ? 0.0f : m.speed - 0.0001f;
  if (m.speed > 0.67f) m.speed = 0.67f;
  return m.speed;
}

// The way to rest: coasting for `coast` units (to the yellow signal), then braking.
double WayToRest(Motion m, double coast) {
  double way = 0.0;
  while (way < coast && m.speed > 0.0f) way += Run(m, Pedal::Coast);
  while (m.speed > 0.0f) way += Run(m, Pedal::Brake);
  return way;
}

// Room kept when speeding up, for the braking to come.
constexpr double kSlack = 25.0;
// Where the train comes to rest: this far short of the stop point.
constexpr double kAim = 0.4;

}  // namespace

void Autopilot::Learn() {
  learntFor_ = game.leadCar.get();
  at_.clear();
  stops_.clear();
  signals_.clear();
  nextStop_ = 0;
  const TNode* previous = nullptr;
  for (const auto& node : TNode::list) {
    const std::size_t index = at_.size();
    at_.push_back(previous ? at_.back() + distance(previous->coord->x, node->coord->x, previous->coord->y,
                                                   node->coord->y)
                           : 0.0);
    if (node->special == kStopPoint) stops_.push_back({index, node.get()});
    if (node->special == kYellowSignal) signals_.push_back({index, node.get()});
    previous = node.get();
  }
}

double Autopilot::Position() const {
  const TPlayer& lead = *game.leadCar;
  if (!lead.nextNode) return at_.back();
  const TCoordinate& next = *lead.nextNode->coord;
  const std::size_t index = static_cast<std::size_t>(lead.nodeCounter - 1);
  return at_[index] - distance(lead.coord->x, next.x, lead.coord->y, next.y);
}

const Autopilot::Mark* Autopilot::Target() {
  while (nextStop_ < stops_.size() && stops_[nextStop_].node->special != kStopPoint) ++nextStop_;
  return nextStop_ < stops_.size() ? &stops_[nextStop_] : nullptr;
}

const Autopilot::Mark* Autopilot::SignalBefore(const Mark& stop) const {
  const Mark* found = nullptr;
  for (const Mark& signal : signals_)
    if (signal.index < stop.index) found = &signal;
  return found;
}

bool Autopilot::Enter() {
  if (game.showTitle != 0 || !game.leadCar) return false;
  if (game.leadCar.get() != learntFor_) Learn();

  switch (game.trainState) {
    case 2:  // the doors open, then close: ENTER until they have
    case 3:
      return true;
    case 4:  // at the station: ENTER opens the doors once it has been let go
      return game.enterHeld == 0;
    case 5:  // came to rest short of the station: on again
      return true;
    default:
      break;
  }
  const Mark* stop = Target();
  if (!stop) return true;  // past the last station: on to the end of the line
  const double here = Position();
  const double toStop = at_[stop->index] - here;
  if (game.trainState == 0) {
    const Mark* signal = SignalBefore(*stop);
    const double toSignal = signal ? at_[signal->index] - here : 0.0;
    return Accelerate(toStop, toSignal > 0.0 ? toSignal : 0.0);
  }
  // Brake mode: ENTER held on from accelerating still accelerates, and once let
  // go it brakes.
  if (game.enterHeld == 1) return Accelerate(toStop, 0.0);
  return Brake(toStop);
}

bool Autopilot::Accelerate(double toStop, double toSignal) const {
  static const double kLongestBraking = WayToRest({0.67f, 0.5f}, 0.0);
  if (toStop > toSignal + 2.0 * kLongestBraking + kSlack) return true;
  Motion m{game.leadCar->speed, game.leadCar->acceleration};
  const double way = Run(m, Pedal::Accelerate);
  // One tick of coasting comes before any braking: ENTER must be let go first.
  return way + WayToRest(m, toSignal > way ? toSignal - way : m.speed) <= toStop - kSlack;
}

bool Autopilot::Brake(double toStop) const {
  Motion m{game.leadCar->speed, game.leadCar->acceleration};
  const double way = Run(m, Pedal::Coast);
  return way + WayToRest(m, 0.0) > toStop - kAim;
}

}  // namespace soak
