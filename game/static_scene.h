// What the static part of the driving screen (the background and the bottom
// map layer) is keyed by, so that the backend may keep its picture between
// frames: the view, the darkness the tunnel fade steps to next, the journey,
// and whether the window shows what it would show from every other camera.
#pragma once

#include "platform/platform.h"

// The key of this frame's static part. A new journey's map is judged over its
// first frames, a bounded share of its items a frame; until then no window
// counts as the same from every camera.
platform::StaticKey StaticKeyNow();
