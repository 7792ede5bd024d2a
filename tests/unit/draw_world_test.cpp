/*
 * Checks DrawWorld against the headless backend's log of draw calls. It covers the signal drawn
 * for each special-node code and where it sits relative to the camera, the order in which special
 * nodes are drawn and the colour state left behind, the tinted background tile that scrolls with
 * the camera, and the cab pictures of the cars. The fixture starts the game from the fixture
 * folder and gives the lead car and every car a fresh player and coordinate before each test.
 */
#include <gtest/gtest.h>

#include "game/draw_world.h"
#include "game/game_state.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "tests/unit/game_fixture.h"

using platform::headless::CallKind;
using platform::headless::DrawCall;
using platform::headless::HeadlessBackend;

namespace {

struct DrawWorldTest : ::testing::Test {
  HeadlessBackend& backend = test_support::FreshGame();
  game_fixture::GameFolder folder;
  void SetUp() override {
    StartUp(game_fixture::Pictures());
    game.leadCar = std::make_shared<TPlayer>();
    game.leadCar->coord = TCoordinate::New();
    for (auto& car : game.cars) {
      car = std::make_shared<TPlayer>();
      car->coord = TCoordinate::New();
    }
    game.showTitle = 0;
    // Drops the draws made during start-up, so each test sees only the calls from its own
    // DrawWorld.
    backend.ClearLog();
  }
  // Places a node with the given special code at (x, y) and appends it to the special-node list
  // that DrawWorld walks.
  static void AddSpecialNode(float x, float y, std::int32_t code) {
    auto node = TNode::New();
    node->coord = TCoordinate::Create(x, y, 0.0f);
    node->special = code;
    TNode::specialNodes.Append(node);
  }
  // The signal draws: every oval, and the pictures of the signal lamps.
  std::vector<DrawCall> SignalCalls() const {
    std::vector<DrawCall> out;
    for (const auto& call : backend.calls) {
      // The colour and alpha checks stay separate from all other pictures because only sources
      // containing "signal_" count.
      if (call.kind == CallKind::Oval ||
          (call.kind == CallKind::Picture && call.pictureSource.find("signal_") != std::string::npos))
        out.push_back(call);
    }
    return out;
  }
};

}  // namespace

TEST_F(DrawWorldTest, SignalsByCode) {
  game.cameraX = 100;
  game.cameraY = 100;
  const struct {
    std::int32_t code;
    int red, green, blue;  // circle; -1: nothing drawn
    bool dot;
    const char* picture;
  } cases[] = {
      {1, 255, 255, 255, false, "Incbin::Inc/signal_redYellow.png"},
      {2, 255, 0, 0, true, "Incbin::Inc/signal_redRed.png"},
      {3, 0, 255, 255, false, "Incbin::Inc/signal_greenRed.png"},
      {4, -1, 0, 0, false, nullptr},
      {5, -1, 0, 0, false, nullptr},
      {6, 255, 0, 0, true, "Incbin::Inc/signal_redRed.png"},
      {7, 255, 128, 128, false, "Incbin::Inc/signal_redRed.png"},
      {8, -1, 0, 0, false, nullptr},
  };
  for (int darkness : {0, 9}) {  // signals are never dimmed
    for (const auto& c : cases) {
      // Clearing both lists means each case draws exactly one special node.
      TNode::ClearItems();
      TNode::specialNodes.Clear();
      AddSpecialNode(500.0f, 400.0f, c.code);
      game.darkness = darkness;
      backend.ClearLog();
      DrawWorld();
      const auto calls = SignalCalls();
      // Codes 4, 5 and 8 draw neither a circle nor a lamp picture.
      if (c.red < 0) {
        EXPECT_TRUE(calls.empty()) << c.code;
        continue;
      }
      // Each drawn case has a circle and a lamp picture, and codes 2 and 6 add a dot between them.
      ASSERT_EQ(calls.size(), c.dot ? 3u : 2u) << c.code;
      const DrawCall& circle = calls[0];
      EXPECT_EQ(circle.kind, CallKind::Oval);
      // The node at (500, 400) less the camera at (100, 100) gives (400, 300), and half the
      // 50-unit circle puts its corner at (375, 275).
      EXPECT_EQ(circle.x, 375.0f);
      EXPECT_EQ(circle.y, 275.0f);
      EXPECT_EQ(circle.x2, 50.0f);
      EXPECT_EQ(circle.y2, 50.0f);
      EXPECT_EQ(circle.state.alpha, 0.2f);
      EXPECT_EQ(circle.state.rotation, 0.0f);
      EXPECT_EQ(circle.state.red, c.red) << c.code;
      EXPECT_EQ(circle.state.green, c.green) << c.code;
      EXPECT_EQ(circle.state.blue, c.blue) << c.code;
      if (c.dot) {
        const DrawCall& dot = calls[1];
        // The 4-unit dot is centred on (400, 300): 400 - 2 = 398.
        EXPECT_EQ(dot.x, 398.0f);
        EXPECT_EQ(dot.y, 298.0f);
        EXPECT_EQ(dot.x2, 4.0f);
        EXPECT_EQ(dot.state.alpha, 0.5f);
        EXPECT_EQ(dot.state.blue, 0);
        EXPECT_EQ(dot.state.red + dot.state.green, 510);
      }
      const DrawCall& picture = calls.back();
      EXPECT_EQ(picture.pictureSource, c.picture) << c.code;
      // The signal picture is 20 wide, so 400 - 10 = 390; its top is 60 above the node's screen y
      // (300 - 60 = 240).
      EXPECT_EQ(picture.x, 390.0f);
      EXPECT_EQ(picture.y, 240.0f);
      EXPECT_EQ(picture.state.alpha, 1.0f);
      // A sum of 765 means the picture is drawn with every channel at 255.
      EXPECT_EQ(picture.state.red + picture.state.green + picture.state.blue, 765);
    }
  }
}

TEST_F(DrawWorldTest, EverySpecialNodeInListOrderAndEndState) {
  AddSpecialNode(-5000.0f, 0.0f, 2);  // far outside the window: drawn all the same
  AddSpecialNode(10.0f, 20.0f, 4);
  AddSpecialNode(30.0f, 40.0f, 3);
  DrawWorld();
  const auto calls = SignalCalls();
  // Code 2 gives three calls, code 4 none and code 3 two, so there are five in list order.
  ASSERT_EQ(calls.size(), 5u);
  // With the camera at 0, the far node's circle starts at -5000 - 25, which shows nodes are not
  // culled.
  EXPECT_EQ(calls[0].x, -5025.0f);
  // calls[3] is the code-3 circle: 30 - 25 = 5.
  EXPECT_EQ(calls[3].x, 5.0f);
  EXPECT_EQ(calls[3].state.blue, 255);  // cyan

  for (int darkness : {0, 1, 9}) {
    TNode::specialNodes.Clear();
    game.darkness = darkness;
    AddSpecialNode(0.0f, 0.0f, 5);  // leaves the alpha at 0.2 behind it
    DrawWorld();
    int r, g, b;
    platform::GetColor(r, g, b);
    // The colour left in force is the darkness grey, for example 245 - 20 × 9 = 65, or full white
    // when there is no darkness.
    const int grey = darkness > 0 ? 245 - 20 * darkness : 255;
    EXPECT_EQ(r, grey);
    EXPECT_EQ(g, grey);
    EXPECT_EQ(b, grey);
    EXPECT_EQ(platform::GetAlpha(), 1.0f);
    EXPECT_EQ(platform::GetRotation(), 0.0f);
  }
}

TEST_F(DrawWorldTest, BackgroundTintAndScroll) {
  const struct {
    int darkness;
    int cameraX, cameraY;
    int grey;  // -1: the colour left in force
  } cases[] = {
      {0, 0, 0, -1}, {0, 101, -37, -1}, {1, 5, 5, 225}, {9, -800, 1200, 65},
  };
  for (const auto& c : cases) {
    game.darkness = c.darkness;
    game.cameraX = c.cameraX;
    game.cameraY = c.cameraY;
    // A colour set beforehand shows what the tile inherits when darkness is 0.
    platform::SetColor(10, 20, 30);
    backend.ClearLog();
    DrawWorld();
    const auto tiles = backend.Calls(CallKind::Tile);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(backend.calls.front().kind, CallKind::Tile);  // the first draw of the pass
    EXPECT_EQ(tiles[0].pictureSource, "Images/grass_2.png");
    // The tile is offset by the negated camera, so it scrolls against it.
    EXPECT_EQ(tiles[0].x, static_cast<float>(-c.cameraX));
    EXPECT_EQ(tiles[0].y, static_cast<float>(-c.cameraY));
    if (c.grey < 0) {
      EXPECT_EQ(tiles[0].state.red, 10);
      EXPECT_EQ(tiles[0].state.blue, 30);
    } else {
      EXPECT_EQ(tiles[0].state.red, c.grey);
      EXPECT_EQ(tiles[0].state.green, c.grey);
      EXPECT_EQ(tiles[0].state.blue, c.grey);
    }
  }
}

TEST_F(DrawWorldTest, TheSixCarsInOrder) {
  game.cars[3]->trainImg = 1;
  DrawWorld();
  std::vector<std::string> cabs;
  for (const auto& call : backend.Calls(CallKind::Picture))
    if (call.pictureSource.find("cab_") != std::string::npos) cabs.push_back(call.pictureSource);
  ASSERT_EQ(cabs.size(), 6u);
  // Giving cars[3] picture 1 makes the fifth cab draw cab_2, while the first cab draw keeps cab_1.
  EXPECT_EQ(cabs[4], "Images/cab_2.png");
  EXPECT_EQ(cabs[0], "Images/cab_1.png");
}
