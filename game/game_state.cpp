#include "game/game_state.h"

#include "game/hud/label.h"
#include "game/world/node.h"
#include "game/world/object.h"
#include "game/world/polygon.h"
#include "game/world/segment.h"
#include "game/world/tile.h"

GameState game;

void ResetGameState() {
  game = GameState{};
  // Each class list of the map and the labels starts empty.
  TNode::list.Clear();
  TNode::specialNodes.Clear();
  TTrackSegment::list.Clear();
  TRailway::list.Clear();
  TLabel::list.Clear();
  TObject::list.Clear();
  TSegment::list.Clear();
  TPolygon::list.Clear();
  TTile::ClearItems();  // also empties the tile lookup index
}
