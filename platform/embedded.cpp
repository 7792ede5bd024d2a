// The registry of files built into the executable, addressed as "incbin::" + name.
#include <cctype>
#include <map>

#include "platform/platform.h"

namespace platform {
namespace {

// The map is a function-local static, so it is built on first use, even when a registration runs
// during the static initialisation of another file.
std::map<String, std::vector<std::uint8_t>>& Registry() {
  static std::map<String, std::vector<std::uint8_t>> registry;
  return registry;
}

}  // namespace

void RegisterEmbedded(const String& name, const std::uint8_t* data, std::size_t size) {
  // The bytes are copied into the map, and registering a name again replaces its earlier bytes.
  Registry()[name] = std::vector<std::uint8_t>(data, data + size);
}

// Gives null for an unknown name; the pointer aims into the map, so ClearEmbedded leaves it
// dangling.
const std::vector<std::uint8_t>* FindEmbedded(const String& name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : &it->second;
}

void ClearEmbedded() { Registry().clear(); }

// The prefix is matched without regard to case: "INCBIN::logo.png" gives the name "logo.png". A
// location that is only the prefix gives an empty name and true.
bool SplitIncbin(const String& location, String& name) {
  static const char kPrefix[] = "incbin::";
  const std::size_t n = sizeof kPrefix - 1;
  if (location.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(location[i])) != kPrefix[i]) return false;
  }
  name = location.substr(n);
  return true;
}

}  // namespace platform
