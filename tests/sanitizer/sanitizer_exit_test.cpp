// The sanitizer build's options against a fault of the sanitizer runtime
// itself: a block of dynamic thread-local storage that starts 16 bytes into
// a page. The game's GL driver gets one now and then; the leak check at the
// exit must still pass, not die scanning bounds the runtime made up.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"

TEST(SanitizerExit, ADynamicTlsBlockSixteenBytesIntoAPageLeavesTheLeakCheckWhole) {
  test_process::ChildProcess fixture(KESTRUNE_DYNAMIC_TLS_EXIT, {}, {});
  int code = -1;
  ASSERT_TRUE(fixture.WaitExit(code, std::chrono::seconds(60))) << fixture.Report();
  if (code == 3) GTEST_SKIP() << "the block did not land 16 bytes into a page\n" << fixture.Report();
  EXPECT_EQ(code, 0) << fixture.Report();
}
