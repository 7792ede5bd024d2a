#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/game_state.h"
#include "game/loop.h"
#include "game/startup.h"
#include "game/title.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "tests/unit/game_fixture.h"
#include "timer/frl_timer.h"

using platform::headless::CallKind;
using platform::headless::HeadlessBackend;

namespace {

struct LoopTest : ::testing::Test {
  HeadlessBackend& backend = test_support::FreshGame();
  game_fixture::GameFolder folder;

  int frames = 0;
  int polls = 0;
  int pollsAtLastPresent = 0;
  std::vector<int> ticksRun;  // title ticks of each frame, by their key polls
  std::function<void(int frame)> perFrame;

  // Title ticks with no key held poll ENTER, DOWN, UP and ESC; every frame
  // polls ESC and the close request first.
  void CountTitleTicks() {
    backend.onPoll = [this](HeadlessBackend&) { ++polls; };
    backend.onPresent = [this](HeadlessBackend&) {
      ticksRun.push_back((polls - pollsAtLastPresent - 2) / 4);
      pollsAtLastPresent = polls;
      ++frames;
      if (perFrame) perFrame(frames);
    };
  }

  bool Run() {
    return !test_support::EndsProgram([] { RunGame(game_fixture::Pictures()); });
  }
};

}  // namespace

TEST_F(LoopTest, StartUpPreparesEverythingInOrder) {
  backend.keys[platform::KEY_ESCAPE] = true;
  ASSERT_TRUE(Run());  // ESC before the first frame leaves the loop
  EXPECT_EQ(backend.presents, 0);
  EXPECT_TRUE(backend.Calls(CallKind::Clear).empty());

  // The title was set before the window opened.
  EXPECT_TRUE(backend.windowOpen);
  EXPECT_EQ(backend.windowTitle, "Kestrune");
  EXPECT_EQ(backend.windowWidth, 800);
  EXPECT_EQ(backend.windowHeight, 600);
  EXPECT_EQ(platform::CurrentDrawState().blend, platform::BlendMode::Alpha);

  // Every picture loaded before the centring switch keeps its top-left handle;
  // only the picture index's pictures are centred.
  const platform::PictureRef early[] = {
      game.grass,        game.cabImages[0],    game.cabImages[1],    game.headlight,
      game.doorLeft,     game.doorRight,       game.speedPanel,      game.signalImages[0],
      game.signalImages[1], game.signalImages[2], game.titleImage};
  for (const auto& picture : early) {
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->handleX, 0.0f) << picture->source;
    EXPECT_EQ(picture->handleY, 0.0f) << picture->source;
  }
  EXPECT_EQ(game.titleImage->width, 384);
  EXPECT_EQ(game.signalImages[1]->source, "Incbin::Inc/signal_redYellow.png");
  ASSERT_EQ(game.images.size(), 38u);
  ASSERT_TRUE(game.images[1]);
  EXPECT_EQ(game.images[1]->handleX, 20.0f);
  EXPECT_EQ(game.images[1]->handleY, 15.0f);
  EXPECT_FALSE(game.images[2]);

  ASSERT_TRUE(game.font16 && game.font32);
  EXPECT_EQ(game.font16->pixelSize, 16);
  EXPECT_EQ(game.font32->pixelSize, 32);
  EXPECT_EQ(platform::CurrentDrawState().font, game.font16.get());
  ASSERT_TRUE(game.sound1 && game.sound2);
  EXPECT_EQ(game.sound2->source, "Sound/sound2.ogg");

  ASSERT_TRUE(game.frlTimer);
  EXPECT_EQ(game.frlTimer->dssLenArray, 20);
  EXPECT_EQ(game.frlTimer->logicFPS, 1.0f / 100.0f);
  EXPECT_FALSE(game.leadCar);
  EXPECT_EQ(game.showTitle, 1);
}

TEST_F(LoopTest, MissingFontsPicturesAndSoundsAreNotTested) {
  folder.Remove("Titillium-Bold.ttf");
  folder.Remove("Images/grass_2.png");
  folder.Remove("Sound/sound1.ogg");
  backend.keys[platform::KEY_ESCAPE] = true;
  ASSERT_TRUE(Run());
  EXPECT_FALSE(game.font16);
  EXPECT_FALSE(game.grass);
  EXPECT_FALSE(game.sound1);
  EXPECT_EQ(platform::CurrentDrawState().font, nullptr);  // the built-in font
  EXPECT_TRUE(backend.messageBoxes.empty());
}

TEST_F(LoopTest, AMissingPictureIndexEndsBeforeTheFirstFrame) {
  folder.Remove("Images/imageIndex.txt");
  EXPECT_FALSE(Run());
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].first, "Kestrune");
  EXPECT_EQ(backend.messageBoxes[0].second, "Could not load Images/imageIndex.txt");
  EXPECT_TRUE(backend.windowOpen);
  EXPECT_EQ(backend.presents, 0);
}

TEST_F(LoopTest, AFrameWithNoTickDueStillDraws) {
  CountTitleTicks();
  perFrame = [this](int frame) {
    if (frame == 3) backend.keys[platform::KEY_ESCAPE] = true;
  };
  ASSERT_TRUE(Run());  // the clock never moves
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(ticksRun, (std::vector<int>{0, 0, 0}));
  // Each frame: clear, the title screen, show.
  const auto clears = backend.Calls(CallKind::Clear);
  EXPECT_EQ(clears.size(), 3u);
  int titlePanels = 0;
  for (const auto& call : backend.Calls(CallKind::Picture))
    titlePanels += call.pictureSource == "incbin::Inc/title_display.png";
  EXPECT_EQ(titlePanels, 3);
  EXPECT_EQ(backend.calls.front().kind, CallKind::Clear);
  EXPECT_EQ(backend.calls.back().kind, CallKind::Present);
}

TEST_F(LoopTest, ALongFrameIsMadeUpOverTheFollowingFrames) {
  CountTitleTicks();
  backend.now = 50000;
  perFrame = [this](int frame) {
    backend.now += frame == 40 ? 1000 : 10;  // frame 41 measures one second
    if (frame == 100) backend.keys[platform::KEY_ESCAPE] = true;
  };
  ASSERT_TRUE(Run());
  ASSERT_EQ(ticksRun.size(), 100u);
  // Steady before the long frame; then its second arrives spread over the
  // twenty frames of the ring, about five extra ticks each.
  EXPECT_EQ(ticksRun[39], 1);
  for (int f = 40; f < 60; ++f) EXPECT_GE(ticksRun[f], 5) << f;
  EXPECT_LE(ticksRun[40], 7);
  for (int f = 62; f < 100; ++f) EXPECT_EQ(ticksRun[f], 1) << f;
  // None dropped: the whole second was made up. The ring has not yet taken
  // in all of the last 19 frame times (95 ms of them).
  int total = 0;
  for (int t : ticksRun) total += t;
  EXPECT_NEAR(total, (98 * 10 + 1000 - 95) / 10, 2);
}

TEST_F(LoopTest, TheCloseRequestEndsAfterTheFrameUnderWay) {
  CountTitleTicks();
  perFrame = [this](int frame) {
    backend.now += 10;
    if (frame == 5) backend.closeRequested = true;
  };
  ASSERT_TRUE(Run());
  EXPECT_EQ(frames, 5);
  EXPECT_FALSE(backend.closeRequested);  // the request was read and cleared
}

TEST_F(LoopTest, EscWithEnterHeldEndsAfterTheFrameNotInTheTick) {
  backend.keys[platform::KEY_ENTER] = true;  // starts a journey and drives
  perFrame = [this](int frame) {
    backend.now += 10;
    if (frame == 30) {
      ASSERT_EQ(game.showTitle, 0);
      backend.keys[platform::KEY_ESCAPE] = true;  // seen by the loop only
    }
  };
  CountTitleTicks();
  ASSERT_TRUE(Run());  // the loop was left; no tick ended the program
  EXPECT_EQ(frames, 30);
}

TEST_F(LoopTest, EnterHeldAtTheEndOfTheLineStartsTheNextJourneyAtOnce) {
  backend.keys[platform::KEY_ENTER] = true;
  int titleFramesAfterStart = 0;
  std::size_t seen = 0;
  perFrame = [&](int frame) {
    backend.now += 10;
    const std::vector<platform::headless::DrawCall> calls(
        backend.calls.begin() + static_cast<long>(seen), backend.calls.end());
    seen = backend.calls.size();
    if (TTrackSegment::list.Size() > 0)
      for (const auto& call : calls)
        titleFramesAfterStart += call.pictureSource == "incbin::Inc/title_display.png";
    if (TTrackSegment::list.Size() == 24 || frame > 20000)
      backend.keys[platform::KEY_ESCAPE] = true;
  };
  CountTitleTicks();
  ASSERT_TRUE(Run());
  EXPECT_EQ(TTrackSegment::list.Size(), 24u);  // a second journey was made
  // One tick a frame: the end-of-line tick is the frame's last, so that one
  // frame shows the title; its first title tick then starts the next journey.
  EXPECT_LE(titleFramesAfterStart, 1);
  EXPECT_EQ(game.showTitle, 0);
}

TEST_F(LoopTest, DrivingKeysInBothForms) {
  StartUp(game_fixture::Pictures());
  backend.keys[platform::KEY_ESCAPE] = true;
  DrivingKeysWhileDriving();  // on the title screen: nothing, not even ESC

  backend.keys[platform::KEY_ENTER] = true;
  TitleTick();
  ASSERT_EQ(game.showTitle, 0);
  // ENTER down: the drive step; ESC is not looked at.
  EXPECT_FALSE(test_support::EndsProgram([] { DrivingKeysWhileDriving(); }));
  EXPECT_GT(game.leadCar->speed, 0.0f);
  EXPECT_EQ(game.enterHeld, 1);

  backend.keys[platform::KEY_ENTER] = false;
  EXPECT_TRUE(test_support::EndsProgram([] { DrivingKeys(); }));
  backend.keys[platform::KEY_ESCAPE] = false;
  DrivingKeys();
  EXPECT_EQ(game.enterHeld, 0);
}
