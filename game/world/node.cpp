/*
 * Builds and queries the rail line. LoadFromFile reads tab-separated nodes and flips y. It tracks
 * the smallest x and y, then shifts the nodes by them; nodes read with a code above 0 also go to
 * specialNodes. AssignAngles and CreateSegments then walk the list in order, and each pair of
 * neighbours gives a heading and a segment that shares their points.
 */
#include "game/world/node.h"

#include "game/game_state.h"
#include "game/world/map_file.h"

InstanceList<TNode> TNode::list;
InstanceList<TNode> TNode::specialNodes;
InstanceList<TTrackSegment> TTrackSegment::list;
InstanceList<TRailway> TRailway::list;

std::shared_ptr<TNode> TNode::New() {
  auto node = std::make_shared<TNode>();
  list.Append(node);
  return node;
}

void TNode::Destroy() { list.Remove(this); }

void TNode::ClearItems() {
  list.ForEach([](const std::shared_ptr<TNode>& node) { node->Destroy(); });
}

// Each node is turned to face the next one. The last node keeps whatever angle it had.
void TNode::AssignAngles() {
  TNode* previous = nullptr;
  for (const auto& node : list) {
    if (previous) previous->coord->angle = static_cast<float>(previous->coord->getAngle(*node->coord));
    previous = node.get();
  }
}

// Searches by identity, in linear time. Returns null for the last node and for a node not in the
// list.
std::shared_ptr<TNode> TNode::GetNextNode(const TNode* node) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == node) {
      auto next = std::next(it);
      return next == list.end() ? nullptr : *next;
    }
  }
  return nullptr;
}

// Returns the name of the first named node after `node`; the node's own name does not count. The
// result is empty when no named node follows or `node` is not in the list.
String TNode::GetStationName(const TNode* node) {
  bool met = false;
  for (const auto& each : list) {
    if (met && !each->stnName.empty()) return each->stnName;
    if (each.get() == node) met = true;
  }
  return String();
}

// Counting starts at 1, so an index of 0 or below never matches and returns null.
std::shared_ptr<TNode> TNode::GetNode(std::int32_t index) {
  std::int32_t count = 1;
  for (const auto& node : list) {
    if (count == index) return node;
    ++count;
  }
  return nullptr;
}

// With n nodes this makes n - 1 segments. Each call appends to TTrackSegment::list without
// clearing it.
void TNode::CreateSegments() {
  const TNode* previous = nullptr;
  for (const auto& node : list) {
    if (previous) {
      auto segment = TTrackSegment::New();
      segment->coord1 = previous->coord;  // the nodes' own points, shared
      segment->coord2 = node->coord;
    }
    previous = node.get();
  }
}

void TNode::LoadFromFile(const String& fileName, const String& folder) {
  auto stream = OpenMapFile(fileName, folder);
  // The origin is reset to unset (0) at the start of every load.
  game.minX = 0;
  game.minY = 0;
  while (!stream->Eof()) {
    const String text = stream->ReadLine();
    std::string_view line = text;
    if (line.empty()) continue;
    const std::int32_t x = nextFieldInt(line, '\t');
    if (line.empty()) continue;  // no TAB, or nothing after it
    const std::int32_t y = nextFieldInt(line, '\t');
    const std::int32_t code = nextFieldInt(line, '\t');
    const std::string_view name = nextField(line, '\t');
    // 0 never stands for a coordinate: it skips column titles and bad lines,
    // and it marks the origin as not set yet.
    if (x == 0 || y == 0) continue;
    // y is negated in whole numbers, as minY is: -2147483648 wraps onto
    // itself in both, so its node lands on the origin like any other.
    const std::int32_t negY = WrapNeg(y);
    auto node = New();
    node->coord->x = static_cast<float>(x);
    node->coord->y = static_cast<float>(negY);
    // Because 0 means unset, the first accepted node sets the minimum. Example: nodes at x 1200
    // and 900 give minX 900; after the shift below they stand at 300 and 0.
    if (game.minX == 0 || x < game.minX) game.minX = x;
    if (game.minY == 0 || negY < game.minY) game.minY = negY;
    node->special = code;
    // A negative code is kept in `special` only; such a node is not added to specialNodes.
    if (code > 0) specialNodes.Append(node);
    if (!name.empty()) node->stnName = String(name);
  }
  // The shift can only happen after every line is read, since only then is the minimum known.
  const float minX = static_cast<float>(game.minX);
  const float minY = static_cast<float>(game.minY);
  for (const auto& node : list) {
    node->coord->x = node->coord->x - minX;
    node->coord->y = node->coord->y - minY;
  }
}

std::shared_ptr<TTrackSegment> TTrackSegment::New() {
  auto segment = std::make_shared<TTrackSegment>();
  list.Append(segment);
  return segment;
}

void TTrackSegment::Destroy() { list.Remove(this); }

std::shared_ptr<TRailway> TRailway::New() {
  auto railway = std::make_shared<TRailway>();
  list.Append(railway);
  return railway;
}

void TRailway::Destroy() { list.Remove(this); }
