// The window's events and keys, the clock since the system's start, the
// message box's fallback, standard output and the working folder.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/sdl/sdl_support.h"
#include "tests/support/x11_window.h"

// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>

namespace {

using SystemTest = sdl_test::RealWindowTest;

// Polls `done` while the backend handles events, for up to five seconds.
bool Within5s(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The top-level window captioned `title`, as a window manager would find it.
Window FindWindow(Display* display, const char* title) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string(name) == title) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

TEST_F(SystemTest, TheWindowIsCaptionedAndItsCloseRequestIsTakenOnce) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_TRUE(display);
  const Window window = FindWindow(display, "Kestrune test");
  ASSERT_NE(window, 0u) << "no window captioned with the application title";
  EXPECT_FALSE(platform::AppTerminate());

  // What a window manager sends when the close button is clicked.
  test_x11::RequestClose(display, window);
  XCloseDisplay(display);

  EXPECT_TRUE(Within5s([] { return platform::AppTerminate(); }));
  EXPECT_FALSE(platform::AppTerminate()) << "the request is cleared once taken";
}

TEST_F(SystemTest, KeysAreHeldByVirtualKeyCode) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool missing";
  ASSERT_EQ(std::system("xdotool search --name '^Kestrune test$' windowfocus --sync >/dev/null 2>&1"), 0);
  struct Case {
    const char* keysym;
    int virtualKey;
  } cases[] = {{"Return", 13}, {"KP_Enter", 13}, {"Escape", 27}, {"Up", 38}, {"Down", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    const int key = c.virtualKey;
    EXPECT_FALSE(platform::KeyDown(key));
    ASSERT_EQ(std::system(("xdotool keydown " + std::string(c.keysym)).c_str()), 0);
    EXPECT_TRUE(Within5s([key] { return platform::KeyDown(key); }));
    EXPECT_FALSE(platform::KeyDown(key == 27 ? 13 : 27)) << "another key is not held";
    ASSERT_EQ(std::system(("xdotool keyup " + std::string(c.keysym)).c_str()), 0);
    EXPECT_TRUE(Within5s([key] { return !platform::KeyDown(key); }));
  }
  EXPECT_FALSE(platform::KeyDown(65)) << "keys the game does not poll are never held";
}

// What a measured run drives the game's tick with: a key held in the key
// state, with no keyboard, until let go.
TEST_F(SystemTest, AKeyHeldThroughTheHookStaysDownUntilLetGo) {
  platform::Backend& backend = platform::CurrentBackend();
  EXPECT_FALSE(platform::KeyDown(13));
  platform::sdl_gl::HoldKey(backend, 13, true);
  EXPECT_TRUE(platform::KeyDown(13));
  EXPECT_TRUE(platform::KeyDown(13)) << "still held after the events were handled again";
  EXPECT_FALSE(platform::KeyDown(27)) << "another key is not held";
  platform::sdl_gl::HoldKey(backend, 13, false);
  EXPECT_FALSE(platform::KeyDown(13));
}

// b - a in the clock's wrapping 32-bit arithmetic.
std::int32_t Since(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
}

TEST_F(SystemTest, ClockCountsMillisecondsSinceTheSystemStarted) {
  double uptime = 0;
  std::ifstream("/proc/uptime") >> uptime;  // seconds, to a hundredth
  ASSERT_GT(uptime, 0.0);
  // Wrapped to 32 bits as the clock is.
  const auto uptimeMs = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(uptime * 1000)));
  const std::int32_t start = platform::Millisecs();
  EXPECT_LT(std::abs(Since(uptimeMs, start)), 500) << "uptime " << uptimeMs << " ms";

  // Over 50 ms of readings the clock moves by single milliseconds.
  std::int32_t smallestStep = 1000, last = start;
  while (Since(start, last) < 50) {
    const std::int32_t now = platform::Millisecs();
    const std::int32_t step = Since(last, now);
    EXPECT_GE(step, 0);
    if (step > 0) smallestStep = std::min(smallestStep, step);
    last = now;
  }
  EXPECT_EQ(smallestStep, 1);

  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::int32_t elapsed = Since(start, platform::Millisecs());
  EXPECT_GE(elapsed, 99);
  EXPECT_LT(elapsed, 5000);
}

class NoDisplayTest : public sdl_test::RealWindowTest {
 protected:
  NoDisplayTest() { openOnSetUp_ = false; }
};

TEST_F(NoDisplayTest, MessageBoxFallsBackToStandardErrorWithoutADisplay) {
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  platform::Notify("Could not load tavisk_up.txt");
  const std::string written = testing::internal::GetCapturedStderr();
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_NE(written.find("Could not load tavisk_up.txt"), std::string::npos) << written;
  EXPECT_NE(written.find("Kestrune test"), std::string::npos) << written;
}

TEST_F(NoDisplayTest, PrintLineWritesALineToStandardOutput) {
  testing::internal::CaptureStdout();
  platform::Print("Underground found!");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Underground found!\n");
}

TEST_F(NoDisplayTest, TheExecutableFolderBecomesTheWorkingFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  platform::sdl_gl::ChangeToExecutableFolder();
  const std::filesystem::path now = std::filesystem::current_path();
  std::filesystem::current_path(before);
  EXPECT_EQ(now, std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST_F(NoDisplayTest, WithoutAWindowNothingIsDrawnOrHeld) {
  platform::Cls();
  platform::DrawLine(0, 0, 10, 10);
  platform::DrawText("nothing", 0, 0);
  platform::Flip();
  EXPECT_FALSE(platform::KeyDown(13));
  EXPECT_FALSE(platform::AppTerminate());
  EXPECT_TRUE(platform::sdl_gl::ReadPixels(platform::CurrentBackend()).empty());
}

}  // namespace
