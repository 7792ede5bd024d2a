// Other programs' windows seen from an X client: found by name, captured,
// focused and asked to close, as a window manager and a player would.
#pragma once

#include <string>
#include <vector>

#include "tests/support/screenshot.h"

namespace test_x11 {

// A connection to an X server that ignores X errors (a window may go away
// while it is looked at), closed with the object.
class XConnection {
 public:
  explicit XConnection(const std::string& displayName);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  bool Ok() const { return display_ != nullptr; }
  void* Display() const { return display_; }  // an Xlib Display*

 private:
  void* display_ = nullptr;
};

struct WindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string name;
};

// Every mapped window under the root whose name is `name`.
std::vector<WindowInfo> FindWindows(void* display, const std::string& name);

bool Capture(void* display, unsigned long window, Shot& shot);

// Sends WM_DELETE_WINDOW to the window, as a window manager's close button does.
void RequestClose(void* display, unsigned long window);
// The root window of the screen.
unsigned long Root(void* display);
// Gives the window the keyboard focus.
void Focus(void* display, unsigned long window);

}  // namespace test_x11
