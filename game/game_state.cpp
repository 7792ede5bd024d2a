#include "game/game_state.h"

#include "game/hud/label.h"
#include "game/world/node.h"

GameState game;

void ResetGameState() {
  game = GameState{};
  // Each class list of the map and the labels starts empty.
  TNode::list.Clear();
  TNode::specialNodes.Clear();
  TTrackSegment::list.Clear();
  TRailway::list.Clear();
  TLabel::list.Clear();
}
