// The pictures built into the program, made by the build from the generators
// in tools/hud.
#pragma once

#include <vector>

#include "game/startup.h"

// The seven embedded pictures, in the order start-up registers them:
// door_left, door_right, signal_greenRed, signal_redRed, signal_redYellow,
// title_display, speed_panel. Names like "Inc/door_left.png". What the
// program entry hands start-up, and every test and benchmark that starts the
// game with them.
const std::vector<EmbeddedPicture>& EmbeddedPictures();
