// The two steps that end every driving tick.
#pragma once

void UpdateTunnelFade();
void UpdateRunningSounds();
