// The map cut into tiles of 1000 by 1000 units; each tile keeps eight lists of
// map items and draws them in layer passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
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
  std::int32_t x = 0;  // tile index; set once, when the tile is made
  std::int32_t y = 0;

  static InstanceList<TTile> list;  // in order of making: the drawing order

  // A tile at (0, 0) appended to `list`. Filing makes its tiles itself, so
  // that they join the lookup index under their indices.
  static std::shared_ptr<TTile> New();
  void Destroy();
  static void ClearItems();

  static void AddSegmentToTile(const std::shared_ptr<TSegment>& segment, std::int32_t kind);
  static void AddPolygonToTile(const std::shared_ptr<TPolygon>& polygon, std::int32_t unused);
  static void AddObjectToTile(const std::shared_ptr<TObject>& object, std::int32_t unused);
  // The first tile of `list` with these indices, or null.
  static std::shared_ptr<TTile> ReturnActiveTile(std::int32_t x, std::int32_t y);

  // `keep`, when given, leaves out the visible tiles it refuses (a drawing of
  // part of the window leaves out tiles that cannot reach that part).
  static void DrawBottomLayer(const std::function<bool(const TTile&)>& keep = {});
  static void DrawTopLayer();

  void DrawRoads();
  void DrawRails();
  void DrawPolygons();
  void DrawBottomPolygons();
  void DrawRivers();
  void DrawObjects();
  void DrawTopObjects();
  void DrawTunnelObjects();

  using Pass = void (TTile::*)();
  // Calls `visit(items, pass)` for each of the eight lists with the pass that
  // draws it, in the order the bottom layer stacks them. Every walk over a
  // tile's items (its drawing, the judging of a map, the items in a view)
  // goes through here, so no list that is drawn is left out of the others.
  template <class Visit>
  void ForEachList(Visit&& visit) const {
    visit(bottomPolygons, &TTile::DrawBottomPolygons);
    visit(rivers, &TTile::DrawRivers);
    visit(roads, &TTile::DrawRoads);
    visit(polygons, &TTile::DrawPolygons);
    visit(objects, &TTile::DrawObjects);
    visit(rails, &TTile::DrawRails);
    visit(topObjects, &TTile::DrawTopObjects);
    visit(tunnelObjects, &TTile::DrawTunnelObjects);
  }
  // The items of the eight lists.
  std::size_t ItemCount() const;

  // A tile stands for the square of kSize units a side at kSize times its
  // indices, and is drawn while that square, widened by kReach units on every
  // side, overlaps the window (kViewWidth by kViewHeight from the camera). So
  // an item that stays within its tile's widened square is drawn wherever it
  // shows on the screen.
  static constexpr std::int32_t kSize = 1000;
  static constexpr std::int32_t kReach = 200;
  static constexpr std::int32_t kViewWidth = 800;
  static constexpr std::int32_t kViewHeight = 600;

  // The tile index of a world coordinate on one axis: the coordinate times
  // 0.001 in float, truncated toward zero (segments and objects).
  static std::int32_t IndexOf(float coordinate);
  // Whether the tile's widened square overlaps the box of world units from
  // (left, top), width by height, edges included.
  bool Reaches(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) const;
  // Whether the tile is drawn from the camera: it reaches into the window.
  bool IsVisible() const;

 private:
  struct KeyHash {
    std::size_t operator()(std::uint64_t key) const;
  };
  static std::uint64_t Key(std::int32_t x, std::int32_t y);
  // Makes a tile with these indices, appends it to `list` and indexes it.
  static TTile* Make(std::int32_t x, std::int32_t y);
  // The first tile of `list` with these indices, as the entry that owns it.
  static const std::shared_ptr<TTile>* Lookup(std::int32_t x, std::int32_t y);
  static TTile* FindOrMake(std::int32_t x, std::int32_t y);
  // The visible tiles in the order of `list`, found through the index by the
  // few tile indices the view can overlap, so that a frame's cost does not
  // grow with the size of the map.
  static const std::vector<TTile*>& VisibleTiles();

  bool listed_ = false;  // in `list`; cleared by Destroy
  std::uint64_t made_ = 0;  // when filing made it: orders tiles as `list` does

  // Tile indices to the first tile of `list` with them, so that filing never
  // walks `list`. It is exact while every tile came from filing; a tile made
  // by New() turns the lookup back into the walk until the next ClearItems.
  static std::unordered_map<std::uint64_t, std::shared_ptr<TTile>, KeyHash> index_;
  static bool indexComplete_;
};
