// Plays the real program in a real window under a private Xvfb, with the
// shipped content: the title screen, the menu and a short drive looked at
// closely, then every way out, each from the program's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/e2e/game_session.h"
#include "tests/e2e/ways_out.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kGameDir = KESTRUNE_GAME_DIR;
const fs::path kArtefacts = KESTRUNE_E2E_ARTEFACTS;

// One X server for the tests of a process.
class Play : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::create_directories(kArtefacts);
    session_ = new e2e::GameSession(kArtefacts);
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(session_->Ok()) << "Xvfb did not start"; }
  // Whatever failed, the program's own account of it.
  void TearDown() override {
    if (HasFailure() && game_) std::printf("%s", game_->Report().c_str());
  }

  void Keys(const std::string& action, const std::string& key) {
    ASSERT_TRUE(session_->Xdotool({action, key})) << action << " " << key;
  }
  void Save(const e2e::Shot& shot, const std::string& name) { session_->Save(shot, name); }

  static e2e::GameSession* session_;
  std::unique_ptr<e2e::ChildProcess> game_;
};

e2e::GameSession* Play::session_ = nullptr;

// A line of the 16-pixel font drawn at y inks rows y to y + 15. The credits
// line at (5, 574), white on black, stands whole in the window, descenders
// and its last letter included.
void ExpectCreditsWhole(const e2e::Shot& s) {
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
void ExpectBottomLineWhole(const e2e::Shot& s) {
  int left, top, right, bottom;
  ASSERT_TRUE(s.BrightBox(0, 560, 400, 40, 250, left, top, right, bottom)) << "no hint";
  EXPECT_GE(top, 584);
  EXPECT_LE(bottom, 584 + 12);
  EXPECT_GE(bottom - top, 8) << "only part of the line shows";
}

}  // namespace

namespace e2e {
// By name in the tests' listing.
void PrintTo(WayOut way, std::ostream* out) { *out << NameOf(way); }
}  // namespace e2e

TEST_F(Play, TitleMenuDriveAndEsc) {
  game_ = session_->Start(kGameDir);
  e2e::WindowInfo window;
  ASSERT_TRUE(session_->FindGameWindow(window));
  session_->Focus(window);

  e2e::Shot shot;
  ASSERT_TRUE(session_->WaitForScreen(
      window, shot, [](const e2e::Shot& s) { return e2e::MarkerAt(s, 0); }, "title"));
  Save(shot, "title");
  ExpectCreditsWhole(shot);

  ASSERT_TRUE(session_->MoveMarker(window, "Down", 1));
  session_->Capture(window, shot);
  Save(shot, "title_exit_marked");
  ASSERT_TRUE(session_->MoveMarker(window, "Up", 0));

  Keys("keydown", "Return");
  ASSERT_TRUE(session_->WaitForScreen(window, shot, e2e::DrivingShown, "driving"));
  Save(shot, "driving_start");
  // Holding ENTER drives: once the train runs, the first running sound plays.
  EXPECT_TRUE(test_process::WaitFor(
      [&] { return game_->Output().find("sound1\n") != std::string::npos; }, 60s));
  session_->Capture(window, shot);
  Save(shot, "driving");
  ExpectBottomLineWhole(shot);
  Keys("keyup", "Return");

  // Held until the program has ended: a tap could fall between two polls.
  Keys("keydown", "Escape");
  int code = -1;
  const bool ended = game_->WaitExit(code, 30s);
  Keys("keyup", "Escape");
  ASSERT_TRUE(ended);
  EXPECT_EQ(code, 0);
}

// Each way out ends the program as the README says: exit code 0 (1 without
// a display), and no sanitizer report. The message box of a missing map file
// is kept as a screenshot.
class WayOut : public Play, public ::testing::WithParamInterface<e2e::WayOut> {};

TEST_P(WayOut, EndsAsTheReadmeSays) {
  e2e::WaysOut ways(kGameDir, fs::temp_directory_path());
  const e2e::Ending ending = ways.Play(GetParam(), *session_);
  EXPECT_TRUE(ending.ok) << ending.failure;
}

INSTANTIATE_TEST_SUITE_P(Every, WayOut, ::testing::ValuesIn(e2e::EveryWayOut()),
                         [](const auto& info) { return e2e::NameOf(info.param); });
