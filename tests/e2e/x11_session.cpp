/*
 * Runs the X side of the end-to-end tests by hand: a private Xvfb, child processes, window lookup,
 * screenshots, focus and close requests. XServer forks Xvfb, learns its display number through a
 * pipe and opens one Xlib connection to it. Child forks a program with stdout and stderr piped and
 * non-blocking, and each Output, Errors or Ended call drains them first. WaitFor polls any
 * condition, such as these, every 20 ms. Capture turns a window into an RGB Shot, and Lit and
 * BrightBox measure rectangles of it.
 */
#include "tests/e2e/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>

// Environment starts from this process's own variables.
extern char** environ;

namespace e2e {
namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);

// The pointers point into `strings`' buffers, so `strings` must outlive the exec that uses them;
// the trailing nullptr ends the list as exec expects.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Each inherited entry whose name matches an `extra` entry is dropped and the extra appended, so
// "DISPLAY=:5" replaces the inherited DISPLAY instead of adding a second one; names in `unset` are
// dropped outright.
std::vector<std::string> Environment(const std::vector<std::string>& extra,
                                     const std::vector<std::string>& unset = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& x : extra)
      if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
    for (const auto& name : unset)
      if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Xlib's default handler ends the process on an error; windows that vanish mid-walk or mid-capture
// would otherwise kill the test.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The condition is checked before the deadline, so one already true succeeds even with a zero
// timeout; with a zero timeout and a false condition it is checked once and false returned.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(kPollStep);
  }
}

XServer::XServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  // Only async-signal-safe calls follow in the child: dup2, close, open, exec.
  if (pid_ == 0) {
    // The server goes with the test, also when the test dies without cleaning up.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);  // first: it may be descriptor 3 itself
    // Xvfb is told to write to descriptor 3; a write end already numbered 3 is kept as it is.
    if (fds[1] != 3) {
      dup2(fds[1], 3);
      close(fds[1]);
    }
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // -noreset keeps the server up between test programs, which connect and disconnect in turn.
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // 127 when Xvfb cannot be run; the parent then reads end of file, `number` stays empty and no
    // display is opened.
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes the display number it chose once it is ready for clients.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  XSetErrorHandler(IgnoreXErrors);
  display_ = XOpenDisplay(name_.c_str());
}

XServer::~XServer() {
  // The connection closes before the server is stopped; waitpid reaps it.
  if (display_) XCloseDisplay(static_cast<::Display*>(display_));
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
}

Child::Child(const std::string& program, const std::vector<std::string>& env,
             const std::vector<std::string>& unset) {
  start_ = Clock::now();
  int out[2], err[2];
  if (pipe(out) != 0) return;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return;
  }
  std::vector<std::string> args{program};
  std::vector<std::string> environment = Environment(env, unset);
  auto argv = Pointers(args);
  auto envp = Pointers(environment);
  // argv and envp are built before fork so the child only duplicates descriptors and execs.
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // With the write ends closed here, reads see end of file once the child and its descendants
  // close theirs.
  close(out[1]);
  close(err[1]);
  out_ = out[0];
  err_ = err[0];
  // Non-blocking, so Drain returns at once when nothing is waiting.
  for (int fd : {out_, err_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

Child::~Child() {
  int code;
  if (pid_ > 0 && !Ended(code)) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

void Child::Drain() {
  char buffer[4096];
  const std::pair<int, std::string*> pipes[] = {{out_, &output_}, {err_, &errors_}};
  // Each pipe is read until read returns 0 (end of file) or -1 (nothing more now).
  for (const auto& [fd, text] : pipes)
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;)
      text->append(buffer, static_cast<std::size_t>(n));
}

const std::string& Child::Output() {
  Drain();
  return output_;
}

const std::string& Child::Errors() {
  Drain();
  return errors_;
}

bool Child::Ended(int& code) {
  Drain();  // a full pipe would stall the child
  if (!ended_ && pid_ > 0) {
    int status;
    // WNOHANG: a running child leaves `ended_` false. Once reaped, later calls keep the stored
    // code without calling waitpid again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // A death by signal reports -1.
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  code = code_;
  return ended_;
}

bool Child::WaitExit(int& code, std::chrono::milliseconds timeout) {
  if (WaitFor([&] { return Ended(code); }, timeout)) return true;
  // On a timeout the child is killed and reaped, and -1 reported, so the destructor has nothing
  // left to do.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  ended_ = true;
  code = code_ = -1;
  return false;
}

double Child::SecondsSinceStart() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

std::vector<WindowInfo> FindWindows(void* display, const std::string& name) {
  ::Display* d = static_cast<::Display*>(display);
  std::vector<WindowInfo> found;
  // Recurses over the whole tree from the root, children of matching windows included, so nested
  // windows with the caption are found too.
  std::function<void(Window)> walk = [&](Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return;
    // The name as bytes, whatever its encoding (the message box sets it as
    // UTF8_STRING, which XFetchName does not return).
    XTextProperty text{};
    std::string windowName;
    if (XGetWMName(d, w, &text) && text.value) {
      windowName.assign(reinterpret_cast<const char*>(text.value), text.nitems);
      XFree(text.value);
    }
    // Only mapped, viewable windows whose name matches exactly are kept.
    if (attributes.map_state == IsViewable && !windowName.empty()) {
      if (name == windowName) {
        WindowInfo info;
        info.id = w;
        Window child;
        // Position relative to the root, so xdotool clicks land on screen coordinates.
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &info.x, &info.y, &child);
        info.width = attributes.width;
        info.height = attributes.height;
        info.name = windowName;
        found.push_back(info);
      }
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) walk(children[i]);
      if (children) XFree(children);
    }
  };
  walk(DefaultRootWindow(d));
  return found;
}

void Shot::Pixel(int x, int y, int& r, int& g, int& b) const {
  // Row-major, three bytes a pixel: in an 800-wide shot, (10, 2) starts at (2·800 + 10)·3 = 4830.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 3;
  r = rgb[i];
  g = rgb[i + 1];
  b = rgb[i + 2];
}

double Shot::Lit(int x, int y, int w, int h) const {
  int lit = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      int r, g, b;
      Pixel(i, j, r, g, b);
      // A pixel counts as lit when its channels sum above 60: (30, 20, 15) sums to 65 and counts.
      lit += (r + g + b) > 60;
    }
  return static_cast<double>(lit) / (w * h);
}

bool Shot::BrightBox(int x, int y, int w, int h, int level, int& left, int& top, int& right,
                     int& bottom) const {
  // `left` and `top` start past the rectangle and `right` at -1, so `right` stays -1 only when no
  // pixel had all three channels at `level` or above.
  left = x + w, top = y + h, right = -1, bottom = -1;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      int r, g, b;
      Pixel(i, j, r, g, b);
      if (std::min({r, g, b}) < level) continue;
      left = std::min(left, i);
      right = std::max(right, i);
      top = std::min(top, j);
      bottom = std::max(bottom, j);
    }
  return right >= 0;
}

bool Shot::SavePpm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  // Binary PPM: the text header, then the RGB bytes exactly as Shot keeps them.
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<bool>(out);
}

bool Capture(void* display, unsigned long window, Shot& shot) {
  ::Display* d = static_cast<::Display*>(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  // The window's current size is read just before, so a resized window is captured whole.
  XImage* image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 3);
  std::size_t i = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // The shifts take red from bits 16–23, green from 8–15 and blue from 0–7 of each pixel
      // value.
      shot.rgb[i++] = static_cast<std::uint8_t>((p & image->red_mask) >> 16);
      shot.rgb[i++] = static_cast<std::uint8_t>((p & image->green_mask) >> 8);
      shot.rgb[i++] = static_cast<std::uint8_t>(p & image->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

int Run(const std::string& displayName, const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = Environment({"DISPLAY=" + displayName});
  auto a = Pointers(args);
  auto e = Pointers(environment);
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_WRONLY);
    // Only standard output is discarded; the command's errors still reach the test's output.
    dup2(devnull, 1);
    // execvpe searches PATH, so commands such as "xdotool" can be named without a folder.
    execvpe(args[0].c_str(), a.data(), e.data());
    _exit(127);
  }
  int status = 0;
  // Retried when a signal interrupts the wait, so a running command is never left unreaped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RequestClose(void* display, unsigned long window) {
  ::Display* d = static_cast<::Display*>(display);
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW, what a window manager sends for a window's
  // close button.
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the event goes to the client that created the window; XFlush sends it
  // without waiting for other requests.
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

unsigned long Root(void* display) { return DefaultRootWindow(static_cast<::Display*>(display)); }

void Focus(void* display, unsigned long window) {
  ::Display* d = static_cast<::Display*>(display);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  // XSync waits until the server has handled the focus change, so keys sent right after reach this
  // window.
  XSync(d, False);
}

}  // namespace e2e
