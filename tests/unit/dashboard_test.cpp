/*
 * Draws the dashboard and the door panels on the headless backend and checks the recorded draw
 * calls: the speed needle, its readout, the hint lines, the right-aligned score lines and the
 * sliding doors. The fixture resets the game, loads the pictures, gives the game a lead car and
 * leaves the title, then clears the call log. Each case sets the game fields it needs, clears the
 * log again and draws once, so it sees only the calls of its own draw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/game_state.h"
#include "game/hud/dashboard.h"
#include "game/train/player.h"
#include "tests/unit/game_fixture.h"

using platform::headless::CallKind;
using platform::headless::HeadlessBackend;

namespace {

struct DashboardTest : ::testing::Test {
  HeadlessBackend& backend = test_support::FreshGame();
  game_fixture::GameFolder folder;
  void SetUp() override {
    StartUp(game_fixture::Pictures());
    game.leadCar = std::make_shared<TPlayer>();
    game.leadCar->coord = TCoordinate::New();
    game.showTitle = 0;
    backend.ClearLog();
  }
  // Texts are matched on their exact y, which tells the readout (558) apart from the unit (574)
  // and from the top-right lines.
  std::vector<platform::headless::DrawCall> TextsAt(float y) const {
    std::vector<platform::headless::DrawCall> out;
    for (const auto& call : backend.Calls(CallKind::Text))
      if (call.y == y) out.push_back(call);
    return out;
  }
};

}  // namespace

TEST_F(DashboardTest, NeedleAndReadoutFollowTheSpeed) {
  const struct {
    float speed;
    float angle;  // of dialAngle(216 * speed)
    float endX, endY;
    const char* readout;
  } cases[] = {
      {0.0f, 240.0f, 681.699f, 575.0f, "0"},
      {0.5f, 31.2f, 750.901f, 507.232f, "108"},
      {0.67f, 82.608f, 774.584f, 543.567f, "144"},  // 144.72 truncated
  };
  // The needle is 50 pixels long from (725, 550): for speed 0.5 its end is 25.901 right and 42.768
  // up, and 25.901² + 42.768² = 50².
  for (const auto& c : cases) {
    game.leadCar->speed = c.speed;
    backend.ClearLog();
    DrawDashboard();
    // The angles fit 240 plus 1.4 per kph, less 360 past straight up: speed 0.5 reads 108 kph, and
    // 240 + 151.2 = 391.2 gives 31.2.
    EXPECT_NEAR(dialAngle(216.0f * c.speed), c.angle, 1e-3) << c.speed;

    const auto pictures = backend.Calls(CallKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].pictureSource, "incbin::Inc/speed_panel.png");
    EXPECT_EQ(pictures[0].x, 660.0f);
    EXPECT_EQ(pictures[0].y, 485.0f);

    const auto lines = backend.Calls(CallKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].x, 725.0f);
    EXPECT_EQ(lines[0].y, 550.0f);
    EXPECT_NEAR(lines[0].x2, c.endX, 2e-3) << c.speed;
    EXPECT_NEAR(lines[0].y2, c.endY, 2e-3) << c.speed;
    EXPECT_TRUE(lines[0].endPixel);
    // The second line, one pixel to the right, thickens the needle.
    EXPECT_EQ(lines[1].x, 726.0f);
    EXPECT_EQ(lines[1].x2, lines[0].x2 + 1.0f);
    EXPECT_EQ(lines[1].y2, lines[0].y2);
    EXPECT_TRUE(lines[1].endPixel);

    auto readout = TextsAt(558.0f);
    ASSERT_EQ(readout.size(), 1u);
    EXPECT_EQ(readout[0].text, c.readout);
    EXPECT_EQ(readout[0].x, 709.0f);
    auto unit = TextsAt(574.0f);
    ASSERT_EQ(unit.size(), 1u);
    EXPECT_EQ(unit[0].text, "kph");
    // Channels go up to 255, so a sum of 510 means blue and green are both full for every call.
    for (const auto& call : backend.calls) EXPECT_EQ(call.state.blue + call.state.green, 510);
  }
}

// The ticks hold the speed to 0.67 a tick; a runaway one still reads as a
// whole number: the ends of the range, or 0 for no number at all.
TEST_F(DashboardTest, AbsurdSpeedsReadAtTheEndsOfTheRange) {
  // Runaway speeds clamp to the ends of the 32-bit range, positive infinity included, and NaN
  // reads 0; the needle's two lines are drawn all the same.
  const struct {
    float speed;
    const char* readout;
  } cases[] = {
      {3e38f, "2147483647"},
      {-3e38f, "-2147483648"},
      {1e30f, "2147483647"},
      {INFINITY, "2147483647"},
      {NAN, "0"},
  };
  for (const auto& c : cases) {
    game.leadCar->speed = c.speed;
    backend.ClearLog();
    DrawDashboard();
    const auto readout = TextsAt(558.0f);
    ASSERT_EQ(readout.size(), 1u);
    EXPECT_EQ(readout[0].text, c.readout) << c.speed;
    EXPECT_EQ(backend.Calls(CallKind::Line).size(), 2u);
  }
}

// This is the same rule as in the needle cases: 85 kph adds 119 to 240 and stays below 360, while
// 100 kph adds 140 to reach 380, shown as 20.
TEST(DialAngle, WrapsAtStraightUp) {
  EXPECT_FLOAT_EQ(dialAngle(0.0f), 240.0f);
  EXPECT_FLOAT_EQ(dialAngle(85.0f), 359.0f);  // w = 119, not above 120
  EXPECT_FLOAT_EQ(dialAngle(100.0f), 20.0f);
}

TEST_F(DashboardTest, HintByState) {
  game.stopMessage = "PERFECT STOP!  50 points!";
  // States 1 and 5 warn only while Enter is held, states 2 to 4 show the stop message whatever
  // Enter does, and state 6 draws no hint.
  const struct {
    int state, enterHeld;
    std::vector<std::pair<float, std::string>> hint;  // y, text at x 10
  } cases[] = {
      {0, 1, {{584.0f, "Enter to accelerate..."}}},
      {1, 1, {{568.0f, "Yellow signal! You should brake!"}, {584.0f, "Release Enter to stop accelerating"}}},
      {5, 1, {{568.0f, "Yellow signal! You should brake!"}, {584.0f, "Release Enter to stop accelerating"}}},
      {1, 0, {{584.0f, "Enter to brake..."}}},
      {5, 0, {{584.0f, "Enter to brake..."}}},
      {2, 0, {{584.0f, "PERFECT STOP!  50 points!"}}},
      {3, 1, {{584.0f, "PERFECT STOP!  50 points!"}}},
      {4, 0, {{584.0f, "PERFECT STOP!  50 points!"}}},
      {6, 0, {}},
  };
  for (const auto& c : cases) {
    game.trainState = c.state;
    game.enterHeld = c.enterHeld;
    backend.ClearLog();
    DrawDashboard();
    std::vector<std::pair<float, std::string>> hint;
    // The hint texts are the ones drawn at x 10.
    for (const auto& call : backend.Calls(CallKind::Text))
      if (call.x == 10.0f) hint.emplace_back(call.y, call.text);
    EXPECT_EQ(hint, c.hint) << "state " << c.state << " enterHeld " << c.enterHeld;
  }
}

TEST_F(DashboardTest, TopRightLinesEndAtTheRightEdge) {
  const struct {
    int score;
    const char* station;
    const char* overshoot;
    std::vector<std::string> lines;
  } cases[] = {
      {0, "", "", {"0 points", "Next station "}},
      {-100, "Harbour", "Mill Lane station overshot, -100 points",
       {"-100 points", "Next station Harbour", "Mill Lane station overshot, -100 points"}},
  };
  for (const auto& c : cases) {
    game.score = c.score;
    game.nextStation = c.station;
    game.overshootMessage = c.overshoot;
    backend.ClearLog();
    DrawDashboard();
    std::vector<std::string> lines;
    for (const auto& call : backend.Calls(CallKind::Text)) {
      // Texts below y 32 belong to other parts of the dashboard.
      if (call.y > 32.0f) continue;
      lines.push_back(call.text);
      // 16-pixel font: 8 pixels a character in the headless backend.
      EXPECT_EQ(call.x, 800.0f - 8.0f * static_cast<float>(call.text.size())) << call.text;
      // The lines stack 16 pixels apart from the top. "0 points" is 8 characters, so it sits at x
      // 736, y 0. An empty overshoot message adds no third line, while an empty station still
      // draws "Next station ".
      EXPECT_EQ(call.y, 16.0f * static_cast<float>(lines.size() - 1)) << call.text;
      EXPECT_EQ(call.fontSize, 16);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(DashboardTest, DoorPanelsByStateAndTime) {
  const struct {
    int state;
    int elapsed;
    int left, right;  // -1: nothing drawn
  } cases[] = {
      {2, 0, 200, 296},    {2, 99, 200, 296},   {2, 1550, 185, 311}, {2, 3000, 170, 326},
      {2, 3099, 170, 326}, {2, 5000, 170, 326}, {3, 0, 170, 326},    {3, 1550, 185, 311},
      {3, 3000, 200, 296}, {3, 4000, 200, 296}, {4, 0, 200, 296},    {4, 9999, 200, 296},
      {0, 0, -1, -1},      {1, 0, -1, -1},      {5, 0, -1, -1},
  };
  backend.now = 100000;
  // Opening (state 2) moves each panel one pixel outward per whole 100 ms, up to 30: 1550 ms gives
  // 15, so 185 and 311, while 99 ms still gives 0. Closing (state 3) runs the same steps back,
  // state 4 stays closed, and states 0, 1 and 5 draw nothing.
  for (const auto& c : cases) {
    game.trainState = c.state;
    // The door timer is set the case's milliseconds before now, so the draw sees that much time
    // gone.
    game.doorTimer = backend.now - c.elapsed;
    // Setting a colour other than white before the draw shows that DrawDoors leaves white current,
    // even when it draws nothing.
    platform::SetColor(1, 2, 3);
    backend.ClearLog();
    DrawDoors();
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255) << "white in every state";
    const auto pictures = backend.Calls(CallKind::Picture);
    if (c.left < 0) {
      EXPECT_TRUE(pictures.empty()) << c.state;
      continue;
    }
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].pictureSource, "incbin::Inc/door_left.png");
    EXPECT_EQ(pictures[0].x, static_cast<float>(c.left)) << c.state << " at " << c.elapsed;
    EXPECT_EQ(pictures[0].y, 300.0f);
    EXPECT_EQ(pictures[1].pictureSource, "incbin::Inc/door_right.png");
    EXPECT_EQ(pictures[1].x, static_cast<float>(c.right)) << c.state << " at " << c.elapsed;
    EXPECT_EQ(pictures[1].y, 300.0f);
    EXPECT_EQ(pictures[0].state.red, 255);
  }
}
