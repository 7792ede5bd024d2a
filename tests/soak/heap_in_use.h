// The bytes the program holds on the heap right now, from the allocator in use:
// the sanitizer's allocator in the sanitizer build, glibc's otherwise.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRUNE_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRUNE_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(KESTRUNE_HEAP_FROM_SANITIZER)
// Declared here: gcc's runtime exports it, but gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace soak {

inline std::size_t HeapInUse() {
#if defined(KESTRUNE_HEAP_FROM_SANITIZER)
  // Freed blocks waiting in the quarantine are not counted.
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // Blocks in the arenas and blocks mapped on their own (the large ones).
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace soak
