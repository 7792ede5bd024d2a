// The seven pictures built into the program: door leaves, signals, the
// departure board of the title screen and the speed dial.
#pragma once

#include "tools/common/image.h"
#include "tools/common/text.h"
#include "tools/line/line_description.h"

namespace hud {

gen::Image DoorLeaf(bool handle);  // 96 by 250
// 20 by 55: a signal head on a short post, the two lamps' colours.
gen::Image Signal(const gen::Color& top, const gen::Color& bottom);
gen::Image DepartureBoard(const line::LineDescription& line, gen::FontFace& font);  // 384 by 304
gen::Image SpeedPanel(gen::FontFace& font);  // 130 by 123

}  // namespace hud
