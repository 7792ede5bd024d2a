// The child process of the test support: its environment as asked, and a
// malformed entry refused before anything runs.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using test_process::ChildProcess;

// Returns what a shell prints for X, for a variable set in this test's own process and for whether
// HOME exists at all, joined by bars. The child gets `env` and `unset` as given.
std::string OutputOf(const std::vector<std::string>& env, const std::vector<std::string>& unset = {}) {
  // Set before the child starts, so the second field shows whether the child still inherits this
  // process's variables alongside its own entries.
  setenv("KESTRUNE_TEST_KEPT", "kept", 1);
  // ${HOME+set} prints "set" whenever HOME exists, even when it is empty. Only unsetting HOME
  // leaves the third field empty, as the last case below expects.
  ChildProcess child("/bin/sh", {"-c", "printf '%s|%s|%s' \"$X\" \"$KESTRUNE_TEST_KEPT\" \"${HOME+set}\""},
                     env, unset);
  int code = -1;
  EXPECT_TRUE(child.WaitExit(code, std::chrono::seconds(30))) << child.Report();
  EXPECT_EQ(code, 0) << child.Report();
  return child.Output();
}

TEST(ChildProcess, TakesItsEnvironmentAsAsked) {
  EXPECT_EQ(OutputOf({"X=1"}), "1|kept|set");
  EXPECT_EQ(OutputOf({"X=1", "X=2"}), "2|kept|set") << "a later entry wins";
  // "X=" gives X an empty value rather than removing it, so the first field is empty while HOME is
  // untouched.
  EXPECT_EQ(OutputOf({"X="}), "|kept|set");
  EXPECT_EQ(OutputOf({}, {"HOME"}), "|kept|");
}

TEST(ChildProcess, RefusesAMalformedEntryBeforeRunning) {
  for (const std::vector<std::string>& env :
       std::vector<std::vector<std::string>>{{"NOEQUALS"}, {"=value"}, {"X=1", ""}}) {
    // Each list holds an entry with no name before an equals sign: none at all, an empty name, or
    // an empty string. Both ways of starting a child refuse it with invalid_argument.
    EXPECT_THROW(ChildProcess("/bin/true", {}, env), std::invalid_argument) << env.back();
    EXPECT_THROW(test_process::RunCommand({"/bin/true"}, env), std::invalid_argument);
  }
  // A name to unset must be non-empty and hold no equals sign.
  for (const char* name : {"", "X=1"})
    EXPECT_THROW(ChildProcess("/bin/true", {}, {}, {name}), std::invalid_argument) << name;
}

}  // namespace
