// A library with thread-local storage of its own, loaded by the fixture with
// dlopen: glibc gives each thread a block for it from malloc when the thread
// first touches it, as it does for the GL driver's libraries.
#include <cstdint>

namespace {
thread_local std::int64_t slots[3];  // 24 bytes, the block's whole size
}

extern "C" std::uintptr_t TouchSlots() {
  slots[0] = 1;
  return reinterpret_cast<std::uintptr_t>(&slots[0]);
}
