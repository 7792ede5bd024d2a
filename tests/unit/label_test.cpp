/*
 * Exercises TLabel, whose labels join a shared static list through NewLabel or New and are
 * advanced by UpdateItems and drawn by DrawItems. Each update adds one to a label's timer and
 * lifts the point it shares with its caller by 0.1. The label is dropped from the list on its
 * 600th update, even while the list is being walked. Drawing puts a black shadow one unit up and
 * to the left, then the text itself, placed against the camera. The text's blue channel is 255
 * minus the timer, held at 0, and the colour returns to white afterwards.
 */
#include <gtest/gtest.h>

#include "game/hud/label.h"
#include "tests/unit/test_support.h"

using platform::headless::CallKind;

TEST(Label, RisesTurnsYellowAndDrawsShadowFirst) {
  auto& backend = test_support::FreshGame();
  auto point = TCoordinate::Create(100.0f, 200.0f, 0.0f);
  auto label = TLabel::NewLabel(point, "Hello");
  ASSERT_EQ(TLabel::list.Size(), 1u);
  EXPECT_EQ(label->coord, point);  // the very point, not a copy
  EXPECT_EQ(label->timer, 0);

  // The first update lifts the shared point from 200 to 199.9 and moves the timer from 0 to 1.
  TLabel::UpdateItems();
  EXPECT_EQ(label->timer, 1);
  EXPECT_FLOAT_EQ(point->y, 200.0f - 0.1f);  // the given point moves with it

  TLabel::DrawItems();
  auto texts = backend.Calls(CallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // The shadow is drawn first: it sits at (99, 198.9), one unit up and left of the text at (100,
  // 199.9), and it has no red or blue.
  EXPECT_FLOAT_EQ(texts[0].x, 99.0f);
  EXPECT_FLOAT_EQ(texts[0].y, (200.0f - 0.1f) - 1.0f);
  EXPECT_EQ(texts[0].state.red, 0);
  EXPECT_EQ(texts[0].state.blue, 0);
  EXPECT_FLOAT_EQ(texts[1].x, 100.0f);
  // With the timer at 1, blue is 255 - 1 = 254, so the text is drawn yellow-white.
  EXPECT_EQ(texts[1].state.red, 255);
  EXPECT_EQ(texts[1].state.blue, 254);
  EXPECT_EQ(texts[1].text, "Hello");
  int r, g, b;
  platform::GetColor(r, g, b);
  EXPECT_EQ(b, 255);  // white again after the label
}

TEST(Label, DrawnAgainstTheCamera) {
  auto& backend = test_support::FreshGame();
  game.cameraX = 50;
  game.cameraY = -20;
  TLabel::NewLabel(TCoordinate::Create(100.0f, 200.0f, 0.0f), "x");
  TLabel::DrawItems();
  auto texts = backend.Calls(CallKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // The text is placed against the camera: x is 100 - 50 = 50, and y is 200 - (-20) = 220.
  EXPECT_FLOAT_EQ(texts[1].x, 50.0f);
  EXPECT_FLOAT_EQ(texts[1].y, 220.0f);
}

TEST(Label, BlueClampsAtZeroAndTheLabelGoesAtSixHundred) {
  auto& backend = test_support::FreshGame();
  auto label = TLabel::NewLabel(TCoordinate::Create(0.0f, 0.0f, 0.0f), "x");
  auto other = TLabel::NewLabel(TCoordinate::Create(0.0f, 0.0f, 0.0f), "y");
  other->timer = 10;  // leaves ten updates earlier than the first
  const struct {
    int timer;
    int blue;
  } cases[] = {{255, 0}, {400, 0}, {254, 1}};
  for (const auto& c : cases) {
    label->timer = c.timer;
    backend.ClearLog();
    label->Draw();
    EXPECT_EQ(backend.Calls(CallKind::Text)[1].state.blue, c.blue) << c.timer;
  }
  label->timer = 0;
  // After 589 updates the first label's timer is 589 and the second's is 599, so both labels are
  // still in the list.
  for (int i = 0; i < 589; ++i) TLabel::UpdateItems();
  EXPECT_EQ(TLabel::list.Size(), 2u);
  TLabel::UpdateItems();  // the second label's 600th update, removed mid-walk
  ASSERT_EQ(TLabel::list.Size(), 1u);
  EXPECT_EQ(TLabel::list.Items().front(), label);
  // The first label went from 590 to 600 in these ten updates, so the list is now empty.
  for (int i = 0; i < 10; ++i) TLabel::UpdateItems();
  EXPECT_TRUE(TLabel::list.Empty());
  backend.ClearLog();
  TLabel::DrawItems();
  EXPECT_TRUE(backend.calls.empty());
}

TEST(Label, NoLabelsNoWork) {
  auto& backend = test_support::FreshGame();
  TLabel::UpdateItems();
  TLabel::DrawItems();
  EXPECT_TRUE(backend.calls.empty());
  TLabel::NewLabel(TCoordinate::Create(0.0f, 0.0f, 0.0f), "a");
  TLabel::NewLabel(TCoordinate::Create(0.0f, 0.0f, 0.0f), "b");
  TLabel::ClearItems();
  EXPECT_TRUE(TLabel::list.Empty());
}

TEST(Label, ALabelWithoutAPointIsHarmless) {
  auto& backend = test_support::FreshGame();
  // A label made with New has no point and no text, yet updating it still counts its timer and
  // drawing it puts out no text.
  auto label = TLabel::New();
  EXPECT_EQ(label->coord, nullptr);
  EXPECT_EQ(label->txt, "");
  TLabel::UpdateItems();
  TLabel::DrawItems();
  EXPECT_EQ(label->timer, 1);
  EXPECT_TRUE(backend.Calls(CallKind::Text).empty());
}
