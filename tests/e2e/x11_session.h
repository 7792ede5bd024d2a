// Helpers for playing the real program under a private Xvfb: the X server,
// the game as a child process, its windows, screenshots and input.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

// Polls `done` until it is true or `timeout` has passed; true when it became true.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// An Xvfb on a display it picks itself, ended with the object.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool Ok() const { return display_ != nullptr; }
  const std::string& Name() const { return name_; }
  void* Display() const { return display_; }  // an Xlib Display*

 private:
  pid_t pid_ = -1;
  std::string name_;
  void* display_ = nullptr;
};

// A child process with its standard output and standard error read through
// pipes. `env` adds or replaces variables ("NAME=value"), `unset` removes them.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& env,
        const std::vector<std::string>& unset = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // Reads what the child has written so far, without blocking.
  const std::string& Output();
  const std::string& Errors();
  // True once the child has ended; `code` gets its exit code (-1 for a signal).
  bool Ended(int& code);
  // Waits for the end; false after the timeout (the child is then killed).
  bool WaitExit(int& code, std::chrono::milliseconds timeout);
  double SecondsSinceStart() const;

 private:
  void Drain();

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string output_, errors_;
  bool ended_ = false;
  int code_ = -1;
  Clock::time_point start_;
};

struct WindowInfo {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::string name;
};

// Every mapped window under the root whose name is `name`.
std::vector<WindowInfo> FindWindows(void* display, const std::string& name);

// An RGB picture of a window.
struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  void Pixel(int x, int y, int& r, int& g, int& b) const;
  // The share of pixels of the box that are not black.
  double Lit(int x, int y, int w, int h) const;
  // The smallest box around the pixels of the box that are at least `level`
  // in every channel; false when there are none.
  bool BrightBox(int x, int y, int w, int h, int level, int& left, int& top, int& right,
                 int& bottom) const;
  bool SavePpm(const std::string& path) const;
};
bool Capture(void* display, unsigned long window, Shot& shot);

// Runs a command line (xdotool, say) and returns its exit code.
int Run(const std::string& displayName, const std::vector<std::string>& argv);

// Sends WM_DELETE_WINDOW to the window, as a window manager's close button does.
void RequestClose(void* display, unsigned long window);
// The root window of the screen.
unsigned long Root(void* display);
// Gives the window the keyboard focus.
void Focus(void* display, unsigned long window);

}  // namespace e2e
