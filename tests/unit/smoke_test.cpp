/*
 * Checks that FreshGame installs the headless backend, which logs a line with its colour clamped.
 */
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

TEST(Smoke, HeadlessInstalls) {
  auto& backend = test_support::FreshGame();
  platform::SetColor(300, -5, 10);
  platform::DrawLine(0, 0, 1, 1);
  ASSERT_EQ(backend.calls.size(), 1u);
  EXPECT_EQ(backend.calls[0].state.red, 255);
  EXPECT_EQ(backend.calls[0].state.green, 0);
}
