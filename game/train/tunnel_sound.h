// The two steps that end every driving tick.
#pragma once

#include <cstdint>

void UpdateTunnelFade();
// The darkness the fade under way steps to next: the darkness itself when no
// fade is under way or it stands at the fade's end level already.
std::int32_t NextDarkness();
void UpdateRunningSounds();
