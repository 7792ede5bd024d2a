// The real-window tests run against a private Xvfb with Mesa's software GL
// and the dummy audio driver, whatever the machine has.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/xvfb_server.h"

namespace {

class XvfbEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_TRUE(server_.Start()) << "Xvfb did not start";
  }
  void TearDown() override { server_.Stop(); }

 private:
  test_x11::XvfbServer server_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new XvfbEnvironment);
  return RUN_ALL_TESTS();
}
