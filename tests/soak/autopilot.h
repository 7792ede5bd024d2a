// A driver that calls at every station the way a careful player does: ENTER to
// accelerate, let go before the yellow signal, brake after it so as to come to
// rest at the stop point, then ENTER to open and to close the doors and drive on.
// It looks at the game once a tick, as a player looks at the screen.
#pragma once

#include <cstddef>
#include <vector>

class TNode;
class TPlayer;

namespace soak {

class Autopilot {
 public:
  // Whether ENTER is to be down for the coming driving tick.
  bool Enter();

 private:
  struct Mark {
    std::size_t index;  // 0-based position in the rail line
    const TNode* node;
  };
  // Learns the line of a new journey: the track distance to every node, the
  // stop points and the yellow signals. Holds no node alive.
  void Learn();
  // Where the lead car is along the track, in units from the first node.
  double Position() const;
  // The first stop point not yet served or overshot; null past the last one.
  const Mark* Target();
  // The yellow signal that stands before `stop`; null when there is none.
  const Mark* SignalBefore(const Mark& stop) const;
  bool Accelerate(double toStop, double toSignal) const;
  bool Brake(double toStop) const;

  const TPlayer* learntFor_ = nullptr;  // the lead car of the journey learnt
  std::vector<double> at_;              // track distance of each node from the first
  std::vector<Mark> stops_, signals_;
  std::size_t nextStop_ = 0;
};

}  // namespace soak
