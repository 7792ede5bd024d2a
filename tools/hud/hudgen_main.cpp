// Makes the seven pictures built into the program.
// Usage: kestrune_hudgen <font file> <output folder>
#include <cstdio>
#include <string>

#include "tools/common/png_file.h"
#include "tools/hud/hud_pictures.h"

// Opens the font given first, then writes each built-in picture as a PNG into the folder given
// second: two door leaves, three signal aspects, the departure board and the speed dial. Exits
// with 2 on wrong arguments and with 1 if the font or any write fails.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <font file> <output folder>\n", argv[0]);
    return 2;
  }
  gen::FontFace font(argv[1]);
  if (!font.Ok()) {
    std::fprintf(stderr, "cannot open the font %s\n", argv[1]);
    return 1;
  }
  const std::string dir = std::string(argv[2]) + "/";
  const gen::Color red = gen::Rgb(240, 36, 28), yellow = gen::Rgb(255, 200, 20), green = gen::Rgb(40, 220, 90);
  bool ok = true;
  // The write comes before && ok, so one failure doesn't skip the remaining pictures.
  ok = gen::WritePng(dir + "door_left.png", hud::DoorLeaf(true)) && ok;
  ok = gen::WritePng(dir + "door_right.png", hud::DoorLeaf(false)) && ok;
  ok = gen::WritePng(dir + "signal_greenRed.png", hud::Signal(green, red)) && ok;
  ok = gen::WritePng(dir + "signal_redRed.png", hud::Signal(red, red)) && ok;
  ok = gen::WritePng(dir + "signal_redYellow.png", hud::Signal(red, yellow)) && ok;
  ok = gen::WritePng(dir + "title_display.png", hud::DepartureBoard(line::TheLine(), font)) && ok;
  ok = gen::WritePng(dir + "speed_panel.png", hud::SpeedPanel(font)) && ok;
  return ok ? 0 : 1;
}
