// The map cut into tiles of 1000 by 1000 units; each tile keeps eight lists of
// map items and draws them in layer passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/instance_list.h"

class TSegment;
class TPolygon;
class TObject;

class TTile {
 public:
  std::vector<std::shared_ptr<TPolygon>> bottomPolygons;  // water
  std::vector<std::shared_ptr<TSegment>> roads;
  std::vector<std::shared_ptr<TSegment>> rails;
  std::vector<std::shared_ptr<TSegment>> rivers;
  std::vector<std::shared_ptr<TPolygon>> polygons;  // platforms and the rest
  std::vector<std::shared_ptr<TObject>> objects;
  std::vector<std::shared_ptr<TObject>> topObjects;
  std::vector<std::shared_ptr<TObject>> tunnelObjects;
  std::int32_t x = 0;  // tile index
  std::int32_t y = 0;

  static InstanceList<TTile> list;  // in order of making: the drawing order

  static std::shared_ptr<TTile> New();
  void Destroy();
  static void ClearItems();

  static void AddSegmentToTile(const std::shared_ptr<TSegment>& segment, std::int32_t kind);
  static void AddPolygonToTile(const std::shared_ptr<TPolygon>& polygon, std::int32_t unused);
  static void AddObjectToTile(const std::shared_ptr<TObject>& object, std::int32_t unused);
  // The first tile of `list` with these indices, or null.
  static std::shared_ptr<TTile> ReturnActiveTile(std::int32_t x, std::int32_t y);

  static void DrawBottomLayer();
  static void DrawTopLayer();

  void DrawRoads();
  void DrawRails();
  void DrawPolygons();
  void DrawBottomPolygons();
  void DrawRivers();
  void DrawObjects();
  void DrawTopObjects();
  void DrawTunnelObjects();
};
