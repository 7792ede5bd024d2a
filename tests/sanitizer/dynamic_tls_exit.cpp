// Places the main thread's block for a dlopen'ed library's thread-local
// storage 16 bytes into a page, where the sanitizer runtime takes it for a
// block of glibc 2.19 and reads the words before it as its bounds, then ends.
// The leak check at the exit must then pass: exit code 0. Exit code 3 when
// the block could not be placed there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t kBlockSize = 24;  // the library's thread-local storage
void* taken[1024];                      // kept, so nothing leaks

}  // namespace

int main() {
  void* library = dlopen(KESTRUNE_TLS_MODULE, RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto touch = reinterpret_cast<std::uintptr_t (*)()>(dlsym(library, "TouchSlots"));
  if (!touch) return 2;
  // Blocks of one size come one after another: take them until the next
  // would start 16 bytes into a page. glibc's block for the library gets it.
  const auto step = reinterpret_cast<std::uintptr_t>(std::malloc(kBlockSize));
  std::uintptr_t last = reinterpret_cast<std::uintptr_t>(taken[0] = std::malloc(kBlockSize));
  const std::uintptr_t stride = last - step;
  std::free(reinterpret_cast<void*>(step));
  for (std::size_t i = 1; i < 1024 && (last + stride) % 4096 != 16; ++i)
    last = reinterpret_cast<std::uintptr_t>(taken[i] = std::malloc(kBlockSize));
  const std::uintptr_t block = touch();
  std::printf("block at %#lx\n", static_cast<unsigned long>(block));
  std::fflush(stdout);
  return block % 4096 == 16 ? 0 : 3;
}
