// The rail line: nodes in file order, with special codes and station names.
#pragma once

#include <cstdint>
#include <memory>

#include "game/instance_list.h"
#include "game/world/coordinate.h"
#include "platform/platform.h"

using String = platform::String;

// Special codes of a node.
enum NodeCode : std::int32_t {
  kPlainNode = 0,
  kYellowSignal = 1,
  kStopPoint = 2,
  kServedStop = 3,
  kTunnelEntrance = 4,
  kTunnelExit = 5,
  kEndOfLine = 6,
  kOvershotStop = 7,
};

class TNode {
 public:
  std::shared_ptr<TCoordinate> coord = TCoordinate::New();
  std::int32_t special = 0;
  String stnName;

  static InstanceList<TNode> list;          // the rail line, node 1 first
  static InstanceList<TNode> specialNodes;  // nodes read with a code above 0

  // Makes a node and appends it to `list`.
  static std::shared_ptr<TNode> New();
  void Destroy();

  static void ClearItems();
  static void AssignAngles();
  static std::shared_ptr<TNode> GetNextNode(const TNode* node);
  static String GetStationName(const TNode* node);
  static std::shared_ptr<TNode> GetNode(std::int32_t index);  // 1-based; null outside
  static void CreateSegments();
  static void LoadFromFile(const String& fileName, const String& folder);
};

// A piece of track between two consecutive nodes; it shares their points.
class TTrackSegment {
 public:
  std::shared_ptr<TCoordinate> coord1 = TCoordinate::New();
  std::shared_ptr<TCoordinate> coord2 = TCoordinate::New();
  std::int32_t status = 0;

  static InstanceList<TTrackSegment> list;
  static std::shared_ptr<TTrackSegment> New();
  void Destroy();
  std::int32_t CheckVisible() const { return 0; }
};

// A record of two points; the game makes none.
class TRailway {
 public:
  std::shared_ptr<TCoordinate> coord1 = TCoordinate::New();
  std::shared_ptr<TCoordinate> coord2 = TCoordinate::New();

  static InstanceList<TRailway> list;
  static std::shared_ptr<TRailway> New();
  void Destroy();
  std::int32_t CheckVisible() const { return 0; }
};
