#include <gtest/gtest.h>

#include "game/game_state.h"
#include "game/loop.h"
#include "game/title.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "tests/unit/game_fixture.h"

using platform::headless::CallKind;
using platform::headless::HeadlessBackend;

namespace {

struct TitleTest : ::testing::Test {
  HeadlessBackend& backend = test_support::FreshGame();
  game_fixture::GameFolder folder;
  void SetUp() override {
    StartUp(game_fixture::Pictures());
    backend.ClearLog();
  }
  void Hold(int key, bool down = true) { backend.keys[key] = down; }
};

}  // namespace

TEST_F(TitleTest, DrawsPanelMenuMarkerInstructionsAndCredits) {
  for (int selection : {0, 1}) {
    game.menuSelection = selection;
    backend.ClearLog();
    DrawTitle();
    const auto pictures = backend.Calls(CallKind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].pictureSource, "incbin::Inc/title_display.png");
    EXPECT_EQ(pictures[0].x, 10.0f);
    EXPECT_EQ(pictures[0].y, 10.0f);
    EXPECT_EQ(pictures[0].picture->handleX, 0.0f);  // drawn from its top-left corner
    EXPECT_EQ(pictures[1].pictureSource, "Images/cab_1.png");
    EXPECT_EQ(pictures[1].x, 470.0f);
    EXPECT_EQ(pictures[1].y, selection == 0 ? 250.0f : 290.0f);

    const auto texts = backend.Calls(CallKind::Text);
    ASSERT_EQ(texts.size(), 2u + 11u + 1u);
    EXPECT_EQ(texts[0].text, "Start Your Journey");
    EXPECT_EQ(texts[0].fontSize, 32);
    EXPECT_EQ(texts[0].x, 500.0f);
    EXPECT_EQ(texts[0].y, 240.0f);
    EXPECT_EQ(texts[1].text, "Exit");
    EXPECT_EQ(texts[1].fontSize, 32);
    EXPECT_EQ(texts[1].y, 280.0f);
    const float ys[] = {320, 336, 352, 368, 384, 400, 416, 432, 448, 464, 490};
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(texts[2 + i].x, 10.0f);
      EXPECT_EQ(texts[2 + i].y, ys[i]);
      EXPECT_EQ(texts[2 + i].fontSize, 16);
    }
    EXPECT_EQ(texts[3].text, "  stations. Green signals will let you accelerate");
    EXPECT_EQ(texts[12].text, "Enjoy your trip to Tavisk!");
    const auto& credits = texts[13];
    EXPECT_EQ(credits.x, 5.0f);
    EXPECT_EQ(credits.y, 574.0f);
    EXPECT_EQ(credits.fontSize, 16);
    EXPECT_NE(credits.text.find("2026"), std::string::npos);
    EXPECT_NE(credits.text.find("Creative Commons"), std::string::npos);
    for (const auto& call : backend.calls) {
      EXPECT_EQ(call.state.red + call.state.green + call.state.blue, 3 * 255);
      EXPECT_EQ(call.state.alpha, 1.0f);
      EXPECT_EQ(call.state.rotation, 0.0f);
    }
  }
  EXPECT_EQ(platform::CurrentDrawState().font, game.font16.get());  // left for the driving screen
}

TEST_F(TitleTest, MenuMovesAtMostEvery200msAndWraps) {
  backend.now = 1000;
  Hold(platform::KEY_DOWN);
  TitleTick();  // the first move is at once: menuKeyTime starts at 0
  EXPECT_EQ(game.menuSelection, 1);
  EXPECT_EQ(game.menuKeyTime, 1000);
  backend.now = 1200;
  TitleTick();  // not more than 200 ms
  EXPECT_EQ(game.menuSelection, 1);
  backend.now = 1201;
  TitleTick();  // DOWN on "Exit" wraps
  EXPECT_EQ(game.menuSelection, 0);
  Hold(platform::KEY_DOWN, false);
  Hold(platform::KEY_UP);
  backend.now = 1402;
  TitleTick();  // UP on the first item wraps
  EXPECT_EQ(game.menuSelection, 1);

  // A key held for a second, ticked every 10 ms, moves five times at most.
  Hold(platform::KEY_UP, false);
  Hold(platform::KEY_DOWN);
  game.menuSelection = 0;
  int moves = 0;
  for (int t = 2000; t < 3000; t += 10) {
    backend.now = t;
    const int before = game.menuSelection;
    TitleTick();
    moves += game.menuSelection != before;
  }
  EXPECT_EQ(moves, 5);
}

TEST_F(TitleTest, EnterCountsBeforeEveryOtherKey) {
  game.menuSelection = 1;
  Hold(platform::KEY_ENTER);
  Hold(platform::KEY_DOWN);
  Hold(platform::KEY_ESCAPE);
  EXPECT_TRUE(test_support::EndsProgram([] { TitleTick(); }));  // ENTER on "Exit"
  EXPECT_EQ(game.menuSelection, 1);

  Hold(platform::KEY_ENTER, false);
  Hold(platform::KEY_DOWN, false);
  EXPECT_TRUE(test_support::EndsProgram([] { TitleTick(); }));  // ESC alone

  Hold(platform::KEY_ESCAPE, false);
  Hold(platform::KEY_UP);
  Hold(platform::KEY_DOWN);
  backend.now = 5000;
  TitleTick();  // DOWN is tested before UP
  EXPECT_EQ(game.menuSelection, 0);
}

TEST_F(TitleTest, EnterOnTheFirstItemStartsAJourney) {
  Hold(platform::KEY_ENTER);
  TitleTick();
  EXPECT_EQ(game.showTitle, 0);
  ASSERT_TRUE(game.leadCar);
  EXPECT_EQ(game.leadCar->trainImg, 0);
  const int images[] = {0, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(game.cars[i]);
    EXPECT_EQ(game.cars[i]->trainImg, images[i]);
    EXPECT_NE(game.cars[i]->coord, game.leadCar->coord);  // a point of its own
  }
  EXPECT_EQ(TNode::list.Size(), 13u);
  EXPECT_EQ(TNode::specialNodes.Size(), 4u);
  EXPECT_EQ(TTrackSegment::list.Size(), 12u);
  EXPECT_EQ(game.leadCar->coord->x, 200.0f);
  EXPECT_EQ(game.nextStation, "Harbour");
}

TEST_F(TitleTest, AMissingMapFileEndsWithItsName) {
  for (const char* name : {"tavisk_up.txt", "houses_2.csv", "brantholm_rivers_polygons.csv"}) {
    game_fixture::GameFolder broken;
    broken.Remove(name);
    backend.messageBoxes.clear();
    game.showTitle = 1;
    EXPECT_TRUE(test_support::EndsProgram([] { StartJourney(); })) << name;
    ASSERT_EQ(backend.messageBoxes.size(), 1u) << name;
    EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
    EXPECT_EQ(backend.messageBoxes[0].second, std::string("Could not load ") + name);
    EXPECT_EQ(game.showTitle, 1);
  }
}

// Fewer than five nodes leave no start node: the journey is refused with a
// message, the title stays, and the ENTER that closed the box does not refuse
// it again until it has been let go.
TEST_F(TitleTest, ATooShortRailLineRefusesTheJourneyOnce) {
  folder.Write("tavisk_up.txt", "10\t5\n20\t5\n30\t5\n40\t5\n");
  Hold(platform::KEY_ENTER);
  TitleTick();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
  EXPECT_EQ(backend.messageBoxes[0].second,
            "The rail line in tavisk_up.txt is too short to start a journey.");
  EXPECT_EQ(game.showTitle, 1);

  for (int i = 0; i < 50; ++i) TitleTick();  // ENTER still held
  EXPECT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(game.showTitle, 1);

  // The other keys still work meanwhile.
  Hold(platform::KEY_DOWN);
  backend.now = 10000;
  TitleTick();
  EXPECT_EQ(game.menuSelection, 1);
  Hold(platform::KEY_DOWN, false);
  game.menuSelection = 0;

  Hold(platform::KEY_ENTER, false);
  TitleTick();
  Hold(platform::KEY_ENTER);
  TitleTick();
  EXPECT_EQ(backend.messageBoxes.size(), 2u);

  // A line of five nodes places the train, which then has nowhere to go.
  folder.Write("tavisk_up.txt", "10\t5\n20\t5\n30\t5\n40\t5\n50\t5\n");
  Hold(platform::KEY_ENTER, false);
  TitleTick();
  Hold(platform::KEY_ENTER);
  TitleTick();
  EXPECT_EQ(backend.messageBoxes.size(), 2u);
  EXPECT_EQ(game.showTitle, 0);
}
