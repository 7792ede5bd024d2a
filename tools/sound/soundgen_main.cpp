// Makes the two running sounds, "Sound/sound1.ogg" and "Sound/sound2.ogg".
// Usage: kestrune_soundgen <game folder>
#include <cstdio>
#include <string>

#include "tools/common/ogg_file.h"
#include "tools/sound/clack.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <game folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/Sound/";
  // The front and the rear wheel set of a car: the second a little duller.
  const bool ok1 = gen::WriteOggVorbis(dir + "sound1.ogg", sound::Clack({1.0, 0.075, 0.55, 1}), sound::kRate, 0.4f);
  const bool ok2 = gen::WriteOggVorbis(dir + "sound2.ogg", sound::Clack({0.88, 0.068, 0.7, 2}), sound::kRate, 0.4f);
  return ok1 && ok2 ? 0 : 1;
}
