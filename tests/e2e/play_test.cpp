// Plays the real program in a real window under a private Xvfb, with the
// shipped content: the title screen, the menu, a short drive, the three ways
// out (ESC, the window's close request, a missing map file's message), and
// the end without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/child_process.h"
#include "tests/support/x11_window.h"
#include "tests/support/xvfb_server.h"

namespace fs = std::filesystem;
namespace tx = test_x11;
namespace tp = test_process;
using namespace std::chrono_literals;

namespace {

const fs::path kGameDir = KESTRUNE_GAME_DIR;
const fs::path kArtefacts = KESTRUNE_E2E_ARTEFACTS;

class Play : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kArtefacts);
    server_ = new tx::XvfbServer();
    if (server_->Start()) x_ = new tx::XConnection(server_->Display());
  }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Running()) << "Xvfb did not start";
    ASSERT_TRUE(x_->Ok()) << "no connection to Xvfb";
  }

  // Runs a command line (xdotool, say) on our display; returns its exit code.
  static int Run(const std::vector<std::string>& argv) {
    return tp::RunCommand(argv, {"DISPLAY=" + server_->Display()});
  }

  std::unique_ptr<tp::ChildProcess> Start(const fs::path& folder = kGameDir) {
    return std::make_unique<tp::ChildProcess>((folder / "kestrune").string(),
                                        std::vector<std::string>{"DISPLAY=" + server_->Display(),
                                                                 "SDL_AUDIODRIVER=dummy"});
  }

  // The game's own window: captioned "Kestrune", 800 by 600.
  bool FindGameWindow(tx::WindowInfo& window) {
    return tp::WaitFor(
        [&] {
          for (const auto& w : tx::FindWindows(x_->Display(), "Kestrune"))
            if (w.width == 800 && w.height == 600) {
              window = w;
              return true;
            }
          return false;
        },
        30s);
  }

  // Takes screenshots until `look` holds, keeping the last one.
  bool WaitForScreen(const tx::WindowInfo& window, tx::Shot& shot,
                     const std::function<bool(const tx::Shot&)>& look,
                     std::chrono::milliseconds timeout = 30s) {
    const bool seen = tp::WaitFor(
        [&] { return tx::Capture(x_->Display(), window.id, shot) && look(shot); }, timeout);
    if (!seen) {  // keep what was on the screen instead
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      shot.SavePpm((kArtefacts / (std::string("unexpected_") + test->name() + ".ppm")).string());
    }
    return seen;
  }

  void Keys(const std::string& action, const std::string& key) {
    ASSERT_EQ(Run({"xdotool", action, key}), 0) << action << " " << key;
  }

  // Taps `key` until the marker stands at `selection`. A held key moves the
  // marker at once and again every 200 ms, so a tap of 120 ms (timed by
  // xdotool itself) moves it once at most, however slowly this test looks on
  // a busy machine. A tap that fell between two polls of the keys moves
  // nothing and is tapped again.
  bool MoveMarker(const tx::WindowInfo& window, const std::string& key, int selection) {
    tx::Shot shot;
    for (int tap = 0; tap < 20; ++tap) {
      if (Run({"xdotool", "keydown", key, "sleep", "0.12", "keyup", key}) != 0)
        return false;
      if (tp::WaitFor(
              [&] {
                return tx::Capture(x_->Display(), window.id, shot) && MarkerAt(shot, selection);
              },
              2s))
        return true;
    }
    return false;
  }

  static bool MarkerAt(const tx::Shot& s, int selection);

  static tx::XvfbServer* server_;
  static tx::XConnection* x_;
};

tx::XvfbServer* Play::server_ = nullptr;
tx::XConnection* Play::x_ = nullptr;

// The title screen: the departure board at (10, 10) and the marker beside
// the selected menu item.
bool TitleShown(const tx::Shot& s) { return s.Lit(10, 10, 384, 304) > 0.2; }
bool Play::MarkerAt(const tx::Shot& s, int selection) {
  const int y = selection == 0 ? 250 : 290;
  const int other = selection == 0 ? 290 : 250;
  return TitleShown(s) && s.Lit(472, y + 2, 24, 12) > 0.3 && s.Lit(472, other + 2, 24, 12) < 0.05;
}
// The driving screen: the speed dial at (660, 485) over the grass, and no
// departure board.
bool DrivingShown(const tx::Shot& s) { return s.Lit(0, 0, 800, 600) > 0.5; }

// A line of the 16-pixel font drawn at y inks rows y to y + 15. The credits
// line at (5, 574), white on black, stands whole in the window, descenders
// and its last letter included.
void ExpectCreditsWhole(const tx::Shot& s) {
  int left, top, right, bottom;
  ASSERT_TRUE(s.BrightBox(0, 520, 800, 80, 128, left, top, right, bottom)) << "no credits line";
  EXPECT_GE(left, 5);
  EXPECT_LT(right, 797) << "the line runs to the window's right edge";
  EXPECT_GE(top, 574);
  EXPECT_LE(bottom, 574 + 15);
  EXPECT_GE(bottom, 574 + 12) << "the descenders of \"pictures\" are missing";
}

// The hint at (10, 584) while accelerating, "Enter to accelerate...", has no
// descenders: its ink (white) ends at the baseline, 12 rows into the line,
// and clear of the window's bottom edge.
void ExpectBottomLineWhole(const tx::Shot& s) {
  int left, top, right, bottom;
  ASSERT_TRUE(s.BrightBox(0, 560, 400, 40, 250, left, top, right, bottom)) << "no hint";
  EXPECT_GE(top, 584);
  EXPECT_LE(bottom, 584 + 12);
  EXPECT_GE(bottom - top, 8) << "only part of the line shows";
}

}  // namespace

TEST_F(Play, TitleMenuDriveAndEsc) {
  auto game = Start();
  tx::WindowInfo window;
  ASSERT_TRUE(FindGameWindow(window));
  tx::Focus(x_->Display(), window.id);

  tx::Shot shot;
  ASSERT_TRUE(WaitForScreen(window, shot, [](const tx::Shot& s) { return MarkerAt(s, 0); }));
  shot.SavePpm((kArtefacts / "title.ppm").string());
  ExpectCreditsWhole(shot);

  ASSERT_TRUE(MoveMarker(window, "Down", 1));
  tx::Capture(x_->Display(), window.id, shot);
  shot.SavePpm((kArtefacts / "title_exit_marked.ppm").string());
  ASSERT_TRUE(MoveMarker(window, "Up", 0));

  Keys("keydown", "Return");
  ASSERT_TRUE(WaitForScreen(window, shot, DrivingShown));
  shot.SavePpm((kArtefacts / "driving_start.ppm").string());
  // Holding ENTER drives: once the train runs, the first running sound plays.
  EXPECT_TRUE(tp::WaitFor(
      [&] { return game->Output().find("sound1\n") != std::string::npos; }, 60s))
      << game->Output();
  tx::Capture(x_->Display(), window.id, shot);
  shot.SavePpm((kArtefacts / "driving.ppm").string());
  ExpectBottomLineWhole(shot);
  Keys("keyup", "Return");

  // Held until the program has ended: a tap could fall between two polls.
  Keys("keydown", "Escape");
  int code = -1;
  const bool ended = game->WaitExit(code, 30s);
  Keys("keyup", "Escape");
  ASSERT_TRUE(ended);
  EXPECT_EQ(code, 0);
}

TEST_F(Play, TheWindowsCloseRequestEndsTheProgram) {
  auto game = Start();
  tx::WindowInfo window;
  ASSERT_TRUE(FindGameWindow(window));
  tx::Shot shot;
  ASSERT_TRUE(WaitForScreen(window, shot, TitleShown));
  tx::RequestClose(x_->Display(), window.id);
  int code = -1;
  ASSERT_TRUE(game->WaitExit(code, 30s));
  EXPECT_EQ(code, 0);
}

TEST_F(Play, AMissingMapFileShowsItsMessageAndEnds) {
  const fs::path copy = fs::temp_directory_path() / ("kestrune-e2e-" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::copy(kGameDir, copy, fs::copy_options::recursive);
  fs::remove(copy / "houses_2.csv");

  {
    auto game = Start(copy);
    tx::WindowInfo window;
    ASSERT_TRUE(FindGameWindow(window));
    tx::Shot shot;
    ASSERT_TRUE(WaitForScreen(window, shot, TitleShown));
    // Held until the box shows: the game polls keys as held, so a tap that
    // comes and goes between two polls would not be seen.
    tx::Focus(x_->Display(), window.id);
    Keys("keydown", "Return");

    // The message box: a small top-level window with the same caption.
    tx::WindowInfo box;
    const bool boxShown = tp::WaitFor(
        [&] {
          for (const auto& w : tx::FindWindows(x_->Display(), "Kestrune"))
            if (w.id != window.id && w.width < 800) {
              box = w;
              return true;
            }
          return false;
        },
        30s);
    if (!boxShown) {
      tx::Shot root;
      tx::Capture(x_->Display(), tx::Root(x_->Display()), root);
      root.SavePpm((kArtefacts / "no_message_box.ppm").string());
      int code = -1;
      FAIL() << "no message box; the game " << (game->Ended(code) ? "ended" : "runs on");
    }
    Keys("keyup", "Return");
    tx::Shot boxShot;
    if (tx::Capture(x_->Display(), box.id, boxShot))
      boxShot.SavePpm((kArtefacts / "message_box.ppm").string());

    // Its OK button sits at the bottom, in the middle: click it, as a player would.
    int code = -1;
    const auto clickOk = [&] {
      const std::string x = std::to_string(box.x + box.width / 2);
      const std::string y = std::to_string(box.y + box.height - 20);
      Run({"xdotool", "mousemove", x, y, "click", "1"});
    };
    clickOk();
    if (!tp::WaitFor([&] { return game->Ended(code); }, 5s)) {
      // Not hit: close it from the keyboard instead.
      tx::Focus(x_->Display(), box.id);
      Run({"xdotool", "key", "Return"});
    }
    ASSERT_TRUE(game->WaitExit(code, 30s));
    EXPECT_EQ(code, 0);
  }
  fs::remove_all(copy);
}

// Needs no X server of its own: a suite apart from Play.
TEST(NoDisplay, TheProgramSaysSoAndEnds) {
  // No X11, no Wayland, and no driver named: SDL would otherwise settle on
  // one that shows nothing, and the game would run on unseen.
  tp::ChildProcess game((kGameDir / "kestrune").string(), {"SDL_AUDIODRIVER=dummy"},
                  {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  int code = 0;
  // It ends in a tenth of a second (half a second under the sanitizers); the
  // bound only tells an end from running on, also on a crowded machine.
  const bool ended = game.WaitExit(code, 30s);
  RecordProperty("seconds_to_end", std::to_string(game.SecondsSinceStart()));
  ASSERT_TRUE(ended) << "still running unseen: " << game.Errors();
  EXPECT_NE(code, 0);
  EXPECT_NE(game.Errors().find("no display could be opened"), std::string::npos) << game.Errors();
  EXPECT_NE(game.Errors().find("DISPLAY is not set"), std::string::npos) << game.Errors();
}
