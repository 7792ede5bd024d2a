// Whole journeys through the main loop on the fixture line, driven by a key
// script that looks at the game once a frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_state.h"
#include "game/startup.h"
#include "game/train/player.h"
#include "game/world/node.h"
#include "tests/unit/game_fixture.h"

using platform::headless::CallKind;
using platform::headless::DrawCall;
using platform::headless::HeadlessBackend;

namespace {

struct Carried {
  std::int32_t score, trainState, darkness;
};

bool Draws(const std::vector<DrawCall>& calls, CallKind kind, const std::string& source) {
  return std::any_of(calls.begin(), calls.end(), [&](const DrawCall& call) {
    return call.kind == kind && call.pictureSource == source;
  });
}

}  // namespace

TEST(Journey, ToTheEndOfTheLineAndAgainCarryingTheGameOver) {
  auto& backend = test_support::FreshGame();
  game_fixture::GameFolder folder;

  enum Phase { kFirstDrive, kCoast, kOnTitle, kSecond, kDone } phase = kFirstDrive;
  int frames = 0;
  int titleFrames = 0;
  int flipFrames = 0;
  int doneFrames = 0;
  std::size_t frameStart = 0;
  std::int32_t shownBefore = 1;
  Carried atEnd{}, atSecondStart{};
  bool secondSeen = false;
  std::size_t secondSpecials = 0, secondSegments = 0;

  backend.now = 1000;
  backend.keys[platform::KEY_ENTER] = true;  // held from the start: the title tick starts at once

  // The second journey gets one press of ENTER: down for the title tick that
  // reads it, up again for every driving tick after it.
  backend.onPoll = [&](HeadlessBackend& b) {
    if (phase != kSecond && phase != kDone) return;
    if (game.showTitle == 1 && phase == kSecond) {
      b.keys[platform::KEY_ENTER] = true;
    } else if (game.showTitle == 0) {
      b.keys[platform::KEY_ENTER] = false;
      if (!secondSeen) {  // the first driving poll: nothing of the journey has run yet
        secondSeen = true;
        atSecondStart = {game.score, game.trainState, game.darkness};
        secondSpecials = TNode::specialNodes.Size();
        secondSegments = TTrackSegment::list.Size();
      }
    }
  };

  backend.onPresent = [&](HeadlessBackend& b) {
    ++frames;
    b.now += 10;
    const std::vector<DrawCall> frame(b.calls.begin() + static_cast<long>(frameStart), b.calls.end());
    frameStart = b.calls.size();
    const bool titleDrawn = Draws(frame, CallKind::Picture, "incbin::Inc/title_display.png");
    const bool worldDrawn = Draws(frame, CallKind::Tile, "Images/grass_2.png");
    EXPECT_NE(titleDrawn, worldDrawn) << "frame " << frames;
    EXPECT_EQ(titleDrawn, game.showTitle == 1) << "frame " << frames;

    switch (phase) {
      case kFirstDrive:
        if (game.showTitle == 0 && game.leadCar->coord->x > 640.0f) {
          EXPECT_EQ(game.score, -100);  // ran past the stop point at speed
          EXPECT_EQ(game.overshootMessage, "Harbour station overshot, -100 points");
          b.keys[platform::KEY_ENTER] = false;
          phase = kCoast;
        }
        break;
      case kCoast:
        if (shownBefore == 0 && game.showTitle == 1) {
          // The end-of-line tick's frame already shows the title screen.
          ++flipFrames;
          EXPECT_TRUE(titleDrawn);
          atEnd = {game.score, game.trainState, game.darkness};
          phase = kOnTitle;
        }
        break;
      case kOnTitle:
        if (++titleFrames == 10) phase = kSecond;
        break;
      case kSecond:
        if (game.showTitle == 0) phase = kDone;
        break;
      case kDone:
        if (++doneFrames == 20) b.keys[platform::KEY_ESCAPE] = true;
        break;
    }
    shownBefore = game.showTitle;
    if (frames > 20000) b.keys[platform::KEY_ESCAPE] = true;  // a runaway journey
  };

  ASSERT_FALSE(test_support::EndsProgram([] { RunGame(game_fixture::Pictures()); }));
  ASSERT_EQ(phase, kDone) << "after " << frames << " frames";
  EXPECT_EQ(flipFrames, 1);

  EXPECT_EQ(atEnd.score, -100);
  EXPECT_EQ(atEnd.trainState, 1);  // brake mode since the yellow signal
  EXPECT_EQ(atEnd.darkness, 9);    // deep in the tunnel at the end of the line
  ASSERT_TRUE(secondSeen);
  EXPECT_EQ(atSecondStart.score, atEnd.score);
  EXPECT_EQ(atSecondStart.trainState, atEnd.trainState);
  EXPECT_EQ(atSecondStart.darkness, atEnd.darkness);
  EXPECT_EQ(game.menuSelection, 0);
  EXPECT_EQ(secondSpecials, 4u);   // only the new journey's signals
  EXPECT_EQ(secondSegments, 24u);  // track segments add up over journeys
  EXPECT_EQ(game.leadCar->coord->x, 200.0f);
  EXPECT_NE(std::find(backend.printed.begin(), backend.printed.end(), "sound1"),
            backend.printed.end());
}
