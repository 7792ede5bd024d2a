// What the static part of the driving screen (the background and the bottom
// map layer) is keyed by, so that the backend may keep its picture between
// frames: the view, the darkness the tunnel fade steps to next, the journey,
// and whether the map draws the same over a spot wherever the camera stands.
#pragma once

#include "platform/platform.h"

// The key of this frame's static part. A new journey's map is judged over its
// first frames, a bounded share of its items a frame; until then the key says
// the map may not draw the same everywhere.
platform::StaticKey StaticKeyNow();

// Whether every item of the tile reaches no further beyond the tile's square
// than the widening of the window that the tiles are culled by. Such a map
// shows the same pixels over a spot from every camera that sees the spot.
class TTile;
bool StaysNearItsTile(const TTile& tile);
