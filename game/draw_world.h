// The world half of a driving-screen frame: background, map layers, the
// train, the top objects over it and the signals.
#pragma once

void DrawWorld();
