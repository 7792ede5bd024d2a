// A private X server for tests and benchmarks that need a real window: Xvfb
// on a display it picks itself, ended with its owner.
#pragma once

#include <sys/types.h>

#include <string>

namespace test_x11 {

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server and points DISPLAY at it. False when Xvfb did not come up.
  bool Start();
  void Stop();
  bool Running() const { return pid_ > 0; }
  // ":N", once started.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace test_x11
