// What the static part of the driving screen (the background and the bottom
// map layer) is keyed by, so that the backend may keep its picture between
// frames: the view, the darkness the tunnel fade steps to next, the journey,
// and the spots of the map that show from some cameras only.
#pragma once

#include "platform/platform.h"

// The key of this frame's static part. A new journey's map is judged whole in
// the journey's first frame, the one drawn with the reading of the map.
platform::StaticKey StaticKeyNow();

// Whether the tile's items can reach the part of the view that is wanted
// (true for a view that wants the whole window, or a tile not judged yet).
class TTile;
bool ReachesInto(const TTile& tile, const platform::StaticView& view);
