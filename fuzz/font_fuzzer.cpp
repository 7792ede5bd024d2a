// The real backend's font loader, without a window: the face at one of the
// game's two sizes (picked by the input's length), and a line of text
// measured, which renders its glyphs.
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/sdl_gl/text.h"

namespace {

// One atlas for many runs, as the game shares one among its fonts and
// pictures: a fresh one each run would cost more than the run (its first
// page is a quarter of a megabyte of fresh memory). Once it needs a second
// page it starts again, so its memory stays bounded.
const std::shared_ptr<platform::sdl_gl::Atlas>& SharedAtlas() {
  static std::shared_ptr<platform::sdl_gl::Atlas> atlas;
  if (!atlas || atlas->PageCount() > 1) atlas = std::make_shared<platform::sdl_gl::Atlas>();
  return atlas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::shared_ptr<platform::sdl_gl::Atlas>& atlas = SharedAtlas();
  const std::unique_ptr<platform::sdl_gl::FontFace> builtin =
      platform::sdl_gl::MakeBuiltinFace(atlas);
  const platform::FontRef font =
      platform::sdl_gl::DecodeTrueType(atlas, bytes, size % 2 ? 32 : 16);
  if (!font) return 0;
  platform::sdl_gl::FontFace& face = platform::sdl_gl::FaceOf(font.get(), *builtin);
  FUZZ_CHECK(&face != builtin.get());
  platform::sdl_gl::MeasureText(face, "Exit 0 Tavisk \xC3\x85\xE2\x82\xAC\xEF\xBF\xBD");
  return 0;
}
