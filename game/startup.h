// Start-up: everything the game keeps for the whole run, before the main loop.
#pragma once

#include <cstddef>
#include <vector>

// One picture built into the executable. The program entry hands start-up the
// table of them, so that the game's logic does not depend on where they come
// from (tests pass small pictures of their own).
struct EmbeddedPicture {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// Registers the embedded pictures in the order given, loads the fonts,
// pictures and sounds, opens the window, creates the logic timer and reads
// the picture index. Needs an installed backend; ends the program (through
// platform::End) when the picture index cannot be read.
void StartUp(const std::vector<EmbeddedPicture>& pictures);

// Start-up, then the main loop; returns when the loop ends. The program entry
// closes the window, also when the program ends from inside a tick.
void RunGame(const std::vector<EmbeddedPicture>& pictures);
