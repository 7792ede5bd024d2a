// A measured run's fresh process: its figures taken only from a child that
// ended well and printed them.
#include "bench/fresh_process.h"

#include <gtest/gtest.h>

#include "bench/failing.h"

namespace {

using bench_support::FreshProcessValues;

// Runs the script under /bin/sh with FIGURE=2.5 in its environment and asks for two figures,
// startup_ms then maxrss_kib. They are returned in that order.
std::vector<double> FiguresOf(const std::string& script,
                              std::chrono::seconds timeout = std::chrono::seconds(30)) {
  return FreshProcessValues({"-c", script}, {"startup_ms", "maxrss_kib"}, {"FIGURE=2.5"}, timeout,
                            "/bin/sh");
}

TEST(FreshProcess, ReadsTheFiguresOfAChildThatEndedWell) {
  // The noise line names no figure and is passed over. startup_ms prints $FIGURE, so it reads 2.5
  // from the environment.
  EXPECT_EQ(FiguresOf("echo noise; echo startup_ms $FIGURE; echo maxrss_kib 1024"),
            (std::vector<double>{2.5, 1024}));
}

TEST(FreshProcess, FailsTheRunWhenTheChildDoes) {
  // A child that printed both figures still fails the run when it exits non-zero or dies by a
  // signal. A figure with no number, or one that is not a number, counts as not printed.
  const struct {
    const char* script;
    const char* said;
  } cases[] = {
      {"echo startup_ms 1; echo maxrss_kib 2; exit 3", "exited with code 3"},
      {"echo startup_ms 1; echo maxrss_kib 2; kill -SEGV $$", "SIGSEGV"},
      {"echo startup_ms 1", "printed no figure maxrss_kib"},
      {"echo startup_ms; echo maxrss_kib 2", "printed no figure startup_ms"},
      {"echo startup_ms abc; echo maxrss_kib 2", "printed no figure startup_ms"},
      {"echo startup_ms 1; echo maxrss_kib 2; sleep 30", "ran past its time"},
  };
  // Each script must throw RunFailed with `said` in its message, and a return without a throw is a
  // failure of its own. The two-second timeout ends the sleep 30 case long before the script would
  // finish.
  for (const auto& c : cases) {
    try {
      FiguresOf(c.script, std::chrono::seconds(2));
      ADD_FAILURE() << c.script << ": no failure";
    } catch (const bench_support::RunFailed& failed) {
      EXPECT_NE(std::string(failed.what()).find(c.said), std::string::npos)
          << c.script << ": " << failed.what();
    }
  }
}

}  // namespace
